// Components (ownership, names, free notification, loading), string lists and streams.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/Classes.h"
#include "platform/Paths.h"

namespace {

// Labels of the probes by address; a component being freed is no longer a Probe to dynamic_cast.
std::map<const TComponent*, std::string> gLabels;

// Records what it is told and can keep a weak pointer to another component.
class Probe : public TComponent {
 public:
  // The base gets no owner; the label is recorded first and the probe inserts itself afterwards,
  // so the owner's and siblings' insert notifications find the label.
  Probe(TComponent* owner, std::vector<std::string>* log, std::string label)
      : TComponent(nullptr), FLog(log), FLabel(std::move(label)) {
    gLabels[this] = FLabel;
    if (owner) owner->InsertComponent(this);
  }
  // The free line is logged before the base destructor runs, so it precedes the notifications and
  // frees of owned components that follow it.
  ~Probe() override {
    if (FLog) FLog->push_back("free " + FLabel);
  }
  // Stores a weak pointer and asks the other component to report its removal; null clears the
  // pointer without registering.
  void Watch(Probe* other) {
    FWatched = other;
    if (other) other->FreeNotification(this);
  }
  Probe* Watched() const { return FWatched; }
  std::string Label() const { return FLabel; }
  int LoadedCalls = 0;

 protected:
  // The base handling runs first; the weak pointer is dropped on removal of the watched component,
  // and every notification except one about itself is logged.
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FWatched) FWatched = nullptr;
    if (FLog && component != this)
      FLog->push_back(FLabel + (operation == opInsert ? " +" : " -") + gLabels[component]);
  }
  // Counts calls so that a probe without a log can still be checked.
  void Loaded() override {
    TComponent::Loaded();
    ++LoadedCalls;
    if (FLog) FLog->push_back("loaded " + FLabel);
  }

 private:
  // May be null, in which case nothing is recorded.
  std::vector<std::string>* FLog;
  std::string FLabel;
  Probe* FWatched = nullptr;
};

// a owns a1, so deleting owner frees b before a, and a1 only while a is being freed.
TEST(Component, OwnerFreesOwnedComponentsLastInsertedFirst) {
  std::vector<std::string> log;
  auto* owner = new Probe(nullptr, &log, "owner");
  auto* a = new Probe(owner, &log, "a");
  new Probe(owner, &log, "b");
  new Probe(a, &log, "a1");
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(a->ComponentCount(), 1);
  EXPECT_EQ(owner->Components(1)->ComponentIndex(), 1);
  log.clear();
  delete owner;
  // The owner logs first because its own destructor body runs before the base frees what it owns.
  EXPECT_EQ(log, (std::vector<std::string>{"free owner", "free b", "free a", "free a1"}));
}

TEST(Component, FreeingAComponentRemovesItFromItsOwnerAndTellsTheSiblings) {
  std::vector<std::string> log;
  Probe owner(nullptr, &log, "owner");
  auto* a = new Probe(&owner, &log, "a");
  auto* b = new Probe(&owner, &log, "b");
  // An insert tells the siblings already present, then the owner.
  EXPECT_EQ(log, (std::vector<std::string>{"owner +a", "a +b", "owner +b"}));
  log.clear();
  delete a;
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), b);
  // A freed component tells its remaining siblings before its owner.
  EXPECT_EQ(log, (std::vector<std::string>{"free a", "b -a", "owner -a"}));
  EXPECT_THROW(owner.Components(1), EListError);
}

// Watcher and target have different owners, so only the free notification links them.
TEST(Component, FreeNotificationClearsWeakReferencesBothWays) {
  Probe owner1(nullptr, nullptr, "1");
  Probe owner2(nullptr, nullptr, "2");
  auto* watcher = new Probe(&owner1, nullptr, "watcher");
  auto* target = new Probe(&owner2, nullptr, "target");
  watcher->Watch(target);
  delete target;  // another owner: only the free notification reaches the watcher
  EXPECT_EQ(watcher->Watched(), nullptr);

  auto* target2 = new Probe(&owner2, nullptr, "target2");
  watcher->Watch(target2);
  delete watcher;  // the target must not notify a freed watcher later
  delete target2;

  // Components of one owner freed by it still tell each other.
  auto* first = new Probe(&owner1, nullptr, "first");
  auto* second = new Probe(&owner1, nullptr, "second");
  first->Watch(second);
  // second stays alive but loses its owner, and its sibling is told of the removal.
  owner1.RemoveComponent(second);
  EXPECT_EQ(first->Watched(), nullptr);  // removal from the owner counts as removal
  first->Watch(second);
  // second now has neither owner nor registration, so deleting it tells first nothing; the pointer
  // is only compared.
  first->RemoveFreeNotification(second);
  delete second;
  EXPECT_EQ(first->Watched(), second);  // no longer told
}

// Names must be identifiers, unique among one owner's components ignoring case; a refused SetName
// leaves the old name.
TEST(Component, NamesAreIdentifiersUniqueInTheOwnerWithoutRegardToCase) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName("OKButton");
  EXPECT_EQ(owner.FindComponent("okbutton"), a);
  // An empty name finds nothing, although b is still unnamed.
  EXPECT_EQ(owner.FindComponent(""), nullptr);
  EXPECT_THROW(b->SetName("OKBUTTON"), EComponentError);
  EXPECT_THROW(b->SetName("1Button"), EComponentError);
  EXPECT_THROW(b->SetName("Bad Name"), EComponentError);
  EXPECT_EQ(b->Name(), "");
  a->SetName("OkButton");  // a case change of its own name
  EXPECT_EQ(a->Name(), "OkButton");
  b->SetName("_Cancel2");
  TComponent other(nullptr);
  auto* c = new TComponent(&other);
  c->SetName("OKButton");
  // Insertion into an owner that already holds the name is refused and c keeps its owner.
  EXPECT_THROW(owner.InsertComponent(c), EComponentError);
  EXPECT_EQ(c->Owner(), &other);
  a->SetTag(9);
  EXPECT_EQ(a->Tag(), 9);
}

// BeginLoading marks owned components as loading; EndLoading calls Loaded on the component, then
// depth-first on what it owns.
TEST(Component, LoadingEndsWithLoadedOnTheComponentThenWhatItOwns) {
  std::vector<std::string> log;
  Probe form(nullptr, nullptr, "form");
  Probe* a = new Probe(&form, &log, "a");
  new Probe(a, &log, "a1");
  new Probe(&form, &log, "b");
  log.clear();
  form.BeginLoading();
  EXPECT_TRUE(a->ComponentState() & csLoading);
  form.EndLoading();
  EXPECT_EQ(log, (std::vector<std::string>{"loaded a", "loaded a1", "loaded b"}));
  EXPECT_EQ(form.LoadedCalls, 1);
  EXPECT_FALSE(a->ComponentState() & csLoading);
}

// Sorting ignores case, so "Close" sorts first; dupIgnore drops "OPEN", dupAccept keeps it, and
// dupError throws without adding it.
TEST(StringList, SortedListsKeepOrderAndApplyTheDuplicatesRule) {
  struct Case {
    TDuplicates duplicates;
    int countAfter;
  };
  for (const Case& c : {Case{dupIgnore, 3}, Case{dupAccept, 4}, Case{dupError, 3}}) {
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(c.duplicates);
    list.Add("open");
    list.Add("Close");
    list.Add("exit");
    if (c.duplicates == dupError)
      EXPECT_THROW(list.Add("OPEN"), EStringListError);
    else
      list.Add("OPEN");
    EXPECT_EQ(list.Count(), c.countAfter);
    EXPECT_EQ(list.Strings(0), "Close");
    EXPECT_EQ(list.IndexOf("EXIT"), 1);
    int index = -1;
    EXPECT_FALSE(list.Find("dump", index));
    // On a miss Find gives the insertion point: "dump" falls between "Close" and "exit".
    EXPECT_EQ(index, 1);
    // A sorted list refuses insertion at a chosen position.
    EXPECT_THROW(list.Insert(0, "x"), EStringListError);
  }
}

TEST(StringList, ObjectsIndexesAndText) {
  TStringList list;
  TObject marker;
  list.Add("a");
  list.AddObject("b", &marker);
  list.Insert(0, "z");
  EXPECT_EQ(list.IndexOfObject(&marker), 2);
  EXPECT_EQ(list.IndexOf("B"), 2);  // case-insensitive unless asked
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf("B"), -1);
  // Moving an entry carries its object with it.
  list.Move(2, 0);
  // Every line, the last included, ends in CRLF.
  EXPECT_EQ(list.Text(), "b\r\nz\r\na\r\n");
  EXPECT_EQ(list.Objects(0), &marker);
  EXPECT_THROW(list.Strings(3), EStringListError);
  EXPECT_THROW(list.Delete(-1), EStringListError);
  // CRLF, LF and a lone CR each end a line, so "\r\r" leaves an empty fourth line and the
  // unterminated "five" still counts.
  list.SetText("one\r\ntwo\nthree\r\rfive");
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.Strings(3), "");
  list.SetText("");
  EXPECT_EQ(list.Count(), 0);
  list.SetValues("Width", "400");
  list.SetValues("Height", "200");
  EXPECT_EQ(list.Values("width"), "400");
  // Setting an empty value deletes the line, whatever the name's case.
  list.SetValues("WIDTH", "");
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Names(0), "Height");

  // Turning Sorted on sorts; a sorted list refuses direct assignment of texts.
  TStringList other;
  other.Add("b");
  other.Add("A");
  other.Add("c");
  other.SetSorted(true);
  EXPECT_EQ(other.Text(), "A\r\nb\r\nc\r\n");
  EXPECT_THROW(other.SetStrings(0, "x"), EStringListError);
  TStringList copy;
  copy.Assign(&other);
  EXPECT_EQ(copy.Text(), other.Text());
}

TEST(StringList, UnicodeCaseInsensitiveKeys) {
  TStringList list;
  list.SetSorted(true);
  list.Add("Открыть");
  list.Add("Open");
  EXPECT_EQ(list.IndexOf("ОТКРЫТЬ"), list.IndexOf("открыть"));
  EXPECT_GE(list.IndexOf("ОТКРЫТЬ"), 0);
  // Under the default rule a duplicate differing only in case is not added; Add returns the
  // existing entry's index.
  EXPECT_EQ(list.Add("OPEN"), list.IndexOf("open"));
  EXPECT_EQ(list.Count(), 2);
}

TEST(StringList, ChangeEventsFireOncePerUpdate) {
  TStringList list;
  int changes = 0;
  list.OnChange = [&](TObject*) { ++changes; };
  list.Add("a");
  EXPECT_EQ(changes, 1);
  list.BeginUpdate();
  list.Add("b");
  list.Add("c");
  // The updates in between fire no event; EndUpdate fires one.
  list.EndUpdate();
  EXPECT_EQ(changes, 2);
}

TEST(StringList, FilesUseCrLfAndReadOldEightBitText) {
  const std::string path = platform::JoinPath(platform::UserConfigDir(), "list.txt");
  TStringList list;
  list.Add("x = 1,5");
  list.Add("привет");
  // Text is saved as UTF-8 with CRLF after each line.
  list.SaveToFile(path);
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, "x = 1,5\r\nпривет\r\n");

  ASSERT_TRUE(platform::WriteFileAtomically(path, "\xCF\xF0\xE8\xE2\xE5\xF2\r\n\xB9 5"));  // Windows-1251
  TStringList read;
  read.LoadFromFile(path);
  ASSERT_EQ(read.Count(), 2);
  EXPECT_EQ(read.Strings(0), "Привет");
  EXPECT_EQ(read.Strings(1), "№ 5");
  EXPECT_THROW(read.LoadFromFile(path + ".missing"), EFOpenError);
  // A path under a file cannot be created.
  EXPECT_THROW(read.SaveToFile(platform::JoinPath(path, "no/such")), EFCreateError);
}

TEST(Stream, MemoryStreamReadsWritesSeeksAndGrows) {
  TMemoryStream stream;
  const char data[] = "abcdef";
  stream.WriteBuffer(data, 6);
  EXPECT_EQ(stream.Size(), 6);
  EXPECT_EQ(stream.Position(), 6);
  stream.Seek(-2, soEnd);
  char out[8] = {};
  // Read returns only the bytes available, while ReadBuffer throws when short.
  EXPECT_EQ(stream.Read(out, 8), 2);
  EXPECT_EQ(std::string(out, 2), "ef");
  EXPECT_THROW(stream.ReadBuffer(out, 1), EReadError);
  stream.SetPosition(8);  // writing past the end fills the gap with zeros
  stream.WriteBuffer("z", 1);
  EXPECT_EQ(stream.Size(), 9);
  EXPECT_EQ(stream.Memory()[6], 0);
  stream.SetSize(3);
  // Shrinking the stream pulls the position back to the new end.
  EXPECT_EQ(stream.Position(), 3);
  stream.SetPosition(-1);
  // A negative position reads nothing rather than failing.
  EXPECT_EQ(stream.Read(out, 1), 0);
  EXPECT_THROW(stream.SetSize(-1), EStreamError);

  TMemoryStream copy;
  // A count of 0 copies the whole source, here its three bytes.
  copy.CopyFrom(stream, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.Memory()), 3), "abc");
}

TEST(Stream, FileStreamAndMemoryStreamFiles) {
  const std::string path = platform::JoinPath(platform::UserConfigDir(), "data.bin");
  {
    // The scoped block closes the file before it is reopened for reading.
    TFileStream file(path, fmCreate);
    file.WriteBuffer("0123456789", 10);
    file.SetSize(4);
    EXPECT_EQ(file.Size(), 4);
  }
  {
    TFileStream file(path, fmOpenRead | fmShareDenyWrite);
    char out[10] = {};
    EXPECT_EQ(file.Read(out, 10), 4);
    EXPECT_EQ(std::string(out, 4), "0123");
    // A stream opened for reading reports a write of 0 bytes instead of throwing.
    EXPECT_EQ(file.Write("x", 1), 0);  // opened for reading only
  }
  TMemoryStream memory;
  memory.LoadFromFile(path);
  EXPECT_EQ(memory.Size(), 4);
  memory.SaveToFile(path + ".copy");
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(path + ".copy", bytes));
  EXPECT_EQ(bytes, "0123");
  EXPECT_THROW(TFileStream(path + ".missing", fmOpenRead), EFOpenError);
  // A path under a file cannot be created.
  EXPECT_THROW(TFileStream(platform::JoinPath(path, "x"), fmCreate), EFCreateError);
  EXPECT_THROW(memory.LoadFromFile(path + ".missing"), EFOpenError);
}

}  // namespace

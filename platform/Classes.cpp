// The object model (objects, persistent objects, owned components), string lists and streams.
#include "platform/Classes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cxxabi.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <numeric>
#include <system_error>
#include <typeinfo>

#include "platform/Paths.h"

// ---------------------------------------------------------------------------------------------
// TObject

TObject::~TObject() {
  // Ends the life here too, for objects that never ran a component's BeforeDestruction; a second
  // call only sets the flag again and resets an already empty pointer.
  EndLife();
}

std::string TObject::ClassName() const {
  // The dynamic type's implementation name is demangled when possible and the raw name kept
  // otherwise. Everything up to the last "::" is cut, so "platform::TButton" gives "TButton".
  const char* mangled = typeid(*this).name();
  int status = 0;
  // The demangler returns a buffer allocated with malloc, so the owning pointer releases it with
  // std::free.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  const std::size_t colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

// The flag is set before the token is dropped, so LifeToken cannot create a new one afterwards.
// Resetting the only strong owner makes every weak pointer handed out expire at once.
void TObject::EndLife() const {
  FLifeEnded = true;
  FLife.reset();
}

std::weak_ptr<const bool> TObject::LifeToken() const {
  // After the end of life an empty weak pointer is returned, so a guarded pointer taken during
  // destruction already reads null.
  if (FLifeEnded) return {};
  // The token is created lazily, on the first guarded pointer; objects that are never guarded
  // allocate nothing.
  if (!FLife) FLife = std::make_shared<const bool>(true);
  return FLife;
}

// ---------------------------------------------------------------------------------------------
// TPersistent

void TPersistent::Assign(const TPersistent* source) {
  // Double dispatch: a class that cannot copy from source lets source try to copy itself into this
  // object through AssignTo.
  if (source) {
    source->AssignTo(this);
    return;
  }
  throw EConvertError("Cannot assign a nil object");
}

// Reached when neither class overrides its side, so such an Assign always ends in EConvertError.
void TPersistent::AssignTo(TPersistent* /*dest*/) const {
  throw EConvertError("Cannot assign object");
}

// ---------------------------------------------------------------------------------------------
// TComponent

TComponent::TComponent(TComponent* owner) {
  // A new component has no name yet, so the owner's name check cannot reject it here.
  if (owner) owner->InsertComponent(this);
}

void TComponent::Free() {
  BeforeDestruction();
  delete this;
}

void TComponent::BeforeDestruction() {
  FComponentState |= csDestroying;
  EndLife();
}

// Life ends first, so guarded pointers are already null while the notifications below run.
TComponent::~TComponent() {
  EndLife();
  // The whole owned tree is flagged as destroying before any handler runs, using an explicit stack
  // instead of recursion.
  std::vector<TComponent*> pending{this};
  while (!pending.empty()) {
    TComponent* component = pending.back();
    pending.pop_back();
    component->FComponentState |= csDestroying;
    pending.insert(pending.end(), component->FComponents.begin(), component->FComponents.end());
  }
  // Each partner is popped and unlinked from this component before it is told, so its handler
  // cannot reach back into a half-cleared list.
  while (!FFreeNotifies.empty()) {
    TComponent* other = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    std::erase(other->FFreeNotifies, this);
    other->Notification(this, opRemove);
  }
  // Owned components go before this one leaves its owner, so the owner's opRemove notification
  // comes last.
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    throw EListError("List index out of bounds (" + IntToStr(index) + ")");
  return FComponents[static_cast<std::size_t>(index)];
}

// Linear search of the owner's list.
int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  const auto& list = FOwner->FComponents;
  const auto found = std::find(list.begin(), list.end(), this);
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

void TComponent::SetName(const std::string& name) {
  // An unchanged name returns at once. Because the clash check skips this component, renaming
  // "button1" to "Button1" is allowed even though the search ignores case.
  if (name == FName) return;
  if (!name.empty() && !IsValidIdent(name))
    throw EComponentError("'" + name + "' is not a valid component name");
  if (FOwner && !name.empty()) {
    const TComponent* other = FOwner->FindComponent(name);
    if (other && other != this) throw EComponentError("A component named " + name + " already exists");
  }
  FName = name;
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  // An empty name never matches, so any number of unnamed components can share an owner.
  if (name.empty()) return nullptr;
  for (TComponent* component : FComponents)
    if (SameText(component->FName, name)) return component;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  // Inserting into the current owner changes nothing and sends no notification.
  if (!component || component->FOwner == this) return;
  if (!component->FName.empty()) {
    // The name clash is checked before the component leaves its old owner, so a refused insert
    // leaves it where it was.
    const TComponent* other = FindComponent(component->FName);
    if (other) throw EComponentError("A component named " + component->FName + " already exists");
  }
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  FComponents.push_back(component);
  component->FOwner = this;
  // A component added while its new owner loads is flagged as loading too, so EndLoading calls its
  // Loaded.
  if (FComponentState & csLoading) component->FComponentState |= csLoading;
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->FOwner != this) return;
  // The notification goes out while the component is still listed, so it too receives opRemove
  // through the owner's forwarding.
  Notification(component, opRemove);
  Remove(component);
}

// Detaches without any notification; both RemoveComponent and DestroyComponents use it.
void TComponent::Remove(TComponent* component) {
  std::erase(FComponents, component);
  component->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
  // The back element is read again on each pass because a handler may already have removed other
  // children.
  while (!FComponents.empty()) {
    TComponent* component = FComponents.back();
    // Detaching first clears the child's owner, so its destructor does not call RemoveComponent
    // and no opRemove is sent for it.
    Remove(component);
    component->BeforeDestruction();
    delete component;
  }
}

void TComponent::FreeNotification(TComponent* component) {
  // Self and null are ignored. The link is stored on both sides, each only once, so either
  // destructor can notify the other.
  if (!component || component == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end())
    FFreeNotifies.push_back(component);
  auto& other = component->FFreeNotifies;
  if (std::find(other.begin(), other.end(), this) == other.end()) other.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (!component) return;
  std::erase(FFreeNotifies, component);
  std::erase(component->FFreeNotifies, this);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  // The link is dropped before forwarding, so this component keeps no pointer to the one being
  // freed.
  if (operation == opRemove && component) RemoveFreeNotification(component);
  // A handler may free components of this list; the index is checked again each time.
  for (std::size_t i = 0; i < FComponents.size(); ++i) FComponents[i]->Notification(component, operation);
}

// Pre-order depth-first: this component, then each owned component followed by its own subtree.
void TComponent::CollectForLoading(std::vector<TComponent*>& list) {
  list.push_back(this);
  for (TComponent* component : FComponents) component->CollectForLoading(list);
}

void TComponent::BeginLoading() {
  std::vector<TComponent*> list;
  // The list is collected before the flags are set, so the pass works on a fixed set of
  // components.
  CollectForLoading(list);
  for (TComponent* component : list) component->FComponentState |= csLoading;
}

void TComponent::EndLoading() {
  std::vector<TComponent*> list;
  // Components added during a Loaded call are not in the list and are not visited. Only components
  // still flagged are called, so a second EndLoading calls Loaded on none of them.
  CollectForLoading(list);
  for (TComponent* component : list)
    if (component->FComponentState & csLoading) component->Loaded();
}

void TComponent::Loaded() {
  FComponentState &= ~static_cast<unsigned>(csLoading);
}

// ---------------------------------------------------------------------------------------------
// TStrings

void TStrings::IndexError(int index) {
  throw EStringListError("List index out of bounds (" + IntToStr(index) + ")");
}

// The default replaces the text by deleting and reinserting the entry at the same index, carrying
// its object over.
void TStrings::SetStrings(int index, const std::string& text) {
  TObject* object = Objects(index);
  Delete(index);
  InsertObject(index, text, object);
}

// The base class stores no objects: it always returns nullptr and ignores SetObjects.
TObject* TStrings::Objects(int /*index*/) const {
  return nullptr;
}

void TStrings::SetObjects(int /*index*/, TObject* /*object*/) {}

// Appends at the index Count had before the insert.
int TStrings::Add(const std::string& text) {
  const int index = Count();
  Insert(index, text);
  return index;
}

int TStrings::AddObject(const std::string& text, TObject* object) {
  const int count = Count();
  const int index = Add(text);
  // An equal text already in a sorted list keeps its object.
  if (Count() != count) SetObjects(index, object);
  return index;
}

void TStrings::InsertObject(int index, const std::string& text, TObject* object) {
  Insert(index, text);
  SetObjects(index, object);
}

// Text and object of the first entry are copied before being overwritten. The update bracket turns
// the four changes into one notification.
void TStrings::Exchange(int index1, int index2) {
  BeginUpdate();
  const std::string text1 = Strings(index1);
  TObject* object1 = Objects(index1);
  SetStrings(index1, Strings(index2));
  SetObjects(index1, Objects(index2));
  SetStrings(index2, text1);
  SetObjects(index2, object1);
  EndUpdate();
}

void TStrings::Move(int currentIndex, int newIndex) {
  // newIndex is taken in the list after the removal: on A,B,C, Move(0, 2) deletes A to give B,C,
  // then inserts it at 2 to give B,C,A.
  if (currentIndex == newIndex) return;
  BeginUpdate();
  const std::string text = Strings(currentIndex);
  TObject* object = Objects(currentIndex);
  Delete(currentIndex);
  InsertObject(newIndex, text, object);
  EndUpdate();
}

int TStrings::IndexOf(const std::string& text) const {
  // Linear scan that compares with CompareStrings, so matching ignores case unless a derived class
  // says otherwise.
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(Strings(i), text) == 0) return i;
  return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
  for (int i = 0; i < Count(); ++i)
    if (Objects(i) == object) return i;
  return -1;
}

void TStrings::AddStrings(const TStrings& strings) {
  BeginUpdate();
  // Goes through AddObject, so a sorted target puts each entry in its place and applies its
  // duplicate rule.
  for (int i = 0; i < strings.Count(); ++i) AddObject(strings.Strings(i), strings.Objects(i));
  EndUpdate();
}

int TStrings::IndexOfName(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string entry = Strings(i);
    // Only the first '=' separates the name, and entries without '=' are skipped; the first match
    // wins.
    const std::size_t equals = entry.find('=');
    if (equals != std::string::npos && AnsiSameText(std::string_view(entry).substr(0, equals), name))
      return i;
  }
  return -1;
}

std::string TStrings::Names(int index) const {
  const std::string entry = Strings(index);
  const std::size_t equals = entry.find('=');
  return equals == std::string::npos ? std::string() : entry.substr(0, equals);
}

std::string TStrings::Values(std::string_view name) const {
  const int index = IndexOfName(name);
  if (index < 0) return std::string();
  const std::string entry = Strings(index);
  // IndexOfName matched an entry containing '=', so find does not fail here. "a=b=c" gives the
  // value "b=c".
  return entry.substr(entry.find('=') + 1);
}

void TStrings::SetValues(std::string_view name, const std::string& value) {
  const int index = IndexOfName(name);
  // An empty value deletes the entry, or does nothing when the name is absent.
  if (value.empty()) {
    if (index >= 0) Delete(index);
  } else if (index >= 0) {
    SetStrings(index, std::string(name) + "=" + value);
  } else {
    Add(std::string(name) + "=" + value);
  }
}

std::string TStrings::Text() const {
  // Every entry, the last included, ends in CR LF; an empty list gives an empty string.
  std::string result;
  for (int i = 0; i < Count(); ++i) {
    result += Strings(i);
    result += "\r\n";
  }
  return result;
}

// A trailing line break adds no empty entry: "a\r\nb\n\nc" gives a, b, "" and c, but "a\r\n" gives
// only a. LF followed by CR counts as two breaks.
void TStrings::SetText(std::string_view text) {
  BeginUpdate();
  Clear();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    Add(std::string(text.substr(start, end - start)));
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    start = end;
  }
  EndUpdate();
}

void TStrings::LoadFromFile(const std::string& fileName) {
  std::string bytes;
  if (!platform::ReadWholeFile(fileName, bytes)) throw EFOpenError("Cannot open file \"" + fileName + "\"");
  SetText(DecodeFileText(bytes));
}

void TStrings::SaveToFile(const std::string& fileName) const {
  if (!platform::WriteFileAtomically(fileName, Text()))
    throw EFCreateError("Cannot create file \"" + fileName + "\"");
}

// Only the outermost Begin/End pair calls SetUpdateState. An unmatched EndUpdate is ignored, so
// the count never goes below zero.
void TStrings::BeginUpdate() {
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  if (FUpdateCount <= 0) return;
  --FUpdateCount;
  if (FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::Assign(const TPersistent* source) {
  if (const auto* strings = dynamic_cast<const TStrings*>(source)) {
    // Self-assignment returns early; otherwise Clear would empty the source before it is copied.
    if (strings == this) return;
    BeginUpdate();
    Clear();
    AddStrings(*strings);
    EndUpdate();
    return;
  }
  // A source that is not a string list goes through the base class, which leaves the copy to the
  // source's AssignTo.
  TPersistent::Assign(source);
}

int TStrings::CompareStrings(const std::string& a, const std::string& b) const {
  return AnsiCompareText(a, b);
}

// ---------------------------------------------------------------------------------------------
// TStringList

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) IndexError(index);
}

std::string TStringList::Strings(int index) const {
  CheckIndex(index);
  return FItems[static_cast<std::size_t>(index)].text;
}

void TStringList::SetStrings(int index, const std::string& text) {
  // Refused in a sorted list because a changed text could break the order that Find's bisection
  // relies on.
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  CheckIndex(index);
  Changing();
  FItems[static_cast<std::size_t>(index)].text = text;
  Changed();
}

TObject* TStringList::Objects(int index) const {
  CheckIndex(index);
  return FItems[static_cast<std::size_t>(index)].object;
}

// Objects do not affect the order, so they can be set in a sorted list too.
void TStringList::SetObjects(int index, TObject* object) {
  CheckIndex(index);
  Changing();
  FItems[static_cast<std::size_t>(index)].object = object;
  Changed();
}

int TStringList::Add(const std::string& text) {
  int index = Count();
  // Find supplies the sorted insertion index. With dupAccept that is the first equal entry, so the
  // new text goes before its equals.
  if (FSorted && Find(text, index)) {
    if (FDuplicates == dupIgnore) return index;
    if (FDuplicates == dupError) throw EStringListError("String list does not allow duplicates");
  }
  InsertItem(index, text, nullptr);
  return index;
}

void TStringList::Insert(int index, const std::string& text) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  if (index < 0 || index > Count()) IndexError(index);
  InsertItem(index, text, nullptr);
}

void TStringList::InsertItem(int index, const std::string& text, TObject* object) {
  // Listeners see Changing before the vector changes and Changed after it.
  Changing();
  FItems.insert(FItems.begin() + index, Item{text, object});
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  Changing();
  FItems.erase(FItems.begin() + index);
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list fires no events.
  if (FItems.empty()) return;
  Changing();
  FItems.clear();
  Changed();
}

// Swaps whole items directly with one pair of events; unlike the base version, it never calls
// SetStrings.
void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  Changing();
  std::swap(FItems[static_cast<std::size_t>(index1)], FItems[static_cast<std::size_t>(index2)]);
  Changed();
}

int TStringList::IndexOf(const std::string& text) const {
  if (!FSorted) return TStrings::IndexOf(text);
  // When found, Find gives the first of any equal entries.
  int index = 0;
  return Find(text, index) ? index : -1;
}

bool TStringList::Find(const std::string& text, int& index) const {
  // A lower-bound bisection. On a, c, e, Find("d") ends with low 2 and returns false, index 2;
  // Find("c") returns true, index 1.
  int low = 0;
  int high = Count();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (CompareStrings(FItems[static_cast<std::size_t>(middle)].text, text) < 0)
      low = middle + 1;
    else
      high = middle;
  }
  index = low;
  return low < Count() && CompareStrings(FItems[static_cast<std::size_t>(low)].text, text) == 0;
}

void TStringList::Sort() {
  CustomSort([](TStringList& list, int a, int b) {
    return list.CompareStrings(list.FItems[static_cast<std::size_t>(a)].text,
                               list.FItems[static_cast<std::size_t>(b)].text);
  });
}

// Indices are sorted instead of items, so compare always reads the list in its unsorted state.
// Items move only once the order is known. The stable sort keeps equal entries in their previous
// order. Lists of fewer than two items fire no events.
void TStringList::CustomSort(const TStringListSortCompare& compare) {
  if (FItems.size() < 2) return;
  std::vector<int> order(FItems.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
  Changing();
  std::vector<Item> sorted;
  sorted.reserve(FItems.size());
  for (int index : order) sorted.push_back(std::move(FItems[static_cast<std::size_t>(index)]));
  FItems = std::move(sorted);
  Changed();
}

void TStringList::SetSorted(bool sorted) {
  if (sorted == FSorted) return;
  // The list is sorted before the flag is set. Turning sorting off leaves the current order as it
  // is.
  if (sorted) Sort();
  FSorted = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive) {
  if (caseSensitive == FCaseSensitive) return;
  // Sorting depends on the comparison, so a sorted list is sorted again under the new rule.
  FCaseSensitive = caseSensitive;
  if (FSorted) Sort();
}

void TStringList::SetUpdateState(bool updating) {
  // BeginUpdate calls this before raising the count, and EndUpdate after lowering it to zero.
  // UpdateCount is therefore 0 both times, so the outermost pair fires OnChanging and OnChange
  // once each.
  if (updating)
    Changing();
  else
    Changed();
}

int TStringList::CompareStrings(const std::string& a, const std::string& b) const {
  return FCaseSensitive ? CompareStr(a, b) : AnsiCompareText(a, b);
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

// ---------------------------------------------------------------------------------------------
// Streams

std::int64_t TStream::Size() {
  // The size is found by seeking to the end. The position is restored afterwards.
  const std::int64_t position = Seek(0, soCurrent);
  const std::int64_t size = Seek(0, soEnd);
  Seek(position, soBeginning);
  return size;
}

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
  // A zero count never calls Read or Write; a short transfer raises.
  if (count != 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError("Stream write error");
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
  // A zero count rewinds the source and copies all of it. The buffer holds at most 64 KiB, and a
  // short read raises through ReadBuffer.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  const std::int64_t total = count;
  std::vector<unsigned char> buffer(static_cast<std::size_t>(std::min<std::int64_t>(count, 65536)));
  while (count > 0) {
    const std::int64_t n = std::min<std::int64_t>(count, static_cast<std::int64_t>(buffer.size()));
    source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    count -= n;
  }
  return total;
}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
  const auto size = static_cast<std::int64_t>(FData.size());
  // A negative position, or one at or past the end, reads nothing.
  if (FPosition < 0 || count <= 0 || FPosition >= size) return 0;
  const std::int64_t n = std::min(count, size - FPosition);
  std::memcpy(buffer, FData.data() + FPosition, static_cast<std::size_t>(n));
  FPosition += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (FPosition < 0 || count <= 0) return 0;
  const std::int64_t end = FPosition + count;
  // Writing past the end grows the block first, and resize fills any gap with zeros. At position
  // 10 of a 4-byte stream, writing 2 bytes gives 12 bytes, with bytes 4 to 9 zero.
  if (end > static_cast<std::int64_t>(FData.size())) SetSize(end);
  std::memcpy(FData.data() + FPosition, buffer, static_cast<std::size_t>(count));
  FPosition = end;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  // No bounds check: a negative or past-the-end position is kept, and Read and Write handle it.
  switch (origin) {
    case soBeginning:
      FPosition = offset;
      break;
    case soCurrent:
      FPosition += offset;
      break;
    case soEnd:
      FPosition = static_cast<std::int64_t>(FData.size()) + offset;
      break;
  }
  return FPosition;
}

void TMemoryStream::SetSize(std::int64_t size) {
  if (size < 0) throw EStreamError("Invalid stream size");
  try {
    // Allocation failures from the vector are reported as stream errors.
    FData.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    throw EStreamError("Out of memory while expanding memory stream");
  } catch (const std::length_error&) {
    throw EStreamError("Out of memory while expanding memory stream");
  }
  // A shrink pulls the position back to the new end.
  if (FPosition > size) FPosition = size;
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& stream) {
  stream.SetPosition(0);
  const std::int64_t size = stream.Size();
  SetSize(size);
  // ReadBuffer raises when the source yields fewer bytes than its Size reported.
  if (size > 0) stream.ReadBuffer(FData.data(), size);
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  std::string bytes;
  if (!platform::ReadWholeFile(fileName, bytes)) throw EFOpenError("Cannot open file \"" + fileName + "\"");
  FData.assign(bytes.begin(), bytes.end());
  FPosition = 0;
}

void TMemoryStream::SaveToStream(TStream& stream) const {
  // Writes the whole block whatever the current position, and leaves this stream's position
  // unchanged.
  if (!FData.empty()) stream.WriteBuffer(FData.data(), static_cast<std::int64_t>(FData.size()));
}

void TMemoryStream::SaveToFile(const std::string& fileName) const {
  const std::string_view bytes(reinterpret_cast<const char*>(FData.data()), FData.size());
  if (!platform::WriteFileAtomically(fileName, bytes))
    throw EFCreateError("Cannot create file \"" + fileName + "\"");
}

namespace {

std::string SystemErrorText(int error) {
  return std::generic_category().message(error);
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, unsigned mode) : FFileName(fileName) {
  // Only regular files: a FIFO, a device or a folder in the file's place is refused, never waited on.
  if (mode == fmCreate) {
    FHandle = platform::OpenRegularFile(fileName, O_RDWR | O_CREAT | O_TRUNC);
    if (FHandle < 0)
      throw EFCreateError("Cannot create file \"" + fileName + "\". " + SystemErrorText(errno));
    return;
  }
  int flags = O_RDONLY;
  if ((mode & 3) == fmOpenWrite)
    flags = O_WRONLY;
  else if ((mode & 3) == fmOpenReadWrite)
    flags = O_RDWR;
  FHandle = platform::OpenRegularFile(fileName, flags);
  if (FHandle < 0) throw EFOpenError("Cannot open file \"" + fileName + "\". " + SystemErrorText(errno));
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  std::int64_t done = 0;
  auto* bytes = static_cast<unsigned char*>(buffer);
  // Loops until count bytes are read, end of file or an error; interrupted calls are retried, and
  // a short count is returned instead of raising.
  while (done < count) {
    const ssize_t n = ::read(FHandle, bytes + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  std::int64_t done = 0;
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  // Loops until every byte is written or the system call fails; interrupted calls are retried.
  while (done < count) {
    const ssize_t n = ::write(FHandle, bytes + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const int whence = origin == soBeginning ? SEEK_SET : (origin == soCurrent ? SEEK_CUR : SEEK_END);
  // The result of lseek is returned as is, including -1 on failure.
  return ::lseek(FHandle, offset, whence);
}

void TFileStream::SetSize(std::int64_t size) {
  if (size < 0 || ::ftruncate(FHandle, size) != 0)
    throw EStreamError("Cannot set the size of \"" + FFileName + "\"");
  // After truncation the position is moved back so that it does not point past the new end.
  if (Position() > size) SetPosition(size);
}

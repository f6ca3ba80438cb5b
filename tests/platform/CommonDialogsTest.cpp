// The common dialogs: filters, the default extension, the checks of a chosen file and the overwrite
// question, answered through the hook and through the real dialogs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QColorDialog>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/CommonDialogs.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/GuiApplication.h"
#include "platform/TestDriver.h"
#include "platform/WindowImpl.h"
#include "tests/common/TestSupport.h"
#include "tests/platform/WindowSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(FileFilter, Parse) {
  struct Case {
    const char* filter;
    std::vector<TFileFilter> entries;
  };
  // Entries come in description|masks pairs. Masks split on ';', are trimmed, and empty ones are
  // dropped, so "Spaced| *.a ; *.b ;" gives two masks. A last description without a masks part
  // ("A|*.a|B") is dropped. "Nothing|" gives one entry with no masks. A lone "Odd" or an empty
  // filter gives nothing.
  const Case cases[] = {
      {"Text files (*.txt)|*.txt|All files (*.*)|*.*",
       {{"Text files (*.txt)", {"*.txt"}}, {"All files (*.*)", {"*.*"}}}},
      {"Text files (*.txt;*.csv)|*.txt;*.csv|All files (*.*)|*.*",
       {{"Text files (*.txt;*.csv)", {"*.txt", "*.csv"}}, {"All files (*.*)", {"*.*"}}}},
      {"Файлы (*.cvg)|*.cvg", {{"Файлы (*.cvg)", {"*.cvg"}}}},
      {"Spaced| *.a ; *.b ;", {{"Spaced", {"*.a", "*.b"}}}},
      {"A|*.a|B", {{"A", {"*.a"}}}},
      {"Nothing|", {{"Nothing", {}}}},
      {"Odd", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseFileFilter(c.filter), c.entries) << c.filter;
  }
}

TEST(FileFilter, QtForm) {
  struct Case {
    TFileFilter filter;
    const char* qt;
  };
  // The description is kept as written, followed by the masks in parentheses. Each letter becomes
  // a two-case class such as [cC], so the mask matches either case. Digits and '?' stay as they
  // are, "*.*" becomes "*", and an entry with no masks becomes "(*)".
  const Case cases[] = {
      {{"Curvella files (*.cvg)", {"*.cvg"}}, "Curvella files (*.cvg) (*.[cC][vV][gG])"},
      {{"All files (*.*)", {"*.*"}}, "All files (*.*) (*)"},
      {{"Text", {"*.txt", "*.csv"}}, "Text (*.[tT][xX][tT] *.[cC][sS][vV])"},
      {{"Numbered", {"data?.1"}}, "Numbered ([dD][aA][tT][aA]?.1)"},
      {{"Anything", {}}, "Anything (*)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileFilterToQt(c.filter), c.qt) << c.filter.Description;
  }
}

TEST(FileDialog, DefaultExtension) {
  struct Case {
    const char* name;
    const char* extension;
    const char* result;
  };
  // The extension is added, with or without a leading dot, only when the last name part has none.
  // "a.csv" keeps its own extension, while a dot in a folder name ("dir.d") or a leading dot
  // (".hidden") does not count as one. Trailing dots are stripped without adding anything. A
  // folder path, an empty name or an empty extension comes back unchanged.
  const Case cases[] = {
      {"/tmp/a", "txt", "/tmp/a.txt"},
      {"/tmp/a", ".cvg", "/tmp/a.cvg"},
      {"relative", "cvg", "relative.cvg"},
      {"/tmp/dir.d/a", "txt", "/tmp/dir.d/a.txt"},
      {"/tmp/a.csv", "txt", "/tmp/a.csv"},
      {"/tmp/A.TXT", "txt", "/tmp/A.TXT"},
      {"/tmp/a.b.c", "txt", "/tmp/a.b.c"},
      {"/tmp/.hidden", "txt", "/tmp/.hidden.txt"},
      {"/tmp/a.", "txt", "/tmp/a"},
      {"/tmp/a..", "txt", "/tmp/a"},
      {"/tmp/a", "", "/tmp/a"},
      {"/tmp/", "txt", "/tmp/"},
      {"/tmp/..", "txt", "/tmp/.."},
      {"", "txt", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddDefaultExtension(c.name, c.extension), c.result) << c.name << " + " << c.extension;
  }
}

// A fresh folder with one file, "exists.txt".
class FolderFixture : public testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the running test and wiped first, so files left by an earlier run
    // cannot change the checks.
    FDir = fs::path(curvella::test::ConfigDir()) /
           ("dialogs-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(FDir);
    fs::create_directories(FDir);
    Touch("exists.txt");
  }
  void TearDown() override { fs::remove_all(FDir); }

  // Creates the file, or overwrites it, holding the single byte "x".
  void Touch(const std::string& name) const { std::ofstream(FDir / name) << "x"; }
  std::string In(const std::string& name) const { return (FDir / name).string(); }

  fs::path FDir;
};

using FileCheck = FolderFixture;

TEST_F(FileCheck, ChosenFiles) {
  struct Case {
    const char* name;
    bool saving;
    TOpenOptions options;
    TFileCheck check;
  };
  // fcAskOverwrite comes only when saving, the file exists and ofOverwritePrompt is set.
  // fcFileNotFound needs an open with ofFileMustExist. A missing folder gives fcPathNotFound under
  // either ofPathMustExist or ofFileMustExist, and is accepted otherwise. A regular file used as a
  // folder ("exists.txt/x") counts as a missing path.
  const Case cases[] = {
      {"exists.txt", true, {ofOverwritePrompt}, fcAskOverwrite},
      {"exists.txt", true, {ofOverwritePrompt, ofPathMustExist, ofHideReadOnly}, fcAskOverwrite},
      {"exists.txt", true, {}, fcAccept},
      {"exists.txt", false, {ofOverwritePrompt}, fcAccept},
      {"new.txt", true, {ofOverwritePrompt}, fcAccept},
      {"new.txt", false, {ofFileMustExist}, fcFileNotFound},
      {"exists.txt", false, {ofFileMustExist, ofPathMustExist}, fcAccept},
      {"nodir/x.txt", true, {ofPathMustExist}, fcPathNotFound},
      {"nodir/x.txt", false, {ofFileMustExist}, fcPathNotFound},
      {"nodir/x.txt", true, {ofOverwritePrompt}, fcAccept},
      {"exists.txt/x", true, {ofPathMustExist}, fcPathNotFound},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckChosenFile(In(c.name), c.saving, c.options), c.check) << c.name;
  }
}

// Answers the next common dialogs and message boxes from queues, recording what they showed. A
// dialog or box shown when its queue is empty is cancelled and fails the test.
class DialogScript {
 public:
  // fileName replaces the dialog's name whether or not ok is set; ok is what the hook returns.
  struct Answer {
    bool ok;
    std::string fileName;
    int filterIndex = 0;  // 0: as offered
  };

  DialogScript() {
    SetCommonDialogHook([this](TCommonDialogData& data) {
      // A copy is recorded before the answer is written into data, so Shown holds what the dialog
      // offered.
      Shown.push_back(data);
      if (Answers.empty()) {
        ADD_FAILURE() << "unexpected dialog";
        // Returning false acts as the dialog being cancelled.
        return false;
      }
      const Answer answer = Answers.front();
      Answers.pop_front();
      data.FileName = answer.fileName;
      if (answer.filterIndex) data.FilterIndex = answer.filterIndex;
      return answer.ok;
    });
    SetMessageDlgHook([this](const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int) {
      Messages.push_back(msg);
      EXPECT_EQ(type, mtWarning);
      if (Replies.empty()) {
        ADD_FAILURE() << "unexpected message " << msg;
        return static_cast<int>(mrCancel);
      }
      const int reply = Replies.front();
      Replies.pop_front();
      // mrOk must come with a lone OK button, a notice; any other reply must come with Yes and No,
      // a question.
      EXPECT_TRUE(reply == mrOk ? buttons == TMsgDlgButtons{mbOK} : buttons == (TMsgDlgButtons{mbYes, mbNo}));
      return reply;
    });
  }
  ~DialogScript() {
    // Both hooks capture this, so they are cleared before the script is gone; later dialogs then
    // no longer reach it.
    SetCommonDialogHook(nullptr);
    SetMessageDlgHook(nullptr);
  }

  std::deque<Answer> Answers;
  std::deque<int> Replies;
  std::vector<TCommonDialogData> Shown;
  std::vector<std::string> Messages;
};

using FileDialogHook = FolderFixture;

TEST_F(FileDialogHook, SaveDialogRuns) {
  // The parts of each message are separated by a bare CR.
  const std::string overwrite = In("exists.txt") + " already exists.\rDo you want to replace it?";
  const std::string noPath = In("nodir/x.txt") + "\rPath does not exist.\rCheck the path and try again.";
  struct Case {
    const char* title;
    std::vector<DialogScript::Answer> answers;
    std::vector<int> replies;
    bool result;
    std::string fileName;
    int filterIndex;
    std::vector<std::string> messages;
  };
  // A relative name is taken in the initial folder and given the default extension ("new" becomes
  // In("new.txt")). A refused replace or a missing folder shows the dialog again. A cancel, or OK
  // with an empty name, returns false and keeps "before". A name with its own extension and filter
  // 2 keeps both.
  const Case cases[] = {
      {"new name", {{true, "new"}}, {}, true, In("new.txt"), 1, {}},
      {"name with extension", {{true, "new.csv", 2}}, {}, true, In("new.csv"), 2, {}},
      {"absolute name", {{true, In("abs")}}, {}, true, In("abs.txt"), 1, {}},
      {"replace", {{true, "exists"}}, {mrYes}, true, In("exists.txt"), 1, {overwrite}},
      {"not replaced, other name",
       {{true, "exists"}, {true, "other"}},
       {mrNo},
       true,
       In("other.txt"),
       1,
       {overwrite}},
      {"not replaced, then cancelled",
       {{true, "exists"}, {false, ""}},
       {mrNo},
       false,
       "before",
       1,
       {overwrite}},
      {"cancelled", {{false, "ignored"}}, {}, false, "before", 1, {}},
      {"OK without a name", {{true, ""}}, {}, false, "before", 1, {}},
      {"missing folder", {{true, "nodir/x"}, {true, "x"}}, {mrOk}, true, In("x.txt"), 1, {noPath}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    DialogScript script;
    script.Answers.assign(c.answers.begin(), c.answers.end());
    script.Replies.assign(c.replies.begin(), c.replies.end());
    TSaveDialog dialog(nullptr);
    dialog.SetTitle("Save Table");
    dialog.SetFilter("Text files (*.txt;*.csv)|*.txt;*.csv|All files (*.*)|*.*");
    dialog.SetDefaultExt("txt");
    dialog.SetOptions({ofOverwritePrompt, ofHideReadOnly, ofPathMustExist});
    dialog.SetInitialDir(FDir.string());
    dialog.SetFileName("before");

    EXPECT_EQ(dialog.Execute(), c.result);
    EXPECT_EQ(dialog.FileName(), c.fileName);
    EXPECT_EQ(dialog.FilterIndex(), c.filterIndex);
    EXPECT_EQ(script.Messages, c.messages);
    EXPECT_TRUE(script.Answers.empty() && script.Replies.empty());
    // One Shown entry per queued answer proves that each refusal reopened the dialog exactly once.
    ASSERT_EQ(script.Shown.size(), c.answers.size());
    const TCommonDialogData& first = script.Shown.front();
    EXPECT_EQ(first.Kind, cdSave);
    EXPECT_EQ(first.Title, "Save Table");
    EXPECT_EQ(first.Filters, ParseFileFilter("Text files (*.txt;*.csv)|*.txt;*.csv|All files (*.*)|*.*"));
    // The filter index offered and reported is one-based, with 1 by default.
    EXPECT_EQ(first.FilterIndex, 1);
    EXPECT_EQ(first.Folder, FDir.string());
    EXPECT_EQ(first.FileName, "before");
    // Shown again, the dialog offers the name that was refused.
    if (script.Shown.size() > 1) {
      // The refused name comes back in full form, with its folder and extension added.
      EXPECT_EQ(script.Shown[1].FileName, AddDefaultExtension(In(c.answers[0].fileName), "txt"));
    }
  }
}

TEST_F(FileDialogHook, OpenDialogWantsAnExistingFile) {
  DialogScript script;
  script.Answers = {{true, "missing.cvg"}, {true, "exists"}};
  script.Replies = {mrOk};
  TOpenDialog dialog(nullptr);
  dialog.SetDefaultExt("txt");
  // ofOverwritePrompt changes nothing when opening. The missing "missing.cvg" gives a notice, and
  // the dialog then comes back.
  dialog.SetOptions({ofFileMustExist, ofOverwritePrompt});
  dialog.SetFileName(In("exists.txt"));  // no initial folder: the file name's folder
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), In("exists.txt"));
  EXPECT_EQ(script.Messages,
            (std::vector<std::string>{In("missing.cvg") +
                                      "\rFile not found.\rCheck the file name and try again."}));
  ASSERT_EQ(script.Shown.size(), 2u);
  EXPECT_EQ(script.Shown[0].Kind, cdOpen);
  EXPECT_EQ(script.Shown[0].Folder, FDir.string());
  EXPECT_TRUE(script.Shown[0].Filters.empty());

  // An existing file without an extension is opened as named; a missing one gets the extension.
  Touch("plain");
  struct Case {
    const char* answer;
    std::string fileName;
  };
  // "plain" exists, so it is taken as named. "exists" does not, so it gets ".txt". "plain." loses
  // its trailing dot.
  const Case cases[] = {{"plain", In("plain")}, {"exists", In("exists.txt")}, {"plain.", In("plain")}};
  for (const Case& c : cases) {
    // Each inner script replaces the outer script's hooks, and its destructor clears them at the
    // end of the iteration.
    DialogScript again;
    again.Answers = {{true, c.answer}};
    dialog.SetInitialDir(FDir.string());
    EXPECT_TRUE(dialog.Execute()) << c.answer;
    EXPECT_EQ(dialog.FileName(), c.fileName) << c.answer;
  }
}

TEST_F(FileDialogHook, MessagesAreTranslated) {
  // Each fixed text is wrapped in angle brackets while the file name is left alone. The translator
  // is reset right after Execute so later tests see plain texts.
  SetLayerTextTranslator([](const std::string& text) { return "<" + text + ">"; });
  DialogScript script;
  script.Answers = {{true, "exists.txt"}};
  script.Replies = {mrYes};
  TSaveDialog dialog(nullptr);
  dialog.SetInitialDir(FDir.string());
  dialog.SetOptions({ofOverwritePrompt});
  EXPECT_TRUE(dialog.Execute());
  SetLayerTextTranslator(nullptr);
  EXPECT_EQ(script.Messages, (std::vector<std::string>{In("exists.txt") +
                                                       " <already exists.>\r<Do you want to replace it?>"}));
}

TEST(ColorDialog, Hook) {
  std::vector<TColor> offered;
  // The hook accepts the first run and refuses the second, and a refused run leaves Color as set.
  // RGBColor(1, 2, 3) arrives as 0x030201.
  SetCommonDialogHook([&](TCommonDialogData& data) {
    EXPECT_EQ(data.Kind, cdColor);
    offered.push_back(data.Color);
    data.Color = 0x00AABBCC;
    return offered.size() == 1;
  });
  TColorDialog dialog(nullptr);
  dialog.SetColor(RGBColor(1, 2, 3));
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Color(), 0x00AABBCC);
  dialog.SetColor(clBtnFace);
  EXPECT_FALSE(dialog.Execute());  // cancelled: unchanged
  EXPECT_EQ(dialog.Color(), clBtnFace);
  SetCommonDialogHook(nullptr);
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0], 0x030201);
  // clBtnFace is a system colour; it is offered with the bits above 24 cleared.
  EXPECT_EQ(offered[1] & ~0xFFFFFF, 0);  // a system colour is offered as plain RGB
}

TEST(FontDialog, Choice) {
  TFontData arial;
  arial.Name = "Arial";
  arial.Height = -16;  // 12 points at 96 pixels per inch
  arial.Color = clRed;
  arial.Orientation = 900;
  TFontData cell = arial;
  cell.Height = 20;  // a cell height of 20 pixels: offered as 15 points
  struct Case {
    const char* title;
    TFontData offered;
    const char* family;
    int size;
    TFontStyles style;
    const char* name;
    int height;
  };
  // Arial is shown as Liberation Sans. Choosing that family in any case keeps "Arial", and another
  // family replaces the name. A negative height is a character height: 10 points × 96 / 72 = 13.3,
  // giving -13. A positive cell height of 20 shows as 15 points and stays 20 if the size is
  // unchanged; 16 points gives -21. Colour and orientation always carry over.
  const Case cases[] = {
      {"same font, bold", arial, "Liberation Sans", 12, fsBold, "Arial", -16},
      {"family in other case", arial, "liberation sans", 12, 0, "Arial", -16},
      {"other family", arial, "DejaVu Serif", 12, fsItalic | fsUnderline, "DejaVu Serif", -16},
      {"other size", arial, "Liberation Sans", 10, 0, "Arial", -13},
      {"cell height kept", cell, "Liberation Sans", 15, fsStrikeOut, "Arial", 20},
      {"cell height resized", cell, "Liberation Sans", 16, 0, "Arial", -21},
  };
  for (const Case& c : cases) {
    const TFontData chosen = FontDialogChoice(c.offered, c.family, c.size, c.style);
    EXPECT_EQ(chosen.Name, c.name) << c.title;
    EXPECT_EQ(chosen.Height, c.height) << c.title;
    EXPECT_EQ(chosen.Style, c.style) << c.title;
    EXPECT_EQ(chosen.Color, clRed) << c.title;
    EXPECT_EQ(chosen.Orientation, 900) << c.title;
  }
}

TEST(FontDialog, Hook) {
  TFontDialog dialog(nullptr);
  dialog.SetOptions({fdEffects, fdTrueTypeOnly});
  dialog.Font().SetName("Times New Roman");
  dialog.Font().SetSize(14);
  bool accept = true;
  // The hook checks what the dialog offers: the font's name and the options. Changes made in data
  // are copied back only when it returns true.
  SetCommonDialogHook([&](TCommonDialogData& data) {
    EXPECT_EQ(data.Kind, cdFont);
    EXPECT_EQ(data.Font.Name, "Times New Roman");
    EXPECT_EQ(data.FontOptions, (TFontDialogOptions{fdEffects, fdTrueTypeOnly}));
    data.Font.Name = "Other";
    data.Font.Style = fsBold;
    return accept;
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Font().Name(), "Other");
  EXPECT_EQ(dialog.Font().Style(), fsBold);
  dialog.Font().SetName("Times New Roman");
  accept = false;
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.Font().Name(), "Times New Roman");
  SetCommonDialogHook(nullptr);
}

// Runs action on the modal dialog of type T once it is shown (polling, at most a few seconds); the
// dialog is rejected when the action leaves it open.
template <typename T>
void WhenShown(std::function<bool(T& dialog)> action) {
  // The timer deletes itself through deleteLater. The deadline is shared with the lambda's copies,
  // so it outlives this function. Polling runs every 10 ms.
  auto* timer = new QTimer;
  auto deadline = std::make_shared<QDeadlineTimer>(5000);
  QObject::connect(timer, &QTimer::timeout, [timer, deadline, action] {
    T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    // An action returning false means the dialog is not ready yet, and the next tick tries again.
    if (dialog && !action(*dialog)) return;  // not ready yet
    // A dialog the action left open is rejected, so the Execute waiting on it returns false.
    if (dialog && dialog->isVisible()) dialog->reject();
    // Polling stops once a dialog was handled, or after five seconds with a failure.
    if (dialog || deadline->hasExpired()) {
      if (!dialog) ADD_FAILURE() << "no dialog appeared";
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(10);
}

// Types a name into the file dialog's name box and presses its OK button.
void TypeFileName(QFileDialog& dialog, const QString& name) {
  // Found by its object name in the toolkit's own widget dialog.
  auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(edit, nullptr);
  edit->setText(name);
  // Called through QDialog, virtual dispatch still reaches the file dialog's override, which reads
  // the typed name.
  static_cast<QDialog&>(dialog).accept();  // the file dialog keeps accept() protected
}

using RealFileDialog = FolderFixture;

TEST_F(RealFileDialog, SaveWithOurOverwriteQuestion) {
  EnsureGuiApplication();
  DialogScript script;  // answers the message box only
  // Constructing the script set both hooks; only the file dialog hook is cleared, so the real
  // dialog appears while the overwrite box is still answered.
  SetCommonDialogHook(nullptr);
  script.Replies = {mrYes};
  TSaveDialog dialog(nullptr);
  dialog.SetTitle("Save Table");
  dialog.SetFilter("Text files (*.txt;*.csv)|*.txt;*.csv|All files (*.*)|*.*");
  dialog.SetFilterIndex(2);
  dialog.SetDefaultExt("txt");
  dialog.SetOptions({ofOverwritePrompt, ofPathMustExist});
  dialog.SetInitialDir(FDir.string());
  WhenShown<QFileDialog>([&](QFileDialog& shown) {
    EXPECT_EQ(shown.windowTitle(), QStringLiteral("Save Table"));
    EXPECT_EQ(shown.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(shown.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(shown.nameFilters().size(), 2);
    EXPECT_EQ(shown.selectedNameFilter(), QStringLiteral("All files (*.*)"));  // the masks are hidden
    EXPECT_EQ(fs::path(shown.directory().absolutePath().toStdString()), FDir);
    // Picking the first filter and typing "exists" gives "exists.txt". The layer then asks its own
    // overwrite question and reports filter index 1.
    shown.selectNameFilter(shown.nameFilters().value(0));
    TypeFileName(shown, QStringLiteral("exists"));  // the file dialog keeps accept() protected
    return true;
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), In("exists.txt"));
  EXPECT_EQ(dialog.FilterIndex(), 1);
  EXPECT_EQ(script.Messages,
            (std::vector<std::string>{In("exists.txt") + " already exists.\rDo you want to replace it?"}));
}

TEST_F(RealFileDialog, MasksMatchEitherCase) {
  EnsureGuiApplication();
  Touch("X.CVG");
  Touch("y.cvg");
  TOpenDialog dialog(nullptr);
  dialog.SetFilter("Curvella files (*.cvg)|*.cvg|All files (*.*)|*.*");
  dialog.SetOptions({ofFileMustExist});
  dialog.SetInitialDir(FDir.string());
  QStringList listed;
  WhenShown<QFileDialog>([&](QFileDialog& shown) {
    const auto* view = shown.findChild<QListView*>(QStringLiteral("listView"));
    // The list fills in after the dialog appears, so it returns false until both files are shown.
    if (!view || !view->model()) return false;
    listed.clear();
    const QAbstractItemModel& model = *view->model();
    for (int row = 0; row < model.rowCount(view->rootIndex()); ++row) {
      const QModelIndex index = model.index(row, 0, view->rootIndex());
      // Only enabled rows count, so a name that is shown but cannot be chosen is not taken as
      // listed.
      if (model.flags(index) & Qt::ItemIsEnabled) listed << index.data().toString();
    }
    if (!listed.contains(QStringLiteral("X.CVG")) || !listed.contains(QStringLiteral("y.cvg"))) return false;
    TypeFileName(shown, QStringLiteral("X.CVG"));  // the file dialog keeps accept() protected
    return true;
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_TRUE(listed.contains(QStringLiteral("X.CVG"))) << listed.join(',').toStdString();
  EXPECT_FALSE(listed.contains(QStringLiteral("exists.txt"))) << listed.join(',').toStdString();
  EXPECT_EQ(dialog.FileName(), In("X.CVG"));
}

// The toolkit's own texts in the file and font dialogs speak the language set, found by its English
// name or its code in the system's translations (which scripts/install-deps.sh installs), and English
// again once English is set.
TEST(RealDialogs, TheToolkitsTextsSpeakTheLanguageSet) {
  EnsureGuiApplication();
  SetCommonDialogHook(nullptr);
  // The texts of a dialog's buttons, without their accelerator marks.
  const auto buttons = [](QWidget& dialog) {
    QStringList texts;
    // Only buttons whose parent is a button box are collected, with '&' removed.
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
      if (qobject_cast<const QDialogButtonBox*>(button->parent())) texts << button->text().remove('&');
    return texts;
  };
  const struct {
    const char* language;
    const char* code;
    QStringList file;
    QStringList font;
  } cases[] = {
      {"Russian", "ru", {"Открыть", "Отмена"}, {"OK", "Отмена"}},
      {"English", "", {"Open", "Cancel"}, {"OK", "Cancel"}},
      {"ru", "ru", {"Открыть", "Отмена"}, {"OK", "Отмена"}},
      {"", "", {"Open", "Cancel"}, {"OK", "Cancel"}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(SetToolkitLanguage(c.language)) << c.language;
    EXPECT_EQ(ToolkitLanguage(), c.code);
    QStringList file, font;
    WhenShown<QFileDialog>([&](QFileDialog& shown) {
      file = buttons(shown);
      return true;
    });
    TOpenDialog open(nullptr);
    // No action accepts either dialog, so WhenShown rejects each one and Execute returns false.
    EXPECT_FALSE(open.Execute());
    WhenShown<QFontDialog>([&](QFontDialog& shown) {
      font = buttons(shown);
      return true;
    });
    TFontDialog fonts(nullptr);
    EXPECT_FALSE(fonts.Execute());
    EXPECT_EQ(file, c.file) << c.language << ": " << file.join(',').toStdString();
    EXPECT_EQ(font, c.font) << c.language << ": " << font.join(',').toStdString();
  }
  // A language the toolkit has no translations for leaves its dialogs English.
  EXPECT_FALSE(SetToolkitLanguage("Klingon"));
  EXPECT_EQ(ToolkitLanguage(), "");
}

TEST(RealDialogs, ColorAndFont) {
  EnsureGuiApplication();
  TColorDialog colors(nullptr);
  colors.SetColor(RGBColor(1, 2, 3));
  WhenShown<QColorDialog>([](QColorDialog& shown) {
    EXPECT_EQ(shown.currentColor(), QColor(1, 2, 3));
    shown.setCurrentColor(QColor(200, 100, 50));
    shown.accept();
    return true;
  });
  // The offered RGBColor(1, 2, 3) appears as QColor(1, 2, 3), and the accepted colour comes back
  // as the matching TColor.
  EXPECT_TRUE(colors.Execute());
  EXPECT_EQ(colors.Color(), RGBColor(200, 100, 50));

  TFontDialog fonts(nullptr);
  fonts.Font().SetName("Arial");
  fonts.Font().SetSize(12);
  fonts.Font().SetStyle(fsBold);
  fonts.Font().SetColor(clBlue);
  WhenShown<QFontDialog>([](QFontDialog& shown) {
    const QFont offered = shown.currentFont();
    EXPECT_EQ(offered.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(offered.pointSize(), 12);
    EXPECT_TRUE(offered.bold());
    QFont font(offered.family(), 18);
    font.setItalic(true);
    shown.setCurrentFont(font);
    shown.accept();
    return true;
  });
  EXPECT_TRUE(fonts.Execute());
  EXPECT_EQ(fonts.Font().Name(), "Arial");
  // Liberation Sans is the family shown for Arial, so the name stays "Arial". 18 points × 96 / 72
  // gives -24. Bold gives way to italic, and the blue colour is kept.
  EXPECT_EQ(fonts.Font().Height(), -24);
  EXPECT_EQ(fonts.Font().Style(), fsItalic);
  EXPECT_EQ(fonts.Font().Color(), clBlue);

  WhenShown<QFontDialog>([](QFontDialog& shown) {
    shown.reject();
    return true;
  });
  EXPECT_FALSE(fonts.Execute());
  // A rejected font dialog leaves the height at -24.
  EXPECT_EQ(fonts.Font().Height(), -24);
}

// The toolkit's file, colour and font dialogs opened from a modal form are modal to that form: their
// parent is the window the layer holds active, not the one the toolkit counts as active (offscreen, none).
TEST(RealDialogs, AreModalToTheFormTheLayerHoldsActive) {
  TTestDriver driver;
  SetCommonDialogHook(nullptr);  // the real dialogs, not the driver's answers
  const std::function<std::unique_ptr<TCommonDialog>(TComponent*)> kinds[] = {
      [](TComponent* owner) { return std::make_unique<TOpenDialog>(owner); },
      [](TComponent* owner) { return std::make_unique<TColorDialog>(owner); },
      [](TComponent* owner) { return std::make_unique<TFontDialog>(owner); },
  };
  TForm* main = curvella::test::MakeForm("Main", TRect{0, 0, 600, 400});
  Application->SetMainForm(main);
  // The main form is shown so another window exists that could wrongly be taken as the parent.
  main->Show();
  TForm* form = curvella::test::MakeForm("Save As Picture", TRect{100, 100, 440, 300});
  for (std::size_t kind = 0; kind < std::size(kinds); ++kind) {
    SCOPED_TRACE(kind);
    std::unique_ptr<TCommonDialog> dialog = kinds[kind](form);
    const QWidget* owner = nullptr;
    // Runs while the form is modal: it arms the watcher, executes the dialog, then ends the form's
    // modal loop with mrCancel.
    driver.AnswerNextModal([&](TCustomForm*) {
      WhenShown<QDialog>([&](QDialog& shown) {
        // The owner is the top-level window above the dialog's parent.
        owner = shown.parentWidget() ? shown.parentWidget()->window() : nullptr;
        return true;
      });
      dialog->Execute();
      form->SetModalResult(mrCancel);
    });
    form->ShowModal();
    const winlayer::TWindowRecord* record = winlayer::Record(form->Handle());
    ASSERT_NE(record, nullptr);
    EXPECT_NE(owner, nullptr);
    // The owner must be the host widget the window layer records for the modal form.
    EXPECT_EQ(owner, record->Host.data());
  }
}

}  // namespace

// The main window's view, picture, print, import, help and small-dialog commands, run as the user runs
// them: on the active document, with their dialogs answered, and the document checked afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "calculus/OpenTableForm.h"
#include "calculus/TableFile.h"
#include "document/ChildServices.h"
#include "document/Childwin.h"
#include "document/NumberText.h"
#include "document/Options.h"
#include "document/Utilities.h"
#include "platform/BmpCodec.h"
#include "platform/Clipboard.h"
#include "platform/Desktop.h"
#include "platform/Metafile.h"
#include "platform/Printers.h"
#include "shell/CopyForm.h"
#include "shell/PageSetup.h"
#include "shell/PictForm.h"
#include "shell/PrintOpt.h"
#include "shell/ShowBmpSave.h"
#include "shell/ViewCommands.h"
#include "tests/shell/ShellTestSupport.h"

namespace curvella::test {
namespace {

// Test fixture for the main window's commands. It answers every request to open a path on the
// desktop with false, and it keeps the configuration folder in Folder, where snapshots, pictures,
// PDFs and table files are written.
class MainCommands : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The hook stays in place until TearDown clears it. It is cleared before the base TearDown, so
    // later tests get the default behaviour again.
    SetDesktopOpenHook([](const std::string&) { return false; });
    Folder = ConfigDir();
  }
  void TearDown() override {
    SetDesktopOpenHook(nullptr);
    MainWindowTest::TearDown();
  }

  // The active document as its file holds it.
  std::string Saved() {
    // Each call overwrites the same snapshot.cvg, so a test compares the returned bytes, not the
    // file. A failed save or read is recorded as a test failure but does not stop the test.
    const std::string file = platform::JoinPath(Folder, "snapshot.cvg");
    EXPECT_TRUE(Document().SaveToFile(file));
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(file, bytes));
    return bytes;
  }

  std::string Folder;
};

// Each case starts from X and Y both running -10 to 10. It expects the four bounds as FormatNumber
// text, the document marked modified and exactly one new undo step.
TEST_F(MainCommands, ZoomAndMoveCommandsChangeTheViewWithAnUndoStep) {
  // The action is held as a pointer to a TMainForm member, so one loop can run every command on
  // the same form.
  const struct {
    TAction* TMainForm::*action;
    const char *minX, *maxX, *minY, *maxY;
  } cases[] = {
      {&TMainForm::DecreaseXYAction, "-5", "5", "-5", "5"},
      {&TMainForm::IncreaseXAction, "-20", "20", "-10", "10"},
      {&TMainForm::DecreaseYAction, "-10", "10", "-5", "5"},
      // A move takes half the width or height.
      {&TMainForm::MoveLeftAction, "0", "20", "-10", "10"},
      {&TMainForm::MoveRightAction, "-20", "0", "-10", "10"},
      {&TMainForm::MoveUpAction, "-10", "10", "-20", "0"},
      {&TMainForm::MoveDownAction, "-10", "10", "0", "20"},
  };
  // Worked example: MoveLeft on -10..10 shifts X by half the width of 20, giving 0..20, while Y
  // stays -10..10. IncreaseX doubles only X, giving -20..20.
  for (const auto& c : cases) {
    TDocPropsRecord start = Document().Settings();
    start.MinX = start.MinY = -10;
    start.MaxX = start.MaxY = 10;
    Document().SetSettings(start);
    // CurrentDocProps is set to the same start, so the SameDocProps check below shows that the
    // command updated the shared copy together with the document.
    CurrentDocProps = start;
    // The count is taken per case, because every earlier case has added its own step.
    const int undo = Document().UndoManager().UndoCount();
    (Form->*c.action)->Execute();
    Driver.ProcessMessages();
    const TDocPropsRecord& s = Document().Settings();
    EXPECT_EQ(FormatNumber(s.MinX), c.minX) << (Form->*c.action)->Name();
    EXPECT_EQ(FormatNumber(s.MaxX), c.maxX) << (Form->*c.action)->Name();
    EXPECT_EQ(FormatNumber(s.MinY), c.minY) << (Form->*c.action)->Name();
    EXPECT_EQ(FormatNumber(s.MaxY), c.maxY) << (Form->*c.action)->Name();
    EXPECT_TRUE(SameDocProps(CurrentDocProps, s));
    EXPECT_TRUE(Document().Modified());
    EXPECT_EQ(Document().UndoManager().UndoCount(), undo + 1);
  }
  // With the X axis running right to left "Move to the Left" moves the other way.
  TDocPropsRecord reversed = Document().Settings();
  // With AxisXDirection 0, MoveLeft on -10..10 gives MinX -20, as MoveRight does with the normal
  // direction.
  reversed.AxisXDirection = 0;
  reversed.MinX = -10;
  reversed.MaxX = 10;
  Document().SetSettings(reversed);
  CurrentDocProps = reversed;
  Form->MoveLeftAction->Execute();
  EXPECT_EQ(FormatNumber(Document().Settings().MinX), "-20");
}

// X already spans -6E99..6E99. IncreaseXY is expected to refuse with TooLargeXBoundText, leaving
// the saved bytes, the modified flag and the undo list as they were.
TEST_F(MainCommands, ARefusedViewIsReportedAndChangesNothing) {
  TDocPropsRecord wide = Document().Settings();
  wide.MinX = -6E99L;
  wide.MaxX = 6E99L;
  Document().SetSettings(wide);
  CurrentDocProps = wide;
  // The flag is cleared here, so the check below shows that the refused command did not set it.
  // The undo count of 0 also shows that SetSettings adds no step.
  Document().SetModified(false);
  const std::string before = Saved();
  Form->IncreaseXYAction->Execute();
  ASSERT_EQ(Driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(Driver.MessageBoxes()[0], TooLargeXBoundText);
  EXPECT_EQ(Saved(), before);
  EXPECT_FALSE(Document().Modified());
  EXPECT_EQ(Document().UndoManager().UndoCount(), 0);
}

TEST_F(MainCommands, TheDocumentWindowsZoomBandAndTheSwitches) {
  const TRect plot = Document().GetPlotRect();
  ASSERT_GT(plot.Width(), 100);
  Form->SelectIntervalAction->Execute();
  EXPECT_TRUE(Form->SelectIntervalAction->Checked());
  // The band over the upper left quarter of the plot (dragged from its right bottom corner).
  const TDocPropsRecord old = Document().Settings();
  // The arguments are pixels, from the plot's centre to its top left corner. So X should become
  // MinX to the old midpoint, and Y the old midpoint to MaxY, because the screen's top is the
  // largest Y.
  ChildServices().ZoomToRect(plot.Left + plot.Width() / 2, plot.Top + plot.Height() / 2, plot.Left, plot.Top);
  const TDocPropsRecord& s = Document().Settings();
  const double width = static_cast<double>(old.MaxX - old.MinX),
               height = static_cast<double>(old.MaxY - old.MinY);
  // A tolerance of a fiftieth of the range, 2%, allows for rounding to whole pixels.
  EXPECT_NEAR(static_cast<double>(s.MinX), static_cast<double>(old.MinX), width / 50);
  EXPECT_NEAR(static_cast<double>(s.MaxX), static_cast<double>(old.MinX) + width / 2, width / 50);
  EXPECT_NEAR(static_cast<double>(s.MinY), static_cast<double>(old.MinY) + height / 2, height / 50);
  EXPECT_NEAR(static_cast<double>(s.MaxY), static_cast<double>(old.MaxY), height / 50);
  EXPECT_TRUE(SameDocProps(CurrentDocProps, s));
  Form->SelectIntervalAction->Execute();
  EXPECT_FALSE(Form->SelectIntervalAction->Checked());

  // Each switch must change exactly one of the three flags. The boolean comparisons add up to the
  // count of changed flags, e.g. 1 + 0 + 0. The action's Checked state, read after Driver.Idle,
  // must match the flag it changed.
  for (TAction* action : {Form->HorGridLinesAction, Form->VertGridLinesAction, Form->LegendAction}) {
    const TDocPropsRecord before = Document().Settings();
    action->Execute();
    Driver.Idle();
    const TDocPropsRecord& after = Document().Settings();
    const int changed = (after.HorLinesShown != before.HorLinesShown) +
                        (after.VertLinesShown != before.VertLinesShown) +
                        (after.LegendShown != before.LegendShown);
    EXPECT_EQ(changed, 1) << action->Name();
    EXPECT_EQ(action->Checked(), action == Form->HorGridLinesAction    ? after.HorLinesShown != 0
                                 : action == Form->VertGridLinesAction ? after.VertLinesShown != 0
                                                                       : after.LegendShown != 0);
  }
  // TrigonometricalSet sets the X axis's added name to "p". StandardOptions then restores the
  // values SetDefaultDocProps gives, checked on that name and on MinX.
  Form->TrigonometricalSetAction->Execute();
  EXPECT_EQ(Document().Settings().AddNameX.Text(), "p");
  Form->StandardOptionsAction->Execute();
  TDocPropsRecord defaults;
  SetDefaultDocProps(defaults);
  EXPECT_EQ(Document().Settings().AddNameX.Text(), defaults.AddNameX.Text());
  EXPECT_EQ(Document().Settings().MinX, defaults.MinX);
}

TEST_F(MainCommands, SaveAsPictureWritesTheFileAndLeavesTheDocument) {
  AddFunction("sin(x)");
  Document().SetModified(false);
  const std::string before = Saved();
  const std::string file = platform::JoinPath(Folder, "graph");
  Driver.AnswerNextModal([&](TCustomForm* shown) {
    auto& form = *dynamic_cast<TBitmapPropsForm*>(shown);
    // The document's name is offered with the format's extension.
    EXPECT_EQ(form.FileNameEdit->Text(), "Untitled1.bmp");
    // The name entered has no extension, so the file is expected at file + ".bmp".
    form.WidthEdit->SetText("400");
    form.HeightEdit->SetText("300");
    form.FileNameEdit->SetText(file);
    Driver.Click(form.OKButton);
  });
  Form->SaveAsPictureAction->Execute();
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(file + ".bmp", bytes));
  platform::TBmpImage image;
  ASSERT_TRUE(platform::DecodeBmp(bytes, 4000, 4000, image));
  EXPECT_EQ(image.Width, 400);
  EXPECT_EQ(image.Height, 300);
  // In a BMP file, byte 28 is the low byte of the bits-per-pixel field, so the picture is written
  // with 4 bits per pixel.
  EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 4);
  EXPECT_EQ(Saved(), before);
  EXPECT_FALSE(Document().Modified());
  // The only step is the one AddFunction made; saving a picture adds none.
  EXPECT_EQ(Document().UndoManager().UndoCount(), 1);  // the added graph's only
  // After the picture is drawn, the document paints to its own window again, and the save form is
  // hidden.
  EXPECT_EQ(Document().Canvas(), Form->ActiveChild()->WindowCanvas());
  EXPECT_TRUE(Document().PaintToScreen());
  ASSERT_NE(ShowBitmapSaveForm, nullptr);
  EXPECT_FALSE(ShowBitmapSaveForm->Visible());
  EXPECT_TRUE(Driver.MessageBoxes().empty());

  // A file that cannot be written is reported and leaves nothing.
  const std::string missing = platform::JoinPath(Folder, "no folder/graph.emf");
  Driver.AnswerNextModal([&](TCustomForm* shown) {
    auto& form = *dynamic_cast<TBitmapPropsForm*>(shown);
    form.FileNameEdit->SetText(missing);
    Driver.Click(form.OKButton);
  });
  Form->SaveAsPictureAction->Execute();
  ASSERT_EQ(Driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(Driver.MessageBoxes()[0], "File write error");
  // The folder in the path does not exist, and the failed write must not create it.
  EXPECT_FALSE(std::filesystem::exists(platform::JoinPath(Folder, "no folder")));
  EXPECT_FALSE(ShowBitmapSaveForm->Visible());
}

// It runs once with EMF chosen, then once with BMP. A bitmap is offered both times, and a metafile
// only with EMF. The choice is kept in ProgramOptions.CopyToEMF, and the document's bytes stay
// unchanged.
TEST_F(MainCommands, CopyAsPictureOffersTheMetafileAndItsPicture) {
  AddFunction("x^2");
  const std::string before = Saved();
  for (bool metafile : {true, false}) {
    Driver.AnswerNextModal([&](TCustomForm* shown) {
      auto& form = *dynamic_cast<TCopyBitmapForm*>(shown);
      (metafile ? form.EMFRadioButton : form.BMPRadioButton)->SetChecked(true);
      Driver.Click(form.OKButton);
    });
    Form->CopyAsPictureAction->Execute();
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    EXPECT_EQ(Clipboard()->HasFormat(CF_ENHMETAFILE), metafile);
    EXPECT_EQ(ProgramOptions.CopyToEMF, metafile);
  }
  EXPECT_EQ(Saved(), before);
}

TEST_F(MainCommands, PrintingInBlackAndWhiteToAPdfFile) {
  AddFunction("cos(x)");
  Document().SetModified(false);
  const std::string before = Saved();
  TPrinter& printer = *Printer();
  printer.Refresh();
  // Selecting the PDF printer makes printing ask for a file name through a common dialog. Its
  // offered name is the document's name with ".pdf".
  ASSERT_TRUE(printer.SelectPrinter(TPrinter::PdfFileName));
  const std::string file = platform::JoinPath(Folder, "page.pdf");
  Driver.AnswerNextModal([this](TCustomForm* shown) {
    auto& form = *dynamic_cast<TPrintOptForm*>(shown);
    form.BlackAndWhiteCheckBox->SetChecked(true);
    Driver.Click(form.PrintButton);
  });
  Driver.AnswerNextCommonDialog([&](TCommonDialogData& data) {
    EXPECT_EQ(data.FileName, "Untitled1.pdf");
    data.FileName = file;
    return true;
  });
  Form->PrintAction->Execute();
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(file, bytes));
  // Every PDF file begins with "%PDF-". The check of the black-and-white option shows that the
  // choice made in the print dialog is stored in ProgramOptions.
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  EXPECT_TRUE(ProgramOptions.BlackAndWhite);
  EXPECT_EQ(Saved(), before);
  EXPECT_FALSE(Document().Modified());
  EXPECT_TRUE(EscapeCheckEnabled);

  // Cancel prints nothing; the page setup's margins are the ones printing uses.
  std::filesystem::remove(file);
  // Cancel on the print options dialog ends the command before any file dialog, so no file
  // appears.
  Driver.AnswerNextModal([](TCustomForm* shown) { shown->SetModalResult(mrCancel); });
  Form->PrintAction->Execute();
  EXPECT_FALSE(std::filesystem::exists(file));
  // 500 thousandths of an inch is half an inch, and the dialog's options say its margins are in
  // thousandths.
  EXPECT_EQ(Form->PageSetupDialog->MarginInThousandthsOfInch(0), 500);
  EXPECT_TRUE(Form->PageSetupDialog->Options().Contains(poThousandthsOfInches));
}

TEST_F(MainCommands, ImportTableAddsTheFilesPointsAsATableGraph) {
  const std::string file = platform::JoinPath(Folder, "table.txt");
  // The second line uses a decimal comma and a semicolon between the values, giving (1.5, 2.25).
  // The third line is tab-separated, giving (3, 4). The header line gives no point.
  ASSERT_TRUE(platform::WriteFileAtomically(file, "X\tY\r\n1,5;2,25\r\n3\t4\r\n"));
  TGraphRecord added;
  // The graph dialog is answered with the record it was given, and true. That is why the graph
  // count is 1 afterwards.
  DialogAnswer = [&](TGraphRecord& record) {
    added = record;
    return true;
  };
  Driver.AnswerNextCommonDialog([&](TCommonDialogData& data) {
    EXPECT_EQ(data.Title, "Import Table");
    data.FileName = file;
    return true;
  });
  Driver.AnswerNextModal([](TCustomForm* shown) {
    auto& form = *dynamic_cast<TOpenTableForm*>(shown);
    form.HorRadioButton->SetChecked(true);
    form.SetModalResult(mrOk);
  });
  Form->OpenTableAction->Execute();
  Driver.ProcessMessages();
  ASSERT_EQ(DialogCaptions, std::vector<std::string>{"Add Graph"});
  EXPECT_EQ(added.Kind, gkTable);
  EXPECT_EQ(added.TablePoints[0].X, 1.5L);
  EXPECT_EQ(added.TablePoints[0].Y, 2.25L);
  EXPECT_EQ(added.TablePoints[1].X, 3);
  EXPECT_EQ(added.TablePoints[1].Y, 4);
  // The entry after the last point read has an infinite X.
  EXPECT_TRUE(std::isinf(added.TablePoints[2].X));
  EXPECT_EQ(Document().GraphCount(), 1);

  // A file that cannot be read is reported; the graph dialog does not open.
  Form->ImportTable(platform::JoinPath(Folder, "missing.txt"), true);
  EXPECT_EQ(Driver.MessageBoxes(), std::vector<std::string>{"File read error"});
  EXPECT_EQ(DialogCaptions.size(), 1u);

  // So is a file larger than any table can need, before it is read.
  const std::string large = platform::JoinPath(Folder, "large.txt");
  ASSERT_TRUE(platform::WriteFileAtomically(large, "5 6\n"));
  // The file is grown to one byte past MaxTableFileSize, which is enough for the refusal. A second
  // "File read error" is expected, and no new dialog.
  std::filesystem::resize_file(large, static_cast<std::uintmax_t>(MaxTableFileSize + 1));
  Form->ImportTable(large, true);
  EXPECT_EQ(Driver.MessageBoxes(), (std::vector<std::string>{"File read error", "File read error"}));
  EXPECT_EQ(DialogCaptions.size(), 1u);
  EXPECT_EQ(Document().GraphCount(), 1);
}

TEST_F(MainCommands, ImportAtTheGraphLimitStopsBeforeAnyDialog) {
  // Thirty graphs reach the limit that the expected message names, so Import Table must stop with
  // that message alone.
  for (int i = 0; i < 30; ++i) AddFunction("x+" + std::to_string(i));
  ASSERT_EQ(Document().GraphCount(), 30);
  Form->OpenTableAction->Execute();
  EXPECT_EQ(Driver.MessageBoxes(), std::vector<std::string>{"Number of graphs cannot be more than 30"});
  EXPECT_EQ(Driver.PendingCommonDialogAnswers(), 0);
}

TEST_F(MainCommands, HelpWithoutItsFilesExplainsWhatIsMissing) {
  std::vector<std::string> shown;
  Driver.AnswerNextModal([&](TCustomForm* form) {
    shown.push_back(form->Name());
    form->SetModalResult(mrOk);
  });
  Form->HelpContentsAction->Execute();
  // The help files are not present, so the command shows HelpErrorForm modally and nothing else.
  EXPECT_EQ(shown, std::vector<std::string>{"HelpErrorForm"});
}

TEST_F(MainCommands, TheFullScreenViewAndTheSmallDialogs) {
  std::vector<std::string> shown;
  // Each command's modal form is answered with Cancel, and the forms are expected in this order.
  for (TAction* action : {Form->FullScreenAction, Form->AboutAction, Form->CommonOptionsAction}) {
    Driver.AnswerNextModal([&](TCustomForm* form) {
      shown.push_back(form->Name());
      form->SetModalResult(mrCancel);
    });
    action->Execute();
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"FullScreenForm", "AboutForm", "CommonOptionsForm"}));
  // The document window has its document back.
  EXPECT_EQ(Document().Canvas(), Form->ActiveChild()->WindowCanvas());
  EXPECT_TRUE(Document().PaintToScreen());
}

}  // namespace
}  // namespace curvella::test

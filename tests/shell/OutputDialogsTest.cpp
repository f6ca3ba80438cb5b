// The dialogs of picture export, clipboard copy, printing and page setup: their input checks and
// messages, what they read from and store into the options, and the page setup's margins.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/Options.h"
#include "platform/Paths.h"
#include "platform/Printers.h"
#include "platform/TestDriver.h"
#include "shell/CopyForm.h"
#include "shell/PageSetup.h"
#include "shell/PictForm.h"
#include "shell/PrintOpt.h"
#include "tests/common/TestSupport.h"

namespace {

// The exact texts the copy form shows when it refuses a value; the cases below test both ends of
// each range, 100 to 3000 and 1 to 10.
const std::string kIntegerMessage = "This value must be an integer\rfrom 100 up to 3000";
const std::string kFactorMessage = "This value must be a number\rfrom 1 up to 10";
const std::string kOverwrite = "File already exists. Overwrite it?";

class OutputDialogsTest : public testing::Test {
 protected:
  // The forms read the global ProgramOptions when they open and write to them on OK, so each test
  // starts and ends with default options; otherwise values stored by one test would appear when
  // the next test opens its form.
  void SetUp() override { ProgramOptions = TProgramOptions{}; }
  void TearDown() override { ProgramOptions = TProgramOptions{}; }

  // Shows the form modally; act fills it and clicks OK, then the form is cancelled if still open.
  // The result of the showing and whether OK closed it.
  template <class TDialog>
  int Run(TDialog* form, const std::function<void(TDialog&)>& act) {
    // The callback runs while the form is shown modally, before ShowModal returns, so act sees the
    // form already filled from the options.
    Driver.AnswerNextModal([&](TCustomForm* shown) {
      act(*dynamic_cast<TDialog*>(shown));
      // If act's OK was refused, the result is still mrNone; setting mrCancel closes the form so
      // ShowModal returns instead of waiting.
      if (shown->ModalResult() == mrNone) shown->SetModalResult(mrCancel);
    });
    return form->ShowModal();
  }

  // Records every message box and answers modal forms and common dialogs for all tests in the
  // fixture.
  TTestDriver Driver;
};

TEST_F(OutputDialogsTest, PictureSizesAndFactorsAreChecked) {
  // In each case, the test fills the copy form and clicks OK. A refused case must show exactly its
  // message and leave the form open until Run cancels it. Surrounding spaces in " 3000 " are
  // accepted. "1e1" is refused although it is ten. The factor is checked only while the scale box
  // is checked.
  const struct {
    const char *width, *height;
    bool scale;
    const char* factor;
    const char* message;  // empty: accepted
  } cases[] = {
      {"99", "300", false, "1", kIntegerMessage.c_str()},
      {"3001", "300", false, "1", kIntegerMessage.c_str()},
      {"40x", "300", false, "1", kIntegerMessage.c_str()},
      {"100.5", "300", false, "1", kIntegerMessage.c_str()},
      {"", "300", false, "1", kIntegerMessage.c_str()},
      {"400", "99", false, "1", kIntegerMessage.c_str()},
      {"100", "3000", false, "1", ""},
      {" 3000 ", "100", false, "1", ""},
      {"400", "300", true, "0.5", kFactorMessage.c_str()},
      {"400", "300", true, "11", kFactorMessage.c_str()},
      {"400", "300", true, "1e1", kFactorMessage.c_str()},
      {"400", "300", true, "1", ""},
      {"400", "300", true, "10", ""},
      {"400", "300", true, "2.5", ""},
  };
  for (const auto& c : cases) {
    // The count is taken before each case, so the checks count only the boxes that case raised.
    const std::size_t before = Driver.MessageBoxes().size();
    auto* form = CreateForm<TCopyBitmapForm>(nullptr);
    const int result = Run<TCopyBitmapForm>(form, [&](TCopyBitmapForm& f) {
      f.WidthEdit->SetText(c.width);
      f.HeightEdit->SetText(c.height);
      f.ResolCheckBox->SetChecked(c.scale);
      f.ResolEdit->SetText(c.factor);
      Driver.Click(f.OKButton);
    });
    // An empty message marks an accepted case.
    const bool accepted = *c.message == 0;
    EXPECT_EQ(result, accepted ? mrOk : mrCancel) << c.width << " " << c.height << " " << c.factor;
    if (accepted) {
      EXPECT_EQ(Driver.MessageBoxes().size(), before);
      // std::stoi skips leading spaces, so " 3000 " compares as 3000.
      EXPECT_EQ(ProgramOptions.PictureWidth, std::stoi(c.width));
      // Every unchecked case types "1", which matches the factor the form stores while the box is
      // unchecked.
      EXPECT_EQ(ProgramOptions.ScaleFactor, std::stold(c.factor));
      EXPECT_EQ(ProgramOptions.Scale, c.scale);
    } else {
      ASSERT_EQ(Driver.MessageBoxes().size(), before + 1);
      EXPECT_EQ(Driver.MessageBoxes().back(), c.message);
      EXPECT_EQ(ProgramOptions, TProgramOptions{});  // nothing stored
    }
    // The form is freed and the options reset, so the next case opens from defaults.
    form->Free();
    ProgramOptions = TProgramOptions{};
  }
}

TEST_F(OutputDialogsTest, TheFactorIsOneWhileTheBoxIsUnchecked) {
  // These options are set before the form is created, so its activation shows them.
  ProgramOptions.Scale = true;
  ProgramOptions.ScaleFactor = 2.5L;
  ProgramOptions.CopyToEMF = false;
  auto* form = CreateForm<TCopyBitmapForm>(nullptr);
  Run<TCopyBitmapForm>(form, [&](TCopyBitmapForm& f) {
    // Activation shows the options.
    EXPECT_EQ(f.WidthEdit->Text(), "400");
    EXPECT_TRUE(f.ResolCheckBox->Checked());
    EXPECT_TRUE(f.ResolEdit->Enabled());
    EXPECT_EQ(f.ResolEdit->Text(), "2.5");
    // CopyToEMF false shows as the bitmap button checked.
    EXPECT_TRUE(f.BMPRadioButton->Checked());
    f.ResolCheckBox->SetChecked(false);
    EXPECT_EQ(f.ResolEdit->Text(), "1");
    EXPECT_FALSE(f.ResolEdit->Enabled());
    f.EMFRadioButton->SetChecked(true);
    Driver.Click(f.OKButton);
  });
  EXPECT_FALSE(ProgramOptions.Scale);
  EXPECT_EQ(ProgramOptions.ScaleFactor, 1);
  EXPECT_TRUE(ProgramOptions.CopyToEMF);
  form->Free();
}

TEST_F(OutputDialogsTest, ThePictureFileGetsItsExtensionBeforeTheOverwriteQuestion) {
  const std::string folder = curvella::test::ConfigDir();
  // Only graph.emf exists in the folder, so the overwrite question can only come for names that
  // become graph.emf.
  ASSERT_TRUE(platform::WriteFileAtomically(platform::JoinPath(folder, "graph.emf"), "x"));
  const struct {
    const char* typed;
    bool bitmap;
    std::vector<int> answers;  // to the overwrite questions, in order
    const char* file;          // the file to write
    int questions;
    bool accepted;
  } cases[] = {
      {"picture", true, {}, "picture.bmp", 0, true},
      {"picture", false, {}, "picture.emf", 0, true},
      {"picture.png", true, {}, "picture.png", 0, true},
      // "graph" is new as a bitmap, but exists as a metafile: the question is asked for that file.
      {"graph", true, {}, "graph.bmp", 0, true},
      {"graph", false, {mrNo}, "graph.emf", 1, false},
      {"graph", false, {mrYes}, "graph.emf", 1, true},
      {"graph.emf", false, {mrYes}, "graph.emf", 1, true},
      {"", true, {}, "", 0, false},
  };
  for (const auto& c : cases) {
    std::size_t answered = 0;
    Driver.AnswerMessageBox([&](const std::string&, TMsgDlgType, TMsgDlgButtons) {
      return answered < c.answers.size() ? c.answers[answered++] : mrNo;
    });
    const std::size_t before = Driver.MessageBoxes().size();
    auto* form = CreateForm<TBitmapPropsForm>(nullptr);
    std::string chosen;
    const int result = Run<TBitmapPropsForm>(form, [&](TBitmapPropsForm& f) {
      (c.bitmap ? f.BMPRadioButton : f.EMFRadioButton)->SetChecked(true);
      // An empty name is left empty instead of being joined to the folder; this case expects no
      // question and a refused OK.
      f.FileNameEdit->SetText(*c.typed ? platform::JoinPath(folder, c.typed) : "");
      Driver.Click(f.OKButton);
      // The name is read after the click, so it already includes the added extension.
      chosen = f.FileName();
    });
    EXPECT_EQ(result == mrOk, c.accepted) << c.typed;
    // The name check is skipped for the empty case.
    if (*c.file) EXPECT_EQ(chosen, platform::JoinPath(folder, c.file)) << c.typed;
    EXPECT_EQ(Driver.MessageBoxes().size() - before, static_cast<std::size_t>(c.questions)) << c.typed;
    if (c.questions > 0) EXPECT_EQ(Driver.MessageBoxes().back(), kOverwrite);
    // SaveToBMP is checked only for files that were accepted.
    if (c.accepted) EXPECT_EQ(ProgramOptions.SaveToBMP, c.bitmap) << c.typed;
    form->Free();
  }
}

TEST_F(OutputDialogsTest, TheFormatButtonsAndBrowseSetTheExtension) {
  // The test creates the save dialog and attaches it to the form, so the test deletes it after
  // freeing the form.
  auto* dialog = new TSaveDialog(nullptr);
  // The filter has three entries, so FilterIndex 1 is the bitmap entry and 2 the EMF entry, as the
  // checks inside Run show.
  dialog->SetFilter("Bitmap files (*.bmp)|*.bmp|EMF files (*.emf)|*.emf|All files (*.*)|*.*");
  auto* form = CreateForm<TBitmapPropsForm>(nullptr);
  form->BrowseDialog = dialog;
  form->FileNameEdit->SetText("Untitled1.bmp");
  // SaveToBMP is set after the name, so activation turns "Untitled1.bmp" into "Untitled1.emf".
  ProgramOptions.SaveToBMP = false;
  Run<TBitmapPropsForm>(form, [&](TBitmapPropsForm& f) {
    // The options chose a metafile: the preset name follows.
    EXPECT_EQ(f.FileNameEdit->Text(), "Untitled1.emf");
    f.BMPRadioButton->SetChecked(true);
    EXPECT_EQ(f.FileNameEdit->Text(), "Untitled1.bmp");
    // Browse: the dialog starts at the chosen format's filter; its choice picks the format.
    Driver.AnswerNextCommonDialog([](TCommonDialogData& data) {
      EXPECT_EQ(data.FilterIndex, 1);
      // The browse dialog starts with an empty name, even though the edit holds one.
      EXPECT_EQ(data.FileName, "");
      data.FileName = "/tmp/chosen";
      data.FilterIndex = 2;
      return true;
    });
    Driver.Click(f.BrowseButton);
    EXPECT_TRUE(f.EMFRadioButton->Checked());
    // The chosen name had no extension, so EMF's is added: "/tmp/chosen" becomes
    // "/tmp/chosen.emf".
    EXPECT_EQ(f.FileNameEdit->Text(), "/tmp/chosen.emf");
  });
  form->Free();
  delete dialog;
}

TEST_F(OutputDialogsTest, PrintOptionsAndTheWayToThePageSetup) {
  // The test runs once with Print and once with Cancel. The unchecked black-and-white box is
  // stored only when Print closes the form.
  for (bool ok : {true, false}) {
    // This is reset on each pass because the Print pass stores false, and the Cancel pass must
    // show it still true.
    ProgramOptions.BlackAndWhite = true;
    auto* form = CreateForm<TPrintOptForm>(nullptr);
    int pageSetups = 0;
    // The callback is replaced by a counter, so no page setup dialog opens.
    form->PageSetup = [&] { ++pageSetups; };
    const int result = Run<TPrintOptForm>(form, [&](TPrintOptForm& f) {
      EXPECT_TRUE(f.BlackAndWhiteCheckBox->Checked());
      f.BlackAndWhiteCheckBox->SetChecked(false);
      Driver.Click(f.PageSetupButton);
      // The page-setup button runs the callback without closing the form.
      EXPECT_EQ(f.ModalResult(), mrNone);
      Driver.Click(ok ? f.PrintButton : f.CancelButton);
    });
    EXPECT_EQ(result, ok ? mrOk : mrCancel);
    EXPECT_EQ(pageSetups, 1);
    EXPECT_EQ(ProgramOptions.BlackAndWhite, !ok);
    form->Free();
  }
}

TEST_F(OutputDialogsTest, PageSetupOptionsAndMargins) {
  TPageSetupDialog dialog(nullptr);
  EXPECT_TRUE(dialog.Options().Contains(poDefaultMinMargins));
  EXPECT_TRUE(dialog.Options().Contains(poHundredthsOfMillimeters));
  EXPECT_EQ(dialog.Flags(), 0u);  // built only when the options are set
  dialog.SetOptions({poMargins, poThousandthsOfInches});
  EXPECT_EQ(dialog.Flags(), 0x6u);
  // The member just added wins over its partner.
  dialog.SetOptions({poMargins, poThousandthsOfInches, poMinMargins, poDefaultMinMargins});
  EXPECT_TRUE(dialog.Options().Contains(poDefaultMinMargins));
  EXPECT_FALSE(dialog.Options().Contains(poMinMargins));
  dialog.SetOptions({poMargins, poThousandthsOfInches, poMinMargins, poDefaultMinMargins});
  EXPECT_FALSE(dialog.Options().Contains(poDefaultMinMargins));
  EXPECT_TRUE(dialog.Options().Contains(poMinMargins));
  // poThousandthsOfInches is already set, so poHundredthsOfMillimeters is the one being added, and
  // it wins.
  dialog.SetOptions({poHundredthsOfMillimeters, poThousandthsOfInches, poDisablePrinter});
  EXPECT_FALSE(dialog.Options().Contains(poThousandthsOfInches));
  EXPECT_EQ(dialog.Flags(), 0x8u | 0x20u);

  TPageSetupDialog margins(nullptr);
  margins.SetMarginLeft(100);
  margins.SetMarginTop(100);
  margins.SetMinMarginLeft(100);
  margins.SetMinMarginTop(100);
  EXPECT_EQ(margins.MinMarginLeft(), 100);
  margins.SetMarginLeft(99);
  EXPECT_EQ(margins.MarginLeft(), 100);
  margins.SetMarginTop(99);
  EXPECT_EQ(margins.MarginTop(), 100);
  margins.SetMinMarginTop(101);  // above its margin
  EXPECT_EQ(margins.MinMarginTop(), 100);
  // With MinMarginLeft 100, MarginLeft 100 is refused while MarginTop 100 is taken.
  TPageSetupDialog edge(nullptr);
  edge.SetMarginLeft(500);
  edge.SetMinMarginLeft(100);
  edge.SetMarginLeft(100);
  EXPECT_EQ(edge.MarginLeft(), 500);
  edge.SetMarginTop(500);
  edge.SetMinMarginTop(100);
  edge.SetMarginTop(100);
  EXPECT_EQ(edge.MarginTop(), 100);
}

TEST_F(OutputDialogsTest, ThePageSetupDialogSetsThePrinterAndTheMargins) {
  TPrinter& printer = *Printer();
  printer.Refresh();
  ASSERT_TRUE(printer.SelectPrinter(TPrinter::PdfFileName));
  printer.SetPaperName("A4");
  printer.SetOrientation(poPortrait);
  TPageSetupDialog dialog(nullptr);
  // The margins are in thousandths of an inch, so 500 shows as "0.5".
  dialog.SetOptions({poMargins, poThousandthsOfInches});
  dialog.SetMarginLeft(500);
  dialog.SetMarginTop(500);
  dialog.SetMarginRight(500);
  dialog.SetMarginBottom(500);

  // Refused margins keep the dialog open with their message; a valid set is taken.
  const struct {
    const char* left;
    const char* right;
    std::string message;
  } refusals[] = {
      {"-0.1", "0.5", "This value must be a number\rfrom 0 up to 11"},
      {"abc", "0.5", "This value must be a number\rfrom 0 up to 11"},
      {"6", "6", "The margins leave no room on the paper"},
  };
  for (const auto& c : refusals) {
    Driver.AnswerNextModal([&](TCustomForm* shown) {
      auto& f = *dynamic_cast<TPageSetupForm*>(shown);
      // Landscape Letter: 11 inches across.
      f.PaperComboBox->SetItemIndex(1);
      f.LandscapeRadioButton->SetChecked(true);
      f.MarginEdits[0]->SetText(c.left);
      f.MarginEdits[2]->SetText(c.right);
      Driver.Click(f.OKButton);
      EXPECT_EQ(f.ModalResult(), mrNone) << c.left;
      f.SetModalResult(mrCancel);
    });
    // The cancelled form makes Execute return false; the last box shown is the case's message.
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(Driver.MessageBoxes().back(), c.message);
  }
  // Cancelled runs change neither the margins nor the printer's paper.
  EXPECT_EQ(dialog.MarginLeft(), 500);
  EXPECT_EQ(printer.PaperName(), "A4");

  Driver.AnswerNextModal([&](TCustomForm* shown) {
    auto& f = *dynamic_cast<TPageSetupForm*>(shown);
    EXPECT_EQ(f.MarginsGroupBox->Caption(), "Margins (inches)");
    EXPECT_EQ(f.MarginEdits[1]->Text(), "0.5");
    // The PDF file entry is there, and chosen.
    EXPECT_EQ(f.PrinterComboBox->Items().Count(), static_cast<int>(printer.Printers().size()));
    EXPECT_EQ(f.PrinterComboBox->ItemIndex(), f.PrinterComboBox->Items().Count() - 1);
    f.PaperComboBox->SetItemIndex(1);
    f.LandscapeRadioButton->SetChecked(true);
    f.MarginEdits[0]->SetText("0.75");
    f.MarginEdits[1]->SetText("1");
    f.MarginEdits[2]->SetText("0,25");  // not a number of the program's notation
    // The comma makes this OK fail, so the form stays open and the edit can be corrected before
    // the second click takes all four margins.
    Driver.Click(f.OKButton);
    f.MarginEdits[2]->SetText("0.25");
    f.MarginEdits[3]->SetText("0.125");
    Driver.Click(f.OKButton);
  });
  EXPECT_TRUE(dialog.Execute());
  // The inch values times 1000 give the stored margins: 0.75 gives 750, 1 gives 1000, 0.25 gives
  // 250 and 0.125 gives 125.
  EXPECT_EQ(dialog.MarginLeft(), 750);
  EXPECT_EQ(dialog.MarginTop(), 1000);
  EXPECT_EQ(dialog.MarginRight(), 250);
  EXPECT_EQ(dialog.MarginBottom(), 125);
  // The dialog already counts thousandths of an inch, so this equals MarginLeft.
  EXPECT_EQ(dialog.MarginInThousandthsOfInch(0), 750);
  // OK also applies the paper and orientation to the printer, and the PDF file entry stays
  // selected.
  EXPECT_EQ(printer.PaperName(), "Letter");
  EXPECT_EQ(printer.Orientation(), poLandscape);
  EXPECT_TRUE(printer.PrintsToFile());

  // In hundredths of a millimetre the dialog shows millimetres.
  TPageSetupDialog metric(nullptr);
  // 1270 hundredths of a millimetre is 12.7 mm, shown as "12.7". Typing 25.4 stores 2540, which is
  // one inch, or 1000 thousandths.
  metric.SetMarginTop(1270);
  Driver.AnswerNextModal([&](TCustomForm* shown) {
    auto& f = *dynamic_cast<TPageSetupForm*>(shown);
    EXPECT_EQ(f.MarginsGroupBox->Caption(), "Margins (millimeters)");
    EXPECT_EQ(f.MarginEdits[1]->Text(), "12.7");
    f.MarginEdits[1]->SetText("25.4");
    Driver.Click(f.OKButton);
  });
  EXPECT_TRUE(metric.Execute());
  EXPECT_EQ(metric.MarginTop(), 2540);
  EXPECT_EQ(metric.MarginInThousandthsOfInch(1), 1000);
  printer.SetOrientation(poPortrait);
  printer.SetPaperName("A4");
}

}  // namespace

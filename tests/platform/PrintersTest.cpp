// Printing: the printer list with its PDF entry, the page of a job in device pixels, jobs written to a
// PDF file, and jobs that cannot start or are aborted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Paths.h"
#include "platform/Printers.h"
#include "tests/common/TestSupport.h"

namespace {

// Fixture: every test starts with a fresh folder under the test configuration folder, with the PDF
// file entry selected on A4 portrait paper; TearDown removes the folder and everything in it.
class PrintersTest : public testing::Test {
 protected:
  void SetUp() override {
    FFolder = (std::filesystem::path(curvella::test::ConfigDir()) / "printers").string();
    std::filesystem::create_directories(FFolder);
    TPrinter& printer = *Printer();
    // The list is refreshed before selecting, and ASSERT_TRUE stops the test here when the PDF
    // entry cannot be selected, so no test runs against another printer.
    printer.Refresh();
    ASSERT_TRUE(printer.SelectPrinter(TPrinter::PdfFileName));
    printer.SetPaperName("A4");
    printer.SetOrientation(poPortrait);
  }
  void TearDown() override { std::filesystem::remove_all(FFolder); }
  std::string FFolder;
};

TEST_F(PrintersTest, ThePdfFileIsAlwaysOfferedLast) {
  TPrinter& printer = *Printer();
  ASSERT_FALSE(printer.Printers().empty());
  EXPECT_EQ(printer.Printers().back(), TPrinter::PdfFileName);
  EXPECT_TRUE(printer.PrintsToFile());
  // Selecting a name that is not in the list returns false and leaves the PDF entry selected.
  EXPECT_FALSE(printer.SelectPrinter("no such printer"));
  EXPECT_TRUE(printer.PrintsToFile());
  // Both indexes are out of range, -1 and one past the last entry; the next check expects the PDF
  // entry still selected after them.
  printer.SetPrinterIndex(-1);
  printer.SetPrinterIndex(static_cast<int>(printer.Printers().size()));
  EXPECT_TRUE(printer.PrintsToFile());
  // An unknown paper name is expected to leave A4 in place.
  printer.SetPaperName("Napkin");
  EXPECT_EQ(printer.PaperName(), "A4");
  // Paper sizes in thousandths of an inch: A4 is 210 x 297 mm, Letter 8.5 x 11 inches.
  EXPECT_EQ(TPrinter::PaperSize("A4", poPortrait), (TSize{8268, 11693}));
  // Landscape swaps the two sides of portrait.
  EXPECT_EQ(TPrinter::PaperSize("A4", poLandscape), (TSize{11693, 8268}));
  EXPECT_EQ(TPrinter::PaperSize("Letter", poPortrait), (TSize{8500, 11000}));
}

TEST_F(PrintersTest, ThePageIsMeasuredInDevicePixels) {
  TPrinter& printer = *Printer();
  const int dpi = printer.PixelsPerInchX();
  EXPECT_GE(dpi, 300);
  EXPECT_EQ(printer.PixelsPerInchY(), dpi);
  // A4 is 210 x 297 mm; a file has no unprintable edge.
  const struct {
    const char* paper;
    TPrinterOrientation orientation;
    double widthMm, heightMm;
  } cases[] = {
      {"A4", poPortrait, 210, 297}, {"A4", poLandscape, 297, 210}, {"Letter", poPortrait, 215.9, 279.4}};
  for (const auto& c : cases) {
    printer.SetPaperName(c.paper);
    printer.SetOrientation(c.orientation);
    // The tolerance is a fiftieth of an inch; at 300 dpi, A4 portrait is 210 / 25.4 * 300, about
    // 2480 pixels wide, give or take 6.
    EXPECT_NEAR(printer.PageWidth(), c.widthMm / 25.4 * dpi, dpi / 50.0) << c.paper << c.orientation;
    EXPECT_NEAR(printer.PageHeight(), c.heightMm / 25.4 * dpi, dpi / 50.0) << c.paper << c.orientation;
  }
}

TEST_F(PrintersTest, AJobWritesItsPageToThePdfFile) {
  TPrinter& printer = *Printer();
  const std::string file = FFolder + "/page.pdf";
  printer.SetFileName(file);
  printer.SetTitle("Untitled1.cvg");
  printer.BeginDoc();
  EXPECT_TRUE(printer.Printing());
  // A second BeginDoc while a job is running throws.
  EXPECT_THROW(printer.BeginDoc(), EPrinter);
  printer.Canvas().Brush().SetColor(clRed);
  printer.Canvas().FillRect(Rect(100, 100, 2000, 1000));
  printer.EndDoc();
  EXPECT_FALSE(printer.Printing());
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(file, bytes));
  // The file must start with the PDF header and hold a page object.
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  EXPECT_NE(bytes.find("/Type /Page\n"), std::string::npos);
}

TEST_F(PrintersTest, JobsThatCannotStartOrAreAbortedLeaveNoFile) {
  TPrinter& printer = *Printer();
  // An empty file name, and a file in a folder that does not exist, both make BeginDoc throw; no
  // job is left running, so EndDoc throws as well.
  printer.SetFileName("");
  EXPECT_THROW(printer.BeginDoc(), EPrinter);
  printer.SetFileName(FFolder + "/missing folder/page.pdf");
  EXPECT_THROW(printer.BeginDoc(), EPrinter);
  EXPECT_FALSE(printer.Printing());
  EXPECT_THROW(printer.EndDoc(), EPrinter);
  const std::string file = FFolder + "/aborted.pdf";
  printer.SetFileName(file);
  printer.BeginDoc();
  printer.Canvas().Rectangle(0, 0, 10, 10);
  // Aborting ends the job, and no file is left behind.
  printer.Abort();
  EXPECT_FALSE(printer.Printing());
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace

// A document painted into pictures, onto the clipboard and onto printed pages: what comes out, and
// that the document is exactly as it was afterwards, also when writing fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "document/GraphManager.h"
#include "document/LineBox.h"
#include "document/Utilities.h"
#include "platform/BmpCodec.h"
#include "platform/Clipboard.h"
#include "platform/Metafile.h"
#include "platform/Paths.h"
#include "platform/Printers.h"
#include "shell/PictureOutput.h"
#include "tests/common/DocumentCompute.h"
#include "tests/common/TestSupport.h"

namespace {

using curvella::test::CalculateInDocument;

// A document on a window-sized picture, with a computed graph and a label.
class PictureOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    FFolder = platform::JoinPath(curvella::test::ConfigDir(), "pictures");
    std::filesystem::create_directories(FFolder);
    TDocPropsRecord settings;
    SetDefaultDocProps(settings);
    settings.BackgroundColor = clYellow;
    settings.AxisXColor = clBlue;
    settings.LegendShown = 1;
    settings.LegendColorAsGraphs = 1;
    FManager = std::make_unique<TGraphManager>(settings);
    FManager->SetCanvas(&FWindow.Canvas());
    FManager->SetPaintToScreen(false);
    // The graph is computed: the document draws it, as the program's does once computing is done.
    FManager->SetCalcComplete(true);
    FManager->SetOutputRect(Rect(0, 0, 300, 200));
    TGraphRecord graph;
    graph.Kind = gkYFromX;
    graph.Style() = settings.NewGraphStyle;
    CopyKindDefaults(graph, settings);
    graph.YFromX.Formula = "x/2";
    graph.Color = clRed;
    graph.LineWidth = 3;
    CalculateInDocument(*FManager, *FManager->AddGraph(graph), settings, 0);
    TAnnotationRecord label;
    label.Text = "Label";
    label.Font = MakeFontRecord("Arial", 10, clGreen);
    label.BackgroundColor = clAqua;
    label.X = 0.1L;
    label.Y = 0.1L;
    FManager->AddAnnotation(label);
    FManager->Paint();
    FBefore = Saved();
    FPlotBefore = FManager->GetPlotRect();
  }

  // The document as its file holds it.
  std::string Saved() {
    const std::string file = platform::JoinPath(FFolder, "document.cvg");
    EXPECT_TRUE(FManager->SaveToFile(file));
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(file, bytes));
    return bytes;
  }

  // Everything about the document is as it was before the output.
  void ExpectUnchanged() {
    EXPECT_EQ(Saved(), FBefore);
    EXPECT_FALSE(FManager->Modified());
    EXPECT_EQ(FManager->UndoManager().UndoCount(), 0);
    EXPECT_EQ(FManager->Canvas(), &FWindow.Canvas());
    EXPECT_FALSE(FManager->PaintToScreen());
    EXPECT_EQ(FManager->OutputRect(), Rect(0, 0, 300, 200));
    EXPECT_EQ(FManager->GetPlotRect(), FPlotBefore);
    EXPECT_EQ(FManager->GetGraph(0)->Record().LineWidth, 3);
    EXPECT_EQ(FManager->PenScale(), 1);
    EXPECT_EQ(LineBoxScale().SX, 1);
    EXPECT_TRUE(EscapeCheckEnabled);
  }

  std::string FFolder;
  TBitmap FWindow{300, 200};
  std::unique_ptr<TGraphManager> FManager;
  std::string FBefore;
  TRect FPlotBefore;
};

int CountColour(const platform::TBmpImage& image, TColor colour) {
  return static_cast<int>(std::count(image.Pixels.begin(), image.Pixels.end(), colour));
}

TEST_F(PictureOutputTest, ASixteenColourBitmapFile) {
  const std::string file = platform::JoinPath(FFolder, "picture.bmp");
  SavePictureFile(*FManager, file, 400, 300, true, 1);
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(file, bytes));
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 4);  // bits per pixel
  platform::TBmpImage image;
  ASSERT_TRUE(platform::DecodeBmp(bytes, 4000, 4000, image));
  EXPECT_EQ(image.Width, 400);
  EXPECT_EQ(image.Height, 300);
  // The background fills the picture's corner; the graph, the axis and the label are there.
  EXPECT_EQ(image.Pixels[0], clYellow);
  EXPECT_GT(CountColour(image, clRed), 100);
  EXPECT_GT(CountColour(image, clBlue), 100);
  EXPECT_GT(CountColour(image, clAqua), 20);
  ExpectUnchanged();
}

TEST_F(PictureOutputTest, AMetafileFileAndTheScaleFactor) {
  const std::string file = platform::JoinPath(FFolder, "picture.emf");
  SavePictureFile(*FManager, file, 400, 300, false, 2);
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(file, bytes));
  EXPECT_EQ(bytes.substr(40, 4), " EMF");
  std::vector<platform::TEmfRecord> records;
  ASSERT_TRUE(platform::ReadEmfRecords(bytes, records));
  EXPECT_EQ(records.front().I32(16), 399);
  EXPECT_EQ(records.front().I32(20), 299);
  // The graph's pen is its width times the scale factor; the label's text is there.
  bool graphPen = false, labelText = false;
  for (const platform::TEmfRecord& r : records) {
    // The curve's pen is a plain pen record (width at 16, colour at 24); the legend's sample, drawn as
    // the graph list draws it, keeps the graph's own width 3 in an extended pen record (width at 32,
    // colour at 40).
    if (r.Type == platform::EMR_CREATEPEN && r.U32(24) == static_cast<std::uint32_t>(clRed)) {
      EXPECT_EQ(r.I32(16), 6);
      graphPen = true;
    }
    if (r.Type == platform::EMR_EXTCREATEPEN && r.U32(40) == static_cast<std::uint32_t>(clRed))
      EXPECT_EQ(r.I32(32), 3);
    if (platform::EmfTextOf(r) == "Label") labelText = true;
  }
  EXPECT_TRUE(graphPen);
  EXPECT_TRUE(labelText);
  ExpectUnchanged();
}

TEST_F(PictureOutputTest, AFailedWriteLeavesNothing) {
  // An existing file is replaced whole or not at all; a file that cannot be made is not made.
  const std::string existing = platform::JoinPath(FFolder, "old.bmp");
  ASSERT_TRUE(platform::WriteFileAtomically(existing, "old picture"));
  SavePictureFile(*FManager, existing, 100, 100, true, 1);
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(existing, bytes));
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  for (bool bitmap : {true, false}) {
    const std::string folder = platform::JoinPath(FFolder, "missing folder");
    EXPECT_THROW(SavePictureFile(*FManager, platform::JoinPath(folder, "x.bmp"), 100, 100, bitmap, 1),
                 EFCreateError);
    EXPECT_FALSE(std::filesystem::exists(folder));
    // A folder in the target's place stays as it is.
    EXPECT_THROW(SavePictureFile(*FManager, FFolder, 100, 100, bitmap, 1), EFCreateError);
    EXPECT_TRUE(std::filesystem::is_directory(FFolder));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FFolder), {}),
              2);  // the document and old.bmp
  }
  ExpectUnchanged();
}

TEST_F(PictureOutputTest, ThePictureOnTheClipboard) {
  CopyPictureToClipboard(*FManager, 200, 150, true, 1);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_ENHMETAFILE));
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  const std::vector<std::uint8_t> emf = Clipboard()->GetAsBytes(CF_ENHMETAFILE);
  std::vector<platform::TEmfRecord> records;
  EXPECT_TRUE(platform::ReadEmfRecords(std::string(emf.begin(), emf.end()), records));
  CopyPictureToClipboard(*FManager, 200, 150, false, 1);
  EXPECT_FALSE(Clipboard()->HasFormat(CF_ENHMETAFILE));
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  ExpectUnchanged();
}

TEST_F(PictureOutputTest, BlackAndWhiteIsBlackOnWhiteAndComesBack) {
  const TDocPropsRecord bw = BlackAndWhiteSettings(FManager->Settings());
  for (TColor colour :
       {bw.HorLinesColor, bw.VertLinesColor, bw.CirclesColor, bw.RaysColor, bw.AxisXColor, bw.AxisYColor,
        bw.TickColorX, bw.TickColorY, bw.AxisXNameFont.Color, bw.AxisYNameFont.Color, bw.NumsXFont.Color,
        bw.NumsYFont.Color, bw.TopTitle.Font.Color, bw.BottomTitle.Font.Color, bw.LeftTitle.Font.Color,
        bw.RightTitle.Font.Color, bw.LegendFont.Color})
    EXPECT_EQ(colour, clBlack);
  // White: not the palette index of white, which as a colour would be nearly black.
  EXPECT_EQ(bw.BackgroundColor, clWhite);
  EXPECT_EQ(bw.LegendColorAsGraphs, 0);

  TBitmap picture(300, 200);
  {
    TOutputRedirect redirect(*FManager, &picture.Canvas(), Rect(0, 0, 300, 200));
    TBlackAndWhite colours(*FManager, true);
    EXPECT_EQ(FManager->GetAnnotation(0)->Record().BackgroundColor, clWhite);
    FManager->Paint();
  }
  std::vector<TColor> seen;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) {
      const TColor c = picture.Canvas().Pixels(x, y);
      // Text may be smoothed: greys are allowed, colours are not.
      const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
      if (r != g || g != b) seen.push_back(c);
    }
  EXPECT_TRUE(seen.empty()) << seen.size() << " coloured pixels";
  EXPECT_EQ(picture.Canvas().Pixels(0, 0), clWhite);
  ExpectUnchanged();
  EXPECT_EQ(FManager->GetAnnotation(0)->Record().BackgroundColor, clAqua);
  EXPECT_EQ(FManager->GetGraph(0)->Record().Color, clRed);
}

TEST(PrintGeometry, ScalesAndTheRectangleWithinTheMargins) {
  const struct {
    int ppiX, ppiY;
    Extended pen, x, y;
  } scales[] = {{96, 96, 1, 1, 1},
                {600, 600, 6.25L, 6.25L, 6.25L},
                {600, 300, 3.125L, 6.25L, 3.125L},
                {72, 72, 1, 1, 1}};
  for (const auto& c : scales) {
    const TPrintScale scale = PrintScale(c.ppiX, c.ppiY);
    EXPECT_EQ(scale.Pen, c.pen) << c.ppiX << "x" << c.ppiY;
    EXPECT_EQ(scale.X, c.x) << c.ppiX << "x" << c.ppiY;
    EXPECT_EQ(scale.Y, c.y) << c.ppiX << "x" << c.ppiY;
  }
  // Half an inch on a 600-dpi page: 300 pixels inside the printable area on each side.
  EXPECT_EQ(PrintOutputRect(4800, 6600, 600, 600, {500, 500, 500, 500}), Rect(300, 300, 4500, 6300));
  EXPECT_EQ(PrintOutputRect(9600, 6000, 1200, 600, {1000, 250, 0, 125}), Rect(1200, 150, 9600, 5925));
}

TEST_F(PictureOutputTest, PrintingToAPdfFile) {
  TPrinter& printer = *Printer();
  printer.Refresh();
  ASSERT_TRUE(printer.SelectPrinter(TPrinter::PdfFileName));
  const std::string file = platform::JoinPath(FFolder, "page.pdf");
  printer.SetFileName(file);
  for (bool blackAndWhite : {true, false}) {
    PrintDocument(*FManager, printer, {500, 500, 500, 500}, blackAndWhite, "Untitled1.cvg");
    EXPECT_FALSE(printer.Printing());
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(file, bytes));
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    ExpectUnchanged();
  }
  // A job that cannot start changes nothing either.
  printer.SetFileName(platform::JoinPath(FFolder, "missing folder/page.pdf"));
  EXPECT_THROW(PrintDocument(*FManager, printer, {500, 500, 500, 500}, true, "Untitled1.cvg"), EPrinter);
  EXPECT_FALSE(printer.Printing());
  ExpectUnchanged();
}

}  // namespace

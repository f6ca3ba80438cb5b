// A document painted into a picture file, onto the clipboard or onto a printed page.
#include "shell/PictureOutput.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "document/GraphManager.h"
#include "document/Utilities.h"
#include "platform/Clipboard.h"
#include "platform/Forms.h"
#include "platform/Metafile.h"
#include "platform/Paths.h"
#include "platform/Printers.h"
#include "platform/Restore.h"

namespace {

// A bitmap of the size, or EOutOfResources when there is no memory for it.
void CheckPictureMade(const TBitmap& bitmap, int width, int height) {
  // A bitmap or preview that could not get its memory is recognised by a size other than the one
  // asked for.
  if (bitmap.Width() != width || bitmap.Height() != height) throw EOutOfResources("Out of system resources");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Guards

TOutputRedirect::TOutputRedirect(TGraphManager& manager, TCanvas* canvas, const TRect& rect)
    : FManager(manager),
      FCanvas(manager.Canvas()),
      FPaintToScreen(manager.PaintToScreen()),
      FOutputRect(manager.OutputRect()) {
  // The member initialisers have already saved the canvas, screen flag and rectangle, so the
  // destructor can put them back.
  manager.SetCanvas(canvas);
  manager.SetPaintToScreen(false);
  manager.SetOutputRect(rect);
}

TOutputRedirect::~TOutputRedirect() {
  FManager.SetCanvas(FCanvas);
  FManager.SetPaintToScreen(FPaintToScreen);
  FManager.SetOutputRect(FOutputRect);
  try {
    FManager.CalcLayout();
  } catch (const std::exception&) {
    // The layout is made again at the window's next painting.
  }
}

// The copy changes eight line, axis and tick colours and nine fonts to black and the background to
// white; the caller's settings are untouched.
TDocPropsRecord BlackAndWhiteSettings(const TDocPropsRecord& settings) {
  TDocPropsRecord s = settings;
  for (TColor* colour : {&s.HorLinesColor, &s.VertLinesColor, &s.CirclesColor, &s.RaysColor, &s.AxisXColor,
                         &s.AxisYColor, &s.TickColorX, &s.TickColorY})
    *colour = clBlack;
  for (TFontRecord* font : {&s.AxisXNameFont, &s.AxisYNameFont, &s.NumsXFont, &s.NumsYFont, &s.TopTitle.Font,
                            &s.BottomTitle.Font, &s.LeftTitle.Font, &s.RightTitle.Font, &s.LegendFont})
    font->Color = clBlack;
  s.LegendColorAsGraphs = 0;
  s.BackgroundColor = clWhite;
  return s;
}

// Inactive, nothing is saved or changed and the destructor returns at once. Active, graph colours
// and whole label records are saved by index before any of them are blackened.
TBlackAndWhite::TBlackAndWhite(TGraphManager& manager, bool active)
    : FManager(manager), FActive(active), FSettings(manager.Settings()) {
  if (!active) return;
  for (int i = 0; i < manager.GraphCount(); ++i) FGraphColors.push_back(manager.GetGraph(i)->Record().Color);
  for (int i = 0; i < manager.AnnotationCount(); ++i) FLabels.push_back(manager.GetAnnotation(i)->Record());
  manager.SetSettings(BlackAndWhiteSettings(FSettings));
  for (int i = 0; i < manager.GraphCount(); ++i) manager.GetGraph(i)->Record().Color = clBlack;
  for (int i = 0; i < manager.AnnotationCount(); ++i) {
    TAnnotationRecord& label = manager.GetAnnotation(i)->Record();
    label.Font.Color = clBlack;
    label.BackgroundColor = clWhite;
  }
}

// Both counts bound each loop, so only indices present both now and at construction are restored
// if graphs or labels changed meanwhile. Labels get back their whole saved records.
TBlackAndWhite::~TBlackAndWhite() {
  if (!FActive) return;
  FManager.SetSettings(FSettings);
  for (int i = 0; i < FManager.GraphCount() && i < static_cast<int>(FGraphColors.size()); ++i)
    FManager.GetGraph(i)->Record().Color = FGraphColors[static_cast<std::size_t>(i)];
  for (int i = 0; i < FManager.AnnotationCount() && i < static_cast<int>(FLabels.size()); ++i)
    FManager.GetAnnotation(i)->SetRecord(FLabels[static_cast<std::size_t>(i)]);
}

// ---------------------------------------------------------------------------------------------
// Pictures

void PaintDocumentInto(TGraphManager& manager, TCanvas& canvas, int width, int height, Extended scale) {
  // The guards are destroyed in reverse order, so the scaling ends before the canvas is put back
  // and the layout is made again.
  TOutputRedirect redirect(manager, &canvas, Rect(0, 0, width, height));
  TScaledOutput scaled(manager, scale);
  manager.Paint();
}

void SavePictureFile(TGraphManager& manager, const std::string& fileName, int width, int height, bool bitmap,
                     Extended scale, const std::function<void()>& painted) {
  // The whole file is built in memory first, so a failure while painting leaves the target file
  // untouched.
  std::string bytes;
  try {
    if (bitmap) {
      TBitmap picture(width, height);
      CheckPictureMade(picture, width, height);
      // pf4bit gives the 16-colour bitmap.
      picture.SetPixelFormat(pf4bit);
      PaintDocumentInto(manager, picture.Canvas(), width, height, scale);
      bytes = picture.SaveToBytes();
    } else {
      TMetafile picture;
      picture.SetSize(width, height);
      CheckPictureMade(picture.Preview(), width, height);
      {
        // The inner block ends the metafile canvas's life before the bytes are taken.
        TMetafileCanvas canvas(picture);
        PaintDocumentInto(manager, canvas, width, height, scale);
      }
      bytes = picture.Bytes();
    }
  } catch (const std::bad_alloc&) {
    throw EOutOfResources("Out of system resources");
  }
  // By now both guards are gone, so painted runs with the document back on its own canvas and
  // layout.
  if (painted) painted();
  if (!platform::WriteFileAtomically(fileName, bytes))
    throw EFCreateError("Cannot create file \"" + fileName + "\"");
}

// Here true asks for a metafile, the opposite sense of SavePictureFile's bitmap flag.
void CopyPictureToClipboard(TGraphManager& manager, int width, int height, bool metafile, Extended scale,
                            const std::function<void()>& painted) {
  try {
    if (metafile) {
      TMetafile picture;
      picture.SetSize(width, height);
      CheckPictureMade(picture.Preview(), width, height);
      {
        TMetafileCanvas canvas(picture);
        PaintDocumentInto(manager, canvas, width, height, scale);
      }
      if (painted) painted();
      Clipboard()->Assign(&picture);
    } else {
      TBitmap picture(width, height);
      CheckPictureMade(picture, width, height);
      picture.SetPixelFormat(pf4bit);
      PaintDocumentInto(manager, picture.Canvas(), width, height, scale);
      if (painted) painted();
      Clipboard()->Assign(&picture);
    }
  } catch (const std::bad_alloc&) {
    throw EOutOfResources("Out of system resources");
  }
}

// ---------------------------------------------------------------------------------------------
// Printing

TPrintScale PrintScale(int pixelsPerInchX, int pixelsPerInchY) {
  // Without a screen object, 96 pixels per inch is assumed.
  const Extended screen = Screen ? Screen->PixelsPerInch() : 96;
  TPrintScale scale;
  // A 600-dpi printer against a 96-dpi screen gives 6.25; 300 by 600 dpi gives X 3.125, Y 6.25 and
  // Pen 3.125; 72 dpi gives 0.75, raised to 1.
  scale.X = std::max<Extended>(1, pixelsPerInchX / screen);
  scale.Y = std::max<Extended>(1, pixelsPerInchY / screen);
  scale.Pen = std::min(scale.X, scale.Y);
  return scale;
}

TRect PrintOutputRect(int pageWidth, int pageHeight, int pixelsPerInchX, int pixelsPerInchY,
                      const std::array<int, 4>& margins) {
  // Margins are thousandths of an inch: 750 at 600 dpi is 600 * 750 / 1000 = 450 pixels, rounded
  // to the nearest pixel.
  const auto pixels = [](int perInch, int thousandths) {
    return static_cast<int>(std::lround(static_cast<double>(perInch) * thousandths / 1000));
  };
  return Rect(pixels(pixelsPerInchX, margins[0]), pixels(pixelsPerInchY, margins[1]),
              pageWidth - pixels(pixelsPerInchX, margins[2]),
              pageHeight - pixels(pixelsPerInchY, margins[3]));
}

void PrintDocument(TGraphManager& manager, TPrinter& printer, const std::array<int, 4>& margins,
                   bool blackAndWhite, const std::string& title) {
  // BeginDoc is outside the try, so when the job cannot start no EndDoc is called.
  printer.SetTitle(title);
  printer.BeginDoc();
  try {
    const int ppiX = printer.PixelsPerInchX();
    const int ppiY = printer.PixelsPerInchY();
    const TPrintScale scale = PrintScale(ppiX, ppiY);
    const TRect rect = PrintOutputRect(printer.PageWidth(), printer.PageHeight(), ppiX, ppiY, margins);
    // The guards are built inside the try, so an exception unwinds them, restoring the document,
    // before the catch ends the job and rethrows.
    TOutputRedirect redirect(manager, &printer.Canvas(), rect);
    TScaledOutput scaled(manager, scale.Pen, scale.X, scale.Y);
    TBlackAndWhite colours(manager, blackAndWhite);
    // EscapeCheckEnabled is held at false while the page is painted.
    const TRestore escapeCheck(EscapeCheckEnabled, false);
    manager.Paint();
  } catch (...) {
    printer.EndDoc();
    throw;
  }
  printer.EndDoc();
}

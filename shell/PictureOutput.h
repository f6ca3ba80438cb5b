// A document painted away from its window: into a picture file, onto the clipboard, or onto a
// printed page, at the scale of the device. The document is left exactly as it was, whatever
// happens while painting: its settings, graphs, labels, undo steps and modified flag, its canvas and
// its layout in the window.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "document/Records.h"
#include "formula/Extended.h"
#include "platform/SysUtils.h"
#include "platform/Types.h"

class TCanvas;
class TGraphManager;
class TPrinter;

// The device could not hold the picture (too little memory).
class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};

// Points the document's painting at a canvas and a rectangle of it for the object's life. At the
// end the document paints into its window again, on the canvas it had, and lays itself out there.
class TOutputRedirect {
 public:
  TOutputRedirect(TGraphManager& manager, TCanvas* canvas, const TRect& rect);
  ~TOutputRedirect();
  TOutputRedirect(const TOutputRedirect&) = delete;
  TOutputRedirect& operator=(const TOutputRedirect&) = delete;

 private:
  TGraphManager& FManager;
  TCanvas* FCanvas;
  bool FPaintToScreen;
  TRect FOutputRect;
};

// Black on white for the object's life (when active): every colour of the settings, every graph's
// colour and every label's text is black, the legend does not take the graphs' colours, and the
// document's and the labels' backgrounds are white. At the end everything is as it was.
class TBlackAndWhite {
 public:
  TBlackAndWhite(TGraphManager& manager, bool active);
  ~TBlackAndWhite();
  TBlackAndWhite(const TBlackAndWhite&) = delete;
  TBlackAndWhite& operator=(const TBlackAndWhite&) = delete;

 private:
  TGraphManager& FManager;
  bool FActive;
  TDocPropsRecord FSettings;
  std::vector<TColor> FGraphColors;
  std::vector<TAnnotationRecord> FLabels;
};

// The settings as black-and-white output shows them.
TDocPropsRecord BlackAndWhiteSettings(const TDocPropsRecord& settings);

// Paints the whole document into the canvas's rectangle (0, 0, width, height) at the scale factor.
void PaintDocumentInto(TGraphManager& manager, TCanvas& canvas, int width, int height, Extended scale);

// The picture file of the document: a 16-colour bitmap or a metafile of width x height pixels at
// the scale factor, written through a temporary file renamed over the target. EFCreateError when the
// file cannot be written (nothing is left then); EOutOfResources when the picture cannot be made.
// painted runs between painting and writing.
void SavePictureFile(TGraphManager& manager, const std::string& fileName, int width, int height, bool bitmap,
                     Extended scale, const std::function<void()>& painted = {});

// The document as a picture on the clipboard: a metafile (with its raster picture) or a 16-colour
// bitmap. EOutOfResources when the picture cannot be made.
void CopyPictureToClipboard(TGraphManager& manager, int width, int height, bool metafile, Extended scale,
                            const std::function<void()>& painted = {});

// The scales of a printer's pixels against the screen's 96 pixels per inch: pens, markers and
// fonts (the smaller of the two), X and Y. None is below 1.
struct TPrintScale {
  Extended Pen = 1;
  Extended X = 1;
  Extended Y = 1;
};
TPrintScale PrintScale(int pixelsPerInchX, int pixelsPerInchY);

// The rectangle of the page the plot gets: the printable area less the margins (left, top, right,
// bottom, in thousandths of an inch), at the device's pixels per inch.
TRect PrintOutputRect(int pageWidth, int pageHeight, int pixelsPerInchX, int pixelsPerInchY,
                      const std::array<int, 4>& margins);

// Prints the document on one page of the printer's chosen entry under the title. The job ends also
// when painting fails. EPrinter when the job cannot start.
void PrintDocument(TGraphManager& manager, TPrinter& printer, const std::array<int, 4>& margins,
                   bool blackAndWhite, const std::string& title);

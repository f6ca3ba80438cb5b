// The printers of the print system and print jobs on them. Besides the system's printers there is
// always the entry that prints into a PDF file; it is the one chosen when the system has no printer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Classes.h"
#include "platform/Graphics.h"
#include "platform/SysUtils.h"

enum TPrinterOrientation : std::uint8_t { poPortrait, poLandscape };

// A print job could not be started or ended (the printer or the file could not be opened).
class EPrinter : public Exception {
 public:
  using Exception::Exception;
};

class TPrinterJob;

class TPrinter : public TObject {
 public:
  TPrinter();
  ~TPrinter() override;

  // The name of the entry that prints into a PDF file.
  static const char* const PdfFileName;

  // The printers: the print system's, then the PDF file entry. Read anew by Refresh.
  const std::vector<std::string>& Printers() const { return FPrinters; }
  void Refresh();
  // The chosen entry: at first the system's default printer, else the PDF file entry. Values out of
  // range are ignored.
  int PrinterIndex() const { return FPrinterIndex; }
  void SetPrinterIndex(int value);
  // Chooses the entry of that name; false when there is none.
  bool SelectPrinter(const std::string& name);
  // Whether the chosen entry is the PDF file.
  bool PrintsToFile() const;
  // The PDF file the next job writes when it prints to a file.
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& value) { FFileName = value; }

  // The paper sizes offered, by name ("A4", "Letter"...), and the chosen one.
  static std::vector<std::string> PaperNames();
  // The size of a paper (A4 for names not offered) in thousandths of an inch, turned for landscape.
  static TSize PaperSize(const std::string& name, TPrinterOrientation orientation);
  const std::string& PaperName() const { return FPaperName; }
  // Names that are not offered are ignored.
  void SetPaperName(const std::string& value);
  TPrinterOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TPrinterOrientation value) { FOrientation = value; }

  // The title of the next job.
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& value) { FTitle = value; }

  // Starts a job of one page on the chosen entry; EPrinter when the printer or file cannot be opened.
  void BeginDoc();
  // Ends the job: the page goes to the printer or the file.
  void EndDoc();
  // Ends the job without printing (a PDF file started is removed).
  void Abort();
  bool Printing() const { return FJob != nullptr; }
  // The canvas of the job's page (while printing), whose origin is the top-left corner of the
  // printable area.
  TCanvas& Canvas() { return *FCanvas; }

  // The printable area of a page and the device's pixels per inch, for the chosen entry, paper and
  // orientation (or of the running job).
  int PageWidth() const;
  int PageHeight() const;
  int PixelsPerInchX() const;
  int PixelsPerInchY() const;

 private:
  struct TMetrics {
    int Width = 0;
    int Height = 0;
    int DpiX = 0;
    int DpiY = 0;
  };
  TMetrics Metrics() const;

  std::vector<std::string> FPrinters;
  int FPrinterIndex = 0;
  std::string FFileName;
  std::string FPaperName = "A4";
  TPrinterOrientation FOrientation = poPortrait;
  std::string FTitle;
  std::unique_ptr<TPrinterJob> FJob;
  std::unique_ptr<TCanvas> FCanvas = std::make_unique<TCanvas>();
};

// The program's one printer object.
TPrinter* Printer();

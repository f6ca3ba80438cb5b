// The printers of the print system and print jobs on Qt's printer.
#include "platform/Printers.h"

#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/GuiApplication.h"
#include "platform/PainterTarget.h"
#include "platform/Restore.h"

namespace {

struct TPaper {
  const char* Name;
  QPageSize::PageSizeId Id;
};

constexpr std::array<TPaper, 7> kPapers = {{
    {"A4", QPageSize::A4},
    {"Letter", QPageSize::Letter},
    {"Legal", QPageSize::Legal},
    {"A3", QPageSize::A3},
    {"A5", QPageSize::A5},
    {"B5", QPageSize::B5},
    {"Executive", QPageSize::Executive},
}};

// Linear search by exact, case-sensitive name. A name not in kPapers gives A4, so PaperSize and
// MakeDevice treat any unknown name as A4. SetPaperName never stores such a name, and FPaperName
// starts as "A4".
QPageSize::PageSizeId PaperId(const std::string& name) {
  for (const TPaper& paper : kPapers) {
    if (name == paper.Name) return paper.Id;
  }
  return QPageSize::A4;
}

}  // namespace

// A job: the printer device and the canvas target on it.
class TPrinterJob {
 public:
  // Owns the printer device. Target is declared after it, so Target is destroyed first; it paints
  // on this device through a plain pointer, so keep this order.
  std::unique_ptr<QPrinter> Device;
  std::unique_ptr<TPainterTarget> Target;
};

const char* const TPrinter::PdfFileName = "PDF file";

TPrinter::TPrinter() {
  // Fills the list at once, so FPrinterIndex is in range from construction onwards and the PDF
  // entry always exists.
  Refresh();
}

TPrinter::~TPrinter() {
  // An unfinished job is aborted rather than ended, so a PDF job's file is removed.
  if (FJob) Abort();
}

// The chosen entry is remembered by name, not by index, because the new list may be ordered
// differently. For example, with [Laser, Inkjet, PDF file] and Inkjet chosen, if Laser disappears
// the list becomes [Inkjet, PDF file] and index 0 is chosen.
void TPrinter::Refresh() {
  EnsureGuiApplication();
  const std::string chosen = FPrinterIndex >= 0 && FPrinterIndex < static_cast<int>(FPrinters.size())
                                 ? FPrinters[static_cast<std::size_t>(FPrinterIndex)]
                                 : std::string();
  FPrinters.clear();
  for (const QString& name : QPrinterInfo::availablePrinterNames()) FPrinters.push_back(name.toStdString());
  FPrinters.push_back(PdfFileName);
  if (!chosen.empty() && SelectPrinter(chosen)) return;
  // Fallback when the chosen name is gone: the PDF entry, which Refresh always appends last.
  FPrinterIndex = static_cast<int>(FPrinters.size()) - 1;
  const QString defaultName = QPrinterInfo::defaultPrinterName();
  // A default printer named like the PDF entry is skipped, so the index stays on the last entry
  // rather than moving to the system printer of that name.
  if (!defaultName.isEmpty() && defaultName.toStdString() != PdfFileName)
    SelectPrinter(defaultName.toStdString());
}

void TPrinter::SetPrinterIndex(int value) {
  // Out-of-range values leave the index unchanged, which keeps every FPrinters[FPrinterIndex]
  // access in range.
  if (value >= 0 && value < static_cast<int>(FPrinters.size())) FPrinterIndex = value;
}

bool TPrinter::SelectPrinter(const std::string& name) {
  // The PDF entry is the last one; a system printer of the same name comes first.
  const auto found = std::find(FPrinters.begin(), FPrinters.end(), name);
  if (found == FPrinters.end()) return false;
  FPrinterIndex = static_cast<int>(found - FPrinters.begin());
  return true;
}

bool TPrinter::PrintsToFile() const {
  // Decided by position, not by name, so a system printer named like the PDF entry still prints
  // natively.
  return FPrinterIndex == static_cast<int>(FPrinters.size()) - 1;
}

std::vector<std::string> TPrinter::PaperNames() {
  std::vector<std::string> names;
  for (const TPaper& paper : kPapers) names.emplace_back(paper.Name);
  return names;
}

TSize TPrinter::PaperSize(const std::string& name, TPrinterOrientation orientation) {
  // The size as the paper is defined (in millimetres or in inches), converted once.
  const QPageSize page(PaperId(name));
  const QSizeF defined = page.definitionSize();
  // Thousandths of an inch per definition unit: 1000 for inches, 1000 / 25.4 ≈ 39.37 for
  // millimetres. For example, A4 is 210 × 297 mm, which gives 8268 × 11693.
  const double perUnit = page.definitionUnits() == QPageSize::Inch ? 1000.0 : 1000.0 / 25.4;
  const TSize size{static_cast<int>(std::lround(defined.width() * perUnit)),
                   static_cast<int>(std::lround(defined.height() * perUnit))};
  // Landscape swaps the width and the height.
  return orientation == poLandscape ? TSize{size.cy, size.cx} : size;
}

void TPrinter::SetPaperName(const std::string& value) {
  const auto names = PaperNames();
  if (std::find(names.begin(), names.end(), value) != names.end()) FPaperName = value;
}

namespace {

// A printer device set up for the entry, paper and orientation; for the PDF entry it writes the file.
std::unique_ptr<QPrinter> MakeDevice(bool toFile, const std::string& printer, const std::string& file,
                                     const std::string& paper, TPrinterOrientation orientation,
                                     const std::string& title) {
  EnsureGuiApplication();
  auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (toFile) {
    device->setOutputFormat(QPrinter::PdfFormat);
    device->setOutputFileName(QString::fromStdString(file));
  } else {
    device->setOutputFormat(QPrinter::NativeFormat);
    device->setPrinterName(QString::fromStdString(printer));
  }
  device->setDocName(QString::fromStdString(title));
  // The painter's origin is then the printable area's top-left corner, not the paper's edge.
  device->setFullPage(false);
  device->setPageSize(QPageSize(PaperId(paper)));
  device->setPageOrientation(orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  // The least margins the device allows: the canvas covers the printable area.
  device->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  return device;
}

}  // namespace

void TPrinter::BeginDoc() {
  if (FJob) throw EPrinter("Printing in progress");
  const bool toFile = PrintsToFile();
  // A PDF job needs a file name; no device is built without one.
  if (toFile && FFileName.empty()) throw EPrinter("No file to print to");
  bool created = false;
  if (toFile) {
    // A file that cannot be written ends the job before the device starts (which would only warn);
    // an existing file is left as it is until the device writes it.
    QFile probe(QString::fromStdString(FFileName));
    // Recorded before the probe opens the file, because the open creates it. Append mode leaves
    // any existing content untouched, and the QFile closes when this block ends.
    created = !probe.exists();
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
      throw EPrinter("Cannot start printing on " + FPrinters[static_cast<std::size_t>(FPrinterIndex)]);
  }
  // Runs on every exit from BeginDoc. Any throw below leaves FJob empty, so a file the probe
  // created is removed. On success FJob is set and the file stays for the device to write.
  const TScopeExit removeCreated([&]() noexcept {
    if (created && !FJob) QFile::remove(QString::fromStdString(FFileName));
  });
  auto job = std::make_unique<TPrinterJob>();
  job->Device = MakeDevice(toFile, FPrinters[static_cast<std::size_t>(FPrinterIndex)], FFileName, FPaperName,
                           FOrientation, FTitle);
  if (!job->Device->isValid()) throw EPrinter("Printer selected is not valid");
  job->Target = std::make_unique<TPainterTarget>(job->Device.get());
  if (!job->Target->BeginPainting())
    throw EPrinter("Cannot start printing on " + FPrinters[static_cast<std::size_t>(FPrinterIndex)]);
  // FJob is set only after every check has passed; removeCreated and Printing() both depend on
  // this.
  FJob = std::move(job);
  // The canvas draws on the job's target until EndDoc or Abort replaces it.
  FCanvas = std::make_unique<TCanvas>(FJob->Target.get());
}

void TPrinter::EndDoc() {
  if (!FJob) throw EPrinter("Printer is not currently printing");
  // FJob is cleared and the canvas detached before painting ends, so Canvas() never refers to the
  // target being torn down. The job itself is freed when this function returns.
  std::unique_ptr<TPrinterJob> job = std::move(FJob);
  FCanvas = std::make_unique<TCanvas>();
  job->Target->EndPainting();
}

void TPrinter::Abort() {
  if (!FJob) return;
  std::unique_ptr<TPrinterJob> job = std::move(FJob);
  FCanvas = std::make_unique<TCanvas>();
  job->Device->abort();
  job->Target->EndPainting();
  // Only PDF output is deleted; a native job is just aborted.
  if (job->Device->outputFormat() == QPrinter::PdfFormat) QFile::remove(job->Device->outputFileName());
}

TPrinter::TMetrics TPrinter::Metrics() const {
  // During a job the running device is measured; otherwise a throwaway device is built from the
  // current settings.
  const QPrinter* device = FJob ? FJob->Device.get() : nullptr;
  std::unique_ptr<QPrinter> probe;
  if (!device) {
    // The empty file name is fine here because this device only answers size questions and never
    // starts. The index is valid because it only ever holds values Refresh or the setters checked.
    probe = MakeDevice(PrintsToFile(), FPrinters[static_cast<std::size_t>(FPrinterIndex)], std::string(),
                       FPaperName, FOrientation, FTitle);
    device = probe.get();
  }
  // Width and height are the printable area in device pixels, because full-page mode is off.
  return TMetrics{device->width(), device->height(), device->logicalDpiX(), device->logicalDpiY()};
}

// Each accessor calls Metrics on its own, so outside a job every call builds a new device.
int TPrinter::PageWidth() const {
  return Metrics().Width;
}

int TPrinter::PageHeight() const {
  return Metrics().Height;
}

int TPrinter::PixelsPerInchX() const {
  return Metrics().DpiX;
}

int TPrinter::PixelsPerInchY() const {
  return Metrics().DpiY;
}

// Built on the first call, which runs Refresh; it lives until the program exits.
TPrinter* Printer() {
  static TPrinter printer;
  return &printer;
}

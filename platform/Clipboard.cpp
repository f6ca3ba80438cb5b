// The system clipboard: text, pictures and data of further formats.
#include "platform/Clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/Graphics.h"
#include "platform/GuiApplication.h"
#include "platform/Metafile.h"
#include "platform/PainterTarget.h"

namespace {

constexpr TClipboardFormat kFirstRegisteredFormat = 0xC000;
const char* const kPngMime = "image/png";
const char* const kBmpMime = "image/bmp";
// Enhanced metafiles travel under both names that programs of this system use for them.
const char* const kEmfMimes[] = {"image/emf", "image/x-emf"};

struct FormatRegistry {
  std::mutex lock;
  std::vector<std::string> mimeTypes;  // index + kFirstRegisteredFormat is the format
};

FormatRegistry& Registry() {
  static FormatRegistry registry;
  return registry;
}

// The MIME types that carry a format of raw bytes; raises EConvertError for text and pictures.
std::vector<QString> MimeTypesOf(TClipboardFormat format) {
  // CF_ENHMETAFILE maps to both metafile names. Writing sets the bytes under both, and reading
  // takes the first of the two that the clipboard offers, in this order.
  if (format == CF_ENHMETAFILE) return {QString::fromLatin1(kEmfMimes[0]), QString::fromLatin1(kEmfMimes[1])};
  if (format >= kFirstRegisteredFormat) {
    FormatRegistry& registry = Registry();
    std::lock_guard guard(registry.lock);
    // The subtraction cannot wrap because format is at least 0xC000 here. For example, format
    // 0xC002 gives index 2, which is valid only once three MIME types have been registered.
    const std::size_t index = format - kFirstRegisteredFormat;
    if (index < registry.mimeTypes.size()) return {QString::fromStdString(registry.mimeTypes[index])};
  }
  // Reached for CF_TEXT, CF_BITMAP, every other number below 0xC000 and any number from 0xC000 up
  // that was never handed out.
  throw EConvertError("Clipboard format " + std::to_string(format) + " has no raw data");
}

const QMimeData* SystemData() {
  EnsureGuiApplication();
  // The clipboard needs the GUI application, so it is ensured first. The result may be null, and
  // every caller checks for that.
  return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

QByteArray Encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// Line breaks of our text (CR LF, or CR alone) become LF.
QString OutgoingText(const std::string& text) {
  // Lone LFs are kept as they are. For example, "a\r\nb\rc\nd" becomes "a\nb\nc\nd".
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      result += '\n';
      // Skipping the LF of a CR LF pair makes the pair yield a single LF rather than two.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      result += text[i];
    }
  }
  return QString::fromUtf8(result.data(), static_cast<qsizetype>(result.size()));
}

// Every line break of a text from outside (LF, CR or CR LF) becomes CR LF.
std::string IncomingText(const QString& text) {
  // Scanning UTF-8 bytes is enough because the bytes for CR and LF never occur inside a multi-byte
  // sequence. The extra 16 reserved bytes give room for some LFs growing into CR LF.
  const QByteArray utf8 = text.toUtf8();
  std::string result;
  result.reserve(static_cast<std::size_t>(utf8.size()) + 16);
  for (qsizetype i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c == '\r' || c == '\n') {
      result += "\r\n";
      // Each break becomes exactly one CR LF. For example, "a\nb\r\nc\rd" becomes
      // "a\r\nb\r\nc\r\nd".
      if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace

// Holds the data put between the outermost Open and Close. The changed flag lets a session in
// which nothing was put leave the system clipboard alone.
struct TClipboard::TPending {
  std::unique_ptr<QMimeData> data = std::make_unique<QMimeData>();
  bool changed = false;
};

TClipboardFormat RegisterClipboardFormat(const std::string& mimeType) {
  for (const char* emf : kEmfMimes) {
    if (mimeType == emf) return CF_ENHMETAFILE;
  }
  FormatRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  const auto found = std::find(registry.mimeTypes.begin(), registry.mimeTypes.end(), mimeType);
  // The index is taken before push_back. For a new type it equals the old size, which is the slot
  // push_back gives it, so the first type registered gets 0xC000, the second 0xC001, and so on.
  const auto index = static_cast<TClipboardFormat>(found - registry.mimeTypes.begin());
  if (found == registry.mimeTypes.end()) registry.mimeTypes.push_back(mimeType);
  return kFirstRegisteredFormat + index;
}

TClipboard::TClipboard() = default;
TClipboard::~TClipboard() = default;

void TClipboard::Open() {
  // Only the outermost Open starts fresh pending data; nested Opens just count.
  if (FOpenCount++ == 0) FPending = std::make_unique<TPending>();
}

void TClipboard::Close() {
  // A Close without a matching Open is ignored, and inner Closes only decrement the count.
  if (FOpenCount == 0 || --FOpenCount > 0) return;
  // Moving the pending data out leaves FPending null until the next outermost Open.
  std::unique_ptr<TPending> pending = std::move(FPending);
  if (!pending->changed) return;
  EnsureGuiApplication();
  QClipboard* clipboard = QGuiApplication::clipboard();
  // An empty QMimeData comes from Clear (or from nothing being set). It clears the clipboard
  // instead of publishing data with no formats.
  if (pending->data->formats().isEmpty()) {
    clipboard->clear(QClipboard::Clipboard);
  } else {
    // QClipboard::setMimeData takes ownership, so the pointer is released rather than freed here.
    clipboard->setMimeData(pending->data.release(), QClipboard::Clipboard);
  }
}

// Requires the clipboard to be open, because FPending is null otherwise. Every caller brackets
// this call with Open and Close.
TClipboard::TPending& TClipboard::Pending() {
  FPending->changed = true;
  return *FPending;
}

void TClipboard::Clear() {
  Open();
  // Replacing the whole object also drops formats put earlier in the same open session.
  Pending().data = std::make_unique<QMimeData>();
  Close();
}

bool TClipboard::HasFormat(TClipboardFormat format) const {
  const QMimeData* data = SystemData();
  if (!data) return false;
  switch (format) {
    case CF_TEXT:
      return data->hasText();
    case CF_BITMAP:
      return data->hasImage() || data->hasFormat(QString::fromLatin1(kPngMime)) ||
             data->hasFormat(QString::fromLatin1(kBmpMime));
    default:
      break;
  }
  // Built-in numbers other than text, bitmap and metafile answer false here, before MimeTypesOf
  // would throw for them.
  if (format != CF_ENHMETAFILE && format < kFirstRegisteredFormat) return false;
  for (const QString& mime : MimeTypesOf(format)) {
    if (data->hasFormat(mime)) return true;
  }
  return false;
}

std::string TClipboard::AsText() const {
  const QMimeData* data = SystemData();
  return data && data->hasText() ? IncomingText(data->text()) : std::string();
}

void TClipboard::SetAsText(const std::string& text) {
  Open();
  Pending().data->setText(OutgoingText(text));
  Close();
}

void TClipboard::SetTextBuf(const char* buffer) {
  SetAsText(buffer ? std::string(buffer) : std::string());
}

int TClipboard::GetTextBuf(char* buffer, int bufSize) const {
  if (!buffer || bufSize <= 0) return 0;
  const std::string text = AsText();
  // Subtracting one leaves room for the zero. A bufSize of 1 copies nothing and writes only the
  // zero.
  std::size_t count = std::min(text.size(), static_cast<std::size_t>(bufSize - 1));
  // Back off from the middle of a multi-byte character.
  if (count < text.size()) {
    while (count > 0 && (static_cast<unsigned char>(text[count]) & 0xC0) == 0x80) --count;
  }
  // For example, with the text "aé" (bytes 61 C3 A9) and bufSize 3, count starts at 2 on the
  // continuation byte A9 and backs off to 1, so only "a" is copied.
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

void TClipboard::Assign(const TPersistent* source) {
  if (const auto* metafile = dynamic_cast<const TMetafile*>(source)) {
    // The preview goes through the bitmap branch and the bytes through SetAsBytes. Both run inside
    // one Open and Close, so they are published together and replace what was there.
    Open();
    Assign(&metafile->Preview());
    if (!metafile->Empty()) {
      const std::string& bytes = metafile->Bytes();
      SetAsBytes(CF_ENHMETAFILE, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    Close();
    return;
  }
  const auto* bitmap = dynamic_cast<const TBitmap*>(source);
  if (!bitmap) {
    TPersistent::Assign(source);
    return;
  }
  // Reading the image only closes the bitmap's painter: the picture does not change.
  QImage image = const_cast<TBitmap*>(bitmap)->ImageTarget().Image();
  // For other pixel formats, each pixel goes through FormatColor, so the clipboard gets the
  // colours as that format reduces them.
  if (bitmap->PixelFormat() != pf24bit) {
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)
        line[x] = ToQColor(bitmap->FormatColor(FromQRgb(line[x]))).rgb();
    }
  }
  Open();
  QMimeData& data = *Pending().data;
  // The same picture goes out three ways: as the toolkit's image, as PNG bytes and as BMP bytes.
  // This lets other programs take whichever they read.
  data.setImageData(image);
  data.setData(QString::fromLatin1(kPngMime), Encode(image, "PNG"));
  data.setData(QString::fromLatin1(kBmpMime), Encode(image, "BMP"));
  Close();
}

std::vector<std::uint8_t> TClipboard::GetAsBytes(TClipboardFormat format) const {
  // The format is looked up first, so an unsupported format throws even when the clipboard is
  // empty.
  const std::vector<QString> mimes = MimeTypesOf(format);
  const QMimeData* data = SystemData();
  if (!data) return {};
  for (const QString& mime : mimes) {
    if (!data->hasFormat(mime)) continue;
    const QByteArray bytes = data->data(mime);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  }
  return {};
}

void TClipboard::SetAsBytes(TClipboardFormat format, const std::vector<std::uint8_t>& bytes) {
  const std::vector<QString> mimes = MimeTypesOf(format);
  const QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  Open();
  // Every MIME type of the format receives the same bytes.
  for (const QString& mime : mimes) Pending().data->setData(mime, data);
  Close();
}

TClipboard* Clipboard() {
  // The single instance is built on first use, and its open count is shared by every caller.
  static TClipboard clipboard;
  return &clipboard;
}

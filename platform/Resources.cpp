// Named data compiled into the program (the built-in language text and other resources).
#include "platform/Resources.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include "platform/Graphics.h"
#include "platform/SysUtils.h"

namespace platform {

// The path names the root of the Qt resource tree; an empty name or one naming a directory returns
// false without touching data.
bool ReadBuiltInResource(const std::string& name, std::string& data) {
  // Resources live at the root of the resource tree, under their own name.
  const QString path =
      QStringLiteral(":/") + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  if (name.empty() || !QFileInfo(path).isFile()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw EInOutError("Cannot read resource " + name, 100);
  const QByteArray bytes = file.readAll();
  // A read that fails partway throws instead of handing back a truncated resource; data is
  // assigned only after the whole read succeeded.
  if (file.error() != QFileDevice::NoError) throw EInOutError("Cannot read resource " + name, 100);
  data.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  return true;
}

// Tries the bitmap's own loader first, with the same 4096-pixel limit. Only data it rejects is
// decoded by QImage.
bool LoadBuiltInPicture(const std::string& name, TBitmap& bitmap) {
  constexpr int kLimit = 4096;
  std::string data;
  if (!ReadBuiltInResource(name, data)) return false;
  if (bitmap.LoadFromBytes(data, kLimit, kLimit)) return true;
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(data.data()), static_cast<int>(data.size())))
    return false;
  // QImage decodes the whole picture before its size is known, so the 4096 limit is checked
  // afterwards, and a larger picture returns false.
  if (image.width() > kLimit || image.height() > kLimit || image.isNull()) return false;
  // In RGB32 every scan line holds one 32-bit QRgb per pixel with the alpha byte ignored, which
  // makes the copy below opaque.
  image = image.convertToFormat(QImage::Format_RGB32);
  bitmap.SetSize(image.width(), image.height());
  TCanvas& canvas = bitmap.Canvas();
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      canvas.SetPixels(x, y, RGBColor(qRed(line[x]), qGreen(line[x]), qBlue(line[x])));
  }
  // Called once, after all pixels are set, rather than per pixel.
  bitmap.Changed();
  return true;
}

}  // namespace platform

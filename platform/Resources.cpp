// Named data compiled into the program (the built-in language text and other resources).
#include "platform/Resources.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include "platform/SysUtils.h"

namespace platform {

bool ReadBuiltInResource(const std::string& name, std::string& data) {
  // Resources live at the root of the resource tree, under their own name.
  const QString path =
      QStringLiteral(":/") + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  if (name.empty() || !QFileInfo(path).isFile()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw EInOutError("Cannot read resource " + name, 100);
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) throw EInOutError("Cannot read resource " + name, 100);
  data.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  return true;
}

}  // namespace platform

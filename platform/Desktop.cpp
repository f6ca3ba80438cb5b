// Documents and web addresses opened with the desktop's programs.
#include "platform/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/GuiApplication.h"

namespace {

// The hook is a function-local static, so it exists from its first use; it stays empty until
// SetDesktopOpenHook sets it.
TDesktopOpenHook& DesktopOpenHookSlot() {
  static TDesktopOpenHook hook;
  return hook;
}

// An invalid URL fails before anything sees it; with a hook set, the hook gets the fully encoded
// text and no GUI application is needed.
bool Open(const QUrl& url) {
  if (!url.isValid()) return false;
  if (DesktopOpenHookSlot()) return DesktopOpenHookSlot()(url.toString(QUrl::FullyEncoded).toStdString());
  EnsureGuiApplication();
  return QDesktopServices::openUrl(url);
}

}  // namespace

bool OpenWebAddress(const std::string& address) {
  const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) return false;
  if (url.host().isEmpty()) return false;
  return Open(url);
}

bool OpenLocalFile(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  // A directory or a missing path is refused.
  if (!info.isFile()) return false;
  // The absolute path makes a relative one resolve against the current directory.
  return Open(QUrl::fromLocalFile(info.absoluteFilePath()));
}

void SetDesktopOpenHook(TDesktopOpenHook hook) {
  DesktopOpenHookSlot() = std::move(hook);
}

// Counts the complete writes of a file from outside the code that writes it: each atomic write renames
// a finished temporary over the file, and the folder reports every such rename. Both ends of a rename
// are watched: the system merges a report with the one before when they are the same.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace curvella::test {

class TFileWriteCounter {
 public:
  // Watches the file's folder from now on.
  explicit TFileWriteCounter(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    FName = slash == std::string::npos ? path : path.substr(slash + 1);
    FFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    FActive = FFd >= 0 && inotify_add_watch(FFd, folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO) >= 0;
  }
  ~TFileWriteCounter() {
    if (FFd >= 0) ::close(FFd);
  }
  TFileWriteCounter(const TFileWriteCounter&) = delete;
  TFileWriteCounter& operator=(const TFileWriteCounter&) = delete;

  // False when the folder cannot be watched; the test must not go on then.
  bool Active() const { return FActive; }

  // The writes of the file since the counter was made.
  int Count() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(FFd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        inotify_event event;
        std::memcpy(&event, buffer + at, sizeof event);
        const char* name = buffer + at + sizeof event;
        if ((event.mask & IN_MOVED_TO) && event.len > 0 && FName == name) ++FCount;
        at += static_cast<ssize_t>(sizeof event + event.len);
      }
    }
    return FCount;
  }

 private:
  int FFd = -1;
  bool FActive = false;
  std::string FName;
  int FCount = 0;
};

}  // namespace curvella::test

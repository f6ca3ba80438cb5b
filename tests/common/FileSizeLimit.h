// A limit on the size of the files this process writes, so that a write fails part-way the way a full
// disk makes it fail, whoever runs the test (root included).
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace curvella::test {

// While it lives, writing beyond `bytes` into any file fails (EFBIG) instead of raising SIGXFSZ.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t bytes) {
    FPreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &FPrevious);
    rlimit limit = FPrevious;
    limit.rlim_cur = bytes;
    FActive = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &FPrevious);
    std::signal(SIGXFSZ, FPreviousHandler);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

  // False when the limit could not be set; the test must not go on then.
  bool Active() const { return FActive; }

 private:
  rlimit FPrevious{};
  void (*FPreviousHandler)(int) = SIG_DFL;
  bool FActive = false;
};

}  // namespace curvella::test

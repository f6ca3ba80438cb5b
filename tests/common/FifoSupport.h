// A FIFO in place of a file, for the tests of readers that must refuse it instead of waiting on it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace curvella::test {

class TFifo {
 public:
  explicit TFifo(std::string path) : FPath(std::move(path)) { FMade = ::mkfifo(FPath.c_str(), 0600) == 0; }
  ~TFifo() { ::unlink(FPath.c_str()); }
  TFifo(const TFifo&) = delete;
  TFifo& operator=(const TFifo&) = delete;

  bool Made() const { return FMade; }
  const std::string& Path() const { return FPath; }

  // Runs `read`, which uses the FIFO; true when it returned on its own. A read that still waits after
  // two seconds is released by opening the FIFO's other end (again until it returns), so that a reader
  // that waits fails its test instead of hanging it; the result is false then.
  bool ReturnsOnItsOwn(const std::function<void()>& read) {
    using namespace std::chrono_literals;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool released = false;
    std::thread rescuer([&] {
      std::unique_lock lock(mutex);
      if (finished.wait_for(lock, 2s, [&] { return done; })) return;
      released = true;
      do {
        const int fd = ::open(FPath.c_str(), O_RDWR | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
      } while (!finished.wait_for(lock, 50ms, [&] { return done; }));
    });
    read();
    {
      const std::lock_guard lock(mutex);
      done = true;
    }
    finished.notify_all();
    rescuer.join();
    return !released;
  }

 private:
  std::string FPath;
  bool FMade = false;
};

}  // namespace curvella::test

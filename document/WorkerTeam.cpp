// Computation on worker threads: the items of one computation (columns of a grid, chunks of a curve's
// nodes) are computed on several threads while the calling thread takes them over in order.
#include "document/WorkerTeam.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

int gThreadCount = 0;  // 0: the machine's

// Evaluations below which a computation stays on the calling thread: starting a thread costs about
// as much as a few hundred evaluations.
constexpr std::int64_t kUnitsPerThread = 512;

// What the threads of one run share; everything is guarded by the mutex except the items' own memory.
struct TRunState {
  std::mutex mutex;
  std::condition_variable changed;
  int next = 0;              // the first item not yet started
  std::vector<char> done;    // per item
  bool stop = false;         // no further item is started
  std::exception_ptr error;  // the first exception of a compute

  // Starts the next item; -1 when none is left or the run stops.
  int Claim(int count) {
    const std::lock_guard lock(mutex);
    if (stop || next >= count) return -1;
    return next++;
  }

  void Finish(int item) {
    {
      const std::lock_guard lock(mutex);
      done[static_cast<std::size_t>(item)] = 1;
    }
    changed.notify_all();
  }

  void Fail(std::exception_ptr exception) {
    {
      const std::lock_guard lock(mutex);
      if (!error) error = exception;
      stop = true;
    }
    changed.notify_all();
  }

  void Stop() {
    const std::lock_guard lock(mutex);
    stop = true;
  }
};

void Work(TRunState& state, int count, int worker, const TWorkerTeam::TCompute& compute) {
  for (int item = state.Claim(count); item >= 0; item = state.Claim(count)) {
    try {
      compute(worker, item);
    } catch (...) {
      state.Fail(std::current_exception());
      return;
    }
    state.Finish(item);
  }
}

// Joins the workers when the run ends, by return or by exception.
class TJoiner {
 public:
  TJoiner(TRunState& state, std::vector<std::thread>& threads) : FState(state), FThreads(threads) {}
  ~TJoiner() {
    FState.Stop();
    for (std::thread& thread : FThreads)
      if (thread.joinable()) thread.join();
  }
  TJoiner(const TJoiner&) = delete;
  TJoiner& operator=(const TJoiner&) = delete;

 private:
  TRunState& FState;
  std::vector<std::thread>& FThreads;
};

}  // namespace

int TWorkerTeam::ThreadCount() {
  if (gThreadCount > 0) return gThreadCount;
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void TWorkerTeam::SetThreadCount(int count) {
  gThreadCount = std::max(0, count);
}

int TWorkerTeam::ThreadsFor(std::int64_t units, int items) {
  std::int64_t threads = ThreadCount();
  if (gThreadCount == 0) threads = std::min(threads, std::max<std::int64_t>(1, units / kUnitsPerThread));
  return static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(threads, items)));
}

bool TWorkerTeam::Run(int count, int threads, const TCompute& compute, const TTake& take) {
  if (count <= 0) return true;
  TRunState state;
  state.done.assign(static_cast<std::size_t>(count), 0);
  std::vector<std::thread> workers;
  const TJoiner joiner(state, workers);
  for (int worker = 1; worker < std::min(threads, count); ++worker) {
    try {
      workers.emplace_back(Work, std::ref(state), count, worker, std::cref(compute));
    } catch (const std::system_error&) {
      break;  // the threads started so far and the calling thread do the work
    }
  }
  for (int item = 0; item < count; ++item) {
    // Help with the work until the item to take next is ready.
    for (;;) {
      std::unique_lock lock(state.mutex);
      if (state.error) std::rethrow_exception(state.error);
      if (state.done[static_cast<std::size_t>(item)]) break;
      if (!state.stop && state.next < count) {
        const int own = state.next++;
        lock.unlock();
        try {
          compute(0, own);
        } catch (...) {
          state.Fail(std::current_exception());
          continue;
        }
        state.Finish(own);
        continue;
      }
      state.changed.wait(lock);
    }
    if (!take(item)) return false;
  }
  return true;
}

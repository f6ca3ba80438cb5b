// Computation on worker threads: the items of one computation (columns of a grid, chunks of a curve's
// nodes) are computed on several threads while the calling thread takes them over in order.
#include "document/WorkerTeam.h"

#include <pthread.h>
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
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

// Worker threads carry a name of their own in the system's thread lists, given by their starter and
// again by the thread itself as its first step, so it never works unnamed, however late its starter
// gets to run again.
constexpr const char* kWorkerName = "graph worker";
void Name(std::thread& thread) {
  pthread_setname_np(thread.native_handle(), kWorkerName);
}

void Work(TRunState& state, int count, int worker, const TWorkerTeam::TCompute& compute) {
  pthread_setname_np(pthread_self(), kWorkerName);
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

// One run offered to the threads of a session.
struct TJob {
  int count = 0;
  const TWorkerTeam::TCompute* compute = nullptr;
  TRunState* state = nullptr;
  int seats = 0;   // workers that may still join
  int joined = 0;  // workers that joined; they are workers 1 .. joined
};

// Threads that wait for runs until the session ends.
class TSessionThreads {
 public:
  ~TSessionThreads() {
    {
      const std::lock_guard lock(FMutex);
      FEnding = true;
    }
    FWake.notify_all();
    for (std::thread& thread : FThreads) thread.join();
  }

  bool Busy() const { return FJob != nullptr; }

  // Offers the job to up to job.seats threads, starting threads up to that many.
  void Post(TJob& job) {
    while (static_cast<int>(FThreads.size()) < job.seats) {
      try {
        FThreads.emplace_back([this] { Loop(); });
        Name(FThreads.back());
      } catch (const std::system_error&) {
        job.seats = static_cast<int>(FThreads.size());
        break;
      }
    }
    {
      const std::lock_guard lock(FMutex);
      FJob = &job;
      ++FGeneration;
    }
    FWake.notify_all();
  }

  // Takes the job back once no thread works on it any more.
  void Retire() {
    std::unique_lock lock(FMutex);
    FJob = nullptr;
    FLeft.wait(lock, [this] { return FWorking == 0; });
  }

 private:
  void Loop() {
    std::uint64_t lastGeneration = 0;
    std::unique_lock lock(FMutex);
    for (;;) {
      FWake.wait(lock, [&] { return FEnding || (FJob && FJob->seats > 0 && FGeneration != lastGeneration); });
      if (FEnding) return;
      TJob& job = *FJob;
      lastGeneration = FGeneration;
      --job.seats;
      const int worker = ++job.joined;
      ++FWorking;
      lock.unlock();
      Work(*job.state, job.count, worker, *job.compute);
      lock.lock();
      if (--FWorking == 0) FLeft.notify_all();
    }
  }

  std::mutex FMutex;
  std::condition_variable FWake;
  std::condition_variable FLeft;
  std::vector<std::thread> FThreads;
  TJob* FJob = nullptr;
  std::uint64_t FGeneration = 0;
  int FWorking = 0;
  bool FEnding = false;
};

// The session of the calling thread; runs and sessions start on the GUI thread only.
std::unique_ptr<TSessionThreads> gSession;
bool gSessionOpen = false;

// Takes a job back from the session when its run ends, by return or by exception.
class TRetirer {
 public:
  TRetirer(TRunState& state, TSessionThreads& session) : FState(state), FSession(session) {}
  ~TRetirer() {
    FState.Stop();
    FSession.Retire();
  }
  TRetirer(const TRetirer&) = delete;
  TRetirer& operator=(const TRetirer&) = delete;

 private:
  TRunState& FState;
  TSessionThreads& FSession;
};

// Computes items on the calling thread while the next one to take is not ready, and takes them over in
// order.
bool TakeInOrder(TRunState& state, int count, const TWorkerTeam::TCompute& compute,
                 const TWorkerTeam::TTake& take) {
  for (int item = 0; item < count; ++item) {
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

}  // namespace

TWorkerTeam::TSession::TSession() : FOwner(!gSessionOpen) {
  gSessionOpen = true;
}

TWorkerTeam::TSession::~TSession() {
  if (!FOwner) return;
  gSession.reset();  // ends the threads
  gSessionOpen = false;
}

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
  const int helpers = std::min(threads, count) - 1;
  if (helpers > 0 && gSessionOpen && !(gSession && gSession->Busy())) {
    if (!gSession) gSession = std::make_unique<TSessionThreads>();
    TJob job{count, &compute, &state, helpers, 0};
    const TRetirer retirer(state, *gSession);
    gSession->Post(job);
    return TakeInOrder(state, count, compute, take);
  }
  std::vector<std::thread> workers;
  const TJoiner joiner(state, workers);
  for (int worker = 1; worker <= helpers; ++worker) {
    try {
      workers.emplace_back(Work, std::ref(state), count, worker, std::cref(compute));
      Name(workers.back());
    } catch (const std::system_error&) {
      break;  // the threads started so far and the calling thread do the work
    }
  }
  return TakeInOrder(state, count, compute, take);
}

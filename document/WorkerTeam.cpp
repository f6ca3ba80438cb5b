// Computation on worker threads: the items of one computation (columns of a grid, chunks of a curve's
// nodes) are computed on several threads while the calling thread takes them over in order.
#include "document/WorkerTeam.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

int gThreadCount = 0;  // 0: the processors of the process

// Evaluations below which a computation stays on the calling thread: waking a helper costs about as
// much as a few hundred evaluations.
constexpr std::int64_t kUnitsPerThread = 512;

// The processors this process may run on (its affinity), else the machine's hardware threads.
int Processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// One run, shared by the calling thread and the helpers that join it. Everything is guarded by the
// mutex except the items' own memory. Helpers hold it by shared ownership, so that one that is late to
// leave (waiting for a processor after its last item) keeps only this alive and never holds up the
// calling thread.
struct TJob {
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;
  const TWorkerTeam::TCompute* compute = nullptr;  // valid while the run lasts
  int next = 0;                                    // the first item not yet claimed
  std::vector<char> done;                          // per item
  int computing = 0;                               // helpers inside compute
  bool stop = false;                               // no further item is claimed
  std::exception_ptr error;                        // the first exception of a compute
  int seats = 0;                                   // helpers that may still join
  int joined = 0;                                  // helpers that joined; they are workers 1 .. joined

  // Claims the next item for a helper; -1 when none is left or the run stops.
  int ClaimForHelper() {
    const std::lock_guard lock(mutex);
    if (stop || next >= count) return -1;
    ++computing;
    return next++;
  }

  void FinishForHelper(int item) {
    {
      const std::lock_guard lock(mutex);
      --computing;
      done[static_cast<std::size_t>(item)] = 1;
    }
    changed.notify_all();
  }

  void Fail(std::exception_ptr exception, bool helper) {
    {
      const std::lock_guard lock(mutex);
      if (helper) --computing;
      if (!error) error = exception;
      stop = true;
    }
    changed.notify_all();
  }
};

std::function<void()> gHelperJoinHook;  // set by tests while no run is on

// Worker threads carry a name of their own in the system's thread lists, given by their starter and
// again by the thread itself as its first step, so it never works unnamed, however late its starter
// gets to run again.
constexpr const char* kWorkerName = "graph worker";

void Work(TJob& job, int worker) {
  for (int item = job.ClaimForHelper(); item >= 0; item = job.ClaimForHelper()) {
    try {
      (*job.compute)(worker, item);
    } catch (...) {
      job.Fail(std::current_exception(), true);
      return;
    }
    job.FinishForHelper(item);
  }
}

// The helper threads of the process. A run posts its job with the number of helpers it may use; idle
// threads join it, and threads are started only when too few are idle (a run inside another run finds
// the first run's helpers busy). A thread that waits for work longer than the idle timeout ends; the
// thread touches nothing of the pool after the unlock that follows.
class TPool {
 public:
  void SetIdleTimeout(std::chrono::milliseconds timeout) {
    {
      const std::lock_guard lock(FMutex);
      FIdleTimeout = timeout;
      ++FTimeoutChanges;
    }
    FWake.notify_all();  // waiting threads start their wait again with the new timeout
  }

  // Offers the job to up to `helpers` threads: idle ones are woken, the others started.
  void Post(const std::shared_ptr<TJob>& job, int helpers) {
    const std::lock_guard lock(FMutex);
    job->seats = helpers;
    FJobs.push_back(job);
    const int woken = std::min(helpers, FIdle);
    if (woken == FIdle) {
      FWake.notify_all();  // one call wakes them all
    } else {
      for (int i = 0; i < woken; ++i) FWake.notify_one();
    }
    for (int i = woken; i < helpers; ++i) {
      try {
        std::thread thread([this] { Loop(); });
        pthread_setname_np(thread.native_handle(), kWorkerName);
        thread.detach();
      } catch (const std::system_error&) {
        job->seats = i;  // the threads started so far, those woken and the calling thread do the work
        break;
      }
    }
  }

  int Idle() {
    const std::lock_guard lock(FMutex);
    return FIdle;
  }

  // Takes the job off the offer once its run ends; helpers that joined it hold it themselves.
  void Withdraw(const std::shared_ptr<TJob>& job) {
    const std::lock_guard lock(FMutex);
    std::erase(FJobs, job);
  }

 private:
  void Loop() {
    pthread_setname_np(pthread_self(), kWorkerName);
    std::unique_lock lock(FMutex);
    for (;;) {
      std::shared_ptr<TJob> job = NextJob();
      if (!job) {
        ++FIdle;
        bool expired = false;
        while (!HasJob()) {
          const int changes = FTimeoutChanges;
          if (!FWake.wait_until(lock, std::chrono::steady_clock::now() + FIdleTimeout,
                                [&] { return HasJob() || changes != FTimeoutChanges; })) {
            expired = true;
            break;
          }
        }
        --FIdle;
        if (expired) return;
        continue;
      }
      lock.unlock();
      if (gHelperJoinHook) gHelperJoinHook();
      int worker = 0;
      {
        const std::lock_guard jobLock(job->mutex);
        worker = ++job->joined;
      }
      Work(*job, worker);
      job.reset();
      lock.lock();
    }
  }

  bool HasJob() const {
    for (const std::shared_ptr<TJob>& job : FJobs)
      if (job->seats > 0) return true;
    return false;
  }

  // Takes a seat of the oldest job that has one; null when none has.
  std::shared_ptr<TJob> NextJob() {
    for (auto it = FJobs.begin(); it != FJobs.end(); ++it) {
      if ((*it)->seats <= 0) continue;
      std::shared_ptr<TJob> job = *it;
      if (--job->seats == 0) FJobs.erase(it);
      return job;
    }
    return nullptr;
  }

  std::mutex FMutex;
  std::condition_variable FWake;
  std::deque<std::shared_ptr<TJob>> FJobs;  // jobs with seats left
  int FIdle = 0;                            // threads waiting for work
  std::chrono::milliseconds FIdleTimeout{2000};
  int FTimeoutChanges = 0;
};

// The pool lives as long as the process: its waiting threads end with it, and a process that ends (or
// a child that a fork made without them) never waits for them.
TPool& Pool() {
  static TPool& pool = *new TPool;
  return pool;
}

// Ends a run, by return or by exception: no item is claimed any more, and the run returns once no
// helper is inside compute (normally none is: every item is done).
class TRunEnd {
 public:
  TRunEnd(const std::shared_ptr<TJob>& job, bool posted) : FJob(job), FPosted(posted) {}
  ~TRunEnd() {
    if (FPosted) Pool().Withdraw(FJob);
    std::unique_lock lock(FJob->mutex);
    FJob->stop = true;
    FJob->changed.wait(lock, [this] { return FJob->computing == 0; });
  }
  TRunEnd(const TRunEnd&) = delete;
  TRunEnd& operator=(const TRunEnd&) = delete;

 private:
  std::shared_ptr<TJob> FJob;
  bool FPosted;
};

// Computes items on the calling thread while the next one to take is not ready, and takes them over in
// order.
bool TakeInOrder(TJob& job, const TWorkerTeam::TCompute& compute, const TWorkerTeam::TTake& take) {
  const int count = job.count;
  for (int item = 0; item < count; ++item) {
    for (;;) {
      std::unique_lock lock(job.mutex);
      // The calling thread takes the exception over, so that it alone holds the exception it throws.
      if (job.error) std::rethrow_exception(std::exchange(job.error, nullptr));
      if (job.done[static_cast<std::size_t>(item)]) break;
      if (!job.stop && job.next < count) {
        const int own = job.next++;
        lock.unlock();
        try {
          compute(0, own);
        } catch (...) {
          job.Fail(std::current_exception(), false);
          continue;
        }
        lock.lock();
        job.done[static_cast<std::size_t>(own)] = 1;
        continue;
      }
      job.changed.wait(lock);
    }
    if (!take(item)) return false;
  }
  return true;
}

}  // namespace

int TWorkerTeam::ThreadCount() {
  if (gThreadCount > 0) return gThreadCount;
  static const int processors = Processors();
  return processors;
}

void TWorkerTeam::SetThreadCount(int count) {
  gThreadCount = std::max(0, count);
}

int TWorkerTeam::ThreadsFor(std::int64_t units, int items) {
  std::int64_t threads = ThreadCount();
  if (gThreadCount == 0) threads = std::min(threads, std::max<std::int64_t>(1, units / kUnitsPerThread));
  return static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(threads, items)));
}

void TWorkerTeam::SetIdleTimeout(std::chrono::milliseconds timeout) {
  Pool().SetIdleTimeout(timeout);
}

int TWorkerTeam::IdleHelpers() {
  return Pool().Idle();
}

void TWorkerTeam::SetHelperJoinHook(std::function<void()> hook) {
  gHelperJoinHook = std::move(hook);
}

bool TWorkerTeam::Run(int count, int threads, const TCompute& compute, const TTake& take) {
  if (count <= 0) return true;
  const auto job = std::make_shared<TJob>();
  job->count = count;
  job->compute = &compute;
  job->done.assign(static_cast<std::size_t>(count), 0);
  const int helpers = std::min(threads, count) - 1;
  const TRunEnd end(job, helpers > 0);
  if (helpers > 0) Pool().Post(job, helpers);
  return TakeInOrder(*job, compute, take);
}

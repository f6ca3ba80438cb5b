// Computation on worker threads: the items of one computation (columns of a grid, chunks of a curve's
// nodes) are computed on several threads while the calling thread takes them over in order.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

class TWorkerTeam {
 public:
  // compute(worker, item) computes one item into memory of its own; worker (0 .. threads - 1) names the
  // thread's private state, worker 0 being the calling thread.
  using TCompute = std::function<void(int worker, int item)>;
  // take(item) runs on the calling thread for every item in order, once it is computed; false stops.
  using TTake = std::function<bool(int item)>;

  // The threads a computation may use, the calling thread included: the processors the process may
  // run on unless set. SetThreadCount(0) returns to that; a count set explicitly is used whatever the
  // size of the work (tests compare thread counts on small grids).
  static int ThreadCount();
  static void SetThreadCount(int count);
  // The threads for `units` evaluations in `items` items: one for work too small to share, else up to
  // ThreadCount(), never more than the items.
  static int ThreadsFor(std::int64_t units, int items);

  // Computes items 0 .. count - 1 on up to `threads` threads and takes each over in order. The calling
  // thread computes the next unclaimed item whenever the next one to take is not ready, and waits only
  // when every item is claimed; helpers that are slow to start simply claim less, so with one thread,
  // or with helpers that never get a processor, every item is computed and taken in turn by the calling
  // thread. When take returns false no further item is started and Run returns false. An exception of
  // compute, on any thread, or of take stops the run the same way and is rethrown here. When Run
  // returns, no compute of the run is running or will start.
  static bool Run(int count, int threads, const TCompute& compute, const TTake& take);

  // Helper threads are kept between runs, so that a run wakes threads instead of starting them (a
  // thread started or joined on a busy machine costs the calling thread a wait for a processor); a
  // helper ends once it has waited this long without work (two seconds unless set).
  static void SetIdleTimeout(std::chrono::milliseconds timeout);

  // Tests: the helper threads waiting for work.
  static int IdleHelpers();
  // Tests: runs on a helper thread as it joins a run, before it claims an item (a helper that waits
  // here stands for one that gets no processor).
  static void SetHelperJoinHook(std::function<void()> hook);
};

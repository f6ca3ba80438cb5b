// Computation on worker threads: the items of one computation (columns of a grid, chunks of a curve's
// nodes) are computed on several threads while the calling thread takes them over in order.
#pragma once

#include <cstdint>
#include <functional>

class TWorkerTeam {
 public:
  // compute(worker, item) computes one item into memory of its own; worker (0 .. threads - 1) names the
  // thread's private state, worker 0 being the calling thread.
  using TCompute = std::function<void(int worker, int item)>;
  // take(item) runs on the calling thread for every item in order, once it is computed; false stops.
  using TTake = std::function<bool(int item)>;

  // The threads a computation may use, the calling thread included: the machine's hardware threads
  // unless set. SetThreadCount(0) returns to that; a count set explicitly is used whatever the size of
  // the work (tests compare thread counts on small grids).
  static int ThreadCount();
  static void SetThreadCount(int count);
  // The threads for `units` evaluations in `items` items: one for work too small to share, else up to
  // ThreadCount(), never more than the items.
  static int ThreadsFor(std::int64_t units, int items);

  // Computes items 0 .. count - 1 on `threads` threads and takes each over in order. The calling thread
  // computes items too while the next one to take is not ready; with one thread every item is computed
  // and taken in turn, in order. When take returns false no further item is started and Run returns
  // false once every worker has ended. An exception of compute, on any thread, or of take stops the run
  // the same way and is rethrown here after every worker has ended. No thread outlives the call.
  static bool Run(int count, int threads, const TCompute& compute, const TTake& take);

  // While a session lives on the calling thread, runs take their workers from it instead of starting
  // threads of their own: a document that computes or paints all its graphs starts its threads once.
  // The session's threads end with it; a run inside another run (painting during an Esc poll) starts
  // its own. Sessions inside a session add nothing.
  class TSession {
   public:
    TSession();
    ~TSession();
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

   private:
    bool FOwner;
  };
};

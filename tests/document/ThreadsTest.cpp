// Computation on worker threads: every graph kind gives the same block, bit for bit, the same progress
// texts and the same Esc polls on one thread and on several, and the same block as the computation on
// one thread gave before it was shared out (a checksum of each block); Esc and worker exceptions end the
// computation as on one thread; the team itself hands items over in order, finishes a run alone when its
// helpers get no processor, and keeps its helpers between runs until they wait too long.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "document/Graph.h"
#include "document/GraphManager.h"
#include "document/Records.h"
#include "document/ShellServices.h"
#include "document/Utilities.h"
#include "document/WorkerTeam.h"
#include "formula/Ipunit.h"
#include "platform/Graphics.h"
#include "tests/common/DocumentCompute.h"
#include "tests/common/GraphRecords.h"

using curvella::test::CalculateInDocument;
using curvella::test::CurveGraph;
using curvella::test::FunctionGraph;
using curvella::test::GridGraph;

namespace {
// Allocations on threads other than the test's fail while this is set.
std::atomic<bool> gFailWorkerAllocations = false;
std::atomic<int> gFailedAllocations = 0;
std::thread::id gMainThread;
}  // namespace

// The replaced allocation functions are kept out of line: inlined into code that the compiler sees
// allocating with the built-in ones, their free would look mismatched.
__attribute__((noinline)) void* operator new(std::size_t size) {
  if (gFailWorkerAllocations && std::this_thread::get_id() != gMainThread) {
    ++gFailedAllocations;
    throw std::bad_alloc();
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

__attribute__((noinline)) void operator delete(void* memory) noexcept {
  std::free(memory);
}

__attribute__((noinline)) void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace threads_test {

class RecordingShell : public TShellServices {
 public:
  void SetStatusText1(const std::string& text) override { Status1.push_back(text); }
  void ShowWarning(const std::string& text) override { Warnings.push_back(text); }
  std::vector<std::string> Status1;
  std::vector<std::string> Warnings;
};

int gPolls = 0;
int gEscAtPoll = 0;

bool CountingEscPoll() {
  ++gPolls;
  return gEscAtPoll != 0 && gPolls >= gEscAtPoll;
}

// FNV-1a over the block: the 10 bytes of every slot, or the cell codes, then the size and PastEnd.
std::uint64_t Checksum(const TGraph& graph) {
  std::uint64_t hash = 1469598103934665603ull;
  const auto mix = [&](const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  };
  for (const Extended& v : graph.Values()) mix(&v, 10);
  for (const std::uint16_t code : graph.CellCodes()) mix(&code, 2);
  const std::int32_t size = graph.PointsSize();
  const char pastEnd = graph.PastEnd() ? 1 : 0;
  mix(&size, sizeof size);
  mix(&pastEnd, 1);
  return hash;
}

struct TCase {
  const char* name;
  std::function<void(TGraphRecord&, TDocPropsRecord&)> make;
  std::uint64_t checksum;  // of the block as the computation on one thread made it before
};

const std::vector<TCase>& Cases() {
  static const std::vector<TCase> cases = {
      {"y(x) with failures",
       [](TGraphRecord& r, TDocPropsRecord&) {
         r = FunctionGraph(gkYFromX, "sin(x)*exp(-x^2/10)+ln(x+3)+sqrt(6-x)", -10, 10, 3001);
       },
       0x51310437690de32full},
      {"y(x) aligned, past the end",
       [](TGraphRecord& r, TDocPropsRecord& s) {
         r = FunctionGraph(gkYFromX, "x^x-1/(x-2)", 0.05L, 7.3L, 1999);
         s.PointsAlign = 1;
       },
       0xf9c51d55f7efbd5aull},
      {"x(y) on a logarithmic axis",
       [](TGraphRecord& r, TDocPropsRecord& s) {
         r = FunctionGraph(gkXFromY, "y^3-2*y+atan(y)", -1, 1.5L, 2222);
         s.LogY = 1;
         s.LogBaseY = 10;
         s.MinY = -2;
         s.MaxY = 2;
       },
       0xf23d126b740eb1cull},
      {"polar",
       [](TGraphRecord& r, TDocPropsRecord&) { r = CurveGraph(gkPolar, "1+cos(3*a)", "", 0, 2, 2500); },
       0x66afdd285afc68baull},
      {"parametric with failures",
       [](TGraphRecord& r, TDocPropsRecord&) {
         r = CurveGraph(gkParam, "sin(3*t)/t", "sqrt(t)+t", -3, 5, 2100);
       },
       0xcc6dd42c0a7e3eeeull},
      {"equation",
       [](TGraphRecord& r, TDocPropsRecord&) { r = GridGraph(gkEquation, "sin(x*y)-0.3", 0, 40, 30); },
       0x4ba277c6406e68f7ull},
      {"equation, ellipse with own bounds",
       [](TGraphRecord& r, TDocPropsRecord&) {
         r = GridGraph(gkEquation, "x^2/81+y^2/16-1", 0, 25, 27);
         r.Equation.WholeView = 0;
         r.Equation.XFrom = -8;
         r.Equation.XTo = 9.5L;
         r.Equation.YFrom = -3;
         r.Equation.YTo = 20;
       },
       0xcbbbbbb8f79f7cf3ull},
      {"inequality <",
       [](TGraphRecord& r, TDocPropsRecord&) { r = GridGraph(gkEquation, "x^2+y^2-25", 1, 60, 50); },
       0x1fd6db8db7ae5a6bull},
      {"inequality >",
       [](TGraphRecord& r, TDocPropsRecord&) { r = GridGraph(gkEquation, "sin(x)*sin(y)", 2, 64, 64); },
       0x5f11873bcc9d1869ull},
      {"inequality with failures, refined cascades",
       [](TGraphRecord& r, TDocPropsRecord&) { r = GridGraph(gkEquation, "ln(x)+y-sin(3*x*y)", 1, 33, 41); },
       0x8789994070e4a333ull},
      {"direction field on a logarithmic axis",
       [](TGraphRecord& r, TDocPropsRecord& s) {
         r = GridGraph(gkDifField, "x*y-sin(y)+1/x", 0, 50, 40);
         s.LogX = 1;
         s.LogBaseX = 2;
       },
       0x932b5127ae2732cbull},
      {"RANDOM in a region",
       [](TGraphRecord& r, TDocPropsRecord&) { r = GridGraph(gkEquation, "random(1)-0.5+x-y", 1, 30, 30); },
       0x40bda9fcd1e2493ull},
      {"RANDOM in a curve",
       [](TGraphRecord& r, TDocPropsRecord&) { r = FunctionGraph(gkYFromX, "random(x)", -10, 10, 2000); },
       0x4ff113cc259bc60eull},
  };
  return cases;
}

class Threads : public testing::Test {
 protected:
  void SetUp() override {
    SetShellServices(&FShell);
    SetEscapePollHook(CountingEscPoll);
    EscapeCheckEnabled = true;
  }
  void TearDown() override {
    TWorkerTeam::SetThreadCount(0);
    SetEscapePollHook(nullptr);
    SetShellServices(nullptr);
  }

  // Computes the case on `threads` threads with Esc at the given poll (0: never).
  struct TRun {
    bool result;
    std::uint64_t checksum;
    std::vector<Extended> values;
    std::vector<std::uint16_t> codes;
    std::int32_t size;
    std::vector<std::string> status;
    int polls;
  };
  TRun Compute(const TCase& c, int threads, int escAtPoll = 0) {
    TDocPropsRecord settings;
    SetDefaultDocProps(settings);
    settings.PointsAlign = 0;
    TGraphRecord record;
    c.make(record, settings);
    TGraphManager manager(settings);
    manager.SetCalcComplete(true);
    TGraph* graph = manager.AddGraph(record);
    TWorkerTeam::SetThreadCount(threads);
    FShell.Status1.clear();
    gPolls = 0;
    gEscAtPoll = escAtPoll;
    SetRandomSeed(99);
    const bool result = CalculateInDocument(manager, *graph, settings, 0);
    return {
        result, Checksum(*graph), graph->Values(), graph->CellCodes(), graph->PointsSize(), FShell.Status1,
        gPolls};
  }

  RecordingShell FShell;
};

bool SameBits(const std::vector<Extended>& a, const std::vector<Extended>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], 10) != 0) return false;
  return true;
}

TEST_F(Threads, EveryKindGivesTheSameBlockOnAnyNumberOfThreads) {
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const TRun one = Compute(c, 1);
    ASSERT_TRUE(one.result);
    ASSERT_NE(one.size, 0);
    EXPECT_EQ(one.checksum, c.checksum) << std::hex << "0x" << one.checksum;
    for (const int threads : {2, 3, 8}) {
      SCOPED_TRACE(threads);
      const TRun many = Compute(c, threads);
      EXPECT_TRUE(many.result);
      EXPECT_EQ(many.size, one.size);
      EXPECT_TRUE(SameBits(many.values, one.values));
      EXPECT_EQ(many.codes, one.codes);
      EXPECT_EQ(many.status, one.status);
      EXPECT_EQ(many.polls, one.polls);
    }
  }
}

TEST_F(Threads, EscEndsEveryKindAsOnOneThread) {
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const int polls = Compute(c, 1).polls;
    ASSERT_GT(polls, 20);
    for (const int escAt : {1, polls / 3, polls - 1}) {
      SCOPED_TRACE(escAt);
      const TRun one = Compute(c, 1, escAt);
      const TRun many = Compute(c, 4, escAt);
      EXPECT_FALSE(one.result);
      EXPECT_FALSE(many.result);
      EXPECT_EQ(many.size, 0);
      EXPECT_TRUE(many.values.empty() && many.codes.empty());
      EXPECT_EQ(many.status, one.status);
      EXPECT_EQ(many.polls, escAt);
    }
  }
}

// The Esc poll lets paint messages through: painting then leaves out the graph whose block the workers
// are writing, and draws it once it is computed.
TEST_F(Threads, PaintingDuringTheComputationLeavesTheGraphOut) {
  TDocPropsRecord settings;
  SetDefaultDocProps(settings);
  TBitmap bitmap(400, 300);
  TGraphManager manager(settings);
  manager.SetCanvas(&bitmap.Canvas());
  manager.SetCalcComplete(true);
  TGraphRecord record = FunctionGraph(gkYFromX, "sin(x)*5", -10, 10, 20000);
  record.Style() = settings.NewGraphStyle;
  record.Color = 0x0000FF;
  record.YFromX.MaxGap = 100;
  TGraph* graph = manager.AddGraph(record);
  const auto redPixels = [&] {
    int count = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) count += bitmap.Canvas().Pixels(x, y) == 0x0000FF;
    return count;
  };
  int paintsDuring = 0;
  int drawnDuring = 0;
  SetEscapePollHook([&] {
    if (++paintsDuring % 10 == 0) {
      manager.Paint();
      drawnDuring += redPixels();
    }
    return false;
  });
  TWorkerTeam::SetThreadCount(4);
  ASSERT_TRUE(CalculateInDocument(manager, *graph, settings, 0));
  EXPECT_GT(paintsDuring, 50);
  EXPECT_EQ(drawnDuring, 0);
  SetEscapePollHook(nullptr);
  manager.Paint();
  EXPECT_GT(redPixels(), 100);
}

// ---- The team ----

TEST(WorkerTeam, TakesItemsInOrderWhateverOrderTheyAreComputedIn) {
  for (const int threads : {1, 2, 5}) {
    constexpr int kItems = 200;
    std::vector<int> computed(kItems, 0);
    std::vector<int> taken;
    std::atomic<int> calls = 0;
    const bool completed = TWorkerTeam::Run(
        kItems, threads,
        [&](int, int item) {
          ++calls;
          computed[static_cast<std::size_t>(item)] = item * item;  // each item's own memory
        },
        [&](int item) {
          EXPECT_EQ(computed[static_cast<std::size_t>(item)], item * item);
          taken.push_back(item);
          return true;
        });
    EXPECT_TRUE(completed);
    EXPECT_EQ(calls, kItems);
    ASSERT_EQ(taken.size(), static_cast<std::size_t>(kItems));
    for (int i = 0; i < kItems; ++i) EXPECT_EQ(taken[static_cast<std::size_t>(i)], i);
  }
}

// The ways a run stops early.
struct TRunFailure {
  const char* name;
  int throwAt;   // the item whose compute throws, -1 none
  int refuseAt;  // the item that take refuses, -1 none
};
constexpr TRunFailure kRunFailures[] = {
    {"take refuses", -1, 7}, {"compute throws", 40, -1}, {"the first throws", 0, -1}};

TEST(WorkerTeam, StopsWhenTakeRefusesAndWhenAWorkerThrows) {
  for (const TRunFailure& f : kRunFailures) {
    for (const int threads : {1, 4, 8}) {
      SCOPED_TRACE(std::string(f.name) + " on " + std::to_string(threads));
      std::atomic<int> running = 0;
      std::atomic<int> started = 0;
      std::vector<int> taken;
      bool completed = true;
      bool thrown = false;
      try {
        completed = TWorkerTeam::Run(
            10000, threads,
            [&](int, int item) {
              ++running;
              ++started;
              volatile long work = 0;
              for (int k = 0; k < 2000; ++k) work = work + k;
              // Items past the failure take a millisecond each: helpers that kept claiming while the
              // calling thread waits for a processor (the machine busy) would still need seconds to
              // claim them all, so a run that stops leaves most of them unstarted.
              if (item >= 100) std::this_thread::sleep_for(std::chrono::milliseconds(1));
              --running;
              if (item == f.throwAt) throw std::runtime_error("worker failed");
            },
            [&](int item) {
              taken.push_back(item);
              return item != f.refuseAt;
            });
      } catch (const std::runtime_error& e) {
        thrown = true;
        EXPECT_STREQ(e.what(), "worker failed");
      }
      EXPECT_EQ(thrown, f.throwAt >= 0);
      if (f.refuseAt >= 0) {
        EXPECT_FALSE(completed);
        EXPECT_EQ(taken.back(), f.refuseAt);
      } else {
        EXPECT_LE(static_cast<int>(taken.size()), f.throwAt);  // nothing at or after the failed item
      }
      // Nothing runs now (that nothing starts later is shown by NothingStartsAfterAStoppedRunReturns).
      EXPECT_EQ(running, 0);
      EXPECT_LT(started, 10000);
    }
  }
}

// The worker threads of the process, as the system lists them (by their name; other libraries keep
// threads of their own, which come and go).
int LiveThreads() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream file(entry.path() / "comm");
    std::string name;
    std::getline(file, name);
    count += name == "graph worker";
  }
  return count;
}

// Waits at most ten seconds for a condition (a thread that ended may be listed a moment longer, longer
// still on a loaded machine; a woken thread may wait for a processor).
bool Eventually(const std::function<bool()>& condition) {
  for (int i = 0; i < 100000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return condition();
}

// Restores the helpers' idle timeout.
class IdleTimeout {
 public:
  explicit IdleTimeout(std::chrono::milliseconds timeout) { TWorkerTeam::SetIdleTimeout(timeout); }
  ~IdleTimeout() { TWorkerTeam::SetIdleTimeout(std::chrono::milliseconds(2000)); }
};

void Spin(int rounds) {
  volatile long work = 0;
  for (int k = 0; k < rounds; ++k) work = work + k;
}

// Helpers outlive their run, waiting for the next one, which wakes them instead of starting threads;
// a helper that waits longer than the idle timeout ends. A run inside a run (painting during an Esc
// poll) finds the first run's helpers busy and gets helpers of its own.
TEST(WorkerTeam, HelpersWaitForTheNextRunAndEndWhenIdleTooLong) {
  const IdleTimeout timeout(std::chrono::milliseconds(300));
  ASSERT_TRUE(Eventually([] { return LiveThreads() == 0; }));
  const auto compute = [](int, int) { Spin(20000); };
  const auto take = [](int) { return true; };
  EXPECT_TRUE(TWorkerTeam::Run(64, 4, compute, take));
  EXPECT_EQ(LiveThreads(), 3);
  for (int run = 0; run < 5; ++run) {
    ASSERT_TRUE(Eventually([] { return TWorkerTeam::IdleHelpers() == 3; }));
    EXPECT_TRUE(TWorkerTeam::Run(64, 4, compute, take));
    EXPECT_EQ(LiveThreads(), 3);
  }
  ASSERT_TRUE(Eventually([] { return TWorkerTeam::IdleHelpers() == 3; }));
  std::atomic<int> innerHelpers = 0;
  EXPECT_TRUE(TWorkerTeam::Run(64, 4, compute, [&](int item) {
    if (item == 10) {
      EXPECT_TRUE(TWorkerTeam::Run(
          16, 3,
          [&](int worker, int) {
            EXPECT_LT(worker, 3);
            if (worker > 0) ++innerHelpers;
            Spin(20000);
          },
          take));
    }
    return true;
  }));
  EXPECT_LE(LiveThreads(), 5);
  EXPECT_TRUE(Eventually([] { return LiveThreads() == 0; }));
  EXPECT_EQ(TWorkerTeam::IdleHelpers(), 0);
}

// Holds every helper at the point where it joins a run (one that gets no processor) until Release.
class THeldHelpers {
 public:
  THeldHelpers() {
    TWorkerTeam::SetHelperJoinHook([this] {
      std::unique_lock lock(FMutex);
      ++FHeld;
      FChanged.notify_all();
      FChanged.wait_for(lock, std::chrono::seconds(10), [this] { return FReleased; });
      ++FLeft;
      FChanged.notify_all();
    });
  }
  ~THeldHelpers() { TWorkerTeam::SetHelperJoinHook(nullptr); }
  THeldHelpers(const THeldHelpers&) = delete;
  THeldHelpers& operator=(const THeldHelpers&) = delete;

  // Waits until a helper is held.
  void WaitForOne() {
    std::unique_lock lock(FMutex);
    FChanged.wait_for(lock, std::chrono::seconds(10), [this] { return FHeld > 0; });
  }
  // Lets the held helpers go on and waits until each has left the hook; returns how many were held.
  int Release() {
    std::unique_lock lock(FMutex);
    const int held = FHeld;
    FReleased = true;
    FChanged.notify_all();
    FChanged.wait_for(lock, std::chrono::seconds(10), [this] { return FLeft == FHeld; });
    return held;
  }

 private:
  std::mutex FMutex;
  std::condition_variable FChanged;
  bool FReleased = false;
  int FHeld = 0;
  int FLeft = 0;
};

// Helpers that get no processor (held here at the point where they join) leave the calling thread to
// compute every item, in order, and to end the run without them; when they go on at last, the run is
// over and they compute nothing.
TEST(WorkerTeam, TheCallingThreadFinishesARunWhoseHelpersNeverRun) {
  THeldHelpers helpers;
  constexpr int kItems = 300;
  std::vector<int> computedBy(kItems, -1);
  std::vector<int> taken;
  std::atomic<int> computeCalls = 0;
  const auto start = std::chrono::steady_clock::now();
  const bool completed = TWorkerTeam::Run(
      kItems, 4,
      [&](int worker, int item) {
        ++computeCalls;
        computedBy[static_cast<std::size_t>(item)] = worker;
        // A helper has joined (and is held) while every other item is still to be claimed.
        if (item == 0) helpers.WaitForOne();
        Spin(2000);
      },
      [&](int item) {
        taken.push_back(item);
        return true;
      });
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // Every helper that was held goes on now and leaves the hook.
  const int heldDuringTheRun = helpers.Release();
  EXPECT_TRUE(completed);
  EXPECT_LT(elapsed, std::chrono::seconds(5));  // the run did not wait for the held helpers
  ASSERT_EQ(taken.size(), static_cast<std::size_t>(kItems));
  for (int i = 0; i < kItems; ++i) {
    EXPECT_EQ(taken[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(computedBy[static_cast<std::size_t>(i)], 0);
  }
  // The released helpers find the run over and wait for work again (none is inside the hook).
  ASSERT_TRUE(Eventually([] { return TWorkerTeam::IdleHelpers() == LiveThreads(); }));
  EXPECT_EQ(computeCalls, kItems);
  EXPECT_GT(heldDuringTheRun, 0);
}

// A run stopped by take or by an exception starts nothing after it returns: helpers that get a processor
// only then (held where they join until Run has returned) find the run over and claim no item.
TEST(WorkerTeam, NothingStartsAfterAStoppedRunReturns) {
  for (const TRunFailure& f : kRunFailures) {
    SCOPED_TRACE(f.name);
    THeldHelpers helpers;
    std::atomic<int> started = 0;
    // Named, so that a helper that went on computing after the run would still find it alive.
    const TWorkerTeam::TCompute compute = [&](int, int item) {
      ++started;
      // A helper has joined (and is held) while every other item is still to be claimed.
      if (item == 0) helpers.WaitForOne();
      if (item == f.throwAt) throw std::runtime_error("worker failed");
    };
    const TWorkerTeam::TTake take = [&](int item) { return item != f.refuseAt; };
    bool completed = true;
    try {
      completed = TWorkerTeam::Run(10000, 4, compute, take);
    } catch (const std::runtime_error&) {
      completed = false;
    }
    EXPECT_FALSE(completed);
    const int after = started;
    EXPECT_LT(after, 10000);
    const int heldDuringTheRun = helpers.Release();
    // Once every helper waits for work again, each released one has claimed whatever it was to claim.
    ASSERT_TRUE(Eventually([] { return TWorkerTeam::IdleHelpers() == LiveThreads(); }));
    EXPECT_GT(heldDuringTheRun, 0);
    EXPECT_EQ(started, after);
  }
}

// A worker that runs out of memory ends the computation as Esc does, with the memory warning; so does an
// exception on the calling thread's share of the work.
TEST_F(Threads, OutOfMemoryOnAWorkerLeavesTheGraphWithoutPoints) {
  const TCase cases[] = {
      {"region",
       [](TGraphRecord& r, TDocPropsRecord&) { r = GridGraph(gkEquation, "sin(x)*sin(y)", 2, 300, 40); }, 0},
      {"equation", [](TGraphRecord& r, TDocPropsRecord&) { r = GridGraph(gkEquation, "x*y-1", 0, 300, 20); },
       0},
      {"curve",
       [](TGraphRecord& r, TDocPropsRecord&) { r = FunctionGraph(gkYFromX, "sin(x)", -10, 10, 60000); }, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // On a busy machine the calling thread can finish every share before a worker starts; such a run
    // proves nothing, so the computation is repeated until a worker has taken part.
    TRun run{};
    for (int attempt = 0; attempt < 50; ++attempt) {
      FShell.Warnings.clear();
      gFailedAllocations = 0;
      gMainThread = std::this_thread::get_id();
      gFailWorkerAllocations = true;
      run = Compute(c, 4);
      gFailWorkerAllocations = false;
      if (gFailedAllocations.load() > 0) break;
    }
    ASSERT_GT(gFailedAllocations.load(), 0);  // some work ran on a worker
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.size, 0);
    EXPECT_TRUE(run.values.empty() && run.codes.empty());
    EXPECT_EQ(FShell.Warnings, std::vector<std::string>{"Not enough memory"});
    ASSERT_FALSE(run.status.empty());
    EXPECT_EQ(run.status.back(), "Ready");
  }
}

}  // namespace threads_test

// Command-line options of the graph benchmarks: the thread count, a load of busy processes that the
// program makes itself, and alternating rounds of the default thread count against one thread.
//
//   --threads=N           computes on N threads instead of the default
//   --load[=K]            one busy process (K with =K) per hardware thread for the whole run, ended
//                         with it
//   --against-one-thread[=R]
//                         every workload R times (default 9) on the default threads and on one thread,
//                         in alternating order, and a table of the medians and of their ratio
#pragma once

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "bench/MedianReporter.h"
#include "document/WorkerTeam.h"

// One process per hardware thread that spins until the load ends: every core busy with another
// program, as on a desktop where a build runs. The processes die with the benchmark, however it ends.
class TBusyLoad {
 public:
  TBusyLoad() = default;
  TBusyLoad(const TBusyLoad&) = delete;
  TBusyLoad& operator=(const TBusyLoad&) = delete;
  ~TBusyLoad() { Stop(); }

  void Start(int perThread) {
    const int count = static_cast<int>(std::max(1u, std::thread::hardware_concurrency())) * perThread;
    const pid_t parent = getpid();
    for (int i = 0; i < count; ++i) {
      const pid_t child = fork();
      if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(0);  // the benchmark ended before the line above
        for (unsigned long spin = 0;; ++spin) benchmark::DoNotOptimize(spin);
      }
      if (child > 0) FChildren.push_back(child);
    }
  }

  void Stop() {
    for (const pid_t child : FChildren) kill(child, SIGKILL);
    for (const pid_t child : FChildren) waitpid(child, nullptr, 0);
    FChildren.clear();
  }

  int Count() const { return static_cast<int>(FChildren.size()); }

 private:
  std::vector<pid_t> FChildren;
};

// Collects the time per iteration of every run, by benchmark name, without printing.
class TTimeCollector : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred && run.run_type == Run::RT_Iteration)
        FTimes[run.run_name.str()].push_back(run.GetAdjustedRealTime());
  }

  const std::vector<double>& Times(const std::string& name) { return FTimes[name]; }

  static double Median(std::vector<double> times) {
    if (times.empty()) return -1;
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    return times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
  }

 private:
  std::map<std::string, std::vector<double>> FTimes;
};

class TThreadOptions {
 public:
  // Takes the options above out of the command line; the rest is left for the benchmark library.
  TThreadOptions(int& argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
      const std::string_view argument = argv[i];
      bool ours = true;
      if (argument.starts_with("--threads=")) {
        FThreads = std::atoi(argv[i] + 10);
      } else if (argument == "--load") {
        FLoad = 1;
      } else if (argument.starts_with("--load=")) {
        FLoad = std::max(1, std::atoi(argv[i] + 7));
      } else if (argument == "--against-one-thread") {
        FRounds = 9;
      } else if (argument.starts_with("--against-one-thread=")) {
        FRounds = std::max(1, std::atoi(argv[i] + 21));
      } else {
        ours = false;
      }
      if (!ours) continue;
      for (int k = i; k + 1 < argc; ++k) argv[k] = argv[k + 1];
      --argc;
      --i;
    }
    if (FThreads > 0) TWorkerTeam::SetThreadCount(FThreads);
  }

  // Runs the benchmarks: as the library runs them, or in alternating rounds (the workloads are the
  // names given, those that the library's filter selects). The load runs meanwhile.
  void Run(benchmark::BenchmarkReporter& reporter, const std::vector<std::string>& workloads) {
    TBusyLoad load;
    if (FLoad > 0) {
      load.Start(FLoad);
      std::printf("Load: %d busy processes, %d per hardware thread\n", load.Count(), FLoad);
    }
    if (FRounds == 0) {
      benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
      Alternate(workloads);
    }
    load.Stop();
  }

 private:
  void Alternate(const std::vector<std::string>& workloads) {
    const std::string filter = benchmark::GetBenchmarkFilter();
    const std::regex selected(filter.empty() || filter == "all" ? "." : filter);
    std::vector<std::string> names;
    for (const std::string& name : workloads)
      if (std::regex_search(name, selected)) names.push_back(name);
    TTimeCollector ours;   // the default thread count (or --threads)
    TTimeCollector alone;  // one thread
    const int threads = FThreads;
    for (int round = 0; round < FRounds; ++round) {
      std::fprintf(stderr, "round %d of %d\n", round + 1, FRounds);
      for (const std::string& name : names) {
        benchmark::SetBenchmarkFilter("^" + name + "$");
        // The order alternates from round to round, so that neither side always runs first.
        for (int side = 0; side < 2; ++side) {
          const bool one = (side + round) % 2 == 1;
          TWorkerTeam::SetThreadCount(one ? 1 : threads);
          benchmark::RunSpecifiedBenchmarks(one ? static_cast<benchmark::BenchmarkReporter*>(&alone) : &ours);
        }
      }
    }
    TWorkerTeam::SetThreadCount(threads);
    benchmark::SetBenchmarkFilter(filter);
    double loads[3] = {0, 0, 0};
    getloadavg(loads, 3);
    std::printf(
        "\nMedians of %d alternating rounds, ms; %s threads against one; %u hardware threads; "
        "load average %.1f %.1f %.1f\n",
        FRounds, threads > 0 ? std::to_string(threads).c_str() : "default",
        std::thread::hardware_concurrency(), loads[0], loads[1], loads[2]);
    std::printf("%-40s %10s %10s %7s\n", "workload", "default", "one", "ratio");
    for (const std::string& name : names) {
      const double many = TTimeCollector::Median(ours.Times(name));
      const double one = TTimeCollector::Median(alone.Times(name));
      std::printf("%-40s %10s %10s %7s\n", name.c_str(), TMedianReporter::Figure(many).c_str(),
                  TMedianReporter::Figure(one).c_str(), TMedianReporter::Ratio(many, one).c_str());
    }
  }

  int FThreads = 0;
  int FLoad = 0;  // busy processes per hardware thread
  int FRounds = 0;
};

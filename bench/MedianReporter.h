// The console reporter of the benchmark programs that print a summary after the run: it keeps each
// benchmark's time per iteration, the median of its repetitions.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class TMedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Iteration) {
        FRepetitions[name].push_back(run.GetAdjustedRealTime());
      } else if (run.aggregate_name == "median") {
        FMedians[name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The median aggregate when it was reported (alone with --benchmark_report_aggregates_only), else
  // the median of the repetitions reported; -1 for a benchmark that did not run.
  double Time(const std::string& name) const {
    if (const auto median = FMedians.find(name); median != FMedians.end()) return median->second;
    const auto found = FRepetitions.find(name);
    if (found == FRepetitions.end() || found->second.empty()) return -1;
    std::vector<double> times = found->second;
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    return times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
  }

  // A time, or "-" for a benchmark that did not run.
  static std::string Figure(double time) {
    if (time < 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", time);
    return text;
  }

  static std::string Ratio(double a, double b) {
    if (a < 0 || b <= 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", a / b);
    return text;
  }

 private:
  std::map<std::string, std::vector<double>> FRepetitions;
  std::map<std::string, double> FMedians;
};

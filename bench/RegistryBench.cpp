// The settings store: making a key N levels deep by one call, writing the store and freeing it, for N
// from 1024 to 262144, with the fitted complexity (against N) after the runs.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Paths.h"
#include "platform/Registry.h"

namespace {

// The store lives in a configuration folder of the benchmark's own.
void UseOwnConfigFolder() {
  static const bool done = [] {
    const auto folder =
        std::filesystem::temp_directory_path() / ("curvella-bench-registry-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    setenv("CURVELLA_CONFIG_DIR", folder.c_str(), 1);
    std::atexit([] { std::filesystem::remove_all(getenv("CURVELLA_CONFIG_DIR")); });
    return true;
  }();
  (void)done;
}

// Makes a key n levels deep by one call, writes the store (down to the depth the file keeps) and
// frees it.
void BM_WriteFreeDeepKey(benchmark::State& state) {
  UseOwnConfigFolder();
  const int n = static_cast<int>(state.range(0));
  std::string path;
  for (int i = 0; i < n; ++i) path += "\\a";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(RegistryFileName());
    ResetRegistryStore();
    state.ResumeTiming();
    {
      TRegistry registry;
      if (!registry.OpenKey(path, true)) std::abort();
      registry.WriteInteger("Deepest", 1);
    }                      // writes the store
    ResetRegistryStore();  // frees it
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_WriteFreeDeepKey)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();

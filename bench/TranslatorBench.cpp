// Text lookups: nanoseconds per TranslateString with a language of 2000 entries loaded (texts found, found
// after trimming, not found, long hints, non-ASCII texts) and without a translator.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "localization/TransUnit.h"
#include "platform/Paths.h"

namespace {

constexpr int kEntries = 2000;

// English texts of the kinds the program shows: captions with accelerators and ellipses, messages,
// and hints made of a short and a long part.
std::string EnglishText(int i) {
  switch (i % 4) {
    case 0:
      return "&Command " + std::to_string(i) + "...";
    case 1:
      return "Message number " + std::to_string(i) + " about the graph";
    case 2:
      return "Hint " + std::to_string(i) + "|Does what command " + std::to_string(i) +
             " does to the active document";
    default:
      return "Label " + std::to_string(i);
  }
}

// Loads a generated language file into the global translator unless it holds one.
void LoadLanguage() {
  if (Translator() && Translator()->Count() > 0) return;
  std::string text = "; generated for the benchmark\r\n";
  for (int i = 0; i < kEntries; ++i)
    text += "\"" + EnglishText(i) + "\" = \"Перевод " + std::to_string(i) + "\"\r\n";
  const std::string path =
      (std::filesystem::temp_directory_path() / ("curvella-bench-" + std::to_string(getpid()) + ".cvl"))
          .string();
  if (!platform::WriteFileAtomically(path, text)) std::abort();
  InitTranslator();
  Translator()->LoadFromFile(path);
  std::filesystem::remove(path);
}

// Texts in shuffled order, so that successive lookups do not hit the same entry.
std::vector<std::string> Shuffled(std::vector<std::string> texts) {
  std::mt19937 random(7);
  std::shuffle(texts.begin(), texts.end(), random);
  return texts;
}

void RunLookups(benchmark::State& state, const std::vector<std::string>& texts) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TranslateString(texts[i]));
    if (++i == texts.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Found(benchmark::State& state) {
  LoadLanguage();
  std::vector<std::string> texts;
  for (int i = 0; i < kEntries; i += 2) texts.push_back(EnglishText(i + 1));  // messages
  for (int i = 3; i < kEntries; i += 4) texts.push_back(EnglishText(i));      // labels
  RunLookups(state, Shuffled(texts));
}
BENCHMARK(BM_Found);

void BM_FoundDerived(benchmark::State& state) {
  LoadLanguage();
  // Captions without "&" or "...", in other letter case, with blanks around.
  std::vector<std::string> texts;
  for (int i = 0; i < kEntries; i += 4) texts.push_back("  COMMAND " + std::to_string(i) + " ");
  RunLookups(state, Shuffled(texts));
}
BENCHMARK(BM_FoundDerived);

void BM_FoundHint(benchmark::State& state) {
  LoadLanguage();
  std::vector<std::string> texts;
  for (int i = 2; i < kEntries; i += 4) texts.push_back(EnglishText(i));
  RunLookups(state, Shuffled(texts));
}
BENCHMARK(BM_FoundHint);

void BM_NotFound(benchmark::State& state) {
  LoadLanguage();
  std::vector<std::string> texts;
  for (int i = 0; i < kEntries; ++i) texts.push_back("Unknown text " + std::to_string(i));
  RunLookups(state, Shuffled(texts));
}
BENCHMARK(BM_NotFound);

void BM_NotFoundNonAscii(benchmark::State& state) {
  LoadLanguage();
  std::vector<std::string> texts;
  for (int i = 0; i < kEntries; ++i) texts.push_back("деление на ноль " + std::to_string(i));
  RunLookups(state, Shuffled(texts));
}
BENCHMARK(BM_NotFoundNonAscii);

void BM_WithoutTranslator(benchmark::State& state) {
  LoadLanguage();
  std::vector<std::string> texts;
  for (int i = 0; i < kEntries; ++i) texts.push_back(EnglishText(i));
  FreeTranslator();
  RunLookups(state, Shuffled(texts));
}
BENCHMARK(BM_WithoutTranslator);

}  // namespace

BENCHMARK_MAIN();

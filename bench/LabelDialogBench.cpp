// The label properties dialog on labels of every length: shown and painted for a label of a short text
// or of one line of 60 MB, then cancelled; and a memo painting one line of 10 or of 10,000
// characters (what each blink of its caret may cost at most). Runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "document/Annotations.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/TestDriver.h"
#include "shell/AnnotationProps.h"

namespace {

void BM_LabelDialog_Open(benchmark::State& state) {
  TTestDriver driver;
  TAnnotationRecord label = TAnnotation().Record();
  label.Text = state.range(0) == 0 ? std::string("Label") : std::string(state.range(0) * 1000000, 'W');
  TBitmap picture;
  for (auto _ : state) {
    driver.AnswerNextModal([&](TCustomForm* form) {
      driver.WindowPicture(form, picture);
      form->SetModalResult(mrCancel);
    });
    ExecuteAnnotationProps("", label);
  }
  state.counters["bytes"] = static_cast<double>(label.Text.size());
}
BENCHMARK(BM_LabelDialog_Open)->ArgName("megabytes")->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_Memo_PaintOneLine(benchmark::State& state) {
  TTestDriver driver;
  auto* form = CreateForm<TForm>(nullptr);
  form->SetBounds(0, 0, 320, 160);
  auto* memo = new TMemo(form);
  memo->SetParent(form);
  memo->SetBounds(10, 10, 285, 110);
  memo->SetScrollBars(ssBoth);
  memo->SetWordWrap(false);
  memo->SetText(std::string(static_cast<std::size_t>(state.range(0)), 'W'));
  form->Show();
  memo->SetFocus();
  TBitmap picture;
  for (auto _ : state) {
    memo->Invalidate();
    driver.WindowPicture(memo, picture);
  }
  form->Free();
}
BENCHMARK(BM_Memo_PaintOneLine)->ArgName("characters")->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

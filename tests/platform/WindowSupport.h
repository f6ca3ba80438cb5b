// Helpers of the window tests: a control that records the messages it gets, and a form holding one.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Forms.h"
#include "platform/TestDriver.h"

namespace curvella::test {

// A form with its caption and bounds, not shown yet.
inline TForm* MakeForm(const std::string& caption, TRect bounds = TRect{100, 100, 400, 300}) {
  auto* form = CreateForm<TForm>(nullptr);
  form->SetCaption(caption);
  form->SetBoundsRect(bounds);
  return form;
}

// A self-drawn control that records every message and the messages of interest in order.
class TRecorder : public TCustomControl {
 public:
  explicit TRecorder(TComponent* owner) : TCustomControl(owner) {}

  struct TEntry {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
  };
  std::vector<TEntry> Log;

  void WndProc(TMessage& message) override {
    Log.push_back(TEntry{message.Msg, message.WParam, message.LParam});
    TCustomControl::WndProc(message);
  }

  // The recorded messages with these numbers, in order.
  std::vector<UINT> Only(std::initializer_list<UINT> numbers) const {
    std::vector<UINT> result;
    for (const TEntry& e : Log)
      if (std::find(numbers.begin(), numbers.end(), e.Msg) != numbers.end()) result.push_back(e.Msg);
    return result;
  }
  int Count(UINT msg) const {
    return static_cast<int>(
        std::count_if(Log.begin(), Log.end(), [msg](const TEntry& e) { return e.Msg == msg; }));
  }
  const TEntry* Last(UINT msg) const {
    for (auto it = Log.rbegin(); it != Log.rend(); ++it)
      if (it->Msg == msg) return &*it;
    return nullptr;
  }

  TColor Fill = clWhite;

 protected:
  void Paint() override {
    Canvas().Brush().SetColor(Fill);
    Canvas().Brush().SetStyle(bsSolid);
    Canvas().FillRect(ClientRect());
  }
};

// A shown form at (100, 100) of 400 x 300 with a recorder at (20, 30) of 100 x 80.
struct TRecorderForm {
  TForm* Form;
  TRecorder* Recorder;

  TRecorderForm() {
    Form = CreateForm<TForm>(nullptr);
    Form->SetBounds(100, 100, 400, 300);
    Recorder = new TRecorder(Form);
    Recorder->SetParent(Form);
    Recorder->SetBounds(20, 30, 100, 80);
    Form->Show();
  }
};

}  // namespace curvella::test

// Fakes of the main window and of the progress of long computations, shared by the calculus tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "calculus/ToolServices.h"
#include "document/GraphManager.h"
#include "document/Records.h"
#include "document/ShellServices.h"

namespace curvella::test {

// A progress that records what it was shown and reports Esc at the poll with the given number
// (from 1; 0 never), once.
class TRecordingProgress : public TCalcProgress {
 public:
  explicit TRecordingProgress(int escAtPoll = 0) : FEscAtPoll(escAtPoll) {}
  void Begin() override { ++Begins; }
  void End() override { ++Ends; }
  void Progress(int percent) override { Percents.push_back(percent); }
  bool EscapePressed() override { return ++Polls == FEscAtPoll; }

  int Begins = 0;
  int Ends = 0;
  int Polls = 0;
  std::vector<int> Percents;

 private:
  int FEscAtPoll;
};

// The main window as the tools see it: one document, and the warnings shown.
class TFakeMainWindow : public TShellServices, public TToolServices {
 public:
  TFakeMainWindow() {
    SetDefaultDocProps(Settings);
    Manager = std::make_unique<TGraphManager>(Settings);
    SetShellServices(this);
    SetToolServices(this);
  }
  ~TFakeMainWindow() override {
    SetShellServices(nullptr);
    SetToolServices(nullptr);
  }

  void ShowWarning(const std::string& text) override { Warnings.push_back(text); }
  int GraphListIndex() const override { return CurrentIndex; }
  TGraphManager* ActiveManager() override { return Manager.get(); }
  int MDIChildCount() const override { return Manager ? 1 : 0; }
  // The user accepts the graph properties dialog when Accept is set.
  void AddGraph(TGraphRecord& record) override {
    Added.push_back(record);
    if (Accept && Manager) Manager->AddGraph(record);
  }

  std::string ActiveChildCaption() const override { return Caption; }

  TDocPropsRecord Settings;
  std::string Caption = "Untitled1.cvg";
  std::unique_ptr<TGraphManager> Manager;
  std::vector<std::string> Warnings;
  std::vector<TGraphRecord> Added;
  int CurrentIndex = -1;
  bool Accept = true;
};

}  // namespace curvella::test

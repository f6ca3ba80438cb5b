// What the tests of the tool dialogs share: the test driver, a main window whose Add Graph shows a
// modal graph properties form the test answers, and graph records to fill a document with.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculus/ToolServices.h"
#include "document/GraphManager.h"
#include "document/Options.h"
#include "platform/Forms.h"
#include "platform/TestDriver.h"
#include "tests/calculus/CalcTestSupport.h"

namespace curvella::test {

// The main window of the program as the dialogs meet it. Its Add Graph reports the graph limit as
// the real one does, and otherwise shows a modal "Add Graph" form: the answer the test queued for it
// decides (OK adds the graph). It notes whether the tool dialog was visible meanwhile.
class TFakeShellWindow : public TFakeMainWindow {
 public:
  void AddGraph(TGraphRecord& record) override {
    Added.push_back(record);
    if (!Manager) return;
    if (Manager->GraphCount() + 1 > MaxGraphCount) {
      Warnings.push_back("Number of graphs cannot be more than 30");
      return;
    }
    ToolVisibleDuringAdd.push_back(Tool && Tool->Visible());
    TForm* props = CreateForm<TForm>(nullptr);
    props->SetCaption("Add Graph");
    const bool accepted = props->ShowModal() == mrOk;
    props->Free();
    if (accepted) Manager->AddGraph(record);
  }

  // The dialog whose visibility Add Graph notes.
  TControl* Tool = nullptr;
  std::vector<bool> ToolVisibleDuringAdd;
};

// A graph record of a kind with its formula(s).
inline TGraphRecord GraphOf(int kind, const std::string& formula, const std::string& formula2 = "") {
  TGraphRecord record;
  record.Kind = kind;
  switch (kind) {
    case gkYFromX:
      record.YFromX.Formula = formula;
      break;
    case gkXFromY:
      record.XFromY.Formula = formula;
      break;
    case gkPolar:
      record.Polar.Formula = formula;
      break;
    case gkParam:
      record.Param.FormulaX = formula;
      record.Param.FormulaY = formula2;
      break;
    case gkEquation:
      record.Equation.Formula = formula;
      break;
    default:
      break;
  }
  return record;
}

// A table graph of the points.
inline TGraphRecord TableOf(const std::vector<std::pair<Extended, Extended>>& points) {
  TGraphRecord record;
  record.Kind = gkTable;
  for (std::size_t i = 0; i < points.size(); ++i) {
    record.TablePoints[i].X = points[i].first;
    record.TablePoints[i].Y = points[i].second;
  }
  return record;
}

// Each dialog test: a driver (modal forms need answers, message boxes are recorded) and the main
// window with an empty document; the options start at their defaults.
class DialogTest : public ::testing::Test {
 protected:
  DialogTest() { ProgramOptions = TProgramOptions(); }

  // The message boxes shown since the last call.
  std::vector<std::string> TakeMessages() {
    std::vector<std::string> messages(Driver.MessageBoxes().begin() + FSeenMessages,
                                      Driver.MessageBoxes().end());
    FSeenMessages = Driver.MessageBoxes().size();
    return messages;
  }

  TTestDriver Driver;
  TFakeShellWindow Window;

 private:
  std::size_t FSeenMessages = 0;
};

}  // namespace curvella::test

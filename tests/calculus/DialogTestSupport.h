// What the tests of the tool dialogs share: the test driver, a main window whose Add Graph shows a
// modal graph properties form the test answers; graph records come from tests/common/GraphRecords.h.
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
#include "tests/common/GraphRecords.h"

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

// The hold on the settings file from the main window's close to the program's end: an error on the way
// ends it all the same, and what the close stored is written.
#include <gtest/gtest.h>

#include <exception>

#include "platform/Forms.h"
#include "platform/Registry.h"
#include "platform/SysUtils.h"
#include "platform/TestDriver.h"
#include "shell/ProgramStart.h"
#include "tests/common/FileWriteCounter.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

using SettingsHold = curvella::test::DockedMainWindowTest;

// Alt+F4 closes the main window, which stores the options and the bars; then an error that nothing
// handles (the exception handler passes it on) leaves the message loop before the end. The settings file
// is written once with what the close stored, and no hold stays on it: a later change is written at once.
TEST_F(SettingsHold, AnErrorThatEndsTheRunAfterTheCloseStillWritesTheSettings) {
  const TCloseEvent close = Form->OnClose;
  Form->OnClose = [close](TObject* sender, TCloseAction& action) {
    close(sender, action);
    throw Exception("The close failed");
  };
  Application->OnException = [](TObject*, const std::exception&) { throw; };
  curvella::test::TFileWriteCounter writes(RegistryFileName());
  ASSERT_TRUE(writes.Active());
  Driver.PostKey(VK_MENU, true, {ssAlt});
  Driver.PostKey(VK_F4, true, {ssAlt});
  Driver.PostKey(VK_F4, false, {ssAlt});
  Driver.PostKey(VK_MENU, false);
  EXPECT_THROW(RunAndEndProgram(), Exception);
  Application->OnException = nullptr;
  EXPECT_EQ(writes.Count(), 1);
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Curvella\\Later", true));
    registry.WriteInteger("Value", 1);
  }
  EXPECT_EQ(writes.Count(), 2);
  ResetRegistryStore();
  TRegistry registry;
  for (const char* key : {"\\Software\\Curvella\\Common", "\\Software\\Curvella\\Toolbars"})
    EXPECT_TRUE(registry.KeyExists(key)) << key;
}

}  // namespace

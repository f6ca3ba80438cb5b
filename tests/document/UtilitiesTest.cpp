// Command line, registry keys, logarithmic bounds, character replacement, help and frozen painting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/Utilities.h"
#include "platform/Forms.h"
#include "platform/Registry.h"
#include "platform/SysUtils.h"
#include "platform/TestDriver.h"

namespace {

// The cases expect the first word of the line, quoted or not, to be dropped. A quoted path may
// contain spaces, such as "/opt/My Programs/curvella". A quote that never closes leaves no
// arguments, and an empty line gives an empty string.
TEST(Utilities, CommandLineArgumentsWithoutTheProgramPath) {
  struct Case {
    const char* line;
    const char* args;
  };
  const Case cases[] = {
      {"\"/opt/My Programs/curvella\" /SelectLanguage /opt/lang", "/SelectLanguage /opt/lang"},
      {"\"/opt/curvella\" doc.cvg", "doc.cvg"},
      {"\"/opt/curvella\"", ""},
      {"\"/opt/curvella\" ", ""},
      {"\"/opt/curv", ""},
      {"curvella.exe", ""},
      {"curvella.exe a b", "a b"},
      {"", ""},
  };
  // The streamed line names the failing case in the test output.
  for (const Case& c : cases) EXPECT_EQ(ExtractCmdLineArgs(c.line), c.args) << c.line;

  // argv[0] holds a space. The expected result shows that the whole first entry is dropped and the
  // rest are joined with single spaces.
  const char* argv[] = {"/opt/curvella dir/curvella", "/SelectLanguage", "/usr/share/curvella/lang"};
  SetCommandLineArgs(3, argv);
  EXPECT_EQ(GetCmdLineArgs(), "/SelectLanguage /usr/share/curvella/lang");
  // "/SelectLanguage" is exactly 15 characters, so the arguments must start with it and have no
  // leading space.
  EXPECT_EQ(GetCmdLineArgs().substr(0, 15), "/SelectLanguage");
  // With a count of 1 only the program path is left, so there are no arguments.
  SetCommandLineArgs(1, argv);
  EXPECT_EQ(GetCmdLineArgs(), "");
}

TEST(Utilities, RegistryKeyExists) {
  // The key must not exist before the test creates it. OpenKey's true argument lets it be created.
  EXPECT_FALSE(RegistryKeyExists("\\Software\\Curvella\\Dock\\Workspace"));
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("\\Software\\Curvella\\Dock\\Workspace", true));
  EXPECT_TRUE(RegistryKeyExists("\\Software\\Curvella\\Dock\\Workspace"));
  // This expects a match without the leading backslash and with different letter case, on a parent
  // of the created key.
  EXPECT_TRUE(RegistryKeyExists("Software\\curvella\\dock"));
  // A sibling path under the same parent must still be reported missing.
  EXPECT_FALSE(RegistryKeyExists("\\Software\\Curvella\\Toolbars"));
}

TEST(Utilities, LogBoundTooLarge) {
  struct Case {
    Extended bound, base;
    bool tooLarge;
  };
  const Case cases[] = {
      {99, 10, false}, {101, 10, true},  {100, 10, false},   {-101, 10, false}, {5, 0, true},
      {-5, -2, true},  {1E9L, 1, false}, {-101, 0.1L, true}, {332, 2, false},   {333, 2, true},
  };
  // The expected values fit a limit of 1E100 on base raised to bound for positive bases. For
  // example, 10^100 passes and 10^101 does not; 2^332 ≈ 8.7E99 passes and 2^333 ≈ 1.7E100 does
  // not; 0.1^-101 = 1E101 is too large. Bases 0 and -2 count as too large.
  for (const Case& c : cases)
    EXPECT_EQ(IsLogBoundTooLarge(c.bound, c.base), c.tooLarge)
        << static_cast<double>(c.bound) << " " << static_cast<double>(c.base);
}

TEST(Utilities, ReplaceCharAndSwitches) {
  std::string text = "1,5;2,5\t3";
  // Each call replaces every occurrence in place. After these three calls "1,5;2,5\t3" reads "1.5
  // 2.5 3".
  ReplaceChar(text, ',', '.');
  ReplaceChar(text, ';', ' ');
  ReplaceChar(text, '\t', ' ');
  EXPECT_EQ(text, "1.5 2.5 3");
  // This checks the switch's starting value.
  EXPECT_TRUE(EscapeCheckEnabled);
  EXPECT_FALSE(GetMinMaxAnimation());
  SetMinMaxAnimation(true);
  EXPECT_TRUE(GetMinMaxAnimation());
  // Resetting to false gives later tests the same starting value that this test expected.
  SetMinMaxAnimation(false);
}

}  // namespace

TEST(Utilities, HelpShowsTheExplanationWhenItCannotOpen) {
  struct Case {
    const char* name;
    bool installed;
    bool openFails;
    bool errorFails;
    int errors;  // explanations shown
  };
  // Errors counts explanations per topic. Each case opens two topics, which is why the check below
  // doubles it.
  const Case cases[] = {
      {"opens", true, false, false, 0},
      {"cannot open", true, true, false, 1},
      {"the explanation fails too", true, true, true, 1},
      {"no help services", false, false, false, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> topics;
    int errors = 0;
    if (c.installed) {
      // The first service opens a topic and the second shows the explanation. Both capture this
      // iteration's locals by reference.
      SetHelpServices({[&](const std::string& topic) {
                         topics.push_back(topic);
                         if (c.openFails) throw EInOutError("no help viewer", 2);
                       },
                       [&] {
                         ++errors;
                         if (c.errorFails) throw EInOutError("no window", 5);
                       }});
    } else {
      // With no services installed, nothing may be recorded and nothing may throw.
      SetHelpServices({});
    }
    // This must not throw even when both the viewer and the explanation throw EInOutError.
    EXPECT_NO_THROW(ShowHelpTopic("Dialogs/Options.htm")) << c.name;
    // An empty topic is still handed to the open service, as the expected list shows.
    EXPECT_NO_THROW(ShowHelpTopic("")) << c.name;
    const std::vector<std::string> expected =
        c.installed ? std::vector<std::string>{"Dialogs/Options.htm", ""} : std::vector<std::string>{};
    EXPECT_EQ(topics, expected) << c.name;
    EXPECT_EQ(errors, 2 * c.errors) << c.name;
  }
  // Leaves no services installed once the cases end.
  SetHelpServices({});
}

namespace {

TEST(Utilities, AnUpdatesLockInsideAnotherLeavesTheOuterLockInPlace) {
  TTestDriver driver;
  auto* outer = CreateForm<TForm>(nullptr);
  auto* inner = CreateForm<TForm>(nullptr);
  outer->Show();
  inner->Show();
  {
    // Only one window's updates can be locked at a time.
    TUpdatesLock outerLock(outer->Handle());
    EXPECT_EQ(LockedUpdatesWindow(), outer->Handle());
    {
      // The inner lock is refused because the outer window already holds it. Its destructor must
      // then not release the outer window.
      TUpdatesLock innerLock(inner->Handle());  // cannot take it
      EXPECT_EQ(LockedUpdatesWindow(), outer->Handle());
    }
    // The inner scope's end left the outer lock alone.
    EXPECT_FALSE(LockUpdates(inner->Handle()));
    outerLock.Unlock();
    EXPECT_EQ(LockedUpdatesWindow(), 0);
    // A second Unlock has no effect. The lock's destructor at the end of the scope likewise
    // releases nothing.
    outerLock.Unlock();  // once only
    {
      TUpdatesLock innerLock(inner->Handle());
      EXPECT_EQ(LockedUpdatesWindow(), inner->Handle());
    }
  }
  EXPECT_EQ(LockedUpdatesWindow(), 0);
  // Locking succeeds again once nothing is held.
  EXPECT_TRUE(LockUpdates(outer->Handle()));
  EXPECT_TRUE(LockUpdates(0));
  // Together with LockUpdates(0) above, this leaves no window locked.
  TUpdatesLock none(0);  // no window: nothing locked, nothing unlocked at the end
  EXPECT_EQ(LockedUpdatesWindow(), 0);
}

}  // namespace

// Program options: defaults, validation on read, failures, round trips and the recent-files list.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "document/NumberText.h"
#include "document/Options.h"
#include "document/ShellServices.h"
#include "localization/TransUnit.h"
#include "platform/Paths.h"
#include "platform/Registry.h"

namespace options_test {

// Keeps the recent-files list in Files and counts refreshes of the list's menu item in Updates, so
// tests can install it with SetShellServices and then check what loading and saving did to it.
class FakeShell : public TShellServices {
 public:
  int RecentFileCount() const override { return static_cast<int>(Files.size()); }
  int MaxRecentFileCount() const override { return MaxFiles; }
  // at() throws std::out_of_range for an index outside Files, so a read past the list's end fails
  // loudly.
  std::string RecentFile(int index) const override { return Files.at(static_cast<std::size_t>(index)); }
  void AppendRecentFile(const std::string& fileName) override { Files.push_back(fileName); }
  void UpdateRecentFilesItem() override { ++Updates; }

  std::vector<std::string> Files;
  // Loading reads no more recent files than this: with 3, entries 0 to 2 of a longer stored list
  // are read.
  int MaxFiles = 8;
  // LoadOptions calls UpdateRecentFilesItem once when it reads to the end, and never when a read
  // fails partway, so this tells the two apart.
  int Updates = 0;
};

class Options : public testing::Test {
 protected:
  // ProgramOptions and the languages are globals shared by every test, so each test starts from
  // defaults, with FShell as the main window's services.
  void SetUp() override {
    ProgramOptions = TProgramOptions{};
    SetLanguages("");
    SetShellServices(&FShell);
  }
  // Unregisters FShell before the fixture, which owns it, is destroyed, so no later code reaches a
  // destroyed object.
  void TearDown() override { SetShellServices(nullptr); }

  // Each call opens its own TRegIniFile on kOptionsKey, so the value is in the store before the
  // next LoadOptions.
  static void Store(const char* section, const char* ident, const char* value) {
    TRegIniFile ini(kOptionsKey);
    ini.WriteString(section, ident, value);
  }

  FakeShell FShell;
};

// Runs body in a child process, as a separate run of the program would, and waits for it.
int RunInChild(const std::function<void()>& body) {
  // The child gets its own copy of every global, so the options, languages and shell it sets never
  // reach this process; only what it saves to the store does.
  const pid_t pid = fork();
  if (pid == 0) {
    body();
    // _exit leaves without running exit handlers or the test framework's teardown a second time in
    // the child.
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Gives the child's exit code, or -1 when it ended another way, such as by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What an option that is missing or invalid in the store reads as.
const TProgramOptions kDefaults;

// Options with every field away from its default.
TProgramOptions NonDefaultOptions() {
  TProgramOptions o;
  o.MinX = -2.5L;
  // Saved as "1.5*10^(-7)", so a reload compares with StrToNumber of that text rather than with
  // this literal.
  o.MaxX = 1.5E-7L;
  o.FindZeroes = false;
  o.FindExtremums = false;
  o.UseDerivative = true;
  // Accepted on read, unlike a stored "7", which falls back to the default.
  o.DigitsNum = 5;
  o.StepsNum = 12345;
  o.ValTableMin = -1E99L;
  o.ValTableMax = 1234567;
  o.ValTableStep = 0.001L;
  o.IntegrateMinX = 0;
  // After a save and load this reads back as StrToNumber("3.1415927"), so the stored text keeps
  // fewer digits than the literal has.
  o.IntegrateMaxX = 3.14159265358L;
  o.IntegrateStepsNum = 10;
  o.AbsIntegrate = true;
  o.ChangeSteps = false;
  o.GraphPanelDelConfirmation = false;
  o.GraphNewColor = false;
  o.ShowBackGround = true;
  o.ShowSplash = false;
  o.FlatInterface = true;
  o.Scale = true;
  o.ScaleFactor = 2.5L;
  o.CopyToEMF = false;
  o.SaveToBMP = false;
  // 3000 is the largest size accepted on read: a stored height of 3001 falls back to the default.
  o.PictureWidth = 3000;
  o.PictureHeight = 100;
  // 8 is the highest regression type accepted on read; 9 falls back to the default.
  o.RegressionType = 8;
  o.PolynomPower = 9;
  o.ReplaceDirection = false;
  o.ReplacePrompt = false;
  o.ReplaceAll = true;
  o.DecimalSeparator = false;
  o.BlackAndWhite = true;
  return o;
}

TEST_F(Options, WithoutAKeyEveryOptionHasItsDefault) {
  // No key is stored yet, so every read in LoadOptions misses.
  EXPECT_FALSE(TRegistry().KeyExists("\\Software\\Curvella"));
  ProgramOptions = NonDefaultOptions();  // every field is overwritten by the default read
  // Guards the check below: had NonDefaultOptions matched the defaults, the final comparison would
  // prove nothing.
  ASSERT_FALSE(ProgramOptions == TProgramOptions{});
  LoadOptions();
  EXPECT_TRUE(ProgramOptions == TProgramOptions{});
  EXPECT_EQ(Languages(), "");  // the translator reads the value itself
  EXPECT_TRUE(FShell.Files.empty());
  // Called once even though no recent file was found.
  EXPECT_EQ(FShell.Updates, 1);
  EXPECT_TRUE(TRegistry().KeyExists("\\Software\\Curvella"));  // created empty
}

TEST_F(Options, ValuesAreValidatedOnRead) {
  struct Case {
    const char* section;
    const char* ident;
    const char* stored;
    std::function<bool(const TProgramOptions&)> holds;
  };
  const Case cases[] = {
      {"Research", "MinX", "5",
       [](auto& o) { return o.MinX == kDefaults.MinX && o.MaxX == kDefaults.MaxX; }},  // with MaxX 3
      {"Research", "DigitsNum", "7", [](auto& o) { return o.DigitsNum == kDefaults.DigitsNum; }},
      {"Research", "DigitsNum", "-3", [](auto& o) { return o.DigitsNum == 3; }},
      {"Research", "DigitsNum", "-2147483648", [](auto& o) { return o.DigitsNum == kDefaults.DigitsNum; }},
      {"Research", "StepsNum", "99", [](auto& o) { return o.StepsNum == kDefaults.StepsNum; }},
      {"Research", "StepsNum", "20000", [](auto& o) { return o.StepsNum == 20000; }},
      {"Research", "FindZeroes", "x", [](auto& o) { return o.FindZeroes == kDefaults.FindZeroes; }},
      {"Research", "UseDerivative", "1", [](auto& o) { return o.UseDerivative; }},
      {"ValueTable", "Min", "abc", [](auto& o) { return o.ValTableMin == kDefaults.ValTableMin; }},
      {"ValueTable", "Min", "2e3",
       [](auto& o) { return o.ValTableMin == kDefaults.ValTableMin; }},  // not our notation
      {"ValueTable", "Max", "1.002*10^100", [](auto& o) { return o.ValTableMax == kDefaults.ValTableMax; }},
      {"ValueTable", "Max", "1*10^100", [](auto& o) { return o.ValTableMax == StrToNumber("1*10^100"); }},
      {"ValueTable", "Min", "-2.5*10^(-3)", [](auto& o) { return o.ValTableMin == StrToNumber("-0.0025"); }},
      {"ValueTable", "Step", "0", [](auto& o) { return o.ValTableStep == kDefaults.ValTableStep; }},
      {"ValueTable", "Step", "-0.5", [](auto& o) { return o.ValTableStep == kDefaults.ValTableStep; }},
      {"ValueTable", "Step", "0.25", [](auto& o) { return o.ValTableStep == 0.25L; }},
      // The integral dialog checks its steps itself; any stored number is taken.
      {"Integrate", "StepsNum", "5", [](auto& o) { return o.IntegrateStepsNum == 5; }},
      {"Integrate", "StepsNum", "-7", [](auto& o) { return o.IntegrateStepsNum == -7; }},
      {"Integrate", "StepsNum", "x",
       [](auto& o) { return o.IntegrateStepsNum == kDefaults.IntegrateStepsNum; }},
      {"Integrate", "StepsNum", "750", [](auto& o) { return o.IntegrateStepsNum == 750; }},
      {"Picture", "ScaleFactor", "5",
       [](auto& o) { return o.ScaleFactor == kDefaults.ScaleFactor; }},  // Scale is off
      {"Picture", "Width", "50", [](auto& o) { return o.PictureWidth == kDefaults.PictureWidth; }},
      {"Picture", "Height", "3001", [](auto& o) { return o.PictureHeight == kDefaults.PictureHeight; }},
      {"Picture", "Height", "3000", [](auto& o) { return o.PictureHeight == 3000; }},
      {"Regression", "RegressionType", "9",
       [](auto& o) { return o.RegressionType == kDefaults.RegressionType; }},
      {"Regression", "RegressionType", "8", [](auto& o) { return o.RegressionType == 8; }},
      {"Regression", "PolynomPower", "1", [](auto& o) { return o.PolynomPower == kDefaults.PolynomPower; }},
      {"Common", "ShowSplash", "0", [](auto& o) { return !o.ShowSplash; }},
  };
  // Deleting the key leaves only MaxX=3 and the case's value, so each case is judged alone; for
  // "MinX=5", MinX would exceed MaxX 3, and both fall back to their defaults.
  for (const Case& c : cases) {
    TRegistry().DeleteKey("\\Software\\Curvella");
    Store("Research", "MaxX", "3");
    Store(c.section, c.ident, c.stored);
    // Resets the options first, so a rejected value shows as the default and not as what the
    // previous case left.
    ProgramOptions = TProgramOptions{};
    LoadOptions();
    EXPECT_TRUE(c.holds(ProgramOptions)) << c.section << "/" << c.ident << " = " << c.stored;
  }

  // The scale factor counts only with the scale switch on, and only from 1 to 10.
  for (const auto& [scale, stored, expected] : {std::tuple{"1", "5", 5.0L}, std::tuple{"1", "20", 1.0L},
                                                std::tuple{"1", "0.5", 1.0L}, std::tuple{"0", "5", 1.0L}}) {
    // The key is not cleared here, so each pass overwrites the previous pass's two values. Worked
    // cases: Scale 1 with "20" or "0.5" lies outside 1 to 10 and gives 1; Scale 0 with "5" gives
    // 1, since the factor counts only with scaling on.
    Store("Picture", "Scale", scale);
    Store("Picture", "ScaleFactor", stored);
    LoadOptions();
    EXPECT_EQ(ProgramOptions.ScaleFactor, expected) << scale << " " << stored;
  }
}

TEST_F(Options, AValueOfAnotherTypeEndsTheReadingSilently) {
  Store("Research", "MinX", "-3");
  Store("Research", "MaxX", "4");
  Store("Picture", "Width", "800");
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Curvella\\Research", false));
    // Research/FindZeroes is read as text, so this integer makes the read fail at that point.
    registry.WriteInteger("FindZeroes", 0);  // an integer where text is expected
  }
  // A value no default has: if the Picture section were read, Width 800 would replace it.
  ProgramOptions.PictureWidth = 999;
  LoadOptions();
  EXPECT_EQ(ProgramOptions.MinX, -3);  // read before the failure
  EXPECT_EQ(ProgramOptions.MaxX, 4);
  EXPECT_TRUE(ProgramOptions.FindZeroes);
  EXPECT_EQ(ProgramOptions.PictureWidth, 999);  // never reached
  // The failure ends LoadOptions before the recent files, so their menu item is never refreshed.
  EXPECT_EQ(FShell.Updates, 0);
}

TEST_F(Options, WhatOneRunSavesTheNextReads) {
  const int code = RunInChild([] {
    FakeShell shell;
    shell.Files = {"/home/u/a.cvg", "/home/u/b c.cvg"};
    SetShellServices(&shell);
    ProgramOptions = NonDefaultOptions();
    SetLanguages("!?German.cvl?");
    SaveOptions();
    // Cleared before shell, a local of the child, goes out of scope.
    SetShellServices(nullptr);
  });
  ASSERT_EQ(code, 0);

  // This process never ran SaveOptions, so whatever it reads comes from the store the child wrote.
  LoadOptions();
  const TProgramOptions& o = ProgramOptions;
  EXPECT_EQ(o.MinX, -2.5L);
  // Compared through StrToNumber because the stored text "1.5*10^(-7)" need not give back the same
  // long double as 1.5E-7L.
  EXPECT_EQ(o.MaxX, StrToNumber("1.5*10^(-7)"));
  EXPECT_FALSE(o.FindZeroes || o.FindExtremums);
  EXPECT_TRUE(o.UseDerivative);
  EXPECT_EQ(o.DigitsNum, 5);
  EXPECT_EQ(o.StepsNum, 12345);
  EXPECT_EQ(o.ValTableMin, StrToNumber("-1*10^99"));
  EXPECT_EQ(o.ValTableMax, StrToNumber("1234567"));
  EXPECT_EQ(o.ValTableStep, StrToNumber("0.001"));
  EXPECT_EQ(o.IntegrateMinX, 0);
  EXPECT_EQ(o.IntegrateMaxX, StrToNumber("3.1415927"));
  EXPECT_EQ(o.IntegrateStepsNum, 10);
  EXPECT_TRUE(o.AbsIntegrate);
  EXPECT_FALSE(o.ChangeSteps || o.GraphPanelDelConfirmation || o.GraphNewColor || o.ShowSplash);
  EXPECT_TRUE(o.ShowBackGround && o.FlatInterface && o.Scale);
  EXPECT_EQ(o.ScaleFactor, 2.5L);
  EXPECT_FALSE(o.CopyToEMF || o.SaveToBMP || o.ReplaceDirection || o.ReplacePrompt || o.DecimalSeparator);
  EXPECT_EQ(o.PictureWidth, 3000);
  EXPECT_EQ(o.PictureHeight, 100);
  EXPECT_EQ(o.RegressionType, 8);
  EXPECT_EQ(o.PolynomPower, 9);
  EXPECT_TRUE(o.ReplaceAll && o.BlackAndWhite);
  // Loading leaves Languages() unset, yet the saved text is in the store under Common/Languages.
  EXPECT_EQ(Languages(), "");  // written only: the translator reads it itself
  EXPECT_EQ(TRegIniFile(kOptionsKey).ReadString("Common", "Languages", ""), "!?German.cvl?");
  EXPECT_EQ(FShell.Files, (std::vector<std::string>{"/home/u/a.cvg", "/home/u/b c.cvg"}));
  // Reads Common/ShowSplash straight from the store, which the child saved as 0.
  EXPECT_FALSE(ReadShowSplash());

  // Saving what was read stores the same texts again.
  const auto dump = [] {
    // Joins every section name in brackets with its name=value lines, each ended by "\r\n", so two
    // dumps compare the whole store.
    std::string text;
    TRegIniFile ini(kOptionsKey);
    TStringList sections, values;
    ini.ReadSections(sections);
    for (int i = 0; i < sections.Count(); ++i) {
      ini.ReadSectionValues(sections.Strings(i), values);
      text += "[" + sections.Strings(i) + "]" + values.Text();
    }
    return text;
  };
  const std::string before = dump();
  // Loading left Languages() empty, so it is set to the stored text again before saving; the dump
  // includes the Common/Languages entry.
  SetLanguages("!?German.cvl?");
  SaveOptions();
  EXPECT_EQ(dump(), before);
  EXPECT_NE(before.find("MaxX=1.5*10^(-7)\r\n"), std::string::npos) << before;
  EXPECT_NE(before.find("Min=-1*10^99\r\n"), std::string::npos);
}

// Options with every field away from its default, in numbers that the store's notation shows
// exactly, so that a save and a load give each one back as it was.
TProgramOptions ExactNonDefaultOptions() {
  // 1.5, -1234.5, 0.25 and 3.25 are exact in binary and short in decimal, so the store's text
  // gives each back unchanged.
  TProgramOptions o = NonDefaultOptions();
  o.MaxX = 1.5L;
  o.ValTableMin = -1234.5L;
  o.ValTableStep = 0.25L;
  o.IntegrateMaxX = 3.25L;
  return o;
}

// The settings file that saving ExactNonDefaultOptions, the languages "?/l/German.cvl?" and the
// recent files "/home/u/a.cvg" and "b=c.cvg" writes: every stored name, in its order and notation.
constexpr const char* kStoreText = R"(CurvellaSettings 1
K Software\Curvella\Common
S GraphPanelDelConfirmation=0
S GraphNewColor=0
S ChangeSteps=0
S ShowBackGround=1
S ShowSplash=0
S Languages=?/l/German.cvl?
S FlatInterface=1
K Software\Curvella\Integrate
S MinX=0
S MaxX=3.25
S StepsNum=10
S AbsIntegrate=1
K Software\Curvella\International
S DecimalSeparator=0
K Software\Curvella\Picture
S Scale=1
S ScaleFactor=2.5
S CopyToEMF=0
S SaveToBMP=0
S Width=3000
S Height=100
K Software\Curvella\Print
S BlackAndWhite=1
K Software\Curvella\RecentFiles
S 0=/home/u/a.cvg
S 1=b=c.cvg
K Software\Curvella\Regression
S RegressionType=8
S PolynomPower=9
K Software\Curvella\Replace
S Direction=0
S Prompt=0
S ReplaceAll=1
K Software\Curvella\Research
S MinX=-2.5
S MaxX=1.5
S FindZeroes=0
S FindExtremums=0
S DigitsNum=5
S StepsNum=12345
S UseDerivative=1
K Software\Curvella\ValueTable
S Min=-1234.5
S Max=1.234567*10^6
S Step=0.25
)";

std::string StoreFileText() {
  std::string text;
  // A failed read records a test failure and returns whatever text was read, which makes the
  // caller's comparison fail as well.
  EXPECT_TRUE(platform::ReadWholeFile(RegistryFileName(), text));
  return text;
}

TEST_F(Options, SavingWritesEveryOptionUnderItsNameAndNotation) {
  ProgramOptions = ExactNonDefaultOptions();
  SetLanguages("?/l/German.cvl?");
  FShell.Files = {"/home/u/a.cvg", "b=c.cvg"};
  SaveOptions();
  // Keys appear in alphabetical order, values in the order written; ValTableMax 1234567 is stored
  // as "1.234567*10^6", and the "=" in "b=c.cvg" is kept in the value.
  EXPECT_EQ(StoreFileText(), kStoreText);
}

TEST_F(Options, AStoreWrittenBeforeIsReadBackWholeAndSavedUnchanged) {
  ASSERT_TRUE(platform::WriteFileAtomically(RegistryFileName(), kStoreText));
  // Resets the registry store, so the next reads go by the file just written.
  ResetRegistryStore();
  LoadOptions();
  EXPECT_TRUE(ProgramOptions == ExactNonDefaultOptions());
  EXPECT_EQ(Languages(), "");  // the translator reads it itself
  EXPECT_EQ(FShell.Files, (std::vector<std::string>{"/home/u/a.cvg", "b=c.cvg"}));

  // What was read saves as the same file, byte for byte.
  SetLanguages("?/l/German.cvl?");
  {
    TRegistry registry;
    // Deletes every stored key, so the saved file holds only what SaveOptions writes.
    registry.DeleteKey("\\Software\\Curvella");
  }
  SaveOptions();
  EXPECT_EQ(StoreFileText(), kStoreText);
}

TEST_F(Options, RecentFilesStopAtTheFirstMissingNumberAndSkipBlanks) {
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Curvella\\RecentFiles", true));
    registry.WriteString("0", "a.cvg");
    // A name that is all blanks is skipped, while " b.cvg" below keeps its leading blank.
    registry.WriteString("1", "  ");
    registry.WriteString("2", " b.cvg");
    registry.WriteInteger("3", 7);  // cannot be read as text: skipped
    registry.WriteString("4", "c.cvg");
    // Never read: with no entry "5", reading stops there.
    registry.WriteString("6", "never.cvg");
  }
  // Loading appends stored names after the files already in the list.
  FShell.Files = {"open.cvg"};
  LoadOptions();
  EXPECT_EQ(FShell.Files, (std::vector<std::string>{"open.cvg", "a.cvg", " b.cvg", "c.cvg"}));

  // The registry goes back to the key it had open.
  TRegIniFile ini(kOptionsKey);
  TStringList list;
  // Returns the three stored names and leaves the path it opened the key with as it was.
  LoadRecentFiles(ini, list, "RecentFiles", 8);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(ini.CurrentPath(), "Software\\Curvella");

  // Saving replaces the whole list.
  FShell.Files = {"x.cvg"};
  // The old entries 0 to 4 and 6 are removed; only "0" remains.
  SaveOptions();
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("\\Software\\Curvella\\RecentFiles", false));
  TStringList names;
  registry.GetValueNames(names);
  EXPECT_EQ(names.Text(), "0\r\n");
  EXPECT_EQ(registry.ReadString("0"), "x.cvg");

  // Without a main window the stored list stays.
  SetShellServices(nullptr);
  // With no shell services nothing is written to RecentFiles, so the stored entry remains.
  SaveOptions();
  EXPECT_EQ(registry.ReadString("0"), "x.cvg");
}

TEST_F(Options, NoMoreRecentFilesAreReadThanTheListKeeps) {
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Curvella\\RecentFiles", true));
    for (int i = 0; i < 50; ++i) registry.WriteString(std::to_string(i), "file" + std::to_string(i) + ".cvg");
  }
  FShell.MaxFiles = 3;
  LoadOptions();
  // Only the first three entries are read, although 50 are stored.
  EXPECT_EQ(FShell.Files, (std::vector<std::string>{"file0.cvg", "file1.cvg", "file2.cvg"}));

  // A blank name among them still counts as read.
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Curvella\\RecentFiles", false));
    registry.WriteString("1", " ");
  }
  TRegIniFile ini(kOptionsKey);
  TStringList list;
  // The limit counts entries read, not names kept: entries 0, 1 and 2 are read, the blank one is
  // dropped, and two names remain.
  LoadRecentFiles(ini, list, "RecentFiles", 3);
  EXPECT_EQ(list.Text(), "file0.cvg\r\nfile2.cvg\r\n");
  list.Clear();
  // A limit of 0 reads no entry at all.
  LoadRecentFiles(ini, list, "RecentFiles", 0);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(Options, ReadShowSplashDefaultsToTrue) {
  // No key exists yet, so the missing value reads as true.
  EXPECT_TRUE(ReadShowSplash());
  Store("Common", "ShowSplash", "0");
  EXPECT_FALSE(ReadShowSplash());
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Curvella\\Common", false));
    registry.WriteInteger("ShowSplash", 0);
  }
  // The integer fails the read as text, which is caught, and the default true is returned.
  EXPECT_TRUE(ReadShowSplash());  // of another type: the failure is ignored
}

}  // namespace options_test

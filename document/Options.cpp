// The user's program options and recent files, kept under "Software\Curvella" in the settings store.
#include "document/Options.h"

#include <cmath>
#include <cstdlib>
#include <exception>

#include "document/NumberText.h"
#include "document/ShellServices.h"
#include "localization/TransUnit.h"
#include "platform/Registry.h"

TProgramOptions ProgramOptions;

namespace {

constexpr const char* kRecentFilesKey = "RecentFiles";
// Largest magnitude a number field accepts.
constexpr Extended kMaxOptionValue = 1.001E100L;

// Reals are stored in the number notation; a text that is not a number, or too large, gives the
// default.
Extended ReadReal(TRegIniFile& ini, const char* section, const char* ident, Extended defaultValue) {
  const std::string text = ini.ReadString(section, ident, FormatNumber(defaultValue));
  int code = 0;
  const Extended value = ValNumber(text, code);
  if (code != 0 || std::fabs(value) > kMaxOptionValue) return defaultValue;
  return value;
}

std::int32_t ReadRange(TRegIniFile& ini, const char* section, const char* ident, std::int32_t defaultValue,
                       std::int32_t low, std::int32_t high) {
  const std::int32_t value = ini.ReadInteger(section, ident, defaultValue);
  return value < low || value > high ? defaultValue : value;
}

void WriteReal(TRegIniFile& ini, const char* section, const char* ident, Extended value) {
  ini.WriteString(section, ident, FormatNumber(value));
}

// Reopens the key the registry had open when the scope began.
class KeyRestorer {
 public:
  explicit KeyRestorer(TRegistry& registry)
      : FRegistry(registry), FHadKey(registry.HasCurrentKey()), FPath("\\" + registry.CurrentPath()) {}
  ~KeyRestorer() {
    if (FHadKey)
      FRegistry.OpenKey(FPath, false);
    else
      FRegistry.CloseKey();
  }

 private:
  TRegistry& FRegistry;
  bool FHadKey;
  std::string FPath;
};

}  // namespace

void LoadOptions() {
  TProgramOptions& o = ProgramOptions;
  // What a missing, unreadable or invalid value gives: the options' defaults.
  const TProgramOptions d;
  try {
    TRegIniFile ini(kOptionsKey);

    o.MinX = ReadReal(ini, "Research", "MinX", d.MinX);
    o.MaxX = ReadReal(ini, "Research", "MaxX", d.MaxX);
    if (!(o.MinX < o.MaxX)) {
      o.MinX = d.MinX;
      o.MaxX = d.MaxX;
    }
    o.FindZeroes = ini.ReadBool("Research", "FindZeroes", d.FindZeroes);
    o.FindExtremums = ini.ReadBool("Research", "FindExtremums", d.FindExtremums);
    const long long digits =
        std::llabs(static_cast<long long>(ini.ReadInteger("Research", "DigitsNum", d.DigitsNum)));
    o.DigitsNum = static_cast<Byte>(digits > 5 ? d.DigitsNum : digits);
    o.StepsNum = ReadRange(ini, "Research", "StepsNum", d.StepsNum, 100, 20000);
    o.UseDerivative = ini.ReadBool("Research", "UseDerivative", d.UseDerivative);

    o.ValTableMin = ReadReal(ini, "ValueTable", "Min", d.ValTableMin);
    o.ValTableMax = ReadReal(ini, "ValueTable", "Max", d.ValTableMax);
    o.ValTableStep = ReadReal(ini, "ValueTable", "Step", d.ValTableStep);
    if (!(o.ValTableStep > 0)) o.ValTableStep = d.ValTableStep;

    o.IntegrateMinX = ReadReal(ini, "Integrate", "MinX", d.IntegrateMinX);
    o.IntegrateMaxX = ReadReal(ini, "Integrate", "MaxX", d.IntegrateMaxX);
    // Not validated here: the integral dialog only shows it and checks the steps before it computes.
    o.IntegrateStepsNum = ini.ReadInteger("Integrate", "StepsNum", d.IntegrateStepsNum);
    o.AbsIntegrate = ini.ReadBool("Integrate", "AbsIntegrate", d.AbsIntegrate);

    o.GraphPanelDelConfirmation =
        ini.ReadBool("Common", "GraphPanelDelConfirmation", d.GraphPanelDelConfirmation);
    o.GraphNewColor = ini.ReadBool("Common", "GraphNewColor", d.GraphNewColor);
    o.ChangeSteps = ini.ReadBool("Common", "ChangeSteps", d.ChangeSteps);
    o.ShowBackGround = ini.ReadBool("Common", "ShowBackGround", d.ShowBackGround);
    o.ShowSplash = ini.ReadBool("Common", "ShowSplash", d.ShowSplash);
    o.FlatInterface = ini.ReadBool("Common", "FlatInterface", d.FlatInterface);

    o.Scale = ini.ReadBool("Picture", "Scale", d.Scale);
    o.ScaleFactor = ReadReal(ini, "Picture", "ScaleFactor", d.ScaleFactor);
    if (!(o.Scale && o.ScaleFactor >= 1 && o.ScaleFactor <= 10)) o.ScaleFactor = d.ScaleFactor;
    o.CopyToEMF = ini.ReadBool("Picture", "CopyToEMF", d.CopyToEMF);
    o.SaveToBMP = ini.ReadBool("Picture", "SaveToBMP", d.SaveToBMP);
    o.PictureWidth = ReadRange(ini, "Picture", "Width", d.PictureWidth, 100, 3000);
    o.PictureHeight = ReadRange(ini, "Picture", "Height", d.PictureHeight, 100, 3000);

    o.RegressionType = ReadRange(ini, "Regression", "RegressionType", d.RegressionType, 1, 8);
    o.PolynomPower = ReadRange(ini, "Regression", "PolynomPower", d.PolynomPower, 2, 9);

    o.ReplaceDirection = ini.ReadBool("Replace", "Direction", d.ReplaceDirection);
    o.ReplacePrompt = ini.ReadBool("Replace", "Prompt", d.ReplacePrompt);
    o.ReplaceAll = ini.ReadBool("Replace", "ReplaceAll", d.ReplaceAll);

    o.DecimalSeparator = ini.ReadBool("International", "DecimalSeparator", d.DecimalSeparator);

    o.BlackAndWhite = ini.ReadBool("Print", "BlackAndWhite", d.BlackAndWhite);

    // A store may hold any number of names: no more are read than the list keeps.
    TShellServices* shell = ShellServices();
    TStringList files;
    LoadRecentFiles(ini, files, kRecentFilesKey, shell ? shell->MaxRecentFileCount() : 0);
    if (shell) {
      for (int i = 0; i < files.Count(); ++i) shell->AppendRecentFile(files.Strings(i));
      shell->UpdateRecentFilesItem();
    }
  } catch (const std::exception&) {
    // A damaged store never stops the program; the values not read keep what they had.
  }
}

void SaveOptions() {
  const TProgramOptions& o = ProgramOptions;
  try {
    TRegIniFile ini(kOptionsKey);

    WriteReal(ini, "Research", "MinX", o.MinX);
    WriteReal(ini, "Research", "MaxX", o.MaxX);
    ini.WriteBool("Research", "FindZeroes", o.FindZeroes);
    ini.WriteBool("Research", "FindExtremums", o.FindExtremums);
    ini.WriteInteger("Research", "DigitsNum", o.DigitsNum);
    ini.WriteInteger("Research", "StepsNum", o.StepsNum);
    ini.WriteBool("Research", "UseDerivative", o.UseDerivative);

    WriteReal(ini, "ValueTable", "Min", o.ValTableMin);
    WriteReal(ini, "ValueTable", "Max", o.ValTableMax);
    WriteReal(ini, "ValueTable", "Step", o.ValTableStep);

    WriteReal(ini, "Integrate", "MinX", o.IntegrateMinX);
    WriteReal(ini, "Integrate", "MaxX", o.IntegrateMaxX);
    ini.WriteInteger("Integrate", "StepsNum", o.IntegrateStepsNum);
    ini.WriteBool("Integrate", "AbsIntegrate", o.AbsIntegrate);

    ini.WriteBool("Common", "GraphPanelDelConfirmation", o.GraphPanelDelConfirmation);
    ini.WriteBool("Common", "GraphNewColor", o.GraphNewColor);
    ini.WriteBool("Common", "ChangeSteps", o.ChangeSteps);
    ini.WriteBool("Common", "ShowBackGround", o.ShowBackGround);
    ini.WriteBool("Common", "ShowSplash", o.ShowSplash);
    ini.WriteString("Common", "Languages", Languages());
    ini.WriteBool("Common", "FlatInterface", o.FlatInterface);

    ini.WriteBool("Picture", "Scale", o.Scale);
    WriteReal(ini, "Picture", "ScaleFactor", o.ScaleFactor);
    ini.WriteBool("Picture", "CopyToEMF", o.CopyToEMF);
    ini.WriteBool("Picture", "SaveToBMP", o.SaveToBMP);
    ini.WriteInteger("Picture", "Width", o.PictureWidth);
    ini.WriteInteger("Picture", "Height", o.PictureHeight);

    ini.WriteInteger("Regression", "RegressionType", o.RegressionType);
    ini.WriteInteger("Regression", "PolynomPower", o.PolynomPower);

    ini.WriteBool("Replace", "Direction", o.ReplaceDirection);
    ini.WriteBool("Replace", "Prompt", o.ReplacePrompt);
    ini.WriteBool("Replace", "ReplaceAll", o.ReplaceAll);

    ini.WriteBool("International", "DecimalSeparator", o.DecimalSeparator);

    ini.WriteBool("Print", "BlackAndWhite", o.BlackAndWhite);

    // Without a main window there is no list to store; the stored one stays as it is.
    if (const TShellServices* shell = ShellServices()) {
      TStringList files;
      for (int i = 0; i < shell->RecentFileCount(); ++i) files.Add(shell->RecentFile(i));
      SaveRecentFiles(ini, kRecentFilesKey, files);
    }
  } catch (const std::exception&) {
    // Options that cannot be written are lost without a message.
  }
}

void LoadRecentFiles(TRegistry& registry, TStrings& list, const std::string& subkey, int maxCount) {
  KeyRestorer restorer(registry);
  if (!registry.OpenKey(subkey, true)) return;
  for (int i = 0; i < maxCount && registry.ValueExists(IntToStr(i)); ++i) {
    try {
      const std::string name = registry.ReadString(IntToStr(i));
      if (!Trim(name).empty()) list.Add(name);
    } catch (const ERegistryException&) {
      // A value of another type is skipped.
    }
  }
}

void SaveRecentFiles(TRegistry& registry, const std::string& subkey, const TStrings& list) {
  KeyRestorer restorer(registry);
  registry.DeleteKey(subkey);
  if (!registry.OpenKey(subkey, true)) return;
  for (int i = 0; i < list.Count(); ++i) registry.WriteString(IntToStr(i), list.Strings(i));
}

bool ReadShowSplash() {
  bool show = TProgramOptions().ShowSplash;
  try {
    TRegIniFile ini(kOptionsKey);
    show = ini.ReadBool("Common", "ShowSplash", TProgramOptions().ShowSplash);
  } catch (const std::exception&) {
    // Unreadable: the splash window is shown.
  }
  return show;
}

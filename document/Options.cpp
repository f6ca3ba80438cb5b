// The user's program options and recent files, kept under "Software\Curvella" in the settings store.
#include "document/Options.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <string>
#include <variant>

#include "document/NumberText.h"
#include "document/RecentFileServices.h"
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

// A text option kept elsewhere in memory, stored here but not read back.
struct TWrittenText {
  const std::string& (*Text)();
};

using O = TProgramOptions;

// The research range keeps its defaults unless it is ordered.
void SettleResearchRange(O& o, const O& d) {
  if (!(o.MinX < o.MaxX)) {
    o.MinX = d.MinX;
    o.MaxX = d.MaxX;
  }
}

// The table's step is positive.
void SettleTableStep(O& o, const O& d) {
  if (!(o.ValTableStep > 0)) o.ValTableStep = d.ValTableStep;
}

// The scale factor counts only with the scale switch on, and only from 1 to 10.
void SettleScaleFactor(O& o, const O& d) {
  if (!(o.Scale && o.ScaleFactor >= 1 && o.ScaleFactor <= 10)) o.ScaleFactor = d.ScaleFactor;
}

// The integers an option takes; any by default.
struct TRange {
  std::int32_t Low = std::numeric_limits<std::int32_t>::min();
  std::int32_t High = std::numeric_limits<std::int32_t>::max();
};

// One stored option: its section and name in the options key, the field it fills, and how a stored
// value is checked. The kind of field chooses the reading:
//   bool       "0"/"1" text; anything else gives the default.
//   Extended   the number notation, at most kMaxOptionValue in magnitude.
//   int32_t    an integer in Range; anything else gives the default.
//   Byte       an integer whose magnitude (the sign is dropped) is at most Range.High.
//   text       written only, from Text(); its owner reads it itself.
// Settle, when set, runs right after the value is read and may put fields back to their defaults
// (checks that involve an option read before). The keys are read and written in the table's order.
struct TOptionKey {
  using TField = std::variant<bool O::*, Extended O::*, std::int32_t O::*, Byte O::*, TWrittenText>;

  const char* Section;
  const char* Ident;
  TField Field;
  TRange Range = {};
  void (*Settle)(O& options, const O& defaults) = nullptr;
};

constexpr TOptionKey kOptionKeys[] = {
    {"Research", "MinX", &O::MinX},
    {"Research", "MaxX", &O::MaxX, {}, &SettleResearchRange},
    {"Research", "FindZeroes", &O::FindZeroes},
    {"Research", "FindExtremums", &O::FindExtremums},
    {"Research", "DigitsNum", &O::DigitsNum, {0, 5}},
    {"Research", "StepsNum", &O::StepsNum, {100, 20000}},
    {"Research", "UseDerivative", &O::UseDerivative},

    {"ValueTable", "Min", &O::ValTableMin},
    {"ValueTable", "Max", &O::ValTableMax},
    {"ValueTable", "Step", &O::ValTableStep, {}, &SettleTableStep},

    {"Integrate", "MinX", &O::IntegrateMinX},
    {"Integrate", "MaxX", &O::IntegrateMaxX},
    // Any integer: the integral dialog only shows it and checks the steps before it computes.
    {"Integrate", "StepsNum", &O::IntegrateStepsNum},
    {"Integrate", "AbsIntegrate", &O::AbsIntegrate},

    {"Common", "GraphPanelDelConfirmation", &O::GraphPanelDelConfirmation},
    {"Common", "GraphNewColor", &O::GraphNewColor},
    {"Common", "ChangeSteps", &O::ChangeSteps},
    {"Common", "ShowBackGround", &O::ShowBackGround},
    {"Common", "ShowSplash", &O::ShowSplash},
    // The translator owns the list of installed language files and reads it at start.
    {"Common", "Languages", TWrittenText{&Languages}},
    {"Common", "FlatInterface", &O::FlatInterface},

    {"Picture", "Scale", &O::Scale},
    {"Picture", "ScaleFactor", &O::ScaleFactor, {}, &SettleScaleFactor},
    {"Picture", "CopyToEMF", &O::CopyToEMF},
    {"Picture", "SaveToBMP", &O::SaveToBMP},
    {"Picture", "Width", &O::PictureWidth, {100, 3000}},
    {"Picture", "Height", &O::PictureHeight, {100, 3000}},

    {"Regression", "RegressionType", &O::RegressionType, {1, 8}},
    {"Regression", "PolynomPower", &O::PolynomPower, {2, 9}},

    {"Replace", "Direction", &O::ReplaceDirection},
    {"Replace", "Prompt", &O::ReplacePrompt},
    {"Replace", "ReplaceAll", &O::ReplaceAll},

    {"International", "DecimalSeparator", &O::DecimalSeparator},

    {"Print", "BlackAndWhite", &O::BlackAndWhite},
};

template <class... Visitors>
struct Overloaded : Visitors... {
  using Visitors::operator()...;
};
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

void ReadKey(TRegIniFile& ini, const TOptionKey& key, O& o, const O& d) {
  const char* const section = key.Section;
  const char* const ident = key.Ident;
  std::visit(Overloaded{
                 [&](bool O::*field) { o.*field = ini.ReadBool(section, ident, d.*field); },
                 [&](Extended O::*field) { o.*field = ReadReal(ini, section, ident, d.*field); },
                 [&](std::int32_t O::*field) {
                   o.*field = ReadRange(ini, section, ident, d.*field, key.Range.Low, key.Range.High);
                 },
                 [&](Byte O::*field) {
                   const long long magnitude =
                       std::llabs(static_cast<long long>(ini.ReadInteger(section, ident, d.*field)));
                   o.*field = static_cast<Byte>(magnitude > key.Range.High ? d.*field : magnitude);
                 },
                 [](const TWrittenText&) {},
             },
             key.Field);
  if (key.Settle) key.Settle(o, d);
}

void WriteKey(TRegIniFile& ini, const TOptionKey& key, const O& o) {
  const char* const section = key.Section;
  const char* const ident = key.Ident;
  std::visit(Overloaded{
                 [&](bool O::*field) { ini.WriteBool(section, ident, o.*field); },
                 [&](Extended O::*field) { WriteReal(ini, section, ident, o.*field); },
                 [&](std::int32_t O::*field) { ini.WriteInteger(section, ident, o.*field); },
                 [&](Byte O::*field) { ini.WriteInteger(section, ident, o.*field); },
                 [&](const TWrittenText& text) { ini.WriteString(section, ident, text.Text()); },
             },
             key.Field);
}

}  // namespace

void LoadOptions() {
  TProgramOptions& o = ProgramOptions;
  // What a missing, unreadable or invalid value gives: the options' defaults.
  const TProgramOptions d;
  try {
    TRegIniFile ini(kOptionsKey);
    for (const TOptionKey& key : kOptionKeys) ReadKey(ini, key, o, d);

    // A store may hold any number of names: no more are read than the list keeps.
    TRecentFileServices* shell = RecentFileServices();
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
    for (const TOptionKey& key : kOptionKeys) WriteKey(ini, key, o);

    // Without a main window there is no list to store; the stored one stays as it is.
    if (const TRecentFileServices* shell = RecentFileServices()) {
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

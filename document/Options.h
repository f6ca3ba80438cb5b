// The user's program options and recent files, kept under "Software\Curvella" in the settings store.
#pragma once

#include <cstdint>
#include <string>

#include "formula/Extended.h"

class TRegistry;
class TStrings;

// One global instance, ProgramOptions. Every field starts at its default, so that values a failed
// read did not reach keep their defaults. Each stored field has one row in the table of keys in
// Options.cpp, which gives its section, name and checks for both reading and writing.
struct TProgramOptions {
  // Common
  bool ChangeSteps = true;
  bool GraphPanelDelConfirmation = true;
  bool GraphNewColor = true;
  bool ShowBackGround = false;
  bool ShowSplash = true;
  // The list of installed language files is not held here: the translator owns the one value
  // (Languages() in localization/TransUnit.h), reads it at start, and SaveOptions writes it.
  bool FlatInterface = false;
  // Research (shared with the intersection tool)
  Extended MinX = -10;
  Extended MaxX = 10;
  bool FindZeroes = true;
  bool FindExtremums = true;
  bool UseDerivative = false;
  Byte DigitsNum = 2;
  std::int32_t StepsNum = 200;
  // ValueTable
  Extended ValTableMin = -10;
  Extended ValTableMax = 10;
  Extended ValTableStep = 1;
  // Integrate
  Extended IntegrateMinX = -10;
  Extended IntegrateMaxX = 10;
  std::int32_t IntegrateStepsNum = 200;
  bool AbsIntegrate = false;
  // Regression
  std::int32_t RegressionType = 1;
  std::int32_t PolynomPower = 2;
  // Print
  bool BlackAndWhite = false;
  // Picture
  Extended ScaleFactor = 1;
  bool Scale = false;
  bool CopyToEMF = true;
  bool SaveToBMP = true;
  std::int32_t PictureWidth = 400;
  std::int32_t PictureHeight = 200;
  // Replace
  bool ReplaceDirection = true;
  bool ReplacePrompt = true;
  bool ReplaceAll = false;
  // International
  bool DecimalSeparator = true;

  bool operator==(const TProgramOptions&) const = default;
};

extern TProgramOptions ProgramOptions;

// The key of the options in the settings store.
inline constexpr const char* kOptionsKey = "Software\\Curvella";

// Reads every option (validated; bad values take their defaults), then appends the stored recent
// files to the main window's list, reading no more of them than the list keeps. Any failure ends the
// reading silently: what was not read yet keeps its previous value.
void LoadOptions();
// Writes every option and the recent-files list; failures are ignored.
void SaveOptions();
// Appends the non-blank string values "0", "1", ... up to maxCount - 1 of the subkey (created when
// missing) to list, as long as a value of that name exists; a value that cannot be read is skipped.
// The registry returns to the key it had open.
void LoadRecentFiles(TRegistry& registry, TStrings& list, const std::string& subkey, int maxCount);
// Replaces the subkey by one holding the list entries as the values "0", "1", ...
void SaveRecentFiles(TRegistry& registry, const std::string& subkey, const TStrings& list);
// Common / ShowSplash, read before anything else at start; true when missing or unreadable.
bool ReadShowSplash();

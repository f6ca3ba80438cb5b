// The texts the calculus tools show have their translation in the built-in Russian text.
#include <gtest/gtest.h>

#include <string>

#include "calculus/ToolServices.h"
#include "localization/TransUnit.h"

namespace {

// Each text below must come back changed when translated; the failure message names the text, so
// one missing translation fails that text alone and the rest are still checked.
TEST(CalculusTexts, TranslatedInTheBuiltInText) {
  TTranslator translator;
  // The translations come from the built-in resource named RusCVL, not from a file, so the test
  // needs no data next to the program.
  translator.LoadFromResource("RusCVL");
  // FileWriteErrorText is the one entry given as a constant, so whatever that constant holds is
  // checked the same way as the literal texts.
  const char* const texts[] = {
      "Analysis of function",
      "Minimum of X",
      "Maximum of X",
      "Accuracy (decimal signs)",
      "Number of steps",
      "Zeroes of function:",
      "Zeroes of function: none",
      "Zeroes of function: not calculated",
      "Extrema:",
      "Extrema: none",
      "Extrema: not calculated",
      "interrupted",
      "Intersections",
      "Intersection points:",
      "Intersection points: none",
      FileWriteErrorText,
      "Empty formula",
      "Error",
      "This value must be a number\rfrom %s up to %s",
      "This value must be an integer\rfrom %s up to %s",
      "This value must be a positive\rnumber up to %s",
      "Maximum of X must be more\rthan minimum of X",
      "Maximum of the variable must be more\rthan minimum of the variable",
      "Not marked on an evaluation neither zeros\rnor extrema of function",
      "It is impossible to calculate extrema with\rthe help of analytically obtained derivative\ras the "
      "formula "
      "is too long for derivation",
      "It is impossible to calculate extrema with\rthe help of analytically obtained derivative\ras the "
      "formula "
      "contains nondifferentiable function\ror operation",
      "The expression contains nondifferentiable function or operation",
      "Too large expression for derivation",
      "Too long formula of the derivative",
      "Cannot calculate derivative for this graph type",
      "It is impossible to plot a tangent/normal",
      "The value of the variable must be a number",
      "Too large absolute value of variable",
      "Too large value of the variable",
      "Error of the determination of the equation of the tangent",
      "Error of the determination of the equation of the normal",
      "The name of the variable must\rbe a letter of the latin alphabet",
      "Too many values to calculate",
      "Calculation interrupted",
      "Error at function evaluation",
      "Too large value of the integral",
      "Too long formulas",
      "Not enough numbers for regression",
      "Error data for this regression type",
      "Standard deviation",
      "The tracing is impossible",
      "There are no values",
      "The table is empty",
  };
  // The check passes only when the result differs from the input, so a translation spelled the
  // same as the English fails as well.
  for (const char* text : texts) EXPECT_NE(translator.Translate(text), text) << text;
  // Patterns keep their placeholders for the values filled in afterwards.
  const std::string pattern = translator.Translate("This value must be a number\rfrom %s up to %s");
  // find and rfind give the same position when the translation holds one "%s", and both give npos
  // when it holds none, so this passes only when at least two placeholders remain; the values
  // filled in afterwards need both.
  EXPECT_NE(pattern.find("%s"), pattern.rfind("%s"));
}

}  // namespace

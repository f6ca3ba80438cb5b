// The box calculator: what Enter on a line inserts below it.
#include <gtest/gtest.h>

#include <string>

#include "calculus/BoxCalc.h"

namespace {

TEST(BoxCalc, LineResults) {
  struct Case {
    const char* line;
    const char* inserted;  // "" inserts nothing
  };
  const Case cases[] = {
      {"2+3", "= 5"},
      {"  2+3  ", "= 5"},
      {"1/3", "= 0.3333333333"},
      {"-2^10", "= -1024"},
      {"1/0", "Error"},
      {"ln(-1)", "Error"},
      {"sqrt(-4)", "Error"},
      {"2+", "Syntax error"},
      {"(2+3", "Not enough ')' "},
      {"2+3)", "Not enough '(' "},
      {"x+1", "Syntax error"},  // no variable in the box calculator
      {"", ""},
      {"   \t ", ""},
      // A result line is an ordinary line: "= 5" is no formula.
      {"= 5", "Syntax error"},
  };
  for (const Case& c : cases) EXPECT_EQ(BoxCalcLineResult(c.line), c.inserted) << '"' << c.line << '"';
}

}  // namespace

// Tokenizer, neighbour check, transformer and CheckExpression.
#include <gtest/gtest.h>

#include <numbers>
#include <sstream>

#include "formula/Ipunit.h"

namespace {

// Readable text of a token list, top first for postfix lists or bottom first for infix lists.
std::string TokenNames(const std::vector<TToken>& tokens) {
  // Builds one space-separated string so that a whole list can be compared with a single expected
  // literal; an empty list gives "".
  std::ostringstream out;
  for (const TToken& token : tokens) {
    // A non-zero stream position means something has already been written, so only the first token
    // goes without a leading space.
    if (out.tellp() > 0) out << ' ';
    switch (token.kind) {
      case tkNumber:
        // Only a number exactly equal to the Extended pi prints as "pi". Other numbers go through
        // double, so 0.5 prints as "0.5" and 5 as "5".
        if (token.value == std::numbers::pi_v<Extended>)
          out << "pi";
        else
          out << static_cast<double>(token.value);
        break;
      case tkVariable1:
        out << "v1";
        break;
      case tkVariable2:
        out << "v2";
        break;
      case tkUnaryMinus:
        out << "neg";
        break;
      case tkMinus:
        out << "-";
        break;
      case tkOpenBracket:
        out << "(";
        break;
      case tkCloseBracket:
        out << ")";
        break;
      // Every other kind is named by its first entry in KeywordTable; the flag stops later
      // duplicates from printing too. A kind absent from the table prints as '#' and its number,
      // which can never match an expected string.
      default: {
        bool found = false;
        for (const TKeyword& keyword : KeywordTable)
          if (keyword.kind == token.kind && !found) {
            out << keyword.text;
            found = true;
          }
        if (!found) out << '#' << int(token.kind);
      }
    }
  }
  return out.str();
}

std::string InfixNames(const TStackList& list) {
  return TokenNames(list.Tokens());
}

std::string PostfixNames(const TStackList& list) {
  // Reverses the storage order before printing, so a postfix list for "(x+1)" reads "v1 1 +" as in
  // the table below.
  std::vector<TToken> tokens(list.Tokens().rbegin(), list.Tokens().rend());
  return TokenNames(tokens);
}

struct LexCase {
  const char* formula;
  const char* var1;
  const char* var2;
  // 0 for success; 1 and 2 are the two syntax errors; 3 and 4 are the missing-bracket errors
  // indexed in ErrorMessages.
  int error;
  const char* infix;  // expected tokens, bottom first; checked only when error is 0
};

// Lets gtest show the formula text instead of raw bytes when a parameterised case fails.
void PrintTo(const LexCase& c, std::ostream* out) {
  *out << '"' << c.formula << '"';
}

class LexTable : public testing::TestWithParam<LexCase> {};

TEST_P(LexTable, Tokenizes) {
  const LexCase& c = GetParam();
  TLexAnalysator lex;
  std::unique_ptr<TStackList> list;
  // Starts at 99 so the test shows that AnalyzeVars really writes the code, even when the code is
  // 0.
  Byte error = 99;
  lex.AnalyzeVars(c.formula, c.var1, c.var2, list, error);
  // A list must come back even when tokenizing fails, so later steps can rely on it being
  // non-null.
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(error, c.error) << c.formula;
  if (c.error == 0) {
    EXPECT_EQ(InfixNames(*list), c.infix) << c.formula;
  }
}

// Reading the cases: a minus directly after "(", a comparison or NOT becomes unary "neg", while a
// leading "-x" stays binary. When both variable names are equal, "x" resolves to v2. A variable
// named "exp" beats the keyword. "0x10" has no hex meaning and splits into 0, x and 10 joined by
// implicit multiplication.
INSTANTIATE_TEST_SUITE_P(
    Formulas, LexTable,
    testing::Values(
        // implicit multiplication
        LexCase{"2x", "x", "", 0, "2 * v1"}, LexCase{"x2", "x", "", 0, "v1 * 2"},
        LexCase{"2 3", "x", "", 0, "2 * 3"}, LexCase{"2pi", "x", "", 0, "2 * pi"},
        LexCase{"(x+1)(x-1)", "x", "", 0, "( v1 + 1 ) * ( v1 - 1 )"},
        LexCase{"x sin(x)", "x", "", 0, "v1 * SIN ( v1 )"}, LexCase{"xsin(x)", "x", "", 0, "v1 * SIN ( v1 )"},
        LexCase{")(", "x", "", 0, ") * ("},
        // unary minus decided by the previous token
        LexCase{"(-x)", "x", "", 0, "( neg v1 )"}, LexCase{"-x", "x", "", 0, "- v1"},
        LexCase{"(x<-1)", "x", "", 0, "( v1 < neg 1 )"},
        LexCase{"(not -x<1)", "x", "", 0, "( NOT neg v1 < 1 )"},
        LexCase{"(x>0 and not x>1)", "x", "", 0, "( v1 > 0 AND NOT v1 > 1 )"},
        LexCase{"(- -x)", "x", "", 2, ""},
        // runs that are no token
        LexCase{"sinx", "x", "", 1, ""}, LexCase{"sin x", "x", "", 2, ""}, LexCase{"2*-3", "x", "", 1, ""},
        LexCase{"2^-3", "x", "", 1, ""}, LexCase{"1E5", "x", "", 1, ""}, LexCase{"1.2.3", "x", "", 1, ""},
        LexCase{"x=<1", "x", "", 1, ""}, LexCase{"x=>1", "x", "", 1, ""}, LexCase{"()", "x", "", 2, ""},
        LexCase{"x<=1", "x", "", 0, "v1 <= 1"}, LexCase{"x>=1", "x", "", 0, "v1 >= 1"},
        LexCase{"x<>1", "x", "", 0, "v1 <> 1"},
        // numbers
        LexCase{".", "x", "", 0, "0"}, LexCase{".5", "x", "", 0, "0.5"}, LexCase{"5.", "x", "", 0, "5"},
        LexCase{"0.000", "x", "", 0, "0"},
        // case, variables that beat keywords, letter runs split one at a time
        LexCase{"Sin(X)", "x", "", 0, "SIN ( v1 )"}, LexCase{"exp", "exp", "", 0, "v1"},
        LexCase{"xy", "x", "y", 0, "v1 * v2"}, LexCase{"2xy", "x", "y", 0, "2 * v1 * v2"},
        LexCase{"x", "x", "x", 0, "v2"}, LexCase{"y", "x", "", 1, ""}, LexCase{"", "x", "", 0, ""},
        // characters outside the classes, digit runs too large, notations the language lacks
        LexCase{"x,5", "x", "", 1, ""}, LexCase{"2\xC3\xA9", "x", "", 1, ""}, LexCase{"x!", "x", "", 1, ""},
        LexCase{"inf", "x", "", 1, ""}, LexCase{"nan", "x", "", 1, ""},
        LexCase{"0x10", "x", "", 0, "0 * v1 * 10"}));

// 5000 nines overflow Extended and give code 1. A long zero run before the 1 underflows to 0
// without an error. 4000 nines still fit, since Extended reaches about 1.19E4932.
TEST(Lex, HugeDigitRunIsAnError) {
  TLexAnalysator lex;
  std::unique_ptr<TStackList> list;
  Byte error = 0;
  lex.Analyze(std::string(5000, '9'), "x", list, error);
  EXPECT_EQ(error, 1);
  lex.Analyze("0." + std::string(6000, '0') + "1", "x", list, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(InfixNames(*list), "0");
  lex.Analyze(std::string(4000, '9'), "x", list, error);
  EXPECT_EQ(error, 0);
  EXPECT_GT(list->Tokens()[0].value, 1E3999L);
}

TEST(Lex, PiIsTheNearestExtended) {
  TLexAnalysator lex;
  std::unique_ptr<TStackList> list;
  Byte error = 0;
  // Mixed case checks that the pi keyword matches regardless of letter case.
  lex.Analyze("pI", "x", list, error);
  ASSERT_EQ(error, 0);
  ASSERT_EQ(list->Count(), 1u);
  EXPECT_EQ(list->Tokens()[0].value, 3.14159265358979323851281e0L);
}

TEST(Lex, NumbersIgnoreTheProcessLocale) {
  // This locale uses a comma as the decimal separator, so "1.25" parsing to 1.25 shows the reader
  // ignores LC_NUMERIC. setlocale returns null when the locale is not installed, and then nothing
  // is reset.
  const char* previous = setlocale(LC_NUMERIC, "de_DE.UTF-8");
  TLexAnalysator lex;
  std::unique_ptr<TStackList> list;
  Byte error = 0;
  lex.Analyze("1.25", "x", list, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(list->Tokens()[0].value, 1.25L);
  if (previous) setlocale(LC_NUMERIC, "C");
}

TEST(Lex, TokenLengths) {
  struct Case {
    const char* text;
    std::size_t position, length;
  } cases[] = {{"<=1", 1, 2}, {"((", 1, 1},  {"SINX", 1, 4}, {"2X", 1, 1}, {"1E5", 1, 1},
               {"*-", 1, 2},  {"!!A", 1, 2}, {"AB", 2, 1},   {"AB", 3, 0}};
  // Positions are 1-based and the result is the length of the token starting there. A whole letter
  // run like "SINX" counts as 4, "1E5" stops after the digit, and a position past the end gives 0.
  for (const Case& c : cases) EXPECT_EQ(TLexAnalysator::TokenLength(c.text, c.position), c.length) << c.text;
}

struct TransformCase {
  const char* formula;  // wrapped in brackets before tokenizing unless it starts with '!'
  int error;
  const char* postfix;
};

void PrintTo(const TransformCase& c, std::ostream* out) {
  *out << '"' << c.formula << '"';
}

class TransformTable : public testing::TestWithParam<TransformCase> {};

TEST_P(TransformTable, Transforms) {
  const TransformCase& c = GetParam();
  std::string text = c.formula;
  // A leading '!' skips the bracket wrapping, so unbalanced text such as "!)" reaches the
  // transformer as it is.
  text = text[0] == '!' ? text.substr(1) : "(" + text + ")";
  TLexAnalysator lex;
  std::unique_ptr<TStackList> infix;
  Byte error = 0;
  lex.AnalyzeVars(text, "x", "y", infix, error);
  // Only transformation errors are under test here, so tokenizing must succeed first.
  ASSERT_EQ(error, 0) << c.formula;
  std::unique_ptr<TStackList> postfix;
  TExpTransformator().Transform(std::move(infix), postfix, error);
  ASSERT_NE(postfix, nullptr);
  EXPECT_EQ(error, c.error) << c.formula;
  if (c.error == 0) {
    EXPECT_EQ(PostfixNames(*postfix), c.postfix) << c.formula;
  }
}

// The table pins the precedence rules. "2^3^2" groups to the right. "x-y-1" and "x/y*2" group to
// the left. neg binds looser than ^ and * but tighter than +. NOT applies after the comparison.
// "!x+1" lacks the outer brackets and reports code 3.
INSTANTIATE_TEST_SUITE_P(
    Formulas, TransformTable,
    testing::Values(TransformCase{"x+1", 0, "v1 1 +"}, TransformCase{"2^3^2", 0, "2 3 2 ^ ^"},
                    TransformCase{"-x*y", 0, "v1 v2 * neg"}, TransformCase{"-x^2", 0, "v1 2 ^ neg"},
                    TransformCase{"-x+y", 0, "v1 neg v2 +"}, TransformCase{"x-y-1", 0, "v1 v2 - 1 -"},
                    TransformCase{"x/y*2", 0, "v1 v2 / 2 *"}, TransformCase{"sin(x)^2", 0, "v1 SIN 2 ^"},
                    TransformCase{"2x^2-sin(x)/3", 0, "2 v1 2 ^ * v1 SIN 3 / -"},
                    TransformCase{"not x<1", 0, "v1 1 < NOT"},
                    TransformCase{"x<1 and y>2 or x=0", 0, "v1 1 < v2 2 > AND v1 0 = OR"},
                    TransformCase{"x<y<1", 0, "v1 v2 < 1 <"}, TransformCase{"x+1<2*y", 0, "v1 1 + 2 v2 * <"},
                    TransformCase{"(x+1", 3, ""}, TransformCase{"x)+1", 4, ""}, TransformCase{"!x+1", 3, ""},
                    TransformCase{"!x", 0, "v1"}, TransformCase{"!)", 4, ""}));

TEST(StackList, PushPopPeekReverse) {
  TStackList list;
  TTokenKind kind = 77;
  Extended value = 7;
  bool flag = false;
  // Popping an empty list sets the flag and leaves kind at its old value 77.
  list.Pop(kind, value, flag);
  EXPECT_TRUE(flag);
  EXPECT_EQ(kind, 77);
  list.Push(tkNumber, 1);
  list.Push(tkPlus, 0);
  list.Push(tkVariable1, 0);
  // Depth counts from the top at 0. With three tokens pushed, depth 2 is the first number and
  // depth 3 is out of range.
  list.Peek(kind, value, flag, 3);
  EXPECT_TRUE(flag);
  EXPECT_EQ(kind, 77);
  list.Peek(kind, value, flag, 2);
  EXPECT_FALSE(flag);
  EXPECT_EQ(kind, tkNumber);
  EXPECT_EQ(value, 1);
  list.Pop(kind, value, flag);
  EXPECT_FALSE(flag);
  EXPECT_EQ(kind, tkVariable1);

  // After the pop, the list holds the number and then plus. Reverse replaces the owned object with
  // a new one in the opposite order.
  auto owned = std::make_unique<TStackList>(list);
  const TStackList* before = owned.get();
  TStackList::Reverse(owned);
  EXPECT_NE(owned.get(), before);
  EXPECT_EQ(owned->Tokens()[0].kind, tkPlus);
  EXPECT_EQ(owned->Tokens()[1].kind, tkNumber);

  // Reversing an empty list still leaves a valid, empty object behind.
  auto empty = std::make_unique<TStackList>();
  TStackList::Reverse(empty);
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->Empty());
}

// The table's "-" must always mean subtraction; "neg" is produced only by the tokenizer's context
// rule.
TEST(StackList, MinusFromTheTableIsAlwaysSubtraction) {
  int kind = -1;
  for (const TKeyword& keyword : KeywordTable)
    if (keyword.text == "-") kind = keyword.kind;
  EXPECT_EQ(kind, tkMinus);
}

TEST(CheckExpression, Cases) {
  struct Case {
    const char* formula;
    bool ok;
    int error;  // the code afterwards; starts at 42 to show when it is left alone
  } cases[] = {{"", true, 42},      {"   ", true, 42},  {"2x^2 - sin(x)/3", true, 0},
               {"sin x", false, 2}, {"(x+1", false, 3}, {"x)+1", false, 4},
               {"sinx", false, 1},  {"x<-1", true, 0},  {"not -x<1", true, 0},
               {"SIN(X)", true, 0}, {"y", false, 1},    {"x+", false, 2}};
  // Empty and blank formulas count as valid and leave the code at 42. "x+" passes tokenizing but
  // fails with code 2.
  for (const Case& c : cases) {
    Byte error = 42;
    EXPECT_EQ(CheckExpression(c.formula, "x", error), c.ok) << c.formula;
    EXPECT_EQ(error, c.error) << c.formula;
  }
}

TEST(Text, DeleteSpacesAndUpCase) {
  // Only spaces are removed; the tab stays.
  EXPECT_EQ(DeleteSpaces(" a b\tc "), "ab\tc");
  // Only ASCII letters are upper-cased; the two UTF-8 bytes pass through unchanged.
  EXPECT_EQ(UpCaseString("aZ\xC3\xA9z1"), "AZ\xC3\xA9Z1");
}

// Callers look the message up by the number of the code.
TEST(ErrorMessages, Texts) {
  // Entry 0 is empty because code 0 means no error.
  const std::string_view texts[] = {
      "",
      "Syntax error",
      "Syntax error",
      "Not enough ')' ",
      "Not enough '(' ",
      "недостаток операций",
      "избыток операций",
      "деление на ноль",
      "корень из -1",
  };
  // The size check keeps every code the front end can report inside the table.
  ASSERT_EQ(ErrorMessages.size(), std::size(texts));
  for (std::size_t code = 0; code < std::size(texts); ++code)
    EXPECT_EQ(ErrorMessages[code], texts[code]) << code;
}

}  // namespace

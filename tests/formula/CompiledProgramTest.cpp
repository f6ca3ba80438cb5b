// The compiled calculator against independent expectations. Formulas evaluated one after another on
// one calculator, with results worked out by hand, check what the compiled program keeps between
// evaluations and within one. Random lists of every kind over special and ordinary values, grid sweeps
// that repeat a variable, sums next to the zero-cleaning bounds and results next to the quick bounds
// must give the same error code and the same bits as the plain token walk, which applies Operation to
// each token in turn: it shares no part of the compilation (constant folding, slots, operation codes,
// powers, cached results).
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "formula/Ipunit.h"
#include "formula/Ipunit2Var.h"

namespace {

// ---- the token walk ----

// Evaluates a postfix list as a plain stack machine: each operator or function through Operation, the
// result rounded as every calculator result is. kind 200 is x, kind 201 is y.
Extended TokenWalk(const TStackList& list, Byte& error, Extended x, Extended y) {
  std::vector<Extended> stack;
  const std::vector<TToken>& tokens = list.Tokens();
  for (std::size_t i = tokens.size(); i-- > 0;) {
    const TToken& token = tokens[i];
    if (token.kind == tkNumber) {
      stack.push_back(token.value);
    } else if (token.kind == tkVariable1 || token.kind == tkVariable2) {
      stack.push_back(token.kind == tkVariable1 ? x : y);
    } else {
      const Extended right = stack.back();
      stack.pop_back();
      Extended left = 0;
      if (IsBinaryOperatorKind(token.kind)) {
        left = stack.back();
        stack.pop_back();
      }
      // A zero divisor fails as a division by zero before anything else is looked at, also when the
      // dividend is not a number (Operation tests for NaN operands first).
      if (token.kind == tkDivide && right == 0) {
        error = ecDivisionByZero;
        return 0;
      }
      stack.push_back(TCalculator::Operation(token.kind, error, left, right));
      if (error != 0) return 0;
    }
  }
  error = 0;
  return NormalizeNumber(stack.back());
}

bool SameBits(Extended a, Extended b) {
  return std::memcmp(&a, &b, 10) == 0;
}

std::string Show(Extended x) {
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 21);
  return std::string(text, written.ptr);
}

// ---- formulas evaluated in turn, with results worked out by hand ----

struct TStep {
  Extended x, y;
  Extended expected;  // compared after NormalizeNumber; ignored when error is nonzero
  int error;
};

struct TSequence {
  const char* formula;
  std::vector<TStep> steps;  // evaluated in this order on one calculator
};

constexpr Extended kInf = std::numeric_limits<Extended>::infinity();

const TSequence kSequences[] = {
    // Powers of one variable share its logarithm within an evaluation, never across evaluations.
    {"x^2+x^3",
     {{2, 0, 12, 0}, {3, 0, 36, 0}, {-2, 0, -4, 0}, {0, 0, 0, 0}, {0.5L, 0, 0.375L, 0}, {2, 0, 12, 0}}},
    {"x^(1/3)+x^2", {{-8, 0, 62, 0}, {8, 0, 66, 0}, {-1, 0, 0, 0}}},
    {"x^(2/3)", {{8, 0, 4, 0}, {-8, 0, 0, 8}, {8, 0, 4, 0}}},
    {"x^x", {{2, 0, 4, 0}, {-2, 0, 0.25L, 0}, {-0.5L, 0, 0, 8}, {3, 0, 27, 0}}},
    // Values needed after the next operation are kept; a failure leaves nothing behind.
    {"(x+1)*(x+2)-(x+3)/(x+4)",
     {{0, 0, 1.25L, 0}, {1, 0, 5.2L, 0}, {-4, 0, 0, 7}, {0, 0, 1.25L, 0}, {-1, 0, -0.666666666667L, 0}}},
    {"((((x+1)*2+1)*2+1)*2+1)-(x*(x*(x*(x+1)+1)+1)+1)",
     {{0, 0, 14, 0}, {1, 0, 18, 0}, {3, 0, -82, 0}, {2, 0, 0, 0}}},
    // Constant parts are worked out once; a failing one fails in its turn, after what comes before it.
    {"2*3+x*(4-5)", {{1, 0, 5, 0}, {-2, 0, 8, 0}}},
    {"2^10-24", {{0, 0, 1000, 0}, {5, 0, 1000, 0}}},
    {"sqrt(x)+1/0", {{4, 0, 0, 7}, {-1, 0, 0, 8}}},
    {"1/0+sqrt(x)", {{-1, 0, 0, 7}}},
    {"x/(2-2)", {{1, 0, 0, 7}}},
    // Sums that are rounding noise next to their operands are exactly 0, whichever operand is
    // constant.
    {"x-1+x*0", {{1 + 0x1p-60L, 0, 0, 0}, {1 + 0x1p-40L, 0, 0x1p-40L, 0}, {3, 0, 2, 0}}},
    {"1-x", {{1 + 0x1p-60L, 0, 0, 0}, {0.25L, 0, 0.75L, 0}}},
    // Results beyond 1E500 and values that are not numbers fail; a bare variable is returned as it is.
    {"x+0", {{1E600L, 0, 0, 8}, {1E400L, 0, 1E400L, 0}, {kInf, 0, 0, 8}}},
    {"x", {{1E600L, 0, 1E600L, 0}, {-3, 0, -3, 0}}},
    {"x*x", {{1E300L, 0, 0, 8}, {1E200L, 0, 1E400L, 0}, {-3, 0, 9, 0}}},
    {"x*0+1", {{kInf, 0, 0, 8}, {std::numeric_limits<Extended>::quiet_NaN(), 0, 0, 8}, {7, 0, 1, 0}}},
    // Results that depend on one variable alone are kept for each of its recent values; a grid
    // goes through the same values again, in either order, and a failing one in between.
    {"sqrt(x)*sqrt(y)+y",
     {{4, 1, 3, 0},
      {4, 9, 15, 0},
      {16, 1, 5, 0},
      {16, 9, 21, 0},
      {4, -1, 0, 8},
      {4, 1, 3, 0},
      {16, 9, 21, 0},
      {9, 9, 18, 0},
      {9, 4, 10, 0},
      {4, 4, 8, 0},
      {16, 4, 12, 0},
      {-4, 4, 0, 8},
      {16, 4, 12, 0}}},
    {"exp(x)*0+x^2-y^2", {{3, 2, 5, 0}, {2, 3, -5, 0}, {3, 3, 0, 0}, {2, 2, 0, 0}, {3, 2, 5, 0}}},
};

TEST(CompiledProgram, FormulasEvaluatedInTurnGiveTheValuesWorkedOutByHand) {
  for (const TSequence& sequence : kSequences) {
    Byte error = 0;
    const std::unique_ptr<TStackList> list = CompileFormula(sequence.formula, "x", "y", error);
    ASSERT_TRUE(list) << sequence.formula;
    bool usesFirst = false, usesSecond = false;
    TCalculator2Var::FindVariables(*list, usesFirst, usesSecond);
    TCalculator2Var calculator2(*list);
    TCalculator calculator(*list);
    for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
      const TStep& step = sequence.steps[i];
      const auto expect = [&](Byte code, Extended value, const char* calculatorName) {
        SCOPED_TRACE(std::string(sequence.formula) + ", step " + std::to_string(i) + ", " + calculatorName);
        EXPECT_EQ(code, step.error);
        if (code == 0 && step.error == 0)
          EXPECT_TRUE(SameBits(value, NormalizeNumber(step.expected)))
              << Show(value) << " instead of " << Show(NormalizeNumber(step.expected));
      };
      Byte code = 99;
      const Extended value2 = calculator2.Calculate(*list, code, step.x, step.y);
      expect(code, value2, "two variables");
      if (usesSecond) continue;
      code = 99;
      const Extended value = calculator.Calculate(*list, code, step.x);
      expect(code, value, "one variable");
    }
  }
}

// ---- random lists ----

// Values at the edges of the rules: zeros and signs, halves and odd roots for powers, the bounds of
// the zero-cleaning, of exp, of sine and of the result, infinities and NaN.
std::vector<Extended> SpecialValues() {
  constexpr Extended kInf = std::numeric_limits<Extended>::infinity();
  std::vector<Extended> values = {0,
                                  -0.0L,
                                  1,
                                  -1,
                                  2,
                                  -2,
                                  3,
                                  -3,
                                  0.5L,
                                  -0.5L,
                                  1.0L / 3,
                                  -1.0L / 3,
                                  0.1L,
                                  0.2L,
                                  0.3L,
                                  -0.3L,
                                  10,
                                  -8,
                                  64,
                                  1E-50L,
                                  -1E-50L,
                                  1E-60L,
                                  -1E-60L,
                                  1E-200L,
                                  1E300L,
                                  -1E300L,
                                  1E500L,
                                  -1E500L,
                                  1E600L,
                                  1E4000L,
                                  999,
                                  1000,
                                  -1000,
                                  0x1p63L,
                                  -0x1p63L,
                                  0x1p-62L,
                                  1E19L,
                                  kInf,
                                  -kInf,
                                  std::numeric_limits<Extended>::quiet_NaN(),
                                  std::numbers::pi_v<Extended>,
                                  std::numbers::pi_v<Extended> / 2,
                                  std::numeric_limits<Extended>::denorm_min()};
  values.push_back(std::nextafter(1E-50L, 0.0L));
  values.push_back(std::nextafter(1.0L, 2.0L));
  values.push_back(std::nextafter(1.0L, 0.0L));
  values.push_back(std::nextafter(1E500L, kInf));
  return values;
}

// Random postfix lists of every kind the calculators accept, with numbers from the special values.
class TListMaker {
 public:
  explicit TListMaker(std::uint64_t seed) : FRandom(seed), FConstants(SpecialValues()) {}

  // A list in evaluation order pushed so that its first token is on top.
  std::unique_ptr<TStackList> Make(bool twoVariables) {
    std::vector<TToken> order;
    Emit(0, twoVariables, order);
    auto list = std::make_unique<TStackList>();
    for (auto it = order.rbegin(); it != order.rend(); ++it) list->Push(it->kind, it->value);
    return list;
  }

 private:
  unsigned Below(unsigned n) { return static_cast<unsigned>(FRandom() % n); }

  void Emit(int depth, bool twoVariables, std::vector<TToken>& order) {
    const unsigned choice = Below(100);
    if (depth >= 6 || choice < 30u + 8u * static_cast<unsigned>(depth)) {
      const unsigned leaf = Below(10);
      if (leaf < 4)
        order.push_back({tkNumber, FConstants[Below(static_cast<unsigned>(FConstants.size()))]});
      else if (leaf < 7 || !twoVariables)
        order.push_back({tkVariable1, 0});
      else
        order.push_back({tkVariable2, 0});
      return;
    }
    if (choice < 65) {
      // Two operands, the frequent arithmetic ones and powers more often.
      static constexpr TTokenKind kFrequent[] = {tkPlus, tkMinus, tkTimes, tkDivide, tkPower};
      const TTokenKind kind =
          Below(3) != 0 ? kFrequent[Below(5)] : static_cast<TTokenKind>(tkPower + Below(tkXor - tkPower + 1));
      Emit(depth + 1, twoVariables, order);
      Emit(depth + 1, twoVariables, order);
      order.push_back({kind, 0});
      return;
    }
    // One operand: unary minus, NOT or any function.
    const unsigned pick = Below(tkSign - tkSin + 3);
    const TTokenKind kind = pick == 0   ? TTokenKind{tkUnaryMinus}
                            : pick == 1 ? TTokenKind{tkNot}
                                        : static_cast<TTokenKind>(tkSin + pick - 2);
    Emit(depth + 1, twoVariables, order);
    order.push_back({kind, 0});
  }

  std::mt19937_64 FRandom;
  std::vector<Extended> FConstants;
};

// Runs one list through the calculator and the token walk for a sequence of value pairs, RANDOM drawing
// the same numbers in both; reports the first few differences.
class TComparison {
 public:
  TComparison(const TStackList& list, bool twoVariables) : FList(list), FTwoVariables(twoVariables) {}

  void Check(Extended x, Extended y) {
    const std::uint64_t seed = ++FSeed;
    SetRandomSeed(seed);
    Byte expectedError = 99;
    const Extended expected = TokenWalk(FList, expectedError, x, FTwoVariables ? y : 0);
    SetRandomSeed(seed);
    Byte error = 99;
    const Extended value = FTwoVariables ? Calculator2().Calculate(FList, error, x, y)
                                         : Calculator1().Calculate(FList, error, x);
    ++Evaluations;
    if (error == expectedError && (error != 0 || SameBits(value, expected))) return;
    if (++Failures <= 20)
      ADD_FAILURE() << Describe() << " at x=" << Show(x) << " y=" << Show(y) << ": error " << int(error)
                    << " value " << Show(value) << ", expected error " << int(expectedError) << " value "
                    << Show(expected);
  }

  // Each test counts its own evaluations and reports its own first failures.
  static void Reset() {
    Evaluations = 0;
    Failures = 0;
  }

  static inline long Evaluations = 0;
  static inline int Failures = 0;

 private:
  TCalculator& Calculator1() {
    if (!FCalculator) FCalculator = std::make_unique<TCalculator>(FList);
    return *FCalculator;
  }
  TCalculator2Var& Calculator2() {
    if (!FCalculator2) FCalculator2 = std::make_unique<TCalculator2Var>(FList);
    return *FCalculator2;
  }
  std::string Describe() const {
    std::string text = "list (first token to evaluate first):";
    for (auto it = FList.Tokens().rbegin(); it != FList.Tokens().rend(); ++it)
      text += ' ' + (it->kind == tkNumber ? Show(it->value) : std::to_string(it->kind));
    return text;
  }

  const TStackList& FList;
  bool FTwoVariables;
  std::uint64_t FSeed = 0;
  std::unique_ptr<TCalculator> FCalculator;
  std::unique_ptr<TCalculator2Var> FCalculator2;
};

#if defined(__SANITIZE_ADDRESS__)
constexpr int kLists = 300;  // the sanitized build checks fewer lists
#else
constexpr int kLists = 4000;
#endif

TEST(CompiledProgram, RandomListsAgreeWithTheTokenWalk) {
  TComparison::Reset();
  TListMaker maker(20240611);
  std::mt19937_64 random(7);
  const std::vector<Extended> specials = SpecialValues();
  const auto value = [&] {
    // Half special values, half ordinary ones of either sign.
    if (random() % 2 == 0) return specials[random() % specials.size()];
    const Extended magnitude =
        std::ldexp(static_cast<Extended>(random() % 1000000) / 1000000, int(random() % 16) - 6);
    return random() % 2 == 0 ? magnitude : -magnitude;
  };
  for (int i = 0; i < kLists && TComparison::Failures < 20; ++i) {
    const bool twoVariables = i % 3 != 0;
    const std::unique_ptr<TStackList> list = maker.Make(twoVariables);
    TComparison comparison(*list, twoVariables);
    // A grid with the first variable outer, the second outer, the first outer again (results kept for
    // each value of either variable), then pairs that repeat.
    Extended xs[5], ys[5];
    for (int k = 0; k < 5; ++k) {
      xs[k] = value();
      ys[k] = value();
    }
    for (const Extended x : xs)
      for (const Extended y : ys) comparison.Check(x, y);
    if (twoVariables) {
      for (const Extended y : ys)
        for (const Extended x : xs) comparison.Check(x, y);
      for (const Extended x : xs)
        for (const Extended y : ys) comparison.Check(x, y);
    }
    for (int k = 0; k < 5; ++k) {
      comparison.Check(xs[k], ys[k]);
      comparison.Check(xs[k], ys[k]);
    }
  }
  EXPECT_GT(TComparison::Evaluations, kLists * 40L);
}

// Sums and differences next to the two bounds of the zero-cleaning (a quotient of 2^-52 and of 1E-16)
// and next to the operand bound 1E-50, in every arrangement of variable and constant.
TEST(CompiledProgram, SumsNextToTheCleaningBoundsAgree) {
  TComparison::Reset();
  const Extended constants[] = {
      1,      -1,     0.1L,    3,    1E30L, -7E-20L, 1E-50L, std::nextafter(1E-50L, 0.0L),
      1E-49L, 2E-50L, 1E-200L, 0.3L, 1E300L};
  const TTokenKind kinds[] = {tkPlus, tkMinus};
  for (const Extended c : constants) {
    for (const TTokenKind kind : kinds) {
      // x op c, c op x and x op y, each evaluated where the result is a tiny part of c.
      std::vector<std::unique_ptr<TStackList>> lists;
      for (int arrangement = 0; arrangement < 3; ++arrangement) {
        auto list = std::make_unique<TStackList>();
        list->Push(kind, 0);
        list->Push(arrangement == 1 ? tkVariable1 : arrangement == 2 ? tkVariable2 : tkNumber, c);
        list->Push(arrangement == 1 ? tkNumber : tkVariable1, c);
        lists.push_back(std::move(list));
      }
      for (const auto& list : lists) {
        TComparison comparison(*list, true);
        const Extended target = kind == tkPlus ? -c : c;  // x near this makes the result small
        for (int e = -72; e <= -40; ++e) {
          for (const Extended sign : {-1.0L, 1.0L}) {
            Extended x = target + sign * std::ldexp(std::fabs(c), e);
            for (int step = 0; step < 3; ++step) {
              comparison.Check(x, c);
              comparison.Check(x, -c);
              x = std::nextafter(x, sign > 0 ? std::numeric_limits<Extended>::infinity()
                                             : -std::numeric_limits<Extended>::infinity());
            }
          }
        }
      }
    }
  }
}

// Results next to the bounds of the evaluator's quick checks on values rounded to doubles (2^900 and
// 2^-900, the double range, 1E500, a right operand 2^51 times the sum and one below the double
// range), through every operation that has them, with the operands in every arrangement.
TEST(CompiledProgram, ResultsNextToTheQuickBoundsAgree) {
  TComparison::Reset();
  constexpr Extended kInf = std::numeric_limits<Extended>::infinity();
  const Extended bounds[] = {0x1p900L, 0x1p-900L, 0x1p1024L, 0x1p-1022L, 0x1p-1074L, 1E500L, 1E4000L};
  const Extended constants[] = {1, -3, 0.5L, 1E-300L, 1E300L, 0x1p-51L, 0x1p51L, 1E-4000L, 1E4000L};
  const TTokenKind binary[] = {tkPlus, tkMinus, tkTimes, tkDivide};
  const TTokenKind unary[] = {tkUnaryMinus, tkAbs, tkSqrt};
  // x and its neighbours up to four steps away.
  const auto around = [](Extended x, const auto& check) {
    Extended below = x, above = x;
    check(x);
    for (int step = 0; step < 4; ++step) {
      below = std::nextafter(below, -kInf);
      above = std::nextafter(above, kInf);
      check(below);
      check(above);
    }
  };
  for (const TTokenKind kind : binary) {
    for (const Extended c : constants) {
      for (int arrangement = 0; arrangement < 2; ++arrangement) {
        TStackList list;
        list.Push(kind, 0);
        list.Push(arrangement == 0 ? tkNumber : tkVariable1, c);
        list.Push(arrangement == 0 ? tkVariable1 : tkNumber, c);
        TComparison comparison(list, false);
        for (const Extended bound : bounds) {
          for (const Extended target :
               {bound, -bound, c * 0x1p-51L, c * 0x1p-52L, c * 0x1p-53L, c * 0x1p-56L}) {
            // The x that puts x op c (or c op x) at the target.
            Extended x = target;
            if (kind == tkPlus) x = target - c;
            if (kind == tkMinus) x = arrangement == 0 ? target + c : c - target;
            if (kind == tkTimes) x = target / c;
            if (kind == tkDivide) x = arrangement == 0 ? target * c : c / target;
            around(x, [&](Extended value) { comparison.Check(value, 0); });
          }
        }
      }
    }
  }
  for (const TTokenKind kind : unary) {
    TStackList list;
    list.Push(kind, 0);
    list.Push(tkVariable1, 0);
    TComparison comparison(list, false);
    for (const Extended bound : bounds) {
      for (const Extended x : {bound, -bound, bound * bound})
        around(x, [&](Extended value) { comparison.Check(value, 0); });
    }
  }
}

}  // namespace

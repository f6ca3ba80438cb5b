// The calculator against the evaluator it replaced: a copy of the earlier register program, kept here
// only as the reference, must give the same error code and the same bits as the calculator for every
// list and every pair of values: random lists of every kind over special and ordinary values, grid
// sweeps that repeat a variable, sums next to the zero-cleaning bounds, and RANDOM under one seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "formula/Ipunit.h"
#include "formula/Ipunit2Var.h"

namespace {

// ---- the earlier evaluator ----

constexpr Extended kResultLimit = 1E500L;  // larger results are failures
constexpr Extended kTiny = 1E-50L;         // divisors and logarithm arguments below this count as 0
constexpr Extended kNoise = 1E-16L;        // relative size of rounding noise in sums
constexpr Extended kExpLimit = 1000;       // exponents at or beyond this over- or underflow on purpose
// Sine and cosine of magnitudes from 2^63 on are taken as 0: the argument cannot be reduced.
constexpr Extended kTrigLimit = 0x1p63L;

// The zero-cleaning of sums as it was: the operand first, then the quotient.
inline Extended CleanSum(Extended result, Extended left, Extended right) {
  Extended operand = std::fabs(right);
  if (!(operand >= kTiny)) {
    operand = std::fabs(left);
    if (!(operand >= kTiny)) return result;
  }
  if (std::fabs(result) >= operand * 0x1p-52L) return result;
  return std::fabs(result) / operand < kNoise ? 0 : result;
}

// Fractional part with the sign of x.
inline Extended SignedFraction(Extended x) {
  return x - std::trunc(x);
}

inline Extended Sine(Extended a, Byte& error) {
  if (!std::isfinite(a)) {
    error = 8;
    return 0;
  }
  return std::fabs(a) >= kTrigLimit ? 0 : std::sin(a);
}

inline Extended Cosine(Extended a, Byte& error) {
  if (!std::isfinite(a)) {
    error = 8;
    return 0;
  }
  return std::fabs(a) >= kTrigLimit ? 0 : std::cos(a);
}

// What an exponent allows a negative base: integer exponents and roots 1/n with odd n (recognised when
// 1/(2r) comes out as an exact half); the result is negative unless r is even.
struct TExponentClass {
  bool negativeBase = false;
  bool negate = false;
};

inline TExponentClass ClassifyExponent(Extended r) {
  TExponentClass result;
  const Extended twice = 2 * r;
  if (!std::isfinite(twice)) return result;  // the processor overflows: negative bases fail
  const Extended f1 = SignedFraction(r / 2);
  Extended f2 = 0.2L;  // matches nothing
  if (r != 0) {
    const Extended inverse = 1 / twice;
    if (std::isinf(inverse)) return result;
    f2 = SignedFraction(inverse);
  }
  result.negativeBase = f1 == 0 || f1 == 0.5L || f1 == -0.5L || f2 == 0.5L || f2 == -0.5L;
  result.negate = f1 != 0;
  return result;
}

// l^r as e^(r * ln|l|), given the exponent's class and lnAbs = ln|l| for a nonzero l.
inline Extended PowerOf(Extended l, Extended r, TExponentClass exponent, Extended lnAbs, Byte& error) {
  if (l == 0) {
    if (r > 0) return 0;
    error = 8;
    return 0;
  }
  if (std::isnan(l) || (l < 0 && !exponent.negativeBase)) {
    error = 8;
    return 0;
  }
  const Extended t = lnAbs * r;
  if (std::fabs(t) < kExpLimit) {
    const Extended value = std::exp(t);
    return l < 0 && exponent.negate ? -value : value;
  }
  // The product overflowed, or was 0 times infinity (a base of 1 or infinity against an exponent of
  // infinity or 0): the processor's overflow or invalid operation.
  if (std::isnan(t) || (std::isinf(t) && std::isfinite(r) && std::isfinite(lnAbs))) {
    error = 8;
    return 0;
  }
  if (t < 0) return 0;
  error = 7;
  return 0;
}

enum TOpCode : Byte {
  opOneOperand,   // Operation(kind, 0, right)
  opTwoOperands,  // Operation(kind, left, right)
  opAdd,
  opSubtract,
  opMultiply,
  opDivide,
  opNegate,
  opPower,          // constant exponent, classified while compiling
  opPowerVariable,  // the same with a variable as base, whose logarithm is taken once per evaluation
  opSin,
  opCos,
  opSqrt,
  opAbs,
  opExp,
  opLn,
};

constexpr std::uint32_t kVariableSlots = 2;  // slot 0: first variable, slot 1: second variable
constexpr std::size_t kNoProducer = static_cast<std::size_t>(-1);

bool IsOperandKind(int kind, bool twoVariables) {
  return kind == tkNumber || kind == tkVariable1 || (twoVariables && kind == tkVariable2);
}

bool IsOneOperandKind(int kind) {
  return kind == tkUnaryMinus || kind == tkNot || (kind >= tkSin && kind <= tkSign);
}

bool IsTwoOperandKind(int kind) {
  return kind >= tkPower && kind <= tkXor;
}

Byte OpCodeOf(TTokenKind kind) {
  switch (kind) {
    case tkPlus:
      return opAdd;
    case tkMinus:
      return opSubtract;
    case tkTimes:
      return opMultiply;
    case tkDivide:
      return opDivide;
    case tkUnaryMinus:
      return opNegate;
    case tkSin:
      return opSin;
    case tkCos:
      return opCos;
    case tkSqrt:
      return opSqrt;
    case tkAbs:
      return opAbs;
    case tkExp:
      return opExp;
    case tkLn:
      return opLn;
    default:
      return IsBinaryOperatorKind(kind) ? opTwoOperands : opOneOperand;
  }
}

class TReferenceCalculator {
 public:
  TReferenceCalculator(const TStackList& postfixList, bool twoVariables) : FTwoVariables(twoVariables) {
    Prepare(postfixList);
  }
  Extended Calculate(Byte& error, Extended value1, Extended value2) {
    if (FUsesSecond && !FTwoVariables) {
      error = kMalformedListError;
      return 0;
    }
    return Run(error, value1, value2);
  }

 private:
  struct TInstruction {
    Byte code = 0;
    TTokenKind kind = 0;
    bool negativeBase = false;
    bool negate = false;
    bool leftFromLast = false;
    bool rightFromLast = false;
    bool keep = false;
    std::uint32_t target = 0, left = 0, right = 0;
  };

  void Prepare(const TStackList& postfixList);
  Extended Run(Byte& error, Extended value1, Extended value2);

  bool FTwoVariables = false;
  bool FUsesSecond = false;
  const TStackList* FSource = nullptr;
  std::size_t FSourceCount = 0;
  int FCapacity = 0;
  Byte FConstructionError = 0;
  std::vector<TInstruction> FProgram;
  std::vector<Extended> FSlots;
  std::uint32_t FResultSlot = 0;
};

void TReferenceCalculator::Prepare(const TStackList& postfixList) {
  FSource = &postfixList;
  FSourceCount = postfixList.Count();
  FConstructionError = 0;
  FUsesSecond = false;
  FProgram.clear();

  // The depth measure: operands (kinds 0 and 200..250) add one, two-operand kinds take one away. The
  // walk also checks that every operator finds its operands and that one value remains.
  const std::vector<TToken>& tokens = postfixList.Tokens();
  int depth = 0;
  int capacity = 0;
  bool sound = true;
  for (std::size_t i = tokens.size(); i-- > 0;) {
    const int kind = tokens[i].kind;
    if (kind == tkNumber || IsVariableKind(kind)) {
      sound = sound && IsOperandKind(kind, FTwoVariables);
      capacity = std::max(capacity, ++depth);
    } else if (IsBinaryOperatorKind(kind)) {
      sound = sound && IsTwoOperandKind(kind) && depth >= 2;
      --depth;
    } else {
      sound = sound && IsOneOperandKind(kind) && depth >= 1;
    }
  }
  FCapacity = capacity;
  FSlots.assign(kVariableSlots + static_cast<std::size_t>(capacity), 0);
  FResultSlot = 0;
  if (!sound || depth != 1) {
    FConstructionError = kMalformedListError;
    return;
  }

  struct TEntry {
    std::uint32_t slot;
    bool constant;
    std::size_t producer = kNoProducer;  // the instruction that computed it
  };
  std::vector<TEntry> stack;
  stack.reserve(static_cast<std::size_t>(capacity));
  const auto pushConstant = [&](Extended value) {
    stack.push_back({static_cast<std::uint32_t>(FSlots.size()), true, kNoProducer});
    FSlots.push_back(value);
  };
  for (std::size_t i = tokens.size(); i-- > 0;) {
    const TToken& token = tokens[i];
    if (token.kind == tkNumber) {
      pushConstant(token.value);
      continue;
    }
    if (token.kind == tkVariable1 || token.kind == tkVariable2) {
      FUsesSecond = FUsesSecond || token.kind == tkVariable2;
      stack.push_back({token.kind == tkVariable1 ? 0u : 1u, false, kNoProducer});
      continue;
    }
    const bool binary = IsBinaryOperatorKind(token.kind);
    const TEntry right = stack.back();
    stack.pop_back();
    TEntry left{0, true, kNoProducer};
    if (binary) {
      left = stack.back();
      stack.pop_back();
    }
    if (left.constant && right.constant && token.kind != tkRandom) {
      Byte error = 0;
      const Extended folded =
          TCalculator::Operation(token.kind, error, binary ? FSlots[left.slot] : 0, FSlots[right.slot]);
      if (error == 0) {
        pushConstant(folded);
        continue;
      }
    }
    TInstruction instruction;
    instruction.code = OpCodeOf(token.kind);
    instruction.kind = token.kind;
    instruction.left = binary ? left.slot : 0;
    instruction.right = right.slot;
    instruction.target = kVariableSlots + static_cast<std::uint32_t>(stack.size());
    if (token.kind == tkPower && right.constant) {
      const TExponentClass exponent = ClassifyExponent(FSlots[right.slot]);
      instruction.code = !left.constant && left.slot < kVariableSlots ? opPowerVariable : opPower;
      instruction.negativeBase = exponent.negativeBase;
      instruction.negate = exponent.negate;
    }
    // A value computed by the instruction just before is taken from the running result; any other
    // computed value must be kept in its slot.
    const std::size_t index = FProgram.size();
    const auto link = [&](const TEntry& operand, bool& fromLast) {
      if (operand.producer == kNoProducer) return;
      if (operand.producer + 1 == index)
        fromLast = true;
      else
        FProgram[operand.producer].keep = true;
    };
    link(left, instruction.leftFromLast);
    link(right, instruction.rightFromLast);
    FProgram.push_back(instruction);
    stack.push_back({instruction.target, false, index});
  }
  // Only the last instruction's result can remain; with no instruction the result is an operand.
  FResultSlot = stack.back().slot;
}

Extended TReferenceCalculator::Run(Byte& error, Extended value1, Extended value2) {
  error = FConstructionError;
  if (error != 0) return 0;
  Extended* const slots = FSlots.data();
  slots[0] = value1;
  slots[1] = value2;
  // ln|variable| for powers of a variable, taken at most once per evaluation.
  Extended logarithms[kVariableSlots];
  bool haveLogarithm[kVariableSlots] = {false, false};
  // The last result stays in a register: most values are used by the next instruction.
  Extended last = slots[FResultSlot];
  for (const TInstruction& instruction : FProgram) {
    const Extended l = instruction.leftFromLast ? last : slots[instruction.left];
    const Extended a = instruction.rightFromLast ? last : slots[instruction.right];  // right or only operand
    Extended result;
    switch (instruction.code) {
      case opAdd:
        result = CleanSum(l + a, l, a);
        break;
      case opSubtract:
        result = CleanSum(l - a, l, a);
        break;
      case opMultiply:
        result = l * a;
        break;
      case opDivide:
        if (a == 0) {
          error = 7;
          return 0;
        }
        result = l / a;
        break;
      case opNegate:
        result = -a;
        break;
      case opPower:
      case opPowerVariable: {
        Extended lnAbs = 0;
        if (l != 0) {
          if (instruction.code == opPower) {
            lnAbs = std::log(std::fabs(l));
          } else {
            if (!haveLogarithm[instruction.left]) {
              logarithms[instruction.left] = std::log(std::fabs(l));
              haveLogarithm[instruction.left] = true;
            }
            lnAbs = logarithms[instruction.left];
          }
        }
        result = PowerOf(l, a, {instruction.negativeBase, instruction.negate}, lnAbs, error);
        if (error != 0) return 0;
        break;
      }
      case opSin:
        result = Sine(a, error);
        if (error != 0) return 0;
        break;
      case opCos:
        result = Cosine(a, error);
        if (error != 0) return 0;
        break;
      case opSqrt:
        if (a < 0 || std::isnan(a)) {
          error = 8;
          return 0;
        }
        result = std::sqrt(a);
        break;
      case opAbs:
        result = std::fabs(a);
        break;
      case opExp:
        if (a >= kExpLimit || std::isnan(a)) {
          error = a >= kExpLimit ? 7 : 8;
          return 0;
        }
        result = a <= -kExpLimit ? 0 : std::exp(a);
        break;
      case opLn:
        if (!(a > 0)) {
          error = 8;
          return 0;
        }
        result = std::log(a);
        break;
      case opOneOperand:
        result = TCalculator::Operation(instruction.kind, error, 0, a);
        if (error != 0) return 0;
        break;
      default:
        result = TCalculator::Operation(instruction.kind, error, l, a);
        if (error != 0) return 0;
    }
    if (!(std::fabs(result) <= kResultLimit)) {
      error = 8;
      return 0;
    }
    if (instruction.keep) slots[instruction.target] = result;
    last = result;
  }
  return NormalizeNumber(last);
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

bool SameBits(Extended a, Extended b) {
  return std::memcmp(&a, &b, 10) == 0;
}

std::string Show(Extended x) {
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 21);
  return std::string(text, written.ptr);
}

// Runs one list through the calculator and the reference for a sequence of value pairs, RANDOM drawing
// the same numbers in both; reports the first few differences.
class TComparison {
 public:
  TComparison(const TStackList& list, bool twoVariables) : FList(list), FTwoVariables(twoVariables) {}

  void Check(Extended x, Extended y) {
    TReferenceCalculator& reference = Reference();
    const std::uint64_t seed = ++FSeed;
    SetRandomSeed(seed);
    Byte expectedError = 99;
    const Extended expected = reference.Calculate(expectedError, x, y);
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
  TReferenceCalculator& Reference() {
    if (!FReference) FReference = std::make_unique<TReferenceCalculator>(FList, FTwoVariables);
    return *FReference;
  }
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
  std::unique_ptr<TReferenceCalculator> FReference;
  std::unique_ptr<TCalculator> FCalculator;
  std::unique_ptr<TCalculator2Var> FCalculator2;
};

#if defined(__SANITIZE_ADDRESS__)
constexpr int kLists = 300;  // the sanitized build checks fewer lists
#else
constexpr int kLists = 4000;
#endif

TEST(CompiledProgram, RandomListsAgreeWithTheEarlierEvaluator) {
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

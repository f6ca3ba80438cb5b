// Formula engine: tokens, token lists, the tokenizer, the infix-to-postfix transformer, the evaluator,
// the number helpers and error codes.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formula/Extended.h"

// Token kinds; the numbers are stored in lists and trees and tested as ranges:
// 30..99 two-operand operators, 100..199 functions, 200..250 variables.
using TTokenKind = Byte;

enum : TTokenKind {
  tkNumber = 0,
  tkPi = 1,
  tkOpenBracket = 2,
  tkCloseBracket = 3,
  tkUnaryMinus = 10,
  tkNot = 11,
  tkPower = 30,
  tkMinus = 31,
  tkPlus = 32,
  tkTimes = 33,
  tkDivide = 34,
  tkLess = 35,
  tkGreater = 36,
  tkLessEqual = 37,
  tkGreaterEqual = 38,
  tkNotEqual = 39,
  tkEqual = 40,
  tkAnd = 41,
  tkOr = 42,
  tkXor = 43,
  tkEmptyOperand = 51,  // expression trees only
  tkSubtree = 52,       // expression trees only
  tkSin = 101,
  tkCos = 102,
  tkSqrt = 103,
  tkAtan = 104,
  tkAbs = 105,
  tkExp = 106,
  tkInt = 107,
  tkFrac = 108,
  tkLn = 109,
  tkLg = 110,
  tkTan = 111,
  tkCot = 112,
  tkAsin = 113,
  tkAcos = 114,
  tkSinh = 115,
  tkCosh = 116,
  tkTanh = 117,
  tkCoth = 118,
  tkAsinh = 119,
  tkAcosh = 120,
  tkAtanh = 121,
  tkAcoth = 122,
  tkRandom = 123,
  tkRound = 124,
  tkSign = 125,
  tkVariable1 = 200,
  tkVariable2 = 201,
};

constexpr bool IsBinaryOperatorKind(int kind) {
  return kind >= 30 && kind <= 99;
}
constexpr bool IsFunctionKind(int kind) {
  return kind >= 100 && kind <= 199;
}
constexpr bool IsVariableKind(int kind) {
  return kind >= 200 && kind <= 250;
}

struct TToken {
  TTokenKind kind = tkNumber;
  Extended value = 0;
};

struct TKeyword {
  std::string_view text;
  TTokenKind kind;
};

// Scanned in order; the last equal entry wins, so "-" always leaves the table as a subtraction.
extern const std::array<TKeyword, 44> KeywordTable;

// The engine's one-byte error codes. The numbers are its contract with the callers, which show the
// message of a code through the translator.
enum TErrorCode : Byte {
  ecNone = 0,
  ecUnknownToken = 1,       // tokenizer: neither keyword, number nor variable
  ecBadNeighbours = 2,      // syntax check: two tokens that may not follow each other
  ecMissingClose = 3,       // transformer: an opening bracket left unclosed
  ecMissingOpen = 4,        // transformer: a closing bracket without an opening one
  ecTooFewOperations = 5,   // reserved: nothing produces it
  ecTooManyOperations = 6,  // reserved: nothing produces it
  ecDivisionByZero = 7,     // evaluator: division by zero, the functions' own domain checks, big exponents
  ecInvalidOperation = 8,   // evaluator: root, logarithm or power outside its domain, overflow, NaN
};

// The message of each code, indexed by the code; the entry of ecNone is empty. The texts of 5 to 8 are
// Russian as built in; like the others they reach the user through the translator.
inline constexpr std::array<std::string_view, 9> ErrorMessages = [] {
  std::array<std::string_view, 9> texts{};
  texts[ecUnknownToken] = "Syntax error";
  texts[ecBadNeighbours] = "Syntax error";
  texts[ecMissingClose] = "Not enough ')' ";
  texts[ecMissingOpen] = "Not enough '(' ";
  texts[ecTooFewOperations] = "недостаток операций";
  texts[ecTooManyOperations] = "избыток операций";
  texts[ecDivisionByZero] = "деление на ноль";
  texts[ecInvalidOperation] = "корень из -1";
  return texts;
}();

// Character class of a formula character: 1 "." and digits, 2 letters A..Z, 3 brackets,
// 4 "*+-/^", 5 "<=>", 0 every other character.
int CharClass(char c);

// A list of tokens used as stack, infix list and postfix list. The top is the most recently pushed
// token. Tokenizer lists hold the formula's first token at the bottom; postfix lists hold the first
// token to evaluate at the top.
class TStackList {
 public:
  void Push(TTokenKind kind, Extended value);
  // Removes the top token; on an empty list only sets `empty`.
  void Pop(TTokenKind& kind, Extended& value, bool& empty);
  // Reads the token `depth` places below the top (0 = top); leaves the outputs alone past the end.
  void Peek(TTokenKind& kind, Extended& value, bool& atEnd, std::size_t depth) const;
  // Replaces the list by a new one holding its tokens in reverse order.
  static void Reverse(std::unique_ptr<TStackList>& list);

  bool Empty() const { return FTokens.empty(); }
  std::size_t Count() const { return FTokens.size(); }
  // Tokens from the bottom (index 0) to the top.
  const std::vector<TToken>& Tokens() const { return FTokens; }

 private:
  std::vector<TToken> FTokens;  // bottom first
};

// The text with every blank (code 32) removed.
std::string DeleteSpaces(std::string_view text);
// Upper-case copy; only a..z change.
std::string UpCaseString(std::string_view text);
void UpCaseInPlace(std::string& text);

// Tokenizer: formula text to an infix token list, with the neighbour check.
class TLexAnalysator {
 public:
  virtual ~TLexAnalysator() = default;

  void Analyze(std::string_view formula, std::string_view varName, std::unique_ptr<TStackList>& list,
               Byte& error);
  // Always stores a new list in `list`, also on failure. error: ecNone, ecUnknownToken or
  // ecBadNeighbours.
  void AnalyzeVars(std::string_view formula, std::string_view varName1, std::string_view varName2,
                   std::unique_ptr<TStackList>& list, Byte& error);
  // Length of the token that starts at the 1-based position.
  static std::size_t TokenLength(std::string_view text, std::size_t position);
  // Sets error to ecBadNeighbours at the first pair of neighbours that may not follow each other.
  static void CheckSyntax(const TStackList& list, Byte& error);
};

// Infix-to-postfix transformer.
class TExpTransformator {
 public:
  virtual ~TExpTransformator() = default;

  // Consumes the infix list; always stores a new postfix list. Sets error to ecMissingClose or
  // ecMissingOpen on failure and leaves it unchanged on success.
  void Transform(std::unique_ptr<TStackList> infixList, std::unique_ptr<TStackList>& postfixList,
                 Byte& error);
  // Index (0 = top) of the nearest "(" on the stack; -1 and ecMissingOpen when there is none.
  static int FindOpenBracket(const TStackList& stack, Byte& error);
  static void MoveTokens(TStackList& fromList, TStackList& toList, std::size_t count);
  // Index of the deepest stacked entry that must leave before `kind` is pushed, or -1.
  static int LastToPop(const TStackList& stack, TTokenKind kind);
};

// The pipeline of every caller: "(" + formula + ")" tokenized with the variable names (the second
// may be empty) and transformed. Sets error to ecNone first; returns the postfix list, or null with the
// tokenizer's or transformer's code in `error`.
std::unique_ptr<TStackList> CompileFormula(std::string_view formula, std::string_view varName1,
                                           std::string_view varName2, Byte& error);

// True when the formula is empty after removing blanks (error unchanged) or tokenizes and transforms
// without error; false with the code in `error` otherwise.
bool CheckExpression(std::string_view formula, std::string_view varName, Byte& error);

// ---- evaluation ----

// Code of an evaluator built from a postfix list it cannot evaluate: one that would run out of operands,
// leave other than exactly one value, hold a kind the evaluator does not know, or (one variable) hold
// the second variable.
constexpr Byte kMalformedListError = ecInvalidOperation;

// The truth of a number: x > 0.
bool IsTrue(Extended x);
// 1 for true, 0 for false.
Extended BoolToFloat(bool b);

// Rounds to 12 significant decimal digits: magnitudes below 1E-200 become 0, magnitudes above 1E2000
// (and NaN) come back unchanged. Runs on every computed value; returns exactly what
// NormalizeNumberByText returns, without going through text. Inline below: ordinary magnitudes are
// rounded in place, every other value by NormalizeNumberGeneral.
inline Extended NormalizeNumber(Extended x);
// The same rounding for every value, without going through text but for a value that lies too close to
// a rounding tie to decide with 128-bit powers of ten.
Extended NormalizeNumberGeneral(Extended x);
// The reference rounding of NormalizeNumber: written in scientific notation with 12 significant digits
// and read back, independent of the process locale.
Extended NormalizeNumberByText(Extended x);
// Magnitudes below 1E-200 become 0, above 1E2000 stay; otherwise x = m * 2^e with 0.5 <= |m| < 1 and
// m is rounded to RoundHalfAway(m * 1E11) / 1E11.
Extended RoundMantissa(Extended x);
// Rounds to an integer, halves away from zero (2.5 gives 3, -2.5 gives -3).
Extended RoundHalfAway(Extended x);
// Rounds to an integer, halves to the even neighbour (2.5 gives 2, 3.5 gives 4, -2.5 gives -2), whatever
// the processor's rounding mode; infinities and NaN come back unchanged.
Extended RoundHalfEven(Extended x);
// RoundHalfEven for a value known to round into the range of int (pixels, percentages).
inline int RoundHalfEvenInt(Extended x) {
  return static_cast<int>(RoundHalfEven(x));
}
// 10^n by repeated squaring; the reciprocal of 10^-n for negative n.
Extended Power10(int n);
// x in fixed notation with `decimals` decimals (rounded to nearest, exact binary ties to even), the
// trailing zeros of its fraction and then a trailing point removed, as a person writes a decimal; empty
// for a magnitude of 1E63 or more, for infinities and NaN.
std::string FixedDecimalText(Extended x, int decimals);
// A decimal text with the trailing zeros of its fraction and then a trailing point removed.
std::string WithoutTrailingZeros(std::string_view decimal);
// Seeds the generator of RANDOM; it is seeded from the clock when the program starts.
void SetRandomSeed(std::uint64_t seed);

// Evaluates a postfix list in one variable (kind 200). Made once per formula; evaluation allocates
// nothing. Not reentrant: one evaluation at a time.
class TCalculator {
 public:
  explicit TCalculator(const TStackList& postfixList);
  virtual ~TCalculator();

  // Evaluates the list with the first variable equal to x. error: ecNone, or ecDivisionByZero or
  // ecInvalidOperation (the value then means nothing); kMalformedListError without evaluating when
  // the list cannot be evaluated (or uses a second variable). The list is the one the calculator was made
  // from; a different list (another object or another length) is compiled anew first.
  Extended Calculate(const TStackList& postfixList, Byte& error, Extended x);
  // Applies one operator or function; one-operand kinds use `right` (callers pass 0 as `left`). Sets
  // error to ecNone first, then to ecDivisionByZero or ecInvalidOperation on failure (also for an
  // unknown kind).
  static Extended Operation(TTokenKind kind, Byte& error, Extended left, Extended right);

  // 0 when the list can be evaluated, else kMalformedListError.
  Byte ConstructionError() const { return FConstructionError; }
  // The greatest number of values the list holds on the value stack.
  int Capacity() const { return FCapacity; }

 protected:
  TCalculator(const TStackList& postfixList, bool twoVariables);
  Extended Evaluate(const TStackList& postfixList, Byte& error, Extended value1, Extended value2);

 private:
  static constexpr std::uint32_t kNotCached = static_cast<std::uint32_t>(-1);

  // One operation of the compiled program: target = kind(left, right), operands and target are slots.
  struct TInstruction {
    Byte code = 0;  // the operation and where its operands come from
    TTokenKind kind = 0;
    bool negativeBase = false;  // a constant exponent that allows negative bases
    bool negate = false;        // and gives them a negative result
    bool keep = false;          // the result is used later than by the next instruction
    Byte variable = 0;          // the one variable a cached result depends on (0 or 1)
    std::uint32_t target = 0, left = 0, right = 0;
    std::uint32_t cache = kNotCached;  // its first entry in FCache, followed by one per recent value
  };

  // The result of a costly instruction that depends on one variable only, valid while the variable's
  // place in the table of recent values holds the value of the stamp.
  struct TCachedResult {
    Extended value = 0;
    std::uint64_t stamp = 0;
  };
  // Recent values of one variable, each in the place its bits hash to; a place taken by another
  // value gets a new stamp, which makes the results kept there stale.
  static constexpr std::uint32_t kRecentValues = 4096;
  struct TRecentValue {
    Extended value = 0;
    std::uint64_t stamp = 0;
  };

  void Prepare(const TStackList& postfixList);
  [[gnu::noinline]] Extended PrepareAndEvaluate(const TStackList& postfixList, Byte& error, Extended value1,
                                                Extended value2, bool twoValues);
  // Runs the program on the variables in their slots; `start` is the value of slot FStartSlot.
  Extended Run(Byte& error, const Extended& start);
  template <bool cached>
  Extended RunProgram(Byte& error, const Extended& start);

  bool FTwoVariables = false;
  bool FUsesSecond = false;
  const TStackList* FSource = nullptr;  // the list compiled, to notice a different one
  std::size_t FSourceCount = 0;
  int FCapacity = 0;
  Byte FConstructionError = ecNone;
  std::vector<TInstruction> FProgram;
  std::vector<Extended> FSlots;  // variables, temporaries, constants
  std::uint32_t FResultSlot = 0;
  std::uint32_t FStartSlot = 0;  // the slot whose value the running result starts with
  // Grids evaluate the same values of each variable again and again (a column keeps x, every column
  // runs through the same values of y); results that depend on one variable alone are kept for each
  // of its recent values: kRecentValues results per cached instruction.
  std::vector<TCachedResult> FCache;
  std::vector<TRecentValue> FRecent[2];
  std::uint32_t FPlaces[2] = {0, 0};  // the places of the variables' current values
  std::uint64_t FStamps[2] = {0, 0};  // their stamps; 0 before the first evaluation
  std::uint64_t FLastStamp = 0;
};

// ---- NormalizeNumber, inline ----

namespace NormalizeDetail {

// Binary exponents whose whole binade [2^e, 2^(e+1)) has decimal exponents -11..33: the 12 digits are
// x * 10^(11 - d) with 11 - d in -22..22, where the powers of ten are exact doubles.
constexpr int kFirstExponent = -36;
constexpr int kLastExponent = 111;
constexpr unsigned kBinadeCount = kLastExponent - kFirstExponent + 1;

// The sign of 10^decimal - 2^binary, for the exponents of the table.
constexpr int ComparePowers(int decimal, int binary) {
  if ((decimal >= 0) != (binary >= 0)) return decimal >= 0 ? 1 : -1;
  unsigned __int128 ten = 1, two = 1;
  for (int i = 0; i < (decimal >= 0 ? decimal : -decimal); ++i) ten *= 10;
  two <<= (binary >= 0 ? binary : -binary);
  const int sign = ten > two ? 1 : (ten < two ? -1 : 0);
  return decimal >= 0 ? sign : -sign;
}

// The decimal exponent of a binade's start, and the greatest 52-bit double fraction of the binade whose
// value lies below 10^(decimal + 1): all ones when the binade holds no power of ten.
struct TBinade {
  std::uint64_t belowNextDecade = 0;
  int decimal = 0;
};

constexpr std::array<TBinade, kBinadeCount> kBinades = [] {
  std::array<TBinade, kBinadeCount> binades{};
  for (int e = kFirstExponent; e <= kLastExponent; ++e) {
    TBinade& binade = binades[static_cast<std::size_t>(e - kFirstExponent)];
    int d = -12;
    while (ComparePowers(d + 1, e) <= 0) ++d;
    binade.decimal = d;
    binade.belowNextDecade = ~std::uint64_t{0};
    if (ComparePowers(d + 1, e + 1) >= 0) continue;
    // The least 53-bit significand m with m * 2^(e - 52) >= 10^(d + 1), less one, without its
    // integer bit.
    const int shift = 52 - e;
    unsigned __int128 numerator = 1, denominator = 1;
    for (int i = 0; i < (d + 1 >= 0 ? d + 1 : -(d + 1)); ++i) (d + 1 >= 0 ? numerator : denominator) *= 10;
    if (shift >= 0)
      numerator <<= shift;
    else
      denominator <<= -shift;
    binade.belowNextDecade = static_cast<std::uint64_t>((numerator + denominator - 1) / denominator - 1) -
                             (std::uint64_t{1} << 52);
  }
  return binades;
}();

// Every binade's 12 digits scale by 10^k with k in -22..22.
static_assert([] {
  for (const TBinade& binade : kBinades) {
    const int last = binade.decimal + (binade.belowNextDecade != ~std::uint64_t{0} ? 1 : 0);
    if (binade.decimal < -11 || last > 33) return false;
  }
  return true;
}());

// 10^0 .. 10^22, exact as doubles.
constexpr std::array<double, 23> kExactPowers = [] {
  std::array<double, 23> powers{};
  double power = 1;
  for (double& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// The significand and the sign-and-exponent word of x. Exactly these 8 and 2 bytes are read: a wider
// read of the exponent word cannot be served from the store that put x in memory and waits for it.
inline void ReadBits(const Extended& x, std::uint64_t& significand, unsigned& signExponent) {
  asm("movq (%2), %0\n\tmovzwl 8(%2), %1" : "=&r"(significand), "=r"(signExponent) : "r"(&x), "m"(x));
}

}  // namespace NormalizeDetail

// The 12 digits are n = round(x * 10^k) with k = 11 - d, and the result is n / 10^k (or n * 10^-k),
// one correctly rounded operation on exact values as reading the text back gives. The scaled value
// comes from one such operation too, and the halves between integers below 2^40 are extended values,
// so it lies on the same side of a half as the exact product; one that lands on a half (an exact tie or
// not) takes the general path.
// The decimal exponent d is found from x rounded to a double, whose bits come back from memory sooner
// than those of an extended: the rounding can put x, when it lies within 2^-53 (relative) of a power of ten,
// into the decade beside it, where its digits come out as 10^12 or 10^11 and the result is that power of ten
// all the same. Other magnitudes, NaNs and invalid encodings take the general path.
inline Extended NormalizeNumber(Extended x) {
  using namespace NormalizeDetail;
  const auto bits = std::bit_cast<std::uint64_t>(static_cast<double>(x));
  const unsigned binade =
      static_cast<unsigned>((bits >> 52) & 0x7FF) - static_cast<unsigned>(1023 + kFirstExponent);
  if (binade >= kBinadeCount) [[unlikely]] {
    // Zero, and magnitudes that round to zero as doubles (far below 1E-200), become 0 here.
    if ((bits << 1) == 0) return 0;
    return NormalizeNumberGeneral(x);
  }
  const TBinade& entry = kBinades[binade];
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const int k = 11 - entry.decimal - (fraction > entry.belowNextDecade ? 1 : 0);
  // Rounding to an integer takes the processor's rounding, to nearest with halves to even.
  if (k >= 0) {
    const Extended power = kExactPowers[static_cast<std::size_t>(k)];
    const Extended scaled = x * power;
    const Extended digits = std::rint(scaled);
    if (!(std::fabs(scaled - digits) < 0.5L)) [[unlikely]]
      return NormalizeNumberGeneral(x);
    return digits / power;
  }
  const Extended power = kExactPowers[static_cast<std::size_t>(-k)];
  const Extended scaled = x / power;
  const Extended digits = std::rint(scaled);
  if (!(std::fabs(scaled - digits) < 0.5L)) [[unlikely]]
    return NormalizeNumberGeneral(x);
  return digits * power;
}

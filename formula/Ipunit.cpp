// Formula engine: tokens, token lists, the tokenizer, the infix-to-postfix transformer, the evaluator,
// the number helpers and error codes.
#include "formula/Ipunit.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>

const std::array<TKeyword, 44> KeywordTable = {{
    {"(", tkOpenBracket}, {")", tkCloseBracket},  {"-", tkUnaryMinus}, {"-", tkMinus},     {"+", tkPlus},
    {"*", tkTimes},       {"/", tkDivide},        {"^", tkPower},      {"<", tkLess},      {">", tkGreater},
    {"<=", tkLessEqual},  {">=", tkGreaterEqual}, {"<>", tkNotEqual},  {"=", tkEqual},     {"AND", tkAnd},
    {"OR", tkOr},         {"XOR", tkXor},         {"NOT", tkNot},      {"SIN", tkSin},     {"COS", tkCos},
    {"TAN", tkTan},       {"FRAC", tkFrac},       {"EXP", tkExp},      {"LN", tkLn},       {"LG", tkLg},
    {"SQRT", tkSqrt},     {"ATAN", tkAtan},       {"ASIN", tkAsin},    {"ACOS", tkAcos},   {"ABS", tkAbs},
    {"INT", tkInt},       {"COT", tkCot},         {"SINH", tkSinh},    {"COSH", tkCosh},   {"TANH", tkTanh},
    {"COTH", tkCoth},     {"ASINH", tkAsinh},     {"ACOSH", tkAcosh},  {"ATANH", tkAtanh}, {"ACOTH", tkAcoth},
    {"PI", tkPi},         {"RANDOM", tkRandom},   {"SIGN", tkSign},    {"ROUND", tkRound},
}};

int CharClass(char c) {
  if (c == '.' || (c >= '0' && c <= '9')) return 1;
  if (c >= 'A' && c <= 'Z') return 2;
  if (c == '(' || c == ')') return 3;
  if (c == '*' || c == '+' || c == '-' || c == '/' || c == '^') return 4;
  if (c == '<' || c == '=' || c == '>') return 5;
  return 0;
}

// ---- TStackList ----

void TStackList::Push(TTokenKind kind, Extended value) {
  FTokens.push_back({kind, value});
}

void TStackList::Pop(TTokenKind& kind, Extended& value, bool& empty) {
  empty = FTokens.empty();
  if (empty) return;
  kind = FTokens.back().kind;
  value = FTokens.back().value;
  FTokens.pop_back();
}

void TStackList::Peek(TTokenKind& kind, Extended& value, bool& atEnd, std::size_t depth) const {
  atEnd = depth >= FTokens.size();
  if (atEnd) return;
  const TToken& token = FTokens[FTokens.size() - 1 - depth];
  kind = token.kind;
  value = token.value;
}

void TStackList::Reverse(std::unique_ptr<TStackList>& list) {
  auto reversed = std::make_unique<TStackList>();
  if (list) {
    reversed->FTokens.assign(list->FTokens.rbegin(), list->FTokens.rend());
  }
  list = std::move(reversed);
}

// ---- text helpers ----

std::string DeleteSpaces(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text)
    if (c != ' ') result += c;
  return result;
}

void UpCaseInPlace(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

std::string UpCaseString(std::string_view text) {
  std::string result(text);
  UpCaseInPlace(result);
  return result;
}

// ---- TLexAnalysator ----

namespace {

// The extended nearest to pi.

bool InSet(int kind, std::initializer_list<std::pair<int, int>> ranges) {
  for (auto [low, high] : ranges)
    if (kind >= low && kind <= high) return true;
  return false;
}

// Converts a run of digits with at most one point (leading or trailing allowed, a lone point is 0).
// Fails on a second point and on a value too large for the extended type; a value too small for it
// reads as 0. Independent of the process locale.
bool ConvertNumber(std::string_view run, Extended& value) {
  if (std::count(run.begin(), run.end(), '.') > 1) return false;
  if (run == ".") {
    value = 0;
    return true;
  }
  Extended result = 0;
  const auto [end, ec] =
      std::from_chars(run.data(), run.data() + run.size(), result, std::chars_format::fixed);
  if (ec == std::errc::result_out_of_range) {
    // Out of range is an overflow when a nonzero digit stands before the point, else an underflow.
    const std::string_view whole = run.substr(0, run.find('.'));
    if (whole.find_first_not_of('0') != std::string_view::npos) return false;
    value = 0;
    return true;
  }
  if (ec != std::errc() || end != run.data() + run.size()) return false;
  value = result;
  return true;
}

}  // namespace

std::size_t TLexAnalysator::TokenLength(std::string_view text, std::size_t position) {
  if (position < 1 || position > text.size()) return 0;
  const int cls = CharClass(text[position - 1]);
  if (cls == 3) return 1;
  std::size_t length = 1;
  while (position - 1 + length < text.size() && CharClass(text[position - 1 + length]) == cls) ++length;
  return length;
}

void TLexAnalysator::Analyze(std::string_view formula, std::string_view varName,
                             std::unique_ptr<TStackList>& list, Byte& error) {
  AnalyzeVars(formula, varName, "", list, error);
}

void TLexAnalysator::AnalyzeVars(std::string_view formula, std::string_view varName1,
                                 std::string_view varName2, std::unique_ptr<TStackList>& list, Byte& error) {
  error = ecNone;
  const std::string text = UpCaseString(formula);
  const std::string name1 = UpCaseString(varName1);
  const std::string name2 = UpCaseString(varName2);
  list = std::make_unique<TStackList>();
  int previous = -1;  // kind of the previously pushed token; -1 belongs to no set
  std::size_t position = 1;
  while (position <= text.size()) {
    if (text[position - 1] == ' ') {
      ++position;
      continue;
    }
    constexpr int kUnrecognised = -1;
    int kind = kUnrecognised;
    Extended value = 0;
    std::size_t length = TokenLength(text, position);
    const std::string_view run = std::string_view(text).substr(position - 1, length);
    const int cls = CharClass(run[0]);

    if (cls != 0) {
      for (const TKeyword& keyword : KeywordTable)
        if (keyword.text == run) kind = keyword.kind;
      if (kind == tkUnaryMinus || kind == tkMinus)
        kind = InSet(previous, {{2, 2}, {11, 11}, {35, 43}}) ? tkUnaryMinus : tkMinus;
      if (!name1.empty() && run == name1) kind = tkVariable1;
      if (!name2.empty() && run == name2) kind = tkVariable2;
      if (cls == 1) {
        Extended number = 0;
        if (ConvertNumber(run, number)) {
          kind = tkNumber;
          value = number;
        }
      }
      if (kind == tkPi) {
        kind = tkNumber;
        value = Pi;
      }
      // An unknown run of letters is read again one letter at a time: XY is X and Y.
      if (kind == kUnrecognised && length > 1 && cls == 2) {
        length = 1;
        const std::string_view letter = run.substr(0, 1);
        if (!name1.empty() && letter == name1) kind = tkVariable1;
        if (!name2.empty() && letter == name2) kind = tkVariable2;
      }
    }
    // Characters outside the classes (non-ASCII bytes included) are never part of a formula.
    if (kind == kUnrecognised) {
      error = ecUnknownToken;
      return;
    }
    if (InSet(previous, {{0, 0}, {3, 3}, {200, 250}}) && InSet(kind, {{0, 0}, {2, 2}, {100, 250}}))
      list->Push(tkTimes, 0);
    list->Push(static_cast<TTokenKind>(kind), value);
    previous = kind;
    position += length;
  }
  CheckSyntax(*list, error);
}

void TLexAnalysator::CheckSyntax(const TStackList& list, Byte& error) {
  const std::vector<TToken>& tokens = list.Tokens();
  for (std::size_t i = tokens.size(); i-- > 1;) {
    const int left = tokens[i - 1].kind;
    const int right = tokens[i].kind;
    bool allowed = true;
    if (left == 0 || left == 3 || IsVariableKind(left))
      allowed = InSet(right, {{3, 3}, {30, 99}});
    else if (left == 2)
      allowed = InSet(right, {{0, 0}, {2, 2}, {10, 29}, {100, 250}});
    else if (left == 10)
      allowed = InSet(right, {{0, 0}, {2, 2}, {100, 250}});
    else if (left == 11)
      allowed = InSet(right, {{0, 0}, {2, 2}, {10, 11}, {100, 250}});
    else if (IsFunctionKind(left))
      allowed = right == 2;
    else if (left >= 30 && left <= 34)
      allowed = InSet(right, {{0, 0}, {2, 2}, {100, 250}});
    else if (left >= 35 && left <= 40)
      allowed = InSet(right, {{0, 0}, {2, 2}, {10, 10}, {100, 250}});
    else if (left >= 41 && left <= 43)
      allowed = InSet(right, {{0, 0}, {2, 2}, {10, 11}, {100, 250}});
    if (!allowed) {
      error = ecBadNeighbours;
      return;
    }
  }
}

// ---- TExpTransformator ----

namespace {

// Whether a stacked kind must leave before the incoming kind is pushed.
bool MustLeaveBefore(int incoming, int stacked) {
  switch (incoming) {
    case tkUnaryMinus:
    case tkMinus:
    case tkPlus:
      return InSet(stacked, {{10, 10}, {30, 34}, {100, 199}});
    case tkNot:
    case tkLess:
    case tkGreater:
    case tkLessEqual:
    case tkGreaterEqual:
    case tkNotEqual:
    case tkEqual:
      return InSet(stacked, {{10, 10}, {30, 40}, {100, 199}});
    case tkPower:
      return IsFunctionKind(stacked);
    case tkTimes:
    case tkDivide:
      return InSet(stacked, {{30, 30}, {33, 34}, {100, 199}});
    case tkAnd:
    case tkOr:
    case tkXor:
      return InSet(stacked, {{10, 11}, {30, 43}, {100, 199}});
    default:
      return false;
  }
}

}  // namespace

int TExpTransformator::LastToPop(const TStackList& stack, TTokenKind kind) {
  const std::vector<TToken>& tokens = stack.Tokens();
  int result = -1;
  for (std::size_t depth = 0; depth < tokens.size(); ++depth) {
    const int stacked = tokens[tokens.size() - 1 - depth].kind;
    if (stacked == tkOpenBracket) break;
    if (MustLeaveBefore(kind, stacked)) result = static_cast<int>(depth);
  }
  return result;
}

int TExpTransformator::FindOpenBracket(const TStackList& stack, Byte& error) {
  const std::vector<TToken>& tokens = stack.Tokens();
  for (std::size_t depth = 0; depth < tokens.size(); ++depth)
    if (tokens[tokens.size() - 1 - depth].kind == tkOpenBracket) return static_cast<int>(depth);
  error = ecMissingOpen;
  return -1;
}

void TExpTransformator::MoveTokens(TStackList& fromList, TStackList& toList, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    TTokenKind kind = 0;
    Extended value = 0;
    bool empty = false;
    fromList.Pop(kind, value, empty);
    if (empty) return;
    toList.Push(kind, value);
  }
}

void TExpTransformator::Transform(std::unique_ptr<TStackList> infixList,
                                  std::unique_ptr<TStackList>& postfixList, Byte& error) {
  TStackList::Reverse(infixList);
  TStackList stack;
  postfixList = std::make_unique<TStackList>();
  TTokenKind kind = 0;
  Extended value = 0;
  bool empty = false;
  for (;;) {
    infixList->Pop(kind, value, empty);
    if (empty) break;
    if (kind == tkNumber || IsVariableKind(kind)) {
      postfixList->Push(kind, value);
    } else if (kind == tkOpenBracket) {
      stack.Push(kind, value);
    } else if (kind == tkCloseBracket) {
      Byte bracketError = ecNone;
      const int index = FindOpenBracket(stack, bracketError);
      if (bracketError != 0) {
        error = bracketError;
        return;  // the output stays unreversed, as it is only freed
      }
      MoveTokens(stack, *postfixList, static_cast<std::size_t>(index));
      stack.Pop(kind, value, empty);
    } else {
      const int index = LastToPop(stack, kind);
      if (index >= 0) MoveTokens(stack, *postfixList, static_cast<std::size_t>(index) + 1);
      stack.Push(kind, value);
    }
  }
  stack.Pop(kind, value, empty);
  if (!empty) error = ecMissingClose;
  TStackList::Reverse(postfixList);
}

std::unique_ptr<TStackList> CompileFormula(std::string_view formula, std::string_view varName1,
                                           std::string_view varName2, Byte& error) {
  error = ecNone;
  std::string wrapped;
  wrapped.reserve(formula.size() + 2);
  wrapped += '(';
  wrapped += formula;
  wrapped += ')';
  std::unique_ptr<TStackList> infix;
  TLexAnalysator().AnalyzeVars(wrapped, varName1, varName2, infix, error);
  if (error != ecNone) return nullptr;
  std::unique_ptr<TStackList> postfix;
  TExpTransformator().Transform(std::move(infix), postfix, error);
  if (error != ecNone) return nullptr;
  return postfix;
}

bool CheckExpression(std::string_view formula, std::string_view varName, Byte& error) {
  if (DeleteSpaces(formula).empty()) return true;
  return CompileFormula(formula, varName, "", error) != nullptr;
}

// ---- number helpers ----

bool IsTrue(Extended x) {
  return x > 0;
}

// Read from a table rather than chosen by a jump: the truth of a computed comparison is as random as
// the values compared.
Extended BoolToFloat(bool b) {
  static constexpr double kValues[2] = {0, 1};
  return kValues[b ? 1 : 0];
}

Extended NormalizeNumberByText(Extended x) {
  const Extended magnitude = std::fabs(x);
  if (magnitude < 1E-200L) return 0;
  if (!(magnitude <= 1E2000L)) return x;  // NaN included
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 11);
  Extended result = x;
  std::from_chars(text, written.ptr, result, std::chars_format::scientific);
  return result;
}

namespace {

// The 80-bit layout: a 64-bit mantissa with explicit integer bit, then 15 exponent bits and the sign.
constexpr int kExponentBias = 16383;

inline int BinaryExponent(Extended magnitude) {
  std::uint16_t signExponent = 0;
  std::memcpy(&signExponent, reinterpret_cast<const char*>(&magnitude) + 8, sizeof signExponent);
  return (signExponent & 0x7FFF) - kExponentBias;
}

// mantissa / 2^63 * 2^exponent; the mantissa has its top bit set and the exponent is in range.
inline Extended ComposeExtended(std::uint64_t mantissa, int exponent) {
  const auto signExponent = static_cast<std::uint16_t>(exponent + kExponentBias);
  Extended x = 0;
  std::memcpy(&x, &mantissa, sizeof mantissa);
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &signExponent, sizeof signExponent);
  return x;
}

// Decimal exponents of the magnitudes from 1E-200L to 1E2000L (-201 only if 1E-200L rounds below
// 1E-200).
constexpr int kFirstDecade = -201;
constexpr int kLastDecade = 2000;

// 10^k as its leading 128 bits (truncated) and binary exponent: 10^k = (high * 2^64 + low + f) *
// 2^exponent with 0 <= f < 1, f = 0 when exact.
struct TPowerOfTen {
  std::uint64_t high = 0, low = 0;
  int exponent = 0;
  bool exact = false;
};

// What rounding a magnitude of decimal exponent d to 12 digits needs: 10^(11 - d) to scale it to the
// digits, 10^(d - 11) to scale the digits back, and where 10^(d + 1) lies, to find d.
struct TDecadeScale {
  TPowerOfTen up, down;
  int nextBinade = 0;                 // the biased exponent of 10^(d + 1)
  std::uint64_t belowNextDecade = 0;  // the greatest significand of that binade below 10^(d + 1)
};

// The scales of every decade from kFirstDecade to kLastDecade + 1, built once, at the first use.
class TDecadeScales {
 public:
  TDecadeScales() : FScales(kLastDecade - kFirstDecade + 2) {
    const int lowest = 11 - (kLastDecade + 1), highest = kLastDecade + 2;
    const std::vector<TPowerOfTen> powers = Powers(lowest, highest);
    const auto power = [&](int k) -> const TPowerOfTen& {
      return powers[static_cast<std::size_t>(k - lowest)];
    };
    for (int d = kFirstDecade; d <= kLastDecade + 1; ++d) {
      TDecadeScale& scale = FScales[static_cast<std::size_t>(d - kFirstDecade)];
      scale.up = power(11 - d);
      scale.down = power(d - 11);
      // The significand of 10^(d + 1) is its high word, rounded up unless the power is exact.
      const TPowerOfTen& next = power(d + 1);
      scale.nextBinade = next.exponent + 127 + kExponentBias;
      scale.belowNextDecade = next.exact && next.low == 0 ? next.high - 1 : next.high;
    }
  }

  const TDecadeScale& At(int decade) const {
    return FScales[static_cast<std::size_t>(decade - kFirstDecade)];
  }

 private:
  // 10^k for k from lowest (negative) to highest: positive powers as exact integers, negative ones as
  // floor(2^kShift / 10^j), whose leading bits are those of 10^-j (dividing by 10 one step at a time
  // keeps the floor exact).
  static std::vector<TPowerOfTen> Powers(int lowest, int highest) {
    constexpr int kShift = 7200;
    std::vector<TPowerOfTen> powers(static_cast<std::size_t>(highest - lowest + 1));
    std::vector<std::uint32_t> number{1};  // little-endian limbs
    for (int k = 0; k <= highest; ++k) {
      powers[static_cast<std::size_t>(k - lowest)] = Leading(number, 0);
      MultiplyBy10(number);
    }
    number.assign(kShift / 32 + 1, 0);
    number.back() = 1u << (kShift % 32);
    for (int j = 1; j <= -lowest; ++j) {
      DivideBy10(number);
      powers[static_cast<std::size_t>(-j - lowest)] = Leading(number, kShift);
    }
    return powers;
  }

  static void MultiplyBy10(std::vector<std::uint32_t>& number) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : number) {
      const std::uint64_t product = std::uint64_t{limb} * 10 + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) number.push_back(static_cast<std::uint32_t>(carry));
  }

  static void DivideBy10(std::vector<std::uint32_t>& number) {
    std::uint64_t remainder = 0;
    for (std::size_t i = number.size(); i-- > 0;) {
      const std::uint64_t part = (remainder << 32) | number[i];
      number[i] = static_cast<std::uint32_t>(part / 10);
      remainder = part % 10;
    }
    while (number.size() > 1 && number.back() == 0) number.pop_back();
  }

  static bool Bit(const std::vector<std::uint32_t>& number, long position) {
    if (position < 0) return false;
    const auto limb = static_cast<std::size_t>(position / 32);
    return limb < number.size() && ((number[limb] >> (position % 32)) & 1u) != 0;
  }

  // number * 2^-shift as a power entry.
  static TPowerOfTen Leading(const std::vector<std::uint32_t>& number, int shift) {
    const long length = static_cast<long>(number.size()) * 32 - std::countl_zero(number.back());
    TPowerOfTen power;
    for (long position = length - 1; position >= length - 128; --position) {
      power.high = (power.high << 1) | (power.low >> 63);
      power.low = (power.low << 1) | (Bit(number, position) ? 1u : 0u);
    }
    power.exact = true;
    for (long position = length - 129; position >= 0 && power.exact; --position)
      power.exact = !Bit(number, position);
    power.exponent = static_cast<int>(length - 128) - shift;
    return power;
  }

  std::vector<TDecadeScale> FScales;
};

const TDecadeScales& DecadeScales() {
  static const TDecadeScales scales;
  return scales;
}

using Wide = unsigned __int128;
constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;

// The 192-bit product of a 64-bit number and a power's 128 bits, in three words.
struct TProduct {
  std::uint64_t w0, w1, w2;
};

inline TProduct Multiply(std::uint64_t n, const TPowerOfTen& power) {
  const Wide low = Wide{n} * power.low;
  const Wide high = Wide{n} * power.high + static_cast<std::uint64_t>(low >> 64);
  return {static_cast<std::uint64_t>(low), static_cast<std::uint64_t>(high),
          static_cast<std::uint64_t>(high >> 64)};
}

}  // namespace

// The 12 digits are n = round(|x| * 10^(11 - d)), the integer part of the product of the significand
// and 10^(11 - d) with its fraction, and the result is the nearest extended to n * 10^(d - 11), from the
// product of n and 10^(d - 11). A product with an exact power is exact, so its halves round to even;
// with a truncated power it falls short by less than one unit of its middle word, and a value whose
// rounding that leaves open (in practice an exact tie of a 13-digit decimal) takes the text path.
Extended NormalizeNumberGeneral(Extended x) {
  const Extended magnitude = std::fabs(x);
  if (magnitude < 1E-200L) return 0;
  if (!(magnitude <= 1E2000L)) return x;  // NaN and invalid encodings included
  std::uint64_t significand;
  unsigned signExponent;
  NormalizeDetail::ReadBits(x, significand, signExponent);
  const int biased = static_cast<int>(signExponent & 0x7FFFu);
  // floor(log10 2^e), exact for every e of the range; then one more when x reaches the next power of ten.
  int decade = static_cast<int>(((std::int64_t{biased} - kExponentBias) * 1292913986) >> 32);
  const TDecadeScales& scales = DecadeScales();
  if (biased == scales.At(decade).nextBinade && significand > scales.At(decade).belowNextDecade) ++decade;
  const TDecadeScale& scale = scales.At(decade);

  // |x| * 10^(11 - d) lies in [10^11, 10^12]: its integer part is the top 36 to 40 bits of the product.
  const TProduct up = Multiply(significand, scale.up);
  const int shift = kExponentBias + 63 - 128 - scale.up.exponent - biased;  // 24..27
  std::uint64_t n = up.w2 >> shift;
  const std::uint64_t fraction = (up.w2 << (64 - shift)) | (up.w1 >> shift);
  if (scale.up.exact) {
    const bool beyondHalf = ((up.w1 << (64 - shift)) | up.w0) != 0;
    if (fraction > kHalf || (fraction == kHalf && (beyondHalf || (n & 1u) != 0))) ++n;
  } else {
    // The true fraction exceeds the computed one by less than 2 units of its last bit.
    if (fraction < kHalf && fraction >= kHalf - 4) return NormalizeNumberByText(x);
    if (fraction >= kHalf) ++n;
  }
  if (n < 100000000000u || n > 1000000000000u) return NormalizeNumberByText(x);

  // n * 10^(d - 11): n >= 2^36 and the power's high word >= 2^63 put the product's top bit in w2.
  const TProduct down = Multiply(n, scale.down);
  const int top = std::countl_zero(down.w2);  // 24..28
  std::uint64_t mantissa = (down.w2 << top) | (down.w1 >> (64 - top));
  const std::uint64_t rest = (down.w1 << top) | (down.w0 >> (64 - top));
  bool roundUp;
  if (scale.down.exact) {
    roundUp = rest > kHalf || (rest == kHalf && ((down.w0 << top) != 0 || (mantissa & 1u) != 0));
  } else {
    // The true product exceeds the computed one by less than n units of w0, so by less than 16 units
    // of `rest`, and never equals a half.
    if (rest < kHalf && rest >= kHalf - 32) return NormalizeNumberByText(x);
    roundUp = rest >= kHalf;
  }
  int exponent = scale.down.exponent + 191 - top;
  if (roundUp && ++mantissa == 0) {
    mantissa = kHalf;
    ++exponent;
  }
  const Extended result = ComposeExtended(mantissa, exponent);
  return (signExponent & 0x8000u) != 0 ? -result : result;
}

Extended RoundHalfAway(Extended x) {
  const Extended whole = std::trunc(x);
  const Extended fraction = x - whole;
  if (x >= 0) return fraction >= 0.5L ? std::trunc(x + 1) : whole;
  return fraction <= -0.5L ? std::trunc(x - 1) : whole;
}

// Truncation, the fraction and the step to the next integer are exact, so no step rounds: a value with
// a fraction lies below 2^63, where every integer and its neighbour are representable.
Extended RoundHalfEven(Extended x) {
  const Extended whole = std::trunc(x);
  const Extended fraction = std::fabs(x - whole);
  if (!(fraction >= 0.5L)) return whole;  // infinities (their fraction is NaN) and NaN too
  const Extended away = x < 0 ? whole - 1 : whole + 1;
  if (fraction > 0.5L) return away;
  return std::fmod(whole, 2) == 0 ? whole : away;
}

// The mantissa and exponent are taken from the bits and put back the same way, and the rounding to an
// integer adds and takes away 2^63: the same operations as splitting with frexp, RoundHalfAway and
// ldexp, without library calls or changes of the processor's rounding mode. The magnitude m * 1E11
// lies in [5E10, 1E11), so adding 1 to it is exact and the rounded mantissa lies in [0.5, 1].
Extended RoundMantissa(Extended x) {
  const Extended magnitude = std::fabs(x);
  if (magnitude < 1E-200L) return 0;
  if (!(magnitude <= 1E2000L)) return x;  // NaN included
  std::uint64_t bits = 0;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int exponent = BinaryExponent(magnitude) + 1;  // magnitude = m * 2^exponent, 0.5 <= m < 1
  const Extended scaled = ComposeExtended(bits, -1) * 1E11L;
  const Extended nearest = (scaled + 0x1p63L) - 0x1p63L;
  const Extended whole = nearest > scaled ? nearest - 1 : nearest;
  const Extended rounded = (scaled - whole >= 0.5L ? whole + 1 : whole) / 1E11L;
  std::uint64_t roundedBits = 0;
  std::memcpy(&roundedBits, &rounded, sizeof roundedBits);
  const Extended result = ComposeExtended(roundedBits, BinaryExponent(rounded) + exponent);
  return x < 0 ? -result : result;
}

Extended Power10(int n) {
  unsigned bits = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  Extended result = 1;
  Extended square = 10;
  while (bits != 0) {
    if (bits & 1u) result *= square;
    bits >>= 1;
    if (bits != 0) square *= square;
  }
  return n < 0 ? 1 / result : result;
}

std::string FixedDecimalText(Extended x, int decimals) {
  // 64 places hold the integer digits of every magnitude below 1E63.
  std::string text(static_cast<std::size_t>(std::max(decimals, 0)) + 64, '\0');
  const auto result = std::to_chars(text.data(), text.data() + text.size(), x, std::chars_format::fixed,
                                    std::max(decimals, 0));
  if (result.ec != std::errc() || !std::isfinite(x)) return std::string();
  text.resize(static_cast<std::size_t>(result.ptr - text.data()));
  return WithoutTrailingZeros(text);
}

std::string WithoutTrailingZeros(std::string_view decimal) {
  std::string text(decimal);
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

// ---- RANDOM ----

namespace {

std::uint64_t ClockSeed() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
         static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::uint64_t gRandomState = ClockSeed();

// A uniform number in [0, 1) with 64 random bits (splitmix64).
Extended Random01() {
  std::uint64_t z = (gRandomState += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<Extended>(z) * 0x1p-64L;
}

}  // namespace

void SetRandomSeed(std::uint64_t seed) {
  gRandomState = seed;
}

// ---- operations ----

namespace {

constexpr Extended kResultLimit = 1E500L;  // larger results are failures
constexpr Extended kTiny = 1E-50L;         // divisors and logarithm arguments below this count as 0
constexpr Extended kNoise = 1E-16L;        // relative size of rounding noise in sums
constexpr Extended kExpLimit = 1000;       // exponents at or beyond this over- or underflow on purpose
constexpr Extended kHalfPi = std::numbers::pi_v<Extended> / 2;
// ln 10 as ln 2 * log2 10, each rounded to extended first.
constexpr Extended kLn10 = std::numbers::ln2_v<Extended> * 3.32192809488736234787031942948939017586483139L;
// Sine and cosine of magnitudes from 2^63 on are taken as 0: the argument cannot be reduced.
constexpr Extended kTrigLimit = 0x1p63L;

// A sum or difference that is rounding noise next to its operands becomes exactly 0: the test is
// |result / operand| < 1E-16, with the operand r when |r| >= 1E-50, else with l when |l| >= 1E-50.
// A result of at least |r| * 2^-52 (an exact product) passes that test without dividing, whichever
// operand it takes: against r its quotient is at least 2^-52, above 1E-16; against l (r below 1E-50) a
// result below 1E-16 * |l| means that l and r cancel, so |r| is within 1E-16 of |l| and |r| * 2^-52 is
// above the result. Once the operand is known, a result of at least |operand| * 2^-52 passes alike.
inline Extended CleanSum(Extended result, Extended left, Extended right) {
  if (std::fabs(result) >= std::fabs(right) * 0x1p-52L) return result;
  Extended operand = std::fabs(right);
  if (!(operand >= kTiny)) {
    operand = std::fabs(left);
    if (!(operand >= kTiny)) return result;
  }
  if (std::fabs(result) >= operand * 0x1p-52L) return result;
  return std::fabs(result) / operand < kNoise ? 0 : result;
}

inline Extended CleanTiny(Extended x) {
  return std::fabs(x) < kTiny ? 0 : x;
}

// Fractional part with the sign of x.
inline Extended SignedFraction(Extended x) {
  return x - std::trunc(x);
}

inline Extended Sine(Extended a, Byte& error) {
  if (!std::isfinite(a)) {
    error = ecInvalidOperation;
    return 0;
  }
  return std::fabs(a) >= kTrigLimit ? 0 : std::sin(a);
}

inline Extended Cosine(Extended a, Byte& error) {
  if (!std::isfinite(a)) {
    error = ecInvalidOperation;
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

// e^t for t = r * lnAbs, negative when `negative`: the part of a power after the checks of its base.
inline Extended PowerFromLogarithm(Extended r, Extended lnAbs, bool negative, Byte& error) {
  const Extended t = lnAbs * r;
  if (std::fabs(t) < kExpLimit) {
    static constexpr double kSigns[2] = {1, -1};
    return std::exp(t) * kSigns[negative ? 1 : 0];
  }
  // The product overflowed, or was 0 times infinity (a base of 1 or infinity against an exponent of
  // infinity or 0): the processor's overflow or invalid operation.
  if (std::isnan(t) || (std::isinf(t) && std::isfinite(r) && std::isfinite(lnAbs))) {
    error = ecInvalidOperation;
    return 0;
  }
  if (t < 0) return 0;
  error = ecDivisionByZero;
  return 0;
}

// Whether a base needs the checks of PowerOf before its logarithm: 0, NaN, or negative where the
// exponent does not allow it. The exponent's class is tested before the sign of the base, which is as
// random as the base: so a jump goes only where the class sends it.
inline bool SpecialBase(Extended l, TExponentClass exponent) {
  return l == 0 || std::isnan(l) || (!exponent.negativeBase && l < 0);
}

// l^r as e^(r * ln|l|), given the exponent's class and lnAbs = ln|l| for a nonzero l.
inline Extended PowerOf(Extended l, Extended r, TExponentClass exponent, Extended lnAbs, Byte& error) {
  if (l == 0) {
    if (r > 0) return 0;
    error = ecInvalidOperation;
    return 0;
  }
  if (std::isnan(l) || (!exponent.negativeBase && l < 0)) {
    error = ecInvalidOperation;
    return 0;
  }
  return PowerFromLogarithm(r, lnAbs, exponent.negate && l < 0, error);
}

// Below this magnitude SINH, TANH, COTH, ASINH and ATANH are computed from e^x - 1 and ln(1 + x): the
// forms through e^x and ln lose the digits that cancel in e^a - e^-a and in a logarithm near 1.
constexpr Extended kSmallHyperbolic = 0.5L;

// sinh, tanh or coth of a small argument, from E = e^|a| - 1: e^a - e^-a = E + E / (E + 1), and
// tanh |a| = E2 / (E2 + 2) with E2 = e^(2|a|) - 1. COTH fails as its difference form does, when
// e^a - e^-a is below 1E-50.
inline Extended SmallHyperbolic(TTokenKind kind, Extended a, Byte& error) {
  const Extended m = std::fabs(a);
  Extended value;
  if (kind == tkSinh) {
    const Extended e = std::expm1(m);
    value = (e + e / (e + 1)) / 2;
  } else if (kind == tkTanh) {
    const Extended e2 = std::expm1(2 * m);
    value = e2 / (e2 + 2);
  } else {
    const Extended e = std::expm1(m);
    if (e + e / (e + 1) < kTiny) {
      error = ecDivisionByZero;
      return 0;
    }
    const Extended e2 = std::expm1(2 * m);
    value = (e2 + 2) / e2;
  }
  return a < 0 ? -value : value;
}

// Within this distance of 1, ACOS and ACOSH take 1 - a*a and a*a - 1 as the products (1 - a)(1 + a)
// and (a - 1)(a + 1), whose first factor is exact there, and their small results without a difference
// near pi/2 or a logarithm near 1. From 1/this magnitude on, ACOTH is ln(1 + 2/(|a| - 1)) / 2: the
// quotient (a + 1) / (a - 1) rounds towards 1 and loses the digits of a large argument.
constexpr Extended kNearOne = 0.5L;

inline Extended Power(Extended l, Extended r, Byte& error) {
  return PowerOf(l, r, ClassifyExponent(r), l != 0 ? std::log(std::fabs(l)) : 0, error);
}

}  // namespace

Extended TCalculator::Operation(TTokenKind kind, Byte& error, Extended left, Extended right) {
  error = ecNone;
  // A NaN operand (only a variable can be one) fails like the processor's invalid operation.
  if (std::isnan(left) || std::isnan(right)) {
    error = ecInvalidOperation;
    return 0;
  }
  const Extended a = right;
  Extended result = 0;
  switch (kind) {
    case tkUnaryMinus:
      result = -a;
      break;
    case tkNot:
      result = BoolToFloat(!IsTrue(a));
      break;
    case tkPower:
      result = Power(left, right, error);
      break;
    case tkMinus:
      result = CleanSum(left - right, left, right);
      break;
    case tkPlus:
      result = CleanSum(left + right, left, right);
      break;
    case tkTimes:
      result = left * right;
      break;
    case tkDivide:
      if (right == 0) {
        error = ecDivisionByZero;
        return 0;
      }
      result = left / right;
      break;
    case tkLess:
      result = BoolToFloat(left < right);
      break;
    case tkGreater:
      result = BoolToFloat(left > right);
      break;
    case tkLessEqual:
      result = BoolToFloat(left <= right);
      break;
    case tkGreaterEqual:
      result = BoolToFloat(left >= right);
      break;
    case tkNotEqual:
      result = BoolToFloat(left != right);
      break;
    case tkEqual:
      result = BoolToFloat(left == right);
      break;
    case tkAnd:
      result = BoolToFloat(IsTrue(left) && IsTrue(right));
      break;
    case tkOr:
      result = BoolToFloat(IsTrue(left) || IsTrue(right));
      break;
    case tkXor:
      result = BoolToFloat(IsTrue(left) != IsTrue(right));
      break;
    case tkSin:
      result = Sine(a, error);
      break;
    case tkCos:
      result = Cosine(a, error);
      break;
    case tkSqrt:
      if (a < 0) {
        error = ecInvalidOperation;
        return 0;
      }
      result = std::sqrt(a);
      break;
    case tkAtan:
      result = std::atan(a);
      break;
    case tkAbs:
      result = std::fabs(a);
      break;
    case tkExp:
      if (a >= kExpLimit) {
        error = ecDivisionByZero;
        return 0;
      }
      result = a <= -kExpLimit ? 0 : std::exp(a);
      break;
    case tkInt: {
      result = std::trunc(a);
      if (a < 0 && result != a) result -= 1;
      break;
    }
    case tkFrac: {
      Extended whole = std::trunc(a);
      if (a < 0 && whole != a) whole -= 1;
      result = a - whole;
      if (std::fabs(a) >= kTiny && std::fabs(result / a) < kNoise) result = 0;
      break;
    }
    case tkLn:
    case tkLg:
      if (a <= 0) {
        error = ecInvalidOperation;
        return 0;
      }
      result = kind == tkLn ? std::log(a) : std::log(a) / kLn10;
      break;
    case tkTan:
    case tkCot: {
      const Extended sine = Sine(a, error);
      const Extended cosine = Cosine(a, error);
      if (error != ecNone) return 0;
      const Extended divisor = kind == tkTan ? cosine : sine;
      if (divisor == 0) {
        error = ecDivisionByZero;
        return 0;
      }
      result = (kind == tkTan ? sine : cosine) / divisor;
      break;
    }
    case tkAsin:
    case tkAcos: {
      if (kind == tkAcos && a >= 1 - kNearOne && a <= 1) {
        // acos a = atan(sqrt(1 - a*a) / a) for a > 0.
        result = std::atan(std::sqrt((1 - a) * (1 + a)) / a);
        break;
      }
      // A finite square that overflows is the processor's overflow; the square of an infinity is no
      // failure of its own and leaves d below 0.
      const Extended square = a * a;
      if (std::isinf(square) && std::isfinite(a)) {
        error = ecInvalidOperation;
        return 0;
      }
      const Extended d = 1 - square;
      if (d < 0) {
        error = ecDivisionByZero;
        return 0;
      }
      const Extended s = std::sqrt(d);
      if (kind == tkAsin)
        result = s != 0 ? std::atan(a / s) : (a > 0 ? kHalfPi : -kHalfPi);
      else
        result = s != 0 ? kHalfPi - std::atan(a / s) : (a > 0 ? 0 : 2 * kHalfPi);
      break;
    }
    case tkSinh:
    case tkCosh:
    case tkTanh:
    case tkCoth: {
      if (std::fabs(a) >= kExpLimit) {
        error = ecDivisionByZero;
        return 0;
      }
      if (kind != tkCosh && std::fabs(a) < kSmallHyperbolic) {
        result = SmallHyperbolic(kind, a, error);
        break;
      }
      const Extended up = std::exp(a);
      const Extended down = std::exp(-a);
      if (kind == tkSinh) {
        result = (up - down) / 2;
      } else if (kind == tkCosh) {
        result = (up + down) / 2;
      } else if (kind == tkTanh) {
        result = (up - down) / (up + down);
      } else {
        const Extended n = up - down;
        if (std::fabs(n) < kTiny) {
          error = ecDivisionByZero;
          return 0;
        }
        result = (up + down) / n;
      }
      break;
    }
    case tkAsinh: {
      // Computed on |a| and given a's sign: the sum a + sqrt(a*a + 1) cancels for negative a.
      const Extended magnitude = std::fabs(a);
      if (magnitude < kSmallHyperbolic) {
        // ln(m + sqrt(m*m + 1)) as ln(1 + m + m*m / (1 + sqrt(m*m + 1))).
        const Extended value =
            std::log1p(magnitude + magnitude * magnitude / (1 + std::sqrt(magnitude * magnitude + 1)));
        result = a < 0 ? -value : value;
        break;
      }
      const Extended t = CleanTiny(magnitude + std::sqrt(magnitude * magnitude + 1));
      if (t <= 0) {
        error = ecDivisionByZero;
        return 0;
      }
      result = a < 0 ? -std::log(t) : std::log(t);
      break;
    }
    case tkAcosh: {
      if (a >= 1 && a < 1 + kNearOne) {
        // ln(a + sqrt(a*a - 1)) as ln(1 + (a - 1) + sqrt(a*a - 1)).
        const Extended above = a - 1;
        result = std::log1p(above + std::sqrt(above * (a + 1)));
        break;
      }
      const Extended d = CleanTiny(a * a - 1);
      if (d < 0) {
        error = ecDivisionByZero;
        return 0;
      }
      const Extended t = CleanTiny(std::sqrt(d) + a);
      if (t <= 0) {
        error = ecDivisionByZero;
        return 0;
      }
      result = std::log(t);
      break;
    }
    case tkAtanh:
    case tkAcoth: {
      if (kind == tkAtanh && std::fabs(a) < kSmallHyperbolic) {
        // ln((1 + m) / (1 - m)) / 2 as ln(1 + 2m / (1 - m)) / 2.
        const Extended magnitude = std::fabs(a);
        const Extended value = std::log1p(2 * magnitude / (1 - magnitude)) / 2;
        result = a < 0 ? -value : value;
        break;
      }
      if (kind == tkAcoth && std::fabs(a) >= 1 / kNearOne && std::isfinite(a)) {
        // ln((m + 1) / (m - 1)) / 2 as ln(1 + 2 / (m - 1)) / 2.
        const Extended value = std::log1p(2 / (std::fabs(a) - 1)) / 2;
        result = a < 0 ? -value : value;
        break;
      }
      const Extended d = CleanTiny(kind == tkAtanh ? 1 - a : a - 1);
      if (d == 0) {
        error = ecDivisionByZero;
        return 0;
      }
      const Extended q = CleanTiny((a + 1) / d);
      if (q <= 0) {
        error = ecDivisionByZero;
        return 0;
      }
      result = std::log(q) / 2;
      break;
    }
    case tkRandom:
      result = a * Random01();
      break;
    case tkRound:
      result = RoundHalfAway(a);
      break;
    case tkSign:
      result = a > 0 ? 1 : (a < 0 ? -1 : 0);
      break;
    default:
      error = ecInvalidOperation;
      return 0;
  }
  if (error != ecNone) return 0;
  if (!(std::fabs(result) <= kResultLimit)) {
    error = ecInvalidOperation;
    return 0;
  }
  return result;
}

// ---- TCalculator ----

// The postfix list is compiled once into a register program. Every value has a slot: the two
// variables, one temporary per stack depth, then the constants. Each instruction reads its operands
// from slots or from the running result and writes its result to the temporary of the depth it leaves
// when an instruction after the next one needs it. Operations on constants alone are computed while
// compiling (RANDOM excepted; a failing one stays, to fail in its turn). Frequent operations have codes
// of their own that compute exactly what Operation computes; a code also names where the operands come
// from, so that one dispatch selects both.

namespace {

enum TOperation : Byte {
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
  opLess,
  opGreater,
  opLessEqual,
  opGreaterEqual,
  opNotEqual,
  opEqual,
  opAnd,
  opOr,
  opXor,
};

// Where the operands come from: both from slots, the left one from the running result, or the right
// (or only) one from it.
enum TSources : Byte { srcSlots, srcLeftLast, srcRightLast };
constexpr int kSourceKinds = 3;

constexpr Byte Code(TOperation operation, TSources sources) {
  return static_cast<Byte>(operation * kSourceKinds + sources);
}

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

TOperation OperationOf(TTokenKind kind) {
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
    case tkLess:
      return opLess;
    case tkGreater:
      return opGreater;
    case tkLessEqual:
      return opLessEqual;
    case tkGreaterEqual:
      return opGreaterEqual;
    case tkNotEqual:
      return opNotEqual;
    case tkEqual:
      return opEqual;
    case tkAnd:
      return opAnd;
    case tkOr:
      return opOr;
    case tkXor:
      return opXor;
    default:
      return IsBinaryOperatorKind(kind) ? opTwoOperands : opOneOperand;
  }
}

// What a value depends on.
constexpr Byte kOnFirst = 1, kOnSecond = 2, kOnRandom = 4;

// Operations that call a library function or Operation: worth keeping their results.
bool IsCostly(TOperation operation) {
  switch (operation) {
    case opOneOperand:
    case opTwoOperands:
    case opPower:
    case opPowerVariable:
    case opSin:
    case opCos:
    case opExp:
    case opLn:
      return true;
    default:
      return false;
  }
}

inline bool OutOfRange(Extended x) {
  return !(std::fabs(x) <= kResultLimit);  // NaN included
}

// Quick forms of the checks of frequent operations, on the values rounded to doubles: one store of a
// value and a few compares outside the x87 unit, where the exact checks take a dozen x87 instructions
// and the load of an 80-bit bound. A double is within 2^-53 of its value (relative) inside the normal
// double range, so a value that passes a quick check passes the exact one; the others take it.

// |x| <= 2^900, so within 1E500; NaN and values beyond the double range fail.
inline bool QuicklyInRange(Extended x) {
  return std::fabs(static_cast<double>(x)) <= 0x1p900;
}

// A sum or difference that needs no zero-cleaning and is within range: 2^-900 <= |result| <= 2^900
// and |result| >= |right| * 2^-51, so that |result| >= |right| * 2^-52 exactly, the first test of
// CleanSum (a right operand too small for a normal double is far below the result).
inline bool QuicklyClean(Extended result, Extended right) {
  const double magnitude = std::fabs(static_cast<double>(result));
  return magnitude >= 0x1p-900 && magnitude <= 0x1p900 &&
         magnitude >= std::fabs(static_cast<double>(right)) * 0x1p-51;
}

}  // namespace

TCalculator::TCalculator(const TStackList& postfixList) : TCalculator(postfixList, false) {}

TCalculator::TCalculator(const TStackList& postfixList, bool twoVariables) : FTwoVariables(twoVariables) {
  Prepare(postfixList);
}

TCalculator::~TCalculator() = default;

void TCalculator::Prepare(const TStackList& postfixList) {
  FSource = &postfixList;
  FSourceCount = postfixList.Count();
  FConstructionError = ecNone;
  FUsesSecond = false;
  FProgram.clear();
  FCache.clear();
  FRecent[0].clear();
  FRecent[1].clear();
  FPlaces[0] = FPlaces[1] = 0;
  FStamps[0] = FStamps[1] = 0;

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
  FStartSlot = 0;
  if (!sound || depth != 1) {
    FConstructionError = kMalformedListError;
    return;
  }

  struct TEntry {
    std::uint32_t slot;
    bool constant;
    std::size_t producer = kNoProducer;  // the instruction that computed it
    Byte depends = 0;                    // kOnFirst, kOnSecond and kOnRandom
  };
  std::vector<Byte> depends;  // of each instruction
  std::vector<TEntry> stack;
  stack.reserve(static_cast<std::size_t>(capacity));
  const auto pushConstant = [&](Extended value) {
    stack.push_back({static_cast<std::uint32_t>(FSlots.size()), true, kNoProducer, 0});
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
      stack.push_back({token.kind == tkVariable1 ? 0u : 1u, false, kNoProducer,
                       token.kind == tkVariable1 ? kOnFirst : kOnSecond});
      continue;
    }
    const bool binary = IsBinaryOperatorKind(token.kind);
    const TEntry right = stack.back();
    stack.pop_back();
    TEntry left{0, true, kNoProducer, 0};
    if (binary) {
      left = stack.back();
      stack.pop_back();
    }
    if (left.constant && right.constant && token.kind != tkRandom) {
      Byte error = ecNone;
      const Extended folded =
          Operation(token.kind, error, binary ? FSlots[left.slot] : 0, FSlots[right.slot]);
      if (error == ecNone) {
        pushConstant(folded);
        continue;
      }
    }
    TOperation operation = OperationOf(token.kind);
    TInstruction instruction;
    instruction.kind = token.kind;
    instruction.left = binary ? left.slot : 0;
    instruction.right = right.slot;
    instruction.target = kVariableSlots + static_cast<std::uint32_t>(stack.size());
    if (token.kind == tkPower && right.constant) {
      const TExponentClass exponent = ClassifyExponent(FSlots[right.slot]);
      operation = !left.constant && left.slot < kVariableSlots ? opPowerVariable : opPower;
      instruction.negativeBase = exponent.negativeBase;
      instruction.negate = exponent.negate;
    }
    // A value computed by the instruction just before is taken from the running result; any other
    // computed value must be kept in its slot. The running result starts as a variable that the first
    // instruction reads, so that it need not wait for the variable's slot to be written.
    const std::size_t index = FProgram.size();
    TSources sources = srcSlots;
    const auto link = [&](const TEntry& operand, TSources fromLast) {
      if (operand.producer == kNoProducer) {
        if (index == 0 && !operand.constant && sources == srcSlots) {
          sources = fromLast;
          FStartSlot = operand.slot;
        }
        return;
      }
      if (operand.producer + 1 == index)
        sources = fromLast;
      else
        FProgram[operand.producer].keep = true;
    };
    if (binary) link(left, srcLeftLast);
    link(right, srcRightLast);
    instruction.code = Code(operation, sources);
    FProgram.push_back(instruction);
    const Byte dependsOn = left.depends | right.depends | (token.kind == tkRandom ? kOnRandom : 0);
    depends.push_back(dependsOn);
    stack.push_back({instruction.target, false, index, dependsOn});
  }
  // Only the last instruction's result can remain; with no instruction the result is an operand.
  FResultSlot = stack.back().slot;
  if (FProgram.empty()) FStartSlot = FResultSlot;

  // In a program of both variables, costly results that depend on one of them alone (and on no random
  // number) are kept for the evaluations that follow with the same value of it.
  bool usesFirst = false;
  for (const Byte dependsOn : depends) usesFirst = usesFirst || (dependsOn & kOnFirst) != 0;
  if (!usesFirst || !FUsesSecond) return;
  std::uint32_t cached = 0;
  for (std::size_t i = 0; i < FProgram.size(); ++i) {
    TInstruction& instruction = FProgram[i];
    if (!IsCostly(static_cast<TOperation>(instruction.code / kSourceKinds))) continue;
    if (depends[i] != kOnFirst && depends[i] != kOnSecond) continue;
    instruction.variable = depends[i] == kOnFirst ? 0 : 1;
    instruction.cache = cached++ * kRecentValues;
  }
  if (cached == 0) return;
  FCache.resize(std::size_t{cached} * kRecentValues);
  FRecent[0].resize(kRecentValues);
  FRecent[1].resize(kRecentValues);
}

// A different list is compiled on a path of its own, so that on the usual path the variables go
// straight from the arguments to their slots.
Extended TCalculator::Calculate(const TStackList& postfixList, Byte& error, Extended x) {
  if (&postfixList != FSource || postfixList.Count() != FSourceCount) [[unlikely]]
    return PrepareAndEvaluate(postfixList, error, x, 0, false);
  if (FUsesSecond) {
    error = kMalformedListError;  // a two-variable calculator asked for one variable
    return 0;
  }
  error = FConstructionError;
  if (error != ecNone) return 0;
  FSlots[0] = x;  // a program without the second variable never reads its slot
  return Run(error, FStartSlot == 0 ? x : FSlots[FStartSlot]);
}

Extended TCalculator::Evaluate(const TStackList& postfixList, Byte& error, Extended value1, Extended value2) {
  if (&postfixList != FSource || postfixList.Count() != FSourceCount) [[unlikely]]
    return PrepareAndEvaluate(postfixList, error, value1, value2, true);
  error = FConstructionError;
  if (error != ecNone) return 0;
  FSlots[0] = value1;
  FSlots[1] = value2;
  return Run(error, FStartSlot == 0 ? value1 : (FStartSlot == 1 ? value2 : FSlots[FStartSlot]));
}

Extended TCalculator::PrepareAndEvaluate(const TStackList& postfixList, Byte& error, Extended value1,
                                         Extended value2, bool twoValues) {
  Prepare(postfixList);
  return twoValues ? Evaluate(postfixList, error, value1, value2) : Calculate(postfixList, error, value1);
}

// The cases of one operation, one per source of its operands: the body reads l and a and sets result
// or fails.
#define CURVELLA_TWO_OPERAND_CASES(operation, ...) \
  case Code(operation, srcSlots): {                \
    const Extended l = slots[instruction.left];    \
    const Extended a = slots[instruction.right];   \
    __VA_ARGS__                                    \
    break;                                         \
  }                                                \
  case Code(operation, srcLeftLast): {             \
    const Extended l = last;                       \
    const Extended a = slots[instruction.right];   \
    __VA_ARGS__                                    \
    break;                                         \
  }                                                \
  case Code(operation, srcRightLast): {            \
    const Extended l = slots[instruction.left];    \
    const Extended a = last;                       \
    __VA_ARGS__                                    \
    break;                                         \
  }
#define CURVELLA_ONE_OPERAND_CASES(operation, ...) \
  case Code(operation, srcSlots): {                \
    const Extended a = slots[instruction.right];   \
    __VA_ARGS__                                    \
    break;                                         \
  }                                                \
  case Code(operation, srcRightLast): {            \
    const Extended a = last;                       \
    __VA_ARGS__                                    \
    break;                                         \
  }

// Powers with a constant exponent: PowerOf, with what it needs of the base taken before the logarithm
// and the exponential are called, so that no x87 value lives across the calls; the exponent is read
// again from its slot. A power of a variable takes the variable's logarithm once per evaluation.
#define CURVELLA_POWER_CASE(sources, base)                                                            \
  case Code(opPower, sources): {                                                                      \
    const Extended l = base;                                                                          \
    const TExponentClass exponent{instruction.negativeBase, instruction.negate};                      \
    if (SpecialBase(l, exponent)) [[unlikely]] {                                                      \
      result = PowerOf(l, slots[instruction.right], exponent, 0, error);                              \
    } else {                                                                                          \
      const bool negative = exponent.negate && l < 0;                                                 \
      result = PowerFromLogarithm(slots[instruction.right], std::log(std::fabs(l)), negative, error); \
    }                                                                                                 \
    if (error != ecNone) return 0;                                                                    \
    break;                                                                                            \
  }
#define CURVELLA_POWER_OF_VARIABLE_CASE(sources, base)                                                      \
  case Code(opPowerVariable, sources): {                                                                    \
    const Extended l = base;                                                                                \
    const TExponentClass exponent{instruction.negativeBase, instruction.negate};                            \
    if (SpecialBase(l, exponent)) [[unlikely]] {                                                            \
      result = PowerOf(l, slots[instruction.right], exponent, 0, error);                                    \
    } else {                                                                                                \
      const bool negative = exponent.negate && l < 0;                                                       \
      if (!haveLogarithm[instruction.left]) {                                                               \
        logarithms[instruction.left] = std::log(std::fabs(l));                                              \
        haveLogarithm[instruction.left] = true;                                                             \
      }                                                                                                     \
      result = PowerFromLogarithm(slots[instruction.right], logarithms[instruction.left], negative, error); \
    }                                                                                                       \
    if (error != ecNone) return 0;                                                                          \
    break;                                                                                                  \
  }

Extended TCalculator::Run(Byte& error, const Extended& start) {
  if (FCache.empty()) return RunProgram<false>(error, start);
  // A variable whose bits changed is looked up in its recent values; a value not found takes the place
  // it hashes to with a new stamp, which makes the results kept there stale.
  for (int v = 0; v < 2; ++v) {
    TRecentValue* const recent = FRecent[v].data();
    if (FStamps[v] != 0 && std::memcmp(&FSlots[v], &recent[FPlaces[v]].value, 10) == 0) continue;
    std::uint64_t mantissa = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&mantissa, &FSlots[v], sizeof mantissa);
    std::memcpy(&signExponent, reinterpret_cast<const char*>(&FSlots[v]) + 8, sizeof signExponent);
    const std::uint64_t hash = (mantissa ^ (std::uint64_t{signExponent} << 48)) * 0x9E3779B97F4A7C15ull;
    const auto place = static_cast<std::uint32_t>(hash >> (64 - std::countr_zero(kRecentValues)));
    TRecentValue& entry = recent[place];
    if (entry.stamp == 0 || std::memcmp(&FSlots[v], &entry.value, 10) != 0) {
      std::memcpy(&entry.value, &FSlots[v], 10);
      entry.stamp = ++FLastStamp;
    }
    FPlaces[v] = place;
    FStamps[v] = entry.stamp;
  }
  return RunProgram<true>(error, start);
}

template <bool cached>
Extended TCalculator::RunProgram(Byte& error, const Extended& start) {
  Extended* const slots = FSlots.data();
  TCachedResult* const cache = FCache.data();
  // ln|variable| for powers of a variable, taken at most once per evaluation.
  Extended logarithms[kVariableSlots];
  bool haveLogarithm[kVariableSlots] = {false, false};
  // The last result stays in a register: most values are used by the next instruction.
  Extended last = start;
  for (const TInstruction& instruction : FProgram) {
    Extended result;
    if constexpr (cached) {
      if (instruction.cache != kNotCached &&
          cache[instruction.cache + FPlaces[instruction.variable]].stamp == FStamps[instruction.variable]) {
        result = cache[instruction.cache + FPlaces[instruction.variable]].value;
        if (instruction.keep) slots[instruction.target] = result;
        last = result;
        continue;
      }
    }
    // Results that can exceed 1E500 are checked; exp, powers, sine, cosine and truth values cannot.
    switch (instruction.code) {
      CURVELLA_TWO_OPERAND_CASES(opAdd, {
        result = l + a;
        if (!QuicklyClean(result, a)) [[unlikely]] {
          result = CleanSum(result, l, a);
          if (OutOfRange(result)) {
            error = ecInvalidOperation;
            return 0;
          }
        }
      })
      CURVELLA_TWO_OPERAND_CASES(opSubtract, {
        result = l - a;
        if (!QuicklyClean(result, a)) [[unlikely]] {
          result = CleanSum(result, l, a);
          if (OutOfRange(result)) {
            error = ecInvalidOperation;
            return 0;
          }
        }
      })
      CURVELLA_TWO_OPERAND_CASES(opMultiply, {
        result = l * a;
        if (!QuicklyInRange(result) && OutOfRange(result)) [[unlikely]] {
          error = ecInvalidOperation;
          return 0;
        }
      })
      CURVELLA_TWO_OPERAND_CASES(opDivide, {
        // A zero divisor always gives an infinity or NaN, so the range check finds it too.
        result = l / a;
        if (!QuicklyInRange(result) && OutOfRange(result)) [[unlikely]] {
          error = a == 0 ? ecDivisionByZero : ecInvalidOperation;
          return 0;
        }
      })
      CURVELLA_POWER_CASE(srcSlots, slots[instruction.left])
      CURVELLA_POWER_CASE(srcLeftLast, last)
      CURVELLA_POWER_OF_VARIABLE_CASE(srcSlots, slots[instruction.left])
      CURVELLA_POWER_OF_VARIABLE_CASE(srcLeftLast, last)
      CURVELLA_TWO_OPERAND_CASES(opLess, {
        if (std::isunordered(l, a)) {
          error = ecInvalidOperation;
          return 0;
        }
        result = BoolToFloat(l < a);
      })
      CURVELLA_TWO_OPERAND_CASES(opGreater, {
        if (std::isunordered(l, a)) {
          error = ecInvalidOperation;
          return 0;
        }
        result = BoolToFloat(l > a);
      })
      CURVELLA_TWO_OPERAND_CASES(opLessEqual, {
        if (std::isunordered(l, a)) {
          error = ecInvalidOperation;
          return 0;
        }
        result = BoolToFloat(l <= a);
      })
      CURVELLA_TWO_OPERAND_CASES(opGreaterEqual, {
        if (std::isunordered(l, a)) {
          error = ecInvalidOperation;
          return 0;
        }
        result = BoolToFloat(l >= a);
      })
      CURVELLA_TWO_OPERAND_CASES(opNotEqual, {
        if (std::isunordered(l, a)) {
          error = ecInvalidOperation;
          return 0;
        }
        result = BoolToFloat(l != a);
      })
      CURVELLA_TWO_OPERAND_CASES(opEqual, {
        if (std::isunordered(l, a)) {
          error = ecInvalidOperation;
          return 0;
        }
        result = BoolToFloat(l == a);
      })
      CURVELLA_TWO_OPERAND_CASES(opAnd, {
        if (std::isunordered(l, a)) {
          error = ecInvalidOperation;
          return 0;
        }
        result = BoolToFloat(IsTrue(l) && IsTrue(a));
      })
      CURVELLA_TWO_OPERAND_CASES(opOr, {
        if (std::isunordered(l, a)) {
          error = ecInvalidOperation;
          return 0;
        }
        result = BoolToFloat(IsTrue(l) || IsTrue(a));
      })
      CURVELLA_TWO_OPERAND_CASES(opXor, {
        if (std::isunordered(l, a)) {
          error = ecInvalidOperation;
          return 0;
        }
        result = BoolToFloat(IsTrue(l) != IsTrue(a));
      })
      CURVELLA_TWO_OPERAND_CASES(opTwoOperands, {
        result = Operation(instruction.kind, error, l, a);
        if (error != ecNone) return 0;
      })
      CURVELLA_ONE_OPERAND_CASES(opNegate, {
        result = -a;
        if (!QuicklyInRange(result) && OutOfRange(result)) [[unlikely]] {
          error = ecInvalidOperation;
          return 0;
        }
      })
      CURVELLA_ONE_OPERAND_CASES(opSin, {
        result = Sine(a, error);
        if (error != ecNone) return 0;
      })
      CURVELLA_ONE_OPERAND_CASES(opCos, {
        result = Cosine(a, error);
        if (error != ecNone) return 0;
      })
      CURVELLA_ONE_OPERAND_CASES(opSqrt, {
        if (a < 0 || std::isnan(a)) {
          error = ecInvalidOperation;
          return 0;
        }
        result = std::sqrt(a);
        if (!QuicklyInRange(result) && OutOfRange(result)) [[unlikely]] {
          error = ecInvalidOperation;
          return 0;
        }
      })
      CURVELLA_ONE_OPERAND_CASES(opAbs, {
        result = std::fabs(a);
        if (!QuicklyInRange(result) && OutOfRange(result)) [[unlikely]] {
          error = ecInvalidOperation;
          return 0;
        }
      })
      CURVELLA_ONE_OPERAND_CASES(opExp, {
        if (a >= kExpLimit || std::isnan(a)) {
          error = a >= kExpLimit ? ecDivisionByZero : ecInvalidOperation;
          return 0;
        }
        result = a <= -kExpLimit ? 0 : std::exp(a);
      })
      CURVELLA_ONE_OPERAND_CASES(opLn, {
        if (!(a > 0)) {
          error = ecInvalidOperation;
          return 0;
        }
        result = std::log(a);
        if (OutOfRange(result)) {  // the logarithm of infinity
          error = ecInvalidOperation;
          return 0;
        }
      })
      CURVELLA_ONE_OPERAND_CASES(opOneOperand, {
        result = Operation(instruction.kind, error, 0, a);
        if (error != ecNone) return 0;
      })
      default:
        error = kMalformedListError;  // no code of the compiler
        return 0;
    }
    if constexpr (cached) {
      if (instruction.cache != kNotCached)
        cache[instruction.cache + FPlaces[instruction.variable]] = {result, FStamps[instruction.variable]};
    }
    if (instruction.keep) slots[instruction.target] = result;
    last = result;
  }
  return NormalizeNumber(last);
}

#undef CURVELLA_TWO_OPERAND_CASES
#undef CURVELLA_ONE_OPERAND_CASES
#undef CURVELLA_POWER_CASE
#undef CURVELLA_POWER_OF_VARIABLE_CASE

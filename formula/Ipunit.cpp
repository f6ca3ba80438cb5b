// Formula engine: tokens, token lists, the tokenizer, the infix-to-postfix transformer and error codes.
#include "formula/Ipunit.h"

#include <algorithm>
#include <charconv>
#include <numbers>

const std::array<TKeyword, 44> KeywordTable = {{
    {"(", tkOpenBracket},  {")", tkCloseBracket}, {"-", tkUnaryMinus}, {"-", tkMinus},     {"+", tkPlus},
    {"*", tkTimes},        {"/", tkDivide},       {"^", tkPower},      {"<", tkLess},      {">", tkGreater},
    {"<=", tkLessEqual},   {">=", tkGreaterEqual}, {"<>", tkNotEqual}, {"=", tkEqual},     {"AND", tkAnd},
    {"OR", tkOr},          {"XOR", tkXor},        {"NOT", tkNot},      {"SIN", tkSin},     {"COS", tkCos},
    {"TAN", tkTan},        {"FRAC", tkFrac},      {"EXP", tkExp},      {"LN", tkLn},       {"LG", tkLg},
    {"SQRT", tkSqrt},      {"ATAN", tkAtan},      {"ASIN", tkAsin},    {"ACOS", tkAcos},   {"ABS", tkAbs},
    {"INT", tkInt},        {"COT", tkCot},        {"SINH", tkSinh},    {"COSH", tkCosh},   {"TANH", tkTanh},
    {"COTH", tkCoth},      {"ASINH", tkAsinh},    {"ACOSH", tkAcosh},  {"ATANH", tkAtanh}, {"ACOTH", tkAcoth},
    {"PI", tkPi},          {"RANDOM", tkRandom},  {"SIGN", tkSign},    {"ROUND", tkRound},
}};

const std::array<std::string_view, 9> ErrorMessages = {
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

int CharClass(char c) {
  if (c == '.' || (c >= '0' && c <= '9')) return 1;
  if (c >= 'A' && c <= 'Z') return 2;
  if (c == '(' || c == ')') return 3;
  if (c == '*' || c == '+' || c == '-' || c == '/' || c == '^') return 4;
  if (c == '<' || c == '=' || c == '>') return 5;
  return 0;
}

// ---- TStackList ----

void TStackList::Push(TTokenKind kind, Extended value) { FTokens.push_back({kind, value}); }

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
constexpr Extended kPi = std::numbers::pi_v<Extended>;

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
  const auto [end, ec] = std::from_chars(run.data(), run.data() + run.size(), result, std::chars_format::fixed);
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

void TLexAnalysator::Analyze(std::string_view formula, std::string_view varName, std::unique_ptr<TStackList>& list,
                             Byte& error) {
  AnalyzeVars(formula, varName, "", list, error);
}

void TLexAnalysator::AnalyzeVars(std::string_view formula, std::string_view varName1, std::string_view varName2,
                                 std::unique_ptr<TStackList>& list, Byte& error) {
  error = 0;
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
        value = kPi;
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
      error = 1;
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
      error = 2;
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
  error = 4;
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

void TExpTransformator::Transform(std::unique_ptr<TStackList> infixList, std::unique_ptr<TStackList>& postfixList,
                                  Byte& error) {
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
      Byte bracketError = 0;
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
  if (!empty) error = 3;
  TStackList::Reverse(postfixList);
}

bool CheckExpression(std::string_view formula, std::string_view varName, Byte& error) {
  if (DeleteSpaces(formula).empty()) return true;
  error = 0;
  TLexAnalysator lex;
  TExpTransformator transformator;
  std::unique_ptr<TStackList> infix;
  lex.Analyze("(" + std::string(formula) + ")", varName, infix, error);
  if (error != 0) return false;
  std::unique_ptr<TStackList> postfix;
  transformator.Transform(std::move(infix), postfix, error);
  return error == 0;
}

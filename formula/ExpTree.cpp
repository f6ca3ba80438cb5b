// Expression trees of one-variable formulas: symbolic derivatives, simplification and formula text.
//
// Every routine walks trees and chains with explicit stacks, never by recursion, so that formulas of
// any length (a sum of many thousands of terms is a tree of that depth) cannot exhaust the call stack.
#include "formula/ExpTree.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <utility>

// ---- TExpTreeNode ----

TExpTreeNode::~TExpTreeNode() {
  // A leaf has nothing to detach and skips building the vector.
  if (!firstChild && !secondChild) return;
  // Detach every descendant before it dies, so each destructor below finds no children of its own.
  std::vector<std::unique_ptr<TExpTreeNode>> pending;
  if (firstChild) pending.push_back(std::move(firstChild));
  if (secondChild) pending.push_back(std::move(secondChild));
  // Each popped node hands its children to the vector and is destroyed at the end of the
  // iteration. Its destructor then returns at the leaf test, so a tree of any depth uses constant
  // call stack.
  while (!pending.empty()) {
    std::unique_ptr<TExpTreeNode> node = std::move(pending.back());
    pending.pop_back();
    if (node->firstChild) pending.push_back(std::move(node->firstChild));
    if (node->secondChild) pending.push_back(std::move(node->secondChild));
  }
}

// ---- TTokenChain ----

void TTokenChain::Append(const TTokenChain& chain) {
  FTokens.insert(FTokens.end(), chain.FTokens.begin(), chain.FTokens.end());
}

// Indices are 1-based. For 0 or an index past the end it returns false and leaves kind and value
// untouched.
bool TTokenChain::Item(std::size_t index, TTokenKind& kind, Extended& value) const {
  if (index < 1 || index > FTokens.size()) return false;
  kind = FTokens[index - 1].kind;
  value = FTokens[index - 1].value;
  return true;
}

void TTokenChain::Delete(std::size_t index) {
  // Also 1-based; an out-of-range index does nothing.
  if (index < 1 || index > FTokens.size()) return;
  FTokens.erase(FTokens.begin() + static_cast<std::ptrdiff_t>(index - 1));
}

std::unique_ptr<TStackList> TTokenChain::ToStackList() const {
  auto list = std::make_unique<TStackList>();
  for (const TToken& token : FTokens) list->Push(token.kind, token.value);
  return list;
}

// ---- building and freeing ----

namespace {

// An entry of the building stack: a token (number or variable), a built subtree (kind tkSubtree) or
// an empty operand (kind tkEmptyOperand, what popping an empty stack yields).
struct TBuildItem {
  // The defaults make a value-initialized item an empty operand, which is what PopItem returns for
  // an empty stack.
  TTokenKind kind = tkEmptyOperand;
  Extended value = 0;
  std::unique_ptr<TExpTreeNode> subtree;
};

TBuildItem PopItem(std::vector<TBuildItem>& stack) {
  // Popping an empty stack does not fail, so a short token list yields nodes with null children
  // instead of an error.
  if (stack.empty()) return {};
  TBuildItem item = std::move(stack.back());
  stack.pop_back();
  return item;
}

// A built subtree is moved out, an empty operand becomes a null child, and a number or variable
// becomes a new leaf.
std::unique_ptr<TExpTreeNode> MakeChild(TBuildItem item) {
  if (item.kind == tkSubtree) return std::move(item.subtree);
  if (item.kind == tkEmptyOperand) return nullptr;
  return std::make_unique<TExpTreeNode>(item.kind, item.value);
}

bool IsTwoOperandTreeKind(int kind) {
  // Relies on the two-operand kinds being contiguous from tkPower to tkDivide.
  return kind >= tkPower && kind <= tkDivide;
}

}  // namespace

std::unique_ptr<TExpTreeNode> BuildExpressionTree(const TStackList& postfixList) {
  std::vector<TBuildItem> stack;
  const std::vector<TToken>& tokens = postfixList.Tokens();
  // Tokens are taken from the end of Tokens() back to its start. The item popped first becomes
  // firstChild, which the simplifier treats as the right or only operand, and the next one becomes
  // secondChild, the left operand.
  for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
    if (it->kind == tkNumber || it->kind == tkVariable1) {
      stack.push_back({it->kind, it->value, nullptr});
      continue;
    }
    auto node = std::make_unique<TExpTreeNode>(it->kind, 0);
    node->firstChild = MakeChild(PopItem(stack));
    // Only kinds in the tkPower..tkDivide range take a second operand; every other operator takes
    // one.
    if (IsTwoOperandTreeKind(it->kind)) node->secondChild = MakeChild(PopItem(stack));
    stack.push_back({tkSubtree, 0, std::move(node)});
  }
  // Operands that one-operand comparisons left behind are freed with the stack.
  return MakeChild(PopItem(stack));
}

void FreeExpressionTree(std::unique_ptr<TExpTreeNode>& root) {
  // Resetting runs the iterative destructor, so freeing a deep tree cannot overflow the stack.
  root.reset();
}

// ---- inspection ----

namespace {

bool IsDifferentiableKind(int kind) {
  // Accepts exactly the kinds WriteDerivative has a rule for. Functions without one, such as abs,
  // int and frac, are left out.
  return kind == tkNumber || kind == tkPi || kind == tkUnaryMinus || IsTwoOperandTreeKind(kind) ||
         (kind >= tkSin && kind <= tkAtan) || kind == tkExp || (kind >= tkLn && kind <= tkAcoth) ||
         kind == tkVariable1;
}

}  // namespace

// A single node of another kind anywhere makes the whole tree non-differentiable. A null root
// counts as differentiable.
bool IsDifferentiable(const TExpTreeNode* root) {
  std::vector<const TExpTreeNode*> stack;
  if (root) stack.push_back(root);
  while (!stack.empty()) {
    const TExpTreeNode* node = stack.back();
    stack.pop_back();
    if (!IsDifferentiableKind(node->kind)) return false;
    if (node->firstChild) stack.push_back(node->firstChild.get());
    if (node->secondChild) stack.push_back(node->secondChild.get());
  }
  return true;
}

int GetExpressionDepth(std::string_view formula, std::string_view varName, Byte& error) {
  const std::unique_ptr<TStackList> postfix = CompileFormula(formula, varName, "", error);
  // Returns 0 when compilation fails; CompileFormula has then set error.
  if (!postfix) return 0;
  const std::unique_ptr<TExpTreeNode> root = BuildExpressionTree(*postfix);

  // The depth is the heaviest path from the root to a leaf, where every node on it weighs 1 except
  // unary minus, "-" and "+", which weigh nothing.
  int depth = 0;
  std::vector<std::pair<const TExpTreeNode*, int>> stack;
  if (root) stack.push_back({root.get(), 0});
  while (!stack.empty()) {
    // Example: "2*x+1" is + over (* over 2 and x) and 1. The + node weighs 0, * is at 1, and 2 and
    // x are at 2, so the depth is 2.
    const auto [node, above] = stack.back();
    stack.pop_back();
    const bool weightless = node->kind == tkUnaryMinus || node->kind == tkMinus || node->kind == tkPlus;
    const int here = above + (weightless ? 0 : 1);
    depth = std::max(depth, here);
    if (node->firstChild) stack.push_back({node->firstChild.get(), here});
    if (node->secondChild) stack.push_back({node->secondChild.get(), here});
  }
  return depth;
}

// ---- fully bracketed form and derivative ----

namespace {

// Writes chains with an explicit stack of pending steps: a token to append, the fully bracketed form
// of a subtree, or the derivative of a subtree. Each rule pushes its steps in reverse, so they are
// written from left to right.
class TChainWriter {
 public:
  enum class TAction : Byte { kToken, kBracketed, kDerivative };
  struct TStep {
    TAction action;
    TTokenKind kind;
    Extended value;
    const TExpTreeNode* node;
  };

  // The output chain is not owned and must outlive the writer.
  explicit TChainWriter(TTokenChain& output) : FOutput(output) {}

  // Steps are processed last-in first-out. Bracketed and derivative steps expand into further
  // steps on the same stack, so nesting depth never reaches the call stack.
  void Run(TStep first) {
    FPending.push_back(first);
    while (!FPending.empty()) {
      const TStep step = FPending.back();
      FPending.pop_back();
      switch (step.action) {
        case TAction::kToken:
          FOutput.Append(step.kind, step.value);
          break;
        case TAction::kBracketed:
          if (step.node) WriteBracketed(*step.node);
          break;
        case TAction::kDerivative:
          if (step.node) WriteDerivative(*step.node);
          break;
      }
    }
  }

  // Shorthands for steps: a token, a number, the bracketed form of a subtree, or the derivative of
  // a subtree.
  static TStep T(TTokenKind kind) { return {TAction::kToken, kind, 0, nullptr}; }
  static TStep N(Extended value) { return {TAction::kToken, tkNumber, value, nullptr}; }
  static TStep B(const TExpTreeNode* node) { return {TAction::kBracketed, 0, 0, node}; }
  static TStep D(const TExpTreeNode* node) { return {TAction::kDerivative, 0, 0, node}; }

 private:
  void Push(std::initializer_list<TStep> steps) {
    // Pushed in reverse, so the first listed step is on top and is written first.
    for (auto it = std::rbegin(steps); it != std::rend(steps); ++it) FPending.push_back(*it);
  }

  void WriteBracketed(const TExpTreeNode& node) {
    const TStep open = T(tkOpenBracket);
    const TStep close = T(tkCloseBracket);
    // The second child is the left operand and is written first. Example: a-b becomes "(a-b)" with
    // each operand bracketed in turn. A function becomes its name followed by a bracketed operand,
    // so sin(x+1) gives "sin((x+1))"; RemoveRedundantBrackets later drops the extra pair.
    if (IsTwoOperandTreeKind(node.kind))
      Push({open, B(node.secondChild.get()), T(node.kind), B(node.firstChild.get()), close});
    else if (node.kind == tkUnaryMinus)
      Push({open, T(tkUnaryMinus), B(node.firstChild.get()), close});
    else if (node.firstChild)
      Push({T(node.kind), open, B(node.firstChild.get()), close});
    else
      FOutput.Append(node.kind, node.value);
  }

  void WriteDerivative(const TExpTreeNode& node);

  TTokenChain& FOutput;
  std::vector<TStep> FPending;
};

// Writes the unsimplified derivative as a fully bracketed infix chain. D steps expand into further
// derivatives, while B steps copy a subtree of the original.
void TChainWriter::WriteDerivative(const TExpTreeNode& node) {
  const TStep open = T(tkOpenBracket);
  const TStep close = T(tkCloseBracket);
  const TStep neg = T(tkUnaryMinus);
  const TStep minus = T(tkMinus);
  const TStep plus = T(tkPlus);
  const TStep times = T(tkTimes);
  const TStep divide = T(tkDivide);
  const TStep power = T(tkPower);
  const TStep one = N(1);
  const TStep two = N(2);
  // For a function u is its operand. For a two-operand kind the same child is b, the right
  // operand, and a is the left. U is the node itself, bracketed, for the rules whose derivative
  // repeats the function.
  const TExpTreeNode* u = node.firstChild.get();
  const TExpTreeNode* a = node.secondChild.get();  // left operand
  const TExpTreeNode* b = node.firstChild.get();   // right operand
  const TStep U = B(&node);

  switch (node.kind) {
    // Constants give 0 and the variable gives 1.
    case tkNumber:
    case tkPi:
      Push({N(0)});
      break;
    case tkVariable1:
      Push({one});
      break;
    case tkUnaryMinus:
      Push({open, neg, D(u), close});
      break;
    case tkMinus:
    case tkPlus:
      // (a' ± b'), keeping the node's own operator.
      Push({open, D(a), T(node.kind), D(b), close});
      break;
    case tkTimes:
      // Product rule: (a'*b + a*b').
      Push({open, D(a), times, B(b), plus, B(a), times, D(b), close});
      break;
    case tkDivide:
      // Quotient rule: ((a'*b - a*b')/b^2).
      Push({open, open, D(a), times, B(b), minus, B(a), times, D(b), close, divide, B(b), power, two, close});
      break;
    case tkPower:
      // Three cases. A constant base gives (a^b*ln(a)*b'). A constant exponent gives
      // (n*a^(n-1)*a'), where n-1 is computed here; x^3 becomes (3*x^2*1). Otherwise the result is
      // (a^b*(b/a*a' + b'*ln(a))). When both operands are numbers, the first case applies.
      if (a && a->kind == tkNumber)
        Push({open, U, times, T(tkLn), open, N(a->value), close, times, D(b), close});
      else if (b && b->kind == tkNumber)
        Push({open, N(b->value), times, B(a), power, N(b->value - 1), times, D(a), close});
      else
        Push({open, U, times, open, B(b), divide, B(a), times, D(a), plus, D(b), times, T(tkLn), open, B(a),
              close, close, close});
      break;
    case tkSin:
      Push({open, T(tkCos), open, B(u), close, times, D(u), close});
      break;
    case tkCos:
      Push({open, neg, T(tkSin), open, B(u), close, times, D(u), close});
      break;
    case tkSqrt:
      // (1/(2*sqrt(u))*u'), with U repeating the sqrt node.
      Push({open, one, divide, open, two, times, U, close, times, D(u), close});
      break;
    case tkAtan:
      Push({open, one, divide, open, one, plus, B(u), power, two, close, times, D(u), close});
      break;
    case tkExp:
      Push({open, U, times, D(u), close});
      break;
    case tkLn:
      Push({open, one, divide, B(u), times, D(u), close});
      break;
    case tkLg:
      // (1/(u*ln(10))*u').
      Push({open, one, divide, open, B(u), times, T(tkLn), open, N(10), close, close, times, D(u), close});
      break;
    case tkTan:
      Push({open, one, divide, T(tkCos), open, B(u), close, power, two, times, D(u), close});
      break;
    case tkCot:
      Push({open, neg, one, divide, T(tkSin), open, B(u), close, power, two, times, D(u), close});
      break;
    case tkAsin:
      Push({open, one, divide, T(tkSqrt), open, one, minus, B(u), power, two, close, times, D(u), close});
      break;
    case tkAcos:
      Push(
          {open, neg, one, divide, T(tkSqrt), open, one, minus, B(u), power, two, close, times, D(u), close});
      break;
    case tkSinh:
      Push({open, T(tkCosh), open, B(u), close, times, D(u), close});
      break;
    case tkCosh:
      Push({open, T(tkSinh), open, B(u), close, times, D(u), close});
      break;
    case tkTanh:
      Push({open, one, divide, T(tkCosh), open, B(u), close, power, two, times, D(u), close});
      break;
    case tkCoth:
      Push({open, neg, one, divide, T(tkSinh), open, B(u), close, power, two, times, D(u), close});
      break;
    case tkAsinh:
      Push({open, one, divide, T(tkSqrt), open, B(u), power, two, plus, one, close, times, D(u), close});
      break;
    case tkAcosh:
      Push({open, one, divide, T(tkSqrt), open, B(u), power, two, minus, one, close, times, D(u), close});
      break;
    case tkAtanh:
    // atanh and acoth share the rule 1/(1-u^2).
    case tkAcoth:
      Push({open, one, divide, open, one, minus, B(u), power, two, close, times, D(u), close});
      break;
    default:
      break;  // kinds that cannot be differentiated contribute nothing
  }
}

}  // namespace

TTokenChain TreeToTokenList(const TExpTreeNode* root) {
  TTokenChain chain;
  // A null root writes nothing, because Run skips a step without a node.
  TChainWriter(chain).Run(TChainWriter::B(root));
  return chain;
}

TTokenChain DifferentiateTree(const TExpTreeNode* root) {
  TTokenChain chain;
  TChainWriter(chain).Run(TChainWriter::D(root));
  return chain;
}

// ---- simplification ----

namespace {

bool IsNumberNode(const TExpTreeNode* node) {
  return node && node->kind == tkNumber;
}
bool IsNumberNode(const TExpTreeNode* node, Extended value) {
  // Exact comparison: only a value of exactly 0, 1 or -1 triggers the rules below.
  return IsNumberNode(node) && node->value == value;
}
bool IsNegation(const TExpTreeNode* node) {
  return node && node->kind == tkUnaryMinus;
}

void BecomeNumber(TExpTreeNode& node, Extended value) {
  // Frees both children, turning the subtree into a leaf.
  node.kind = tkNumber;
  node.value = value;
  node.firstChild.reset();
  node.secondChild.reset();
}

// Applies the evaluator's operation to the operands' values; the node stays as it is on a failure.
void Fold(TExpTreeNode& node, Extended left, Extended right) {
  Byte error = ecNone;
  // One-operand kinds are passed 0 as the left value.
  const Extended result = TCalculator::Operation(node.kind, error, left, right);
  if (error == ecNone) BecomeNumber(node, result);
}

// Replaces the node in its slot by one of its children; the node and its other child are freed.
void ReplaceBy(std::unique_ptr<TExpTreeNode>& slot, std::unique_ptr<TExpTreeNode> TExpTreeNode::*child) {
  // The child is moved out before the slot is assigned, because assigning destroys the old node
  // together with its members.
  std::unique_ptr<TExpTreeNode> kept = std::move((*slot).*child);
  slot = std::move(kept);
}

// Turns a two-operand node into the negation of one of its operands.
void BecomeNegationOf(TExpTreeNode& node, std::unique_ptr<TExpTreeNode> TExpTreeNode::*child) {
  // The operand is moved out before the other child is freed, so either slot may be chosen.
  std::unique_ptr<TExpTreeNode> operand = std::move(node.*child);
  node.kind = tkUnaryMinus;
  node.value = 0;
  node.secondChild.reset();
  node.firstChild = std::move(operand);
}

// Turns l op (-c) into l other-op c.
void AbsorbNegatedRight(TExpTreeNode& node, TTokenKind newKind) {
  // The right child is the negation. Its operand is moved out, then replacing firstChild frees the
  // negation node. Example: x+(-y) becomes x-y.
  std::unique_ptr<TExpTreeNode> operand = std::move(node.firstChild->firstChild);
  node.kind = newKind;
  node.firstChild = std::move(operand);
}

void SimplifyNode(std::unique_ptr<TExpTreeNode>& slot) {
  // The node's children are already simplified, as SimplifyTree works post-order. After ReplaceBy
  // the node, l and r may be freed, so each branch acts once and then breaks.
  TExpTreeNode& node = *slot;
  const TExpTreeNode* r = node.firstChild.get();   // right or only operand
  const TExpTreeNode* l = node.secondChild.get();  // left operand
  constexpr auto kFirst = &TExpTreeNode::firstChild;
  constexpr auto kSecond = &TExpTreeNode::secondChild;
  const bool bothNumbers = IsNumberNode(l) && IsNumberNode(r);

  switch (node.kind) {
    case tkTimes:
      // Examples: x*0 gives 0, x*1 gives x, and (-1)*x gives -x. The -1 is a number leaf because a
      // negated number has already folded below.
      if (bothNumbers)
        Fold(node, l->value, r->value);
      else if (IsNumberNode(r, 0) || IsNumberNode(l, 0))
        BecomeNumber(node, 0);
      else if (IsNumberNode(r, 1))
        ReplaceBy(slot, kSecond);
      else if (IsNumberNode(r, -1))
        BecomeNegationOf(node, kSecond);
      else if (IsNumberNode(l, 1))
        ReplaceBy(slot, kFirst);
      else if (IsNumberNode(l, -1))
        BecomeNegationOf(node, kFirst);
      break;
    case tkDivide:
      // x/1 gives x and 0/x gives 0.
      if (bothNumbers)
        Fold(node, l->value, r->value);
      else if (IsNumberNode(r, 1))
        ReplaceBy(slot, kSecond);
      else if (IsNumberNode(l, 0))
        BecomeNumber(node, 0);
      break;
    case tkPlus:
      // x+0 and 0+x give x, and x+(-y) gives x-y.
      if (bothNumbers)
        Fold(node, l->value, r->value);
      else if (IsNumberNode(r, 0))
        ReplaceBy(slot, kSecond);
      else if (IsNumberNode(l, 0))
        ReplaceBy(slot, kFirst);
      else if (IsNegation(r))
        AbsorbNegatedRight(node, tkMinus);
      break;
    case tkMinus:
      // x-0 gives x, 0-(-y) gives y, 0-y gives -y, and x-(-y) gives x+y.
      if (bothNumbers) {
        Fold(node, l->value, r->value);
      } else if (IsNumberNode(r, 0)) {
        ReplaceBy(slot, kSecond);
      } else if (IsNumberNode(l, 0)) {
        if (IsNegation(r)) {
          std::unique_ptr<TExpTreeNode> operand = std::move(node.firstChild->firstChild);
          slot = std::move(operand);
        } else {
          BecomeNegationOf(node, kFirst);
        }
      } else if (IsNegation(r)) {
        AbsorbNegatedRight(node, tkPlus);
      }
      break;
    case tkPower:
      // x^0 gives 1 and x^1 gives x.
      if (bothNumbers)
        Fold(node, l->value, r->value);
      else if (IsNumberNode(r, 0))
        BecomeNumber(node, 1);
      else if (IsNumberNode(r, 1))
        ReplaceBy(slot, kSecond);
      break;
    case tkUnaryMinus:
      // A negated number folds to a number leaf, and -(-u) gives u.
      if (IsNumberNode(r))
        Fold(node, 0, r->value);
      else if (IsNegation(r)) {
        std::unique_ptr<TExpTreeNode> operand = std::move(node.firstChild->firstChild);
        slot = std::move(operand);
      }
      break;
    default:
      // A function of a number folds when the evaluator succeeds, e.g. sin(0) gives 0.
      if (IsFunctionKind(node.kind) && IsNumberNode(r)) Fold(node, 0, r->value);
      break;
  }
}

}  // namespace

void SimplifyTree(std::unique_ptr<TExpTreeNode>& root) {
  // Post-order over the slots that own the nodes, so a node can be replaced in its parent.
  struct TVisit {
    std::unique_ptr<TExpTreeNode>* slot;
    bool childrenDone;
  };
  std::vector<TVisit> stack{{&root, false}};
  while (!stack.empty()) {
    TVisit& visit = stack.back();
    std::unique_ptr<TExpTreeNode>& slot = *visit.slot;
    // Empty child slots are popped at once.
    if (!slot) {
      stack.pop_back();
    } else if (!visit.childrenDone) {
      visit.childrenDone = true;  // before the pushes below, which may move the stack
      stack.push_back({&slot->firstChild, false});
      stack.push_back({&slot->secondChild, false});
    } else {
      stack.pop_back();
      // Because the children were simplified first, folding climbs the tree. Example: (2-1)*x
      // becomes 1*x and then x.
      SimplifyNode(slot);
    }
  }
}

// ---- bracket removal ----

namespace {

// Precedence level of the tokens strictly between two positions, bracketed groups skipped:
// 3 a single operand, 2 a power, 1 a product or quotient, 0 a sum, difference or negation.
int RangeLevel(const std::vector<TToken>& tokens, const std::vector<int>& next, const std::vector<int>& match,
               int from, int to) {
  int level = 3;
  // Stops as soon as the level reaches 0.
  for (int i = from; i != to && level > 0; i = next[i]) {
    switch (tokens[i].kind) {
      case tkOpenBracket:
        // A matched group is skipped by jumping to its ")". An unmatched "(" is read as an
        // ordinary token.
        if (match[i] >= 0) i = match[i];
        break;
      case tkPower:
        level = std::min(level, 2);
        break;
      case tkTimes:
      case tkDivide:
        level = std::min(level, 1);
        break;
      case tkPlus:
      case tkMinus:
      case tkUnaryMinus:
        level = 0;
        break;
      default:
        break;
    }
  }
  return level;
}

}  // namespace

void RemoveRedundantBrackets(TTokenChain& chain) {
  // The chain is walked as a doubly linked list over indices, so deleting a pair costs nothing.
  // Index count stands for the "(" before the first token, count + 1 for the ")" after the last.
  std::vector<TToken> tokens = chain.Tokens();
  const int count = static_cast<int>(tokens.size());
  const int head = count;
  const int tail = count + 1;
  // Sentinel brackets give every real token neighbours whose kinds can be tested, so the outermost
  // pairs compare against "(" and ")".
  tokens.push_back({tkOpenBracket, 0});
  tokens.push_back({tkCloseBracket, 0});
  std::vector<int> next(count + 2);
  std::vector<int> prev(count + 2);
  for (int i = 0; i < count; ++i) {
    next[i] = i + 1 < count ? i + 1 : tail;
    prev[i] = i > 0 ? i - 1 : head;
  }
  // An empty chain links head straight to tail.
  next[head] = count > 0 ? 0 : tail;
  prev[tail] = count > 0 ? count - 1 : head;

  // Matching brackets; an unmatched bracket is left alone.
  std::vector<int> match(count + 2, -1);
  std::vector<int> open;
  for (int i = 0; i < count; ++i) {
    if (tokens[i].kind == tkOpenBracket) {
      open.push_back(i);
    } else if (tokens[i].kind == tkCloseBracket && !open.empty()) {
      match[open.back()] = i;
      match[i] = open.back();
      open.pop_back();
    }
  }

  const auto unlink = [&](int i) {
    next[prev[i]] = next[i];
    prev[next[i]] = prev[i];
  };

  int position = next[head];
  while (position != tail) {
    if (tokens[position].kind != tkOpenBracket || match[position] < 0) {
      position = next[position];
      continue;
    }
    const int close = match[position];
    // The neighbours are read as the list now stands, after earlier removals.
    const int before = tokens[prev[position]].kind;
    const int after = tokens[next[close]].kind;
    const int level = RangeLevel(tokens, next, match, next[position], close);

    bool remove = false;
    // A single operand inside loses its brackets after "(", a negation or any two-operand
    // operator. After a function name no case applies, so sin(...) keeps its brackets.
    if ((before == tkOpenBracket || before == tkUnaryMinus || IsTwoOperandTreeKind(before)) && level == 3) {
      remove = true;
    } else {
      // A group followed by ^ keeps its brackets, since (a*b)^2 differs from a*b^2.
      const bool finalTest = after != tkPower;
      switch (before) {
        case tkTimes:
          // x*(y*z) becomes x*y*z, while x*(y+z) stays.
          remove = level != 0 && finalTest;
          break;
        case tkDivide:
          // Only a power or a single operand may follow "/": x/(y^2) becomes x/y^2, while x/(y*z)
          // stays.
          remove = level > 1 && finalTest;
          break;
        case tkPlus:
          // A group that begins with a negation keeps its brackets after "+", so x+(-y) stays as
          // written.
          if (after == tkCloseBracket || after == tkMinus || after == tkPlus)
            remove = tokens[next[position]].kind != tkUnaryMinus;
          else if (after == tkTimes || after == tkDivide)
            remove = level != 0;
          break;
        case tkOpenBracket:
          if (after == tkCloseBracket || after == tkMinus || after == tkPlus)
            remove = true;
          else if (after == tkTimes || after == tkDivide)
            remove = level != 0;
          break;
        case tkUnaryMinus:
        case tkMinus:
          // x-(y*z) becomes x-y*z, while x-(y+z) stays.
          remove = level != 0 && finalTest;
          break;
        default:
          break;
      }
    }

    if (remove) {
      // The token that now takes this position is examined next.
      int following = next[position];
      // For an empty pair "()" the next token is the ")" itself, which is about to be unlinked, so
      // scanning moves past it.
      if (following == close) following = next[close];
      unlink(position);
      unlink(close);
      position = following;
    } else {
      position = next[position];
    }
  }

  TTokenChain result;
  for (int i = next[head]; i != tail; i = next[i]) result.Append(tokens[i].kind, tokens[i].value);
  chain = std::move(result);
}

// ---- text ----

std::string FormatTreeNumber(Extended x, int digits) {
  const Extended magnitude = std::fabs(x);
  std::string text;
  if (digits > 0 && x != 0 && magnitude >= 1E-3L && magnitude <= 1E6L) {
    // The digits asked for, and never fewer than the seven decimals.
    const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    // Example: x = 123.456 with digits 10 gives exponent 2 and max(7, 10-2-1) = 7 decimals.
    text = FixedDecimalText(x, std::max(7, digits - exponent - 1));
  } else if (digits == 0 && ((magnitude >= 1E-3L && magnitude <= 1E6L) || NormalizeNumber(x) == 0)) {
    text = FixedDecimalText(x, 7);
  } else if (x == 0) {
    text = "0";
  } else {
    // 12 significant digits (or those asked for); mantissa and exponent are written on their own.
    char buffer[64];
    // digits - 1 decimals in scientific form give digits significant digits; 0 digits gives 12.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific,
                                         digits > 0 ? digits - 1 : 11);
    // A failed conversion gives an empty text.
    if (ec != std::errc()) return {};
    const std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t letter = scientific.find('e');
    if (letter == std::string_view::npos) return std::string(scientific);  // infinity or not a number
    std::string mantissaText;
    if (digits > 0) {
      // The mantissa as written: read back into an Extended, one of 21 digits would lose its last ones
      // and gain others from the binary value.
      mantissaText = WithoutTrailingZeros(scientific.substr(0, letter));
    } else {
      Extended mantissa = 0;
      std::from_chars(scientific.data(), scientific.data() + letter, mantissa, std::chars_format::fixed);
      // The mantissa is formatted again by this function with its default digits.
      mantissaText = FormatTreeNumber(mantissa);
    }
    std::string_view exponentText = scientific.substr(letter + 1);
    if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    std::string power = FormatTreeNumber(exponent);
    // The result has the form "(mantissa*10^exponent)", with a negative exponent bracketed, as in
    // 10^(-7).
    if (!power.empty() && power.front() == '-') power = "(" + power + ")";
    text = "(" + mantissaText + "*10^" + power + ")";
  }
  // Rounding a tiny negative value can produce "-0", which is written as "0".
  if (text == "-0") text = "0";
  return text;
}

std::string TokenText(TTokenKind kind, std::string_view varName, Extended value, int digits) {
  // The order follows the token kinds from tkSin, indexed as kind - tkSin below.
  static constexpr std::string_view kFunctionNames[] = {
      "sin", "cos",  "sqrt", "atan", "abs",  "exp",  "int",  "frac",  "ln",    "lg",    "tan",
      "cot", "asin", "acos", "sinh", "cosh", "tanh", "coth", "asinh", "acosh", "atanh", "acoth",
  };
  switch (kind) {
    case tkNumber: {
      std::string text = FormatTreeNumber(value, digits);
      // A negative number is bracketed unless the scientific form already is, so x-(-2) never
      // reads x--2.
      if (value < 0 && (text.empty() || text.front() != '(')) text = "(" + text + ")";
      return text;
    }
    case tkPi:
      return "Pi";
    case tkOpenBracket:
      return "(";
    case tkCloseBracket:
      return ")";
    case tkUnaryMinus:
    case tkMinus:
      return "-";
    case tkPower:
      return "^";
    case tkPlus:
      return "+";
    case tkTimes:
      return "*";
    case tkDivide:
      return "/";
    case tkVariable1:
      return std::string(varName);
    default:
      if (kind >= tkSin && kind <= tkAcoth) return std::string(kFunctionNames[kind - tkSin]);
      // Any other kind produces no text.
      return {};
  }
}

std::string TokenListToText(const TTokenChain& chain, std::string_view varName, int digits) {
  std::string text;
  for (const TToken& token : chain.Tokens()) text += TokenText(token.kind, varName, token.value, digits);
  return text;
}

// ---- derivative entry points ----

namespace {

// Steps shared by both entry points: the formula's tree, or a code, or "not differentiable", then the
// simplified tree of the derivative. Returns false when the outputs are final.
bool SimplifiedDerivative(std::string_view formula, std::string_view varName, Byte& error,
                          bool& notDifferentiable, std::unique_ptr<TExpTreeNode>& derivative) {
  // Reset on every call, so a caller sees only this call's result.
  notDifferentiable = false;
  const std::unique_ptr<TStackList> postfix = CompileFormula(formula, varName, "", error);
  // CompileFormula has set error; the outputs stay final.
  if (!postfix) return false;

  std::unique_ptr<TExpTreeNode> tree = BuildExpressionTree(*postfix);
  if (!IsDifferentiable(tree.get())) {
    notDifferentiable = true;
    return false;
  }
  TTokenChain chain;
  // The derivative chain goes back through TExpTransformator and is rebuilt as a tree, so the
  // simplifier works on the parsed derivative.
  chain.Append(tkOpenBracket);
  chain.Append(DifferentiateTree(tree.get()));
  chain.Append(tkCloseBracket);
  // The chain holds copies of the tokens it needs, so the formula's tree can be freed now.
  tree.reset();

  std::unique_ptr<TStackList> derivativePostfix;
  TExpTransformator().Transform(chain.ToStackList(), derivativePostfix, error);
  // A transform error leaves derivative unset.
  if (error != ecNone) return false;
  derivative = BuildExpressionTree(*derivativePostfix);
  SimplifyTree(derivative);
  return true;
}

}  // namespace

void GetDerivativeText(std::string_view formula, std::string_view varName, Byte& error,
                       bool& notDifferentiable, std::string& text, int digits) {
  // A formula of only spaces returns at once and leaves every output, text included, as it was.
  if (DeleteSpaces(formula).empty()) return;
  std::unique_ptr<TExpTreeNode> derivative;
  if (!SimplifiedDerivative(formula, varName, error, notDifferentiable, derivative)) {
    // After a compile or transform error text keeps its old value; only a non-differentiable
    // formula clears it.
    if (notDifferentiable) text.clear();
    return;
  }
  TTokenChain chain = TreeToTokenList(derivative.get());
  RemoveRedundantBrackets(chain);
  // Tree, then fully bracketed chain, then fewer brackets, then text.
  text = TokenListToText(chain, varName, digits);
}

void GetDerivativeList(std::string_view formula, std::string_view varName, std::unique_ptr<TStackList>& list,
                       Byte& error, bool& notDifferentiable) {
  if (DeleteSpaces(formula).empty()) return;
  std::unique_ptr<TExpTreeNode> derivative;
  if (!SimplifiedDerivative(formula, varName, error, notDifferentiable, derivative)) {
    if (notDifferentiable) list.reset();
    return;
  }
  TTokenChain chain;
  // The list gets the derivative's tokens in written order, inside one outer pair of brackets.
  chain.Append(tkOpenBracket);
  chain.Append(TreeToTokenList(derivative.get()));
  chain.Append(tkCloseBracket);
  list = chain.ToStackList();
}

// Expression trees of one-variable formulas: symbolic derivatives, simplification and formula text.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formula/Extended.h"
#include "formula/Ipunit.h"

// One node of an expression tree. Two-operand nodes ("^", "-", "+", "*", "/") hold their right
// operand in firstChild and their left operand in secondChild; unary minus and functions hold their
// only operand in firstChild. Numbers and the variable are leaves.
struct TExpTreeNode {
  TTokenKind kind = tkNumber;
  Extended value = 0;
  std::unique_ptr<TExpTreeNode> firstChild;
  std::unique_ptr<TExpTreeNode> secondChild;

  TExpTreeNode() = default;
  TExpTreeNode(TTokenKind aKind, Extended aValue) : kind(aKind), value(aValue) {}
  TExpTreeNode(const TExpTreeNode&) = delete;
  TExpTreeNode& operator=(const TExpTreeNode&) = delete;
  // Frees the subtree without recursion, so that trees of any depth can be freed.
  ~TExpTreeNode();
};

// A sequence of tokens in infix order, used for derivative output and formula text.
class TTokenChain {
 public:
  void Append(TTokenKind kind, Extended value = 0) { FTokens.push_back({kind, value}); }
  void Append(const TTokenChain& chain);
  // Reads the item at the 1-based index; false (outputs unchanged) beyond the end.
  bool Item(std::size_t index, TTokenKind& kind, Extended& value) const;
  // Deletes the item at the 1-based index; nothing happens beyond the end.
  void Delete(std::size_t index);
  std::size_t Count() const { return FTokens.size(); }
  bool Empty() const { return FTokens.empty(); }
  void Clear() { FTokens.clear(); }
  const std::vector<TToken>& Tokens() const { return FTokens; }
  // A new list with the chain's first token at the bottom and its last on top, the layout of a
  // tokenizer list.
  std::unique_ptr<TStackList> ToStackList() const;

 private:
  std::vector<TToken> FTokens;
};

// Builds the tree of a postfix list (first token to evaluate on top); the list is not changed.
// Comparison and logic operators get one operand, the one nearest before them in postfix order.
std::unique_ptr<TExpTreeNode> BuildExpressionTree(const TStackList& postfixList);
void FreeExpressionTree(std::unique_ptr<TExpTreeNode>& root);

// True for no node, otherwise when every node's kind can be differentiated.
bool IsDifferentiable(const TExpTreeNode* root);

// The tree in fully bracketed infix form.
TTokenChain TreeToTokenList(const TExpTreeNode* root);

// The unsimplified derivative with respect to the variable (kind 200), in infix form.
TTokenChain DifferentiateTree(const TExpTreeNode* root);

// Depth of the formula's tree: leaves count 1, every node adds 1 except unary minus, "-" and "+".
// `error` receives the tokenizer's or transformer's code; with a code the result is 0.
int GetExpressionDepth(std::string_view formula, std::string_view varName, Byte& error);

// Simplifies the tree in place, children before their parent; the root may be replaced.
// Constants are folded with TCalculator::Operation; a failing fold leaves the node as it is.
void SimplifyTree(std::unique_ptr<TExpTreeNode>& root);

// Removes the bracket pairs of an infix chain that precedence makes unnecessary.
void RemoveRedundantBrackets(TTokenChain& chain);

// The text of one token in formula text; empty for kinds that have none. Numbers as FormatTreeNumber
// writes them with the digits given.
std::string TokenText(TTokenKind kind, std::string_view varName, Extended value, int digits = 0);

// A number as formula text: plain decimals (at most 7) for magnitudes from 1E-3 to 1E6 and for
// values that normalize to 0, otherwise "(mantissa*10^exponent)". Independent of the locale. With
// digits from 8 to 21, the number keeps that many significant digits (at least 7 decimals in the plain
// form), and magnitudes below 1E-3 take the scientific form however small.
std::string FormatTreeNumber(Extended x, int digits = 0);

// The texts of the chain's tokens, concatenated without separators; numbers with the digits given.
std::string TokenListToText(const TTokenChain& chain, std::string_view varName, int digits = 0);

// The simplified derivative of the formula as text. An empty formula sets nothing. On a tokenizer or
// transformer code `error` holds it and the text is unchanged; a formula that cannot be
// differentiated gives an empty text and sets `notDifferentiable`. Numbers are written as
// FormatTreeNumber writes them with the digits given.
void GetDerivativeText(std::string_view formula, std::string_view varName, Byte& error,
                       bool& notDifferentiable, std::string& text, int digits = 0);

// The simplified derivative as a new infix list, fully bracketed and wrapped in "(" and ")", ready to
// be transformed and evaluated. Outputs are set as by GetDerivativeText; a formula that cannot be
// differentiated gives no list.
void GetDerivativeList(std::string_view formula, std::string_view varName, std::unique_ptr<TStackList>& list,
                       Byte& error, bool& notDifferentiable);

// Evaluation allocates nothing: the test executable counts every global allocation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "formula/Ipunit.h"
#include "formula/Ipunit2Var.h"

namespace {
long gAllocations = 0;
}

void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
  std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace {

TEST(Allocation, EvaluationAllocatesNothing) {
  NormalizeNumber(1E300L);  // builds the table of powers for large and small magnitudes, once
  const char* formulas[] = {"2x^3-4x^2+x-7", "sin(x)*exp(-x^2/10)",     "sqrt(abs(x))+ln(x^2+1)", "1/x+x^x",
                            "x^2+y^2<4",     "(((x+1)*y-2)/3+x)*(x-4)", "random(x)+asinh(y)"};
  for (const char* formula : formulas) {
    TLexAnalysator2Var lex;
    std::unique_ptr<TStackList> infix, postfix;
    Byte error = 0;
    lex.Analyze("(" + std::string(formula) + ")", "x", "y", infix, error);
    TExpTransformator2Var().Transform(std::move(infix), postfix, error);
    ASSERT_EQ(error, 0) << formula;
    TCalculator2Var calculator(*postfix);
    const long before = gAllocations;
    for (int i = -2000; i <= 2000; ++i) {
      const Extended x = i / 37.0L;
      calculator.Calculate(*postfix, error, x, x * 1E150L);
    }
    EXPECT_EQ(gAllocations, before) << formula;
  }
}

}  // namespace

// The guards that put state back when a scope is left.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Restore.h"

namespace {

enum class TExit { End, Return, Throw };

const TExit kExits[] = {TExit::End, TExit::Return, TExit::Throw};

const char* Name(TExit exit) {
  return exit == TExit::End ? "end" : exit == TExit::Return ? "return" : "exception";
}

// Whether a scope returns early; the exception way throws.
bool LeavesEarly(TExit exit) {
  if (exit == TExit::Throw) throw std::runtime_error("left by an exception");
  return exit == TExit::Return;
}

// Runs a scope that is left the given way, taking the exception it throws.
template <class Scope>
void Leave(TExit exit, Scope scope) {
  try {
    scope(exit);
  } catch (const std::runtime_error&) {
    EXPECT_EQ(exit, TExit::Throw);
  }
}

}  // namespace

TEST(Restore, ValuesComeBackHoweverTheScopeIsLeft) {
  for (const TExit exit : kExits) {
    bool flag = false;
    std::string text = "before";
    std::vector<int> list = {1, 2, 3};
    bool reachedEnd = false;
    Leave(exit, [&](TExit way) {
      const TRestore flagBack(flag, true);
      const TRestore textBack(text, "during, longer than a string keeps without allocating");
      const TRestore listBack(list);  // saved as it is; the scope changes it
      EXPECT_TRUE(flag);
      EXPECT_EQ(text, "during, longer than a string keeps without allocating");
      list.push_back(4);
      text += " and changed";
      if (LeavesEarly(way)) return;
      reachedEnd = true;
    });
    EXPECT_EQ(reachedEnd, exit == TExit::End) << Name(exit);
    EXPECT_FALSE(flag) << Name(exit);
    EXPECT_EQ(text, "before") << Name(exit);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3})) << Name(exit);
  }
}

TEST(Restore, VariableTypeDecidesAndNestedGuardsUnwindInOrder) {
  enum TKind : std::int32_t { kNone, kTable = 5 };
  std::int32_t kind = 1;
  {
    const TRestore outer(kind, kTable);  // an enumerator into an integer field
    static_assert(std::is_same_v<decltype(outer), const TRestore<std::int32_t>>);
    EXPECT_EQ(kind, 5);
    {
      const TRestore inner(kind, 7L);
      EXPECT_EQ(kind, 7);
    }
    EXPECT_EQ(kind, 5);
  }
  EXPECT_EQ(kind, 1);
}

TEST(ScopeExit, ActionRunsOnceHoweverTheScopeIsLeft) {
  for (const TExit exit : kExits) {
    int runs = 0;
    Leave(exit, [&](TExit way) {
      const TScopeExit count([&]() noexcept { ++runs; });
      if (LeavesEarly(way)) return;
      EXPECT_EQ(runs, 0);
    });
    EXPECT_EQ(runs, 1) << Name(exit);
  }
}

TEST(ScopeExit, GuardsUnwindInReverseOrder) {
  std::vector<std::string> order;
  int depth = 0;
  try {
    const TScopeExit first([&]() noexcept { order.push_back("first at depth " + std::to_string(depth)); });
    const TRestore deeper(depth, 1);
    const TScopeExit second([&]() noexcept { order.push_back("second at depth " + std::to_string(depth)); });
    throw std::runtime_error("left by an exception");
  } catch (const std::runtime_error&) {
    order.push_back("handler");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"second at depth 1", "first at depth 0", "handler"}));
}

// Neither guard can be copied, so that no copy restores a second time.
static_assert(!std::is_copy_constructible_v<TRestore<int>>);
static_assert(!std::is_copy_assignable_v<TRestore<int>>);
static_assert(std::is_nothrow_destructible_v<TRestore<std::string>>);

// Guards that put state back when a scope is left: at its end, by a return or by an exception.
#pragma once

#include <type_traits>
#include <utility>

// Saves a variable and assigns the saved value back when the guard goes; given a value, the guard
// also sets the variable to it for the scope:
//   const TRestore dragging(FDragging, true);
// Putting the value back must not throw (the guard's destructor is noexcept), so the type's move
// assignment must not throw either.
template <class T>
class TRestore {
  static_assert(std::is_nothrow_move_assignable_v<T>, "the value is put back in a destructor");

 public:
  explicit TRestore(T& variable) : FVariable(variable), FSaved(variable) {}
  template <class U>
  TRestore(T& variable, U&& value) : FVariable(variable), FSaved(variable) {
    FVariable = std::forward<U>(value);
  }
  ~TRestore() { FVariable = std::move(FSaved); }
  TRestore(const TRestore&) = delete;
  TRestore& operator=(const TRestore&) = delete;

 private:
  T& FVariable;
  T FSaved;
};

// The variable's type decides, so that a flag of an integer type takes a literal of another.
template <class T, class U>
TRestore(T&, U&&) -> TRestore<T>;

// Runs an action when the guard goes, once, whichever way the scope is left:
//   ++LoopDepth;
//   const TScopeExit depthBack([]() noexcept { --LoopDepth; });
// The action runs in a destructor, which must not throw: it is declared noexcept, so that a throwing
// action ends the program where it is written rather than somewhere in the unwinding. Work that can
// fail (repainting, rebuilding windows, finishing a print job) is no action for this guard.
template <class F>
class TScopeExit {
  static_assert(std::is_nothrow_invocable_v<F&>, "declare the action noexcept: it runs in a destructor");

 public:
  explicit TScopeExit(F action) noexcept(std::is_nothrow_move_constructible_v<F>)
      : FAction(std::move(action)) {}
  ~TScopeExit() { FAction(); }
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;

 private:
  F FAction;
};

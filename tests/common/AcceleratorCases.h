// Alt and a caption's underlined letter on both keyboard layouts: the letter's own key types it on one
// layout and another letter on the other, and every control with an accelerator answers the same keys.
#pragma once

#include <cstdint>

#include "platform/TestDriver.h"

namespace curvella::test {

struct TAcceleratorCase {
  const char* Caption;
  std::uint16_t Key;
  TKeyboardLayout Layout;
  bool Chosen;
};

inline constexpr TAcceleratorCase kAcceleratorCases[] = {
    {"&Левое:", 'K', TKeyboardLayout::Russian, true},    // л
    {"&Левое:", 'K', TKeyboardLayout::Us, true},         // k, on the key of Л
    {"В&ерхнее:", 'T', TKeyboardLayout::Russian, true},  // е
    {"&Нижнее:", 'Y', TKeyboardLayout::Us, true},
    {"&Ёлка", 0xC0, TKeyboardLayout::Russian, true},       // ё, beside the digits
    {"&Сортировка", 'C', TKeyboardLayout::Russian, true},  // с
    {"&Сортировка", 'C', TKeyboardLayout::Us, true},       // c, on the key of С
    {"За&ливка", 'K', TKeyboardLayout::Russian, true},     // л
    {"&Left:", 'L', TKeyboardLayout::Us, true},
    {"&Left:", 'L', TKeyboardLayout::Russian, true},  // д
    {"&Левое:", 'L', TKeyboardLayout::Russian, false},
    {"&Сортировка", 'S', TKeyboardLayout::Russian, false},
    {"&Left:", 'K', TKeyboardLayout::Russian, false},
    {"&Left:", 'S', TKeyboardLayout::Us, false},
};

}  // namespace curvella::test

// A set of the values of a small enumeration, kept as bits.
#pragma once

#include <cstdint>
#include <initializer_list>

template <class E>
class TEnumSet {
 public:
  constexpr TEnumSet() = default;
  constexpr TEnumSet(std::initializer_list<E> values) {
    for (E value : values) Include(value);
  }
  constexpr bool Contains(E value) const { return (FBits & Bit(value)) != 0; }
  constexpr void Include(E value) { FBits |= Bit(value); }
  constexpr void Exclude(E value) { FBits &= ~Bit(value); }
  constexpr bool Empty() const { return FBits == 0; }
  friend constexpr bool operator==(TEnumSet, TEnumSet) = default;

 private:
  // The shift is only defined for enumerator values 0 to 31, so E must have at most 32 values
  // starting at zero.
  static constexpr std::uint32_t Bit(E value) { return 1u << static_cast<unsigned>(value); }
  std::uint32_t FBits = 0;
};

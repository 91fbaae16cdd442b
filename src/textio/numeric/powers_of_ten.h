// Powers of ten, 1, 10, 100, ..., in each type the numeric code computes
// in: one definition, and tables only as long as every entry is exact.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace textio {

// The 128-bit unsigned integer of the one-rounding arithmetic.
__extension__ using Wide = unsigned __int128;

template <typename Number, std::size_t Count> constexpr std::array<Number, Count> powersOfTen() {
  std::array<Number, Count> powers{};
  Number power = 1;
  for (auto &entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}

// 10^19 is the largest power of ten below 2^64.
inline constexpr auto POWERS_OF_TEN = powersOfTen<std::uint64_t, 20>();
// 10^22 = 2^22 * 5^22 with 5^22 < 2^53 is the largest power of ten that is a
// double; every product on the way is exact, so each entry is that power.
inline constexpr int MAX_EXACT_POWER_OF_TEN = 22;
inline constexpr auto DOUBLE_POWERS_OF_TEN = powersOfTen<double, MAX_EXACT_POWER_OF_TEN + 1>();
static_assert(DOUBLE_POWERS_OF_TEN[MAX_EXACT_POWER_OF_TEN] == 1e22);
inline constexpr auto WIDE_POWERS_OF_TEN = powersOfTen<Wide, MAX_EXACT_POWER_OF_TEN + 1>();

} // namespace textio

// The fixed-point number field: a double with a given number of decimals,
// right-justified in a field of a given width, or asterisks when it does not
// fit. Its digits come from two roundings, both half up: the exact binary
// value to 17 significant digits, then those digits to the places the field
// shows. The sign is written only when a shown digit is not zero, and a
// value below 1 has no zero before the point. Pure functions: no heap
// allocation on writeFixedField's path.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace textio {

// value with exactly decimals digits after a period, right-justified in width
// characters, or width asterisks when it does not fit. decimals is at least 1.
std::string formatFixedField(double value, int width, int decimals);
// The same into field, whose size is the width.
void writeFixedField(double value, int decimals, std::span<char> field);

namespace detail {

// A product of a magnitude and 10^decimals, computed in doubles, that is
// below NEAR_WHOLE_LIMIT and lies within NEAR_WHOLE_DISTANCE of a whole
// number is within a quarter of the exact product, and both roundings end
// on that whole number (the reasoning is at roundedNearWholeProduct in
// fixed_field.cpp).
inline constexpr double NEAR_WHOLE_DISTANCE = 0.125;
inline constexpr std::uint64_t NEAR_WHOLE_LIMIT = 100'000'000'000'000;

// writeFixedField by way of the 17 significant digits for every value, with
// no tier before it: the path that defines the bytes, kept apart so that
// tests can compare the two.
void writeFixedFieldGeneral(double value, int decimals, std::span<char> field);

} // namespace detail

} // namespace textio

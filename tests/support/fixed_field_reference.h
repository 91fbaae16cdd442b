// The fixed field of a double as the report showed it when it converted
// through doubles: the double rounded to decimals places by the C library's
// exact conversion, no zero before the point, no sign on a value shown as
// zero, right-justified in width, or asterisks when it does not fit. The
// tests give it only doubles that lie far from a halfway point of the
// field's last place (quotients of whole numbers by a power of ten at as
// many places), where every rounding rule gives the same digits.
#pragma once

#include <cstdio>
#include <string>

namespace testing_support {

inline std::string fixedFieldOfDouble(double value, int width, int decimals) {
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string shown = text;
  const bool negative = shown.front() == '-';
  if (negative)
    shown.erase(0, 1);
  if (shown.front() == '0')
    shown.erase(0, 1);
  if (negative && shown.find_first_not_of("0.") != std::string::npos)
    shown.insert(0, "-");
  const std::size_t fieldWidth = static_cast<std::size_t>(width);
  if (shown.size() > fieldWidth)
    return std::string(fieldWidth, '*');
  return std::string(fieldWidth - shown.size(), ' ') + shown;
}

} // namespace testing_support

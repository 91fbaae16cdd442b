// The name of a parameterised test case made from its description, as
// GoogleTest accepts names: letters and digits as they are, anything else
// an underscore.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace testing_support {

inline std::string testNameOf(std::string_view description) {
  std::string name;
  for (const char character : description)
    name += std::isalnum(static_cast<unsigned char>(character)) ? character : '_';
  return name;
}

} // namespace testing_support

// The number-field rule, byte by byte.
#include "convert/number_field.h"

#include <algorithm>

namespace convert {

bool isNumberFieldGeneral(std::string_view field) {
  const std::size_t firstNonBlank = field.find_first_not_of(' ');
  // An empty field passes here too.
  if (firstNonBlank == std::string_view::npos)
    return true;
  // Blanks count only in front: "    1234" passes, while "12  34  " fails at its first inner
  // blank.
  return std::all_of(field.begin() + static_cast<std::ptrdiff_t>(firstNonBlank), field.end(),
                     [](char byte) { return byte >= '0' && byte <= '9'; });
}

} // namespace convert

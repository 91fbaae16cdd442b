// A PNG file's pixels, for tests that look at what a browser drew: 8-bit
// RGB or RGBA, not interlaced, as a browser's screenshot is. The inflate
// that its pixels need is here too, so that the tests need no library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct PngImage {
  std::size_t width = 0;
  std::size_t height = 0;
  // Red, green and blue of each pixel, row after row from the top.
  std::vector<std::uint8_t> rgb;

  std::array<int, 3> at(std::size_t x, std::size_t y) const {
    const std::size_t offset = (y * width + x) * 3;
    return {rgb[offset], rgb[offset + 1], rgb[offset + 2]};
  }
};

// The image, or an empty one with the reason in `why`.
PngImage decodePng(std::string_view file, std::string &why);

// The bytes of a zlib stream's deflate data inflated; false, with the
// reason in `why`, for data that are not deflate.
bool inflate(std::string_view deflate, std::vector<std::uint8_t> &out, std::string &why);

} // namespace testing_support

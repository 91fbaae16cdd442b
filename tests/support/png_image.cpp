// A PNG file read into its pixels: the chunks checked for their shape, the
// IDAT data joined and inflated (stored, fixed and dynamic Huffman blocks),
// and each row's filter undone.
#include "support/png_image.h"

#include <cstdlib>

namespace testing_support {

namespace {

class BitReader {
public:
  explicit BitReader(std::string_view data) : data_(data) {}

  // The next `count` bits, first bit lowest; -1 past the end.
  int bits(int count) {
    int value = 0;
    for (int bit = 0; bit < count; ++bit) {
      if (byte_ >= data_.size())
        return -1;
      value |= ((static_cast<unsigned char>(data_[byte_]) >> bit_) & 1) << bit;
      if (++bit_ == 8) {
        bit_ = 0;
        ++byte_;
      }
    }
    return value;
  }
  void toByteBoundary() {
    if (bit_ != 0) {
      bit_ = 0;
      ++byte_;
    }
  }
  bool takeBytes(std::size_t count, std::vector<std::uint8_t> &out) {
    if (byte_ + count > data_.size())
      return false;
    out.insert(out.end(), data_.begin() + static_cast<std::ptrdiff_t>(byte_),
               data_.begin() + static_cast<std::ptrdiff_t>(byte_ + count));
    byte_ += count;
    return true;
  }

private:
  std::string_view data_;
  std::size_t byte_ = 0;
  int bit_ = 0;
};

// A canonical Huffman code: how many codes of each length, and the symbols
// in the order of their codes.
struct Huffman {
  std::array<int, 16> counts{};
  std::vector<int> symbols;
};

Huffman huffmanOf(const std::vector<int> &lengths) {
  Huffman code;
  for (const int length : lengths)
    ++code.counts[static_cast<std::size_t>(length)];
  code.counts[0] = 0;
  std::array<int, 16> offsets{};
  for (std::size_t length = 1; length < 16; ++length)
    offsets[length] = offsets[length - 1] + code.counts[length - 1];
  code.symbols.assign(lengths.size(), 0);
  for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol)
    if (lengths[symbol] != 0)
      code.symbols[static_cast<std::size_t>(offsets[static_cast<std::size_t>(lengths[symbol])]++)] =
          static_cast<int>(symbol);
  return code;
}

// One symbol, a bit at a time; -1 for a code that is not in the table.
int decodeSymbol(BitReader &reader, const Huffman &code) {
  int value = 0, first = 0, index = 0;
  for (std::size_t length = 1; length < 16; ++length) {
    const int bit = reader.bits(1);
    if (bit < 0)
      return -1;
    value |= bit;
    const int count = code.counts[length];
    if (value - first < count)
      return code.symbols[static_cast<std::size_t>(index + value - first)];
    index += count;
    first = (first + count) << 1;
    value <<= 1;
  }
  return -1;
}

constexpr std::array<int, 29> LENGTH_BASE = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> LENGTH_EXTRA = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> DISTANCE_BASE = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> DISTANCE_EXTRA = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

bool inflateCodes(BitReader &reader, const Huffman &lengths, const Huffman &distances,
                  std::vector<std::uint8_t> &out, std::string &why) {
  for (;;) {
    const int symbol = decodeSymbol(reader, lengths);
    if (symbol < 0) {
      why = "a length code that is not in its table";
      return false;
    }
    if (symbol < 256) {
      out.push_back(static_cast<std::uint8_t>(symbol));
      continue;
    }
    if (symbol == 256)
      return true;
    const auto lengthIndex = static_cast<std::size_t>(symbol - 257);
    if (lengthIndex >= LENGTH_BASE.size()) {
      why = "a length symbol past 285";
      return false;
    }
    const int length = LENGTH_BASE[lengthIndex] + reader.bits(LENGTH_EXTRA[lengthIndex]);
    const int distanceSymbol = decodeSymbol(reader, distances);
    if (distanceSymbol < 0 || distanceSymbol >= 30) {
      why = "a distance code that is not in its table";
      return false;
    }
    const auto distanceIndex = static_cast<std::size_t>(distanceSymbol);
    const auto distance = static_cast<std::size_t>(DISTANCE_BASE[distanceIndex] +
                                                   reader.bits(DISTANCE_EXTRA[distanceIndex]));
    if (distance > out.size()) {
      why = "a distance back past the start";
      return false;
    }
    for (int copied = 0; copied < length; ++copied)
      out.push_back(out[out.size() - distance]);
  }
}

bool inflateFixed(BitReader &reader, std::vector<std::uint8_t> &out, std::string &why) {
  std::vector<int> lengths(288);
  for (std::size_t symbol = 0; symbol < 288; ++symbol)
    lengths[symbol] = symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8;
  return inflateCodes(reader, huffmanOf(lengths), huffmanOf(std::vector<int>(30, 5)), out, why);
}

bool inflateDynamic(BitReader &reader, std::vector<std::uint8_t> &out, std::string &why) {
  const int lengthCount = reader.bits(5) + 257;
  const int distanceCount = reader.bits(5) + 1;
  const int codeLengthCount = reader.bits(4) + 4;
  constexpr std::array<std::size_t, 19> ORDER = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                 11, 4,  12, 3, 13, 2, 14, 1, 15};
  std::vector<int> codeLengths(19, 0);
  for (int i = 0; i < codeLengthCount; ++i)
    codeLengths[ORDER[static_cast<std::size_t>(i)]] = reader.bits(3);
  const Huffman codeLengthCode = huffmanOf(codeLengths);
  std::vector<int> lengths;
  while (static_cast<int>(lengths.size()) < lengthCount + distanceCount) {
    const int symbol = decodeSymbol(reader, codeLengthCode);
    if (symbol < 0) {
      why = "a code length code that is not in its table";
      return false;
    }
    if (symbol < 16) {
      lengths.push_back(symbol);
      continue;
    }
    int repeated = 0, times = 0;
    if (symbol == 16) {
      if (lengths.empty()) {
        why = "a repeat of no code length";
        return false;
      }
      repeated = lengths.back();
      times = 3 + reader.bits(2);
    } else if (symbol == 17) {
      times = 3 + reader.bits(3);
    } else {
      times = 11 + reader.bits(7);
    }
    lengths.insert(lengths.end(), static_cast<std::size_t>(times), repeated);
  }
  if (static_cast<int>(lengths.size()) != lengthCount + distanceCount) {
    why = "code lengths past their count";
    return false;
  }
  const auto split = lengths.begin() + lengthCount;
  return inflateCodes(reader, huffmanOf({lengths.begin(), split}),
                      huffmanOf({split, lengths.end()}), out, why);
}

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

int paeth(int left, int up, int upLeft) {
  const int estimate = left + up - upLeft;
  const int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up),
            toUpLeft = std::abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft)
    return left;
  return toUp <= toUpLeft ? up : upLeft;
}

// Each row's filter undone in place; false for a filter type past 4.
bool unfilter(std::vector<std::uint8_t> &data, std::size_t height, std::size_t rowBytes,
              std::size_t pixelBytes) {
  std::vector<std::uint8_t> previous(rowBytes, 0), row(rowBytes);
  std::vector<std::uint8_t> pixels;
  pixels.reserve(height * rowBytes);
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t *filtered = data.data() + y * (rowBytes + 1);
    const int filter = filtered[0];
    for (std::size_t x = 0; x < rowBytes; ++x) {
      const int left = x >= pixelBytes ? row[x - pixelBytes] : 0;
      const int up = previous[x];
      const int upLeft = x >= pixelBytes ? previous[x - pixelBytes] : 0;
      int predicted = 0;
      switch (filter) {
      case 0:
        break;
      case 1:
        predicted = left;
        break;
      case 2:
        predicted = up;
        break;
      case 3:
        predicted = (left + up) / 2;
        break;
      case 4:
        predicted = paeth(left, up, upLeft);
        break;
      default:
        return false;
      }
      row[x] = static_cast<std::uint8_t>(filtered[1 + x] + predicted);
    }
    pixels.insert(pixels.end(), row.begin(), row.end());
    previous = row;
  }
  data = std::move(pixels);
  return true;
}

} // namespace

bool inflate(std::string_view deflate, std::vector<std::uint8_t> &out, std::string &why) {
  BitReader reader(deflate);
  for (;;) {
    const int last = reader.bits(1);
    const int type = reader.bits(2);
    bool ok = false;
    if (type == 0) {
      reader.toByteBoundary();
      const int length = reader.bits(16);
      reader.bits(16); // its complement
      ok = length >= 0 && reader.takeBytes(static_cast<std::size_t>(length), out);
      if (!ok)
        why = "a stored block past the end";
    } else if (type == 1) {
      ok = inflateFixed(reader, out, why);
    } else if (type == 2) {
      ok = inflateDynamic(reader, out, why);
    } else {
      why = "a block of type 3, or the data cut short";
    }
    if (!ok)
      return false;
    if (last == 1)
      return true;
  }
}

PngImage decodePng(std::string_view file, std::string &why) {
  constexpr std::string_view SIGNATURE("\x89PNG\r\n\x1a\n", 8);
  if (file.substr(0, 8) != SIGNATURE) {
    why = "no PNG signature";
    return {};
  }
  std::size_t width = 0, height = 0, pixelBytes = 0;
  std::string compressed;
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::size_t length = bigEndian32(file, at);
    const std::string_view type = file.substr(at + 4, 4);
    if (at + 12 + length > file.size()) {
      why = "a chunk past the end of the file";
      return {};
    }
    const std::string_view data = file.substr(at + 8, length);
    if (type == "IHDR") {
      width = bigEndian32(data, 0);
      height = bigEndian32(data, 4);
      const int depth = static_cast<unsigned char>(data[8]);
      const int colour = static_cast<unsigned char>(data[9]);
      const int interlace = static_cast<unsigned char>(data[12]);
      if (depth != 8 || (colour != 2 && colour != 6) || interlace != 0) {
        why = "not 8-bit RGB or RGBA without interlace";
        return {};
      }
      pixelBytes = colour == 2 ? 3 : 4;
    } else if (type == "IDAT") {
      compressed.append(data);
    } else if (type == "IEND") {
      break;
    }
    at += 12 + length;
  }
  if (pixelBytes == 0 || compressed.size() < 2) {
    why = "no IHDR or no IDAT";
    return {};
  }
  std::vector<std::uint8_t> data;
  // The zlib stream's two bytes of header go before the deflate data.
  if (!inflate(std::string_view(compressed).substr(2), data, why))
    return {};
  const std::size_t rowBytes = width * pixelBytes;
  if (data.size() < height * (rowBytes + 1) || !unfilter(data, height, rowBytes, pixelBytes)) {
    why = "pixel data of the wrong size or filter";
    return {};
  }
  PngImage image{width, height, {}};
  image.rgb.reserve(width * height * 3);
  for (std::size_t pixel = 0; pixel < width * height; ++pixel)
    for (std::size_t channel = 0; channel < 3; ++channel)
      image.rgb.push_back(data[pixel * pixelBytes + channel]);
  return image;
}

} // namespace testing_support

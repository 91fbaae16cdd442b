// The layouts of the report as tables. What each word index is to a layout
// is one table (WORD_ROLES); a layout is a table of fields, each a word's
// index, its role, its width and its decimals, that one loop writes into
// the record of "scratch" and one loop into the report line. A second
// layout is a second table.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "convert/gsi_line.h"
#include "textio/numeric/digit_field.h"

namespace convert {

// What a word's data are: the point id, shown as its bytes; or a value,
// whose decimals its word's unit gives as an angle's or a length's.
enum class FieldRole : unsigned char { None, PointId, Angle, Length };

// The point word is the one the line walk already knows: a second one
// makes a line malformed.
inline constexpr int POINT_WORD = GsiLine::POINT_WORD;
inline constexpr std::size_t WORD_INDEX_COUNT = 100;

// The role of each word index: the point, the angles (21 to 26), the
// lengths (31 to 33, the coordinates 81 to 86, the heights 87 and 88).
inline constexpr std::array<FieldRole, WORD_INDEX_COUNT> WORD_ROLES = [] {
  std::array<FieldRole, WORD_INDEX_COUNT> roles{};
  roles[POINT_WORD] = FieldRole::PointId;
  for (const int angle : {21, 22, 23, 24, 25, 26})
    roles[static_cast<std::size_t>(angle)] = FieldRole::Angle;
  for (const int length : {31, 32, 33, 81, 82, 83, 84, 85, 86, 87, 88})
    roles[static_cast<std::size_t>(length)] = FieldRole::Length;
  return roles;
}();

// The longest point id a layout shows; a longer one is refused, never cut.
inline constexpr std::size_t LONGEST_POINT_ID = 12;

// One field of a layout: the word it shows, its role, its width and, for
// a value, its decimals.
struct LayoutField {
  int word;
  FieldRole role;
  std::size_t width;
  std::size_t decimals;

  textio::FixedFormat format() const { return {width, decimals}; }
};

constexpr LayoutField fieldOfWord(int word, std::size_t width, std::size_t decimals = 0) {
  return {word, WORD_ROLES[static_cast<std::size_t>(word)], width, decimals};
}

// A layout: its fields in the order they stand, a comma between each two,
// the first the point id, so that a record of "scratch" starts with the
// id's apostrophe and is never taken for a GSI line.
struct ReportLayout {
  std::span<const LayoutField> fields;

  constexpr std::size_t lineLength() const {
    std::size_t length = fields.size() - 1;
    for (const LayoutField &field : fields)
      length += field.width;
    return length;
  }
  // The longest record of "scratch": the id's bytes, each an apostrophe
  // written twice, between two; each value at most its width after its
  // comma.
  constexpr std::size_t longestRecord() const {
    std::size_t length = 2 + 2 * LONGEST_POINT_ID;
    for (const LayoutField &field : fields.subspan(1))
      length += 1 + field.width;
    return length;
  }
  constexpr bool isWellFormed() const {
    if (fields.empty() || fields[0].role != FieldRole::PointId ||
        fields[0].width != LONGEST_POINT_ID)
      return false;
    for (const LayoutField &field : fields.subspan(1)) {
      if ((field.role != FieldRole::Angle && field.role != FieldRole::Length) ||
          field.decimals < 1 || field.width > textio::WIDEST_FIXED_TEXT)
        return false;
    }
    return true;
  }
};

// The report of observations: the id in 12 columns, the angles 21 and 22
// with 5 decimals in 12, the slope distance 31 and the target height 87
// with 3 in 9.
inline constexpr std::array<LayoutField, 5> OBSERVATION_REPORT_FIELDS = {
    fieldOfWord(POINT_WORD, LONGEST_POINT_ID), fieldOfWord(21, 12, 5), fieldOfWord(22, 12, 5),
    fieldOfWord(31, 9, 3), fieldOfWord(87, 9, 3)};
inline constexpr ReportLayout OBSERVATION_REPORT{OBSERVATION_REPORT_FIELDS};
static_assert(OBSERVATION_REPORT.isWellFormed());
static_assert(OBSERVATION_REPORT.lineLength() == 58);

} // namespace convert

// The plan of a survey's points as SVG: the points read and checked, the
// page fitted, then the picture written in one string in the order it is
// drawn: paper, joins, marks by kind (one path each, so that a browser draws
// a hundred thousand points as four shapes), the ids that have room, and
// the title block with its scale bar and north arrow.
#include "convert/survey_plan.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace convert::plan {

namespace {

constexpr std::int64_t NANOS_PER_UNIT = 1'000'000'000;
constexpr std::size_t LONGEST_WHOLE_DIGITS = 18;
constexpr int NANO_DIGITS = 9;

// The ids: their size, and the room a byte of them takes at most. They are
// set in a monospace font, whose every character is 0.6 of the size across
// whichever font the reader has; a byte is taken for a whole character, so
// the box is never smaller than the text.
constexpr double LABEL_FONT_SIZE = 11;
constexpr double LABEL_BYTE_WIDTH = 0.6 * LABEL_FONT_SIZE;
constexpr double LABEL_GAP = 7;
// A station's id stands further off: its triangle is 6 either side, and the
// room kept clear of ids around it is whole cells, so the id starts at least
// a cell beyond the triangle's edge.
constexpr double STATION_LABEL_GAP = 6 + LabelCells::CELL_SIZE;
constexpr double LABEL_HALF_HEIGHT = 6;
constexpr double LABEL_BASELINE_DROP = 4;

constexpr std::string_view JOIN_COLOUR = "#808080";
constexpr std::string_view STATION_COLOUR = "#d62020";
constexpr std::string_view POINT_COLOUR = "#1f5fd0";
constexpr std::string_view MEASURED_COLOUR = "#1a9a3a";

std::string_view unitWords(LengthUnit unit) {
  return unit == LengthUnit::Foot ? "ft" : "m";
}

// ---------------------------------------------------------------- numbers

// A page coordinate to a tenth of a unit, the most a screen or a plotter
// shows: "157.5", "48", "-3.2".
void appendTenths(std::string &out, double value) {
  const long long tenths = std::llround(value * 10);
  const long long magnitude = tenths < 0 ? -tenths : tenths;
  if (tenths < 0)
    out += '-';
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude / 10).ptr;
  out.append(digits.data(), end);
  if (magnitude % 10 != 0) {
    out += '.';
    out += static_cast<char>('0' + magnitude % 10);
  }
}

void appendPair(std::string &out, double x, double y) {
  appendTenths(out, x);
  out += ' ';
  appendTenths(out, y);
}

// A rectangle's opening and its place, up to the quote after its height:
// its fill and stroke follow.
void appendRectangle(std::string &out, double x, double y, double width, double height) {
  out += "<rect x=\"";
  appendTenths(out, x);
  out += "\" y=\"";
  appendTenths(out, y);
  out += "\" width=\"";
  appendTenths(out, width);
  out += "\" height=\"";
  appendTenths(out, height);
  out += '"';
}

void appendCount(std::string &out, std::uint64_t count) {
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), count).ptr;
  out.append(digits.data(), end);
}

void appendTwoDigits(std::string &out, int value) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

// YYYY-MM-DD, four digits of the year whatever it is.
void appendDate(std::string &out, RunDate date) {
  appendTwoDigits(out, date.year / 100);
  appendTwoDigits(out, date.year % 100);
  out += '-';
  appendTwoDigits(out, date.month);
  out += '-';
  appendTwoDigits(out, date.day);
}

// ------------------------------------------------------------- XML text

void appendCharacterReference(std::string &out, unsigned codePoint) {
  std::array<char, 8> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), codePoint, 16).ptr;
  out += "&#x";
  out.append(digits.data(), end);
  out += ';';
}

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence of an XML character that
// starts at `at` (a lead byte of 0xC2 or above), or 0: overlong forms,
// surrogates, code points past U+10FFFF and U+FFFE, U+FFFF are not.
std::size_t utf8SequenceAt(std::string_view bytes, std::size_t at) {
  const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byteAt(at);
  std::size_t length = 0;
  unsigned char secondLow = 0x80, secondHigh = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0)
      secondLow = 0xA0;
    if (lead == 0xED)
      secondHigh = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0)
      secondLow = 0x90;
    if (lead == 0xF4)
      secondHigh = 0x8F;
  } else {
    return 0;
  }
  if (at + length > bytes.size())
    return 0;
  if (byteAt(at + 1) < secondLow || byteAt(at + 1) > secondHigh)
    return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!isContinuation(byteAt(at + i)))
      return 0;
  if (lead == 0xEF && byteAt(at + 1) == 0xBF && byteAt(at + 2) >= 0xBE)
    return 0;
  return length;
}

void appendAsciiByte(std::string &out, unsigned char byte) {
  switch (byte) {
  case '&':
    out += "&amp;";
    return;
  case '<':
    out += "&lt;";
    return;
  case '>':
    out += "&gt;";
    return;
  case '"':
    out += "&quot;";
    return;
  case '\'':
    out += "&apos;";
    return;
  case 0x7F:
    appendCharacterReference(out, 0x2421);
    return;
  default:
    if (byte < 0x20)
      appendCharacterReference(out, 0x2400 + byte);
    else
      out += static_cast<char>(byte);
  }
}

// -------------------------------------------------------------- the page

struct PagePoint {
  double x = 0;
  double y = 0;
};

// A point that is drawn: where, and what it is.
struct DrawnPoint {
  std::size_t index = 0;
  PagePoint page;
};

struct ReadPoint {
  bool drawn = false;
  Coordinate easting;
  Coordinate northing;
};

// The points' coordinates read, and the unit they share, or the refusal.
struct ReadPoints {
  std::vector<ReadPoint> points;
  std::size_t drawnCount = 0;
  LengthUnit unit = LengthUnit::Metre;
  std::string refusal;
};

std::string mixedUnitsRefusal(std::span<const PlanPoint> points, const ReadPoints &read) {
  std::string words = "the coordinates mix metres and feet (";
  const auto firstOf = [&](auto wanted) {
    for (std::size_t i = 0; i < points.size(); ++i)
      if (read.points[i].drawn && wanted(points[i].lengthUnit))
        return points[i].gsiLine;
    return std::uint64_t{0};
  };
  const std::uint64_t mixedLine =
      firstOf([](LengthUnit unit) { return unit == LengthUnit::Mixed; });
  if (mixedLine != 0) {
    words += "both on GSI line ";
    appendCount(words, mixedLine);
  } else {
    words += "metres from GSI line ";
    appendCount(words, firstOf([](LengthUnit unit) { return unit == LengthUnit::Metre; }));
    words += ", feet from GSI line ";
    appendCount(words, firstOf([](LengthUnit unit) { return unit == LengthUnit::Foot; }));
  }
  words += ')';
  return words;
}

ReadPoints readPoints(std::span<const PlanPoint> points) {
  ReadPoints read;
  read.points.resize(points.size());
  bool metres = false, feet = false, mixed = false;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto easting = readCoordinate(points[i].easting);
    const auto northing = readCoordinate(points[i].northing);
    if (!easting || !northing)
      continue;
    read.points[i] = {true, *easting, *northing};
    ++read.drawnCount;
    metres |= points[i].lengthUnit == LengthUnit::Metre;
    feet |= points[i].lengthUnit == LengthUnit::Foot;
    mixed |= points[i].lengthUnit == LengthUnit::Mixed;
  }
  if (read.drawnCount == 0)
    read.refusal = "no point has both an easting and a northing";
  else if (mixed || (metres && feet))
    read.refusal = mixedUnitsRefusal(points, read);
  else
    read.unit = feet ? LengthUnit::Foot : LengthUnit::Metre;
  return read;
}

struct Box {
  Coordinate west, south, east, north;
};

Box boundingBox(const std::vector<ReadPoint> &points) {
  Box box;
  bool first = true;
  for (const ReadPoint &point : points) {
    if (!point.drawn)
      continue;
    if (first) {
      box = {point.easting, point.northing, point.easting, point.northing};
      first = false;
      continue;
    }
    box.west = std::min(box.west, point.easting);
    box.east = std::max(box.east, point.easting);
    box.south = std::min(box.south, point.northing);
    box.north = std::max(box.north, point.northing);
  }
  return box;
}

// ------------------------------------------------------------ the picture

void appendHeader(std::string &out) {
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
  appendTenths(out, PAGE_WIDTH);
  out += "\" height=\"";
  appendTenths(out, PAGE_HEIGHT);
  out += "\" viewBox=\"0 0 ";
  appendPair(out, PAGE_WIDTH, PAGE_HEIGHT);
  out += "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
}

// Opens a path of one colour, filled or stroked; the caller adds its data.
void openPath(std::string &out, std::string_view colour, bool filled) {
  out += "<path ";
  if (filled) {
    out += "fill=\"";
    out += colour;
    out += "\" stroke=\"none\" d=\"";
  } else {
    out += "fill=\"none\" stroke=\"";
    out += colour;
    out += "\" stroke-width=\"1.2\" d=\"";
  }
}
void closePath(std::string &out) {
  out += "\"/>\n";
}

void appendJoins(std::string &out, std::span<const PlanPoint> points,
                 const std::vector<PagePoint> &page, const ReadPoints &read) {
  openPath(out, JOIN_COLOUR, false);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::size_t station = points[i].station;
    if (points[i].kind != PointKind::Measured || !read.points[i].drawn ||
        station >= points.size() || !read.points[station].drawn)
      continue;
    out += 'M';
    appendPair(out, page[station].x, page[station].y);
    out += 'L';
    appendPair(out, page[i].x, page[i].y);
  }
  closePath(out);
}

// A mark's outline, from its centre: a triangle whose centroid is the
// station, a square for a coordinate point, a disc for a measured point.
void appendMark(std::string &out, PointKind kind, PagePoint at) {
  out += 'M';
  switch (kind) {
  case PointKind::Station:
    appendPair(out, at.x, at.y - 7);
    out += "l6 10.5h-12z";
    return;
  case PointKind::Point:
    appendPair(out, at.x - 3.5, at.y - 3.5);
    out += "h7v7h-7z";
    return;
  case PointKind::Measured:
    appendPair(out, at.x - 3.5, at.y);
    out += "a3.5 3.5 0 1 0 7 0a3.5 3.5 0 1 0 -7 0z";
    return;
  }
}

void appendMarks(std::string &out, std::span<const PlanPoint> points,
                 const std::vector<PagePoint> &page, const ReadPoints &read, PointKind kind,
                 std::string_view colour) {
  openPath(out, colour, true);
  for (std::size_t i = 0; i < points.size(); ++i)
    if (points[i].kind == kind && read.points[i].drawn)
      appendMark(out, kind, page[i]);
  closePath(out);
}

// One id beside its mark, to the right, or to the left where the right
// runs off the page; nothing where neither side has room of its own.
void appendLabel(std::string &out, LabelCells &cells, std::string_view id, PagePoint at,
                 double gap) {
  if (id.empty())
    return;
  const double width = static_cast<double>(id.size()) * LABEL_BYTE_WIDTH;
  const double top = at.y - LABEL_HALF_HEIGHT, bottom = at.y + LABEL_HALF_HEIGHT;
  const bool rightFits = at.x + gap + width <= PAGE_WIDTH;
  const double left = rightFits ? at.x + gap : at.x - gap - width;
  if (!cells.claim(left, top, left + width, bottom))
    return;
  out += "<text x=\"";
  appendTenths(out, rightFits ? left : at.x - gap);
  out += "\" y=\"";
  appendTenths(out, at.y + LABEL_BASELINE_DROP);
  out += rightFits ? "\">" : "\" text-anchor=\"end\">";
  appendXmlText(out, id);
  out += "</text>\n";
}

// The stations' triangles are kept clear of ids first; then the ids are
// placed, stations first, then coordinate points, then measured points,
// each in the order given: the ids that matter most to a surveyor take
// their room first.
void appendLabels(std::string &out, std::span<const PlanPoint> points,
                  const std::vector<PagePoint> &page, const ReadPoints &read) {
  LabelCells cells;
  for (std::size_t i = 0; i < points.size(); ++i)
    if (points[i].kind == PointKind::Station && read.points[i].drawn)
      cells.take(page[i].x - 6, page[i].y - 7, page[i].x + 6, page[i].y + 3.5);
  out += "<g font-family=\"monospace\" font-size=\"";
  appendTenths(out, LABEL_FONT_SIZE);
  out += "\" fill=\"#000000\">\n";
  const auto labelsOf = [&](PointKind kind, double gap) {
    for (std::size_t i = 0; i < points.size(); ++i)
      if (points[i].kind == kind && read.points[i].drawn)
        appendLabel(out, cells, points[i].id, page[i], gap);
  };
  // A bold monospace character is as wide as a plain one.
  out += "<g font-weight=\"bold\">\n";
  labelsOf(PointKind::Station, STATION_LABEL_GAP);
  out += "</g>\n";
  labelsOf(PointKind::Point, LABEL_GAP);
  labelsOf(PointKind::Measured, LABEL_GAP);
  out += "</g>\n";
}

void appendScaleBar(std::string &out, const ScaleBar &bar, double scale) {
  const double length = bar.length * scale;
  appendRectangle(out, SCALE_BAR_LEFT, SCALE_BAR_TOP, length, SCALE_BAR_THICKNESS);
  out += " fill=\"#000000\"/>\n<g font-family=\"sans-serif\" font-size=\"12\" "
         "text-anchor=\"middle\" fill=\"#000000\">\n<text x=\"";
  appendTenths(out, SCALE_BAR_LEFT);
  out += "\" y=\"";
  appendTenths(out, SCALE_BAR_TOP + 24);
  out += "\">0</text>\n<text x=\"";
  appendTenths(out, SCALE_BAR_LEFT + length);
  out += "\" y=\"";
  appendTenths(out, SCALE_BAR_TOP + 24);
  out += "\">";
  out += bar.words;
  out += "</text>\n</g>\n";
}

void appendNorthArrow(std::string &out) {
  constexpr double x = DRAWING_RIGHT - 40;
  constexpr double tip = TITLE_BLOCK_TOP + 26;
  constexpr double foot = TITLE_BLOCK_TOP + TITLE_BLOCK_HEIGHT - 8;
  out += "<path fill=\"#000000\" stroke=\"#000000\" stroke-width=\"2\" d=\"M";
  appendPair(out, x, foot);
  out += "V";
  appendTenths(out, tip + 10);
  out += "M";
  appendPair(out, x, tip);
  out += "l6 14h-12z\"/>\n<text x=\"";
  appendTenths(out, x);
  out += "\" y=\"";
  appendTenths(out, tip - 6);
  out += "\" font-family=\"sans-serif\" font-size=\"14\" font-weight=\"bold\" "
         "text-anchor=\"middle\">N</text>\n";
}

void appendTitleBlock(std::string &out, const PlanTitle &title, std::size_t pointCount,
                      const ScaleBar &bar, double scale) {
  constexpr double left = DRAWING_LEFT, top = TITLE_BLOCK_TOP;
  constexpr double width = DRAWING_RIGHT - DRAWING_LEFT;
  appendRectangle(out, left, top, width, TITLE_BLOCK_HEIGHT);
  // The words stop short of the scale bar: a long name is cut there.
  out += " fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\"/>\n"
         "<defs><clipPath id=\"title-words\">";
  appendRectangle(out, left, top, SCALE_BAR_LEFT - 40 - left, TITLE_BLOCK_HEIGHT);
  out += "/></clipPath></defs>\n<g clip-path=\"url(#title-words)\" font-family=\"sans-serif\" "
         "fill=\"#000000\">\n<text x=\"";
  appendTenths(out, left + 16);
  out += "\" y=\"";
  appendTenths(out, top + 28);
  out += "\" font-size=\"15\" font-weight=\"bold\">";
  appendXmlText(out, title.gsiFileName);
  out += "</text>\n<text x=\"";
  appendTenths(out, left + 16);
  out += "\" y=\"";
  appendTenths(out, top + 54);
  out += "\" font-size=\"13\">";
  appendCount(out, pointCount);
  out += pointCount == 1 ? " point, " : " points, ";
  appendDate(out, title.date);
  out += "</text>\n</g>\n";
  appendScaleBar(out, bar, scale);
  appendNorthArrow(out);
}

} // namespace

// ------------------------------------------------------------- the parts

std::optional<Coordinate> readCoordinate(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative)
    text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  const auto allDigits = [](std::string_view digits) {
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (whole.size() + fraction.size() == 0 || whole.size() > LONGEST_WHOLE_DIGITS ||
      !allDigits(whole) || !allDigits(fraction))
    return std::nullopt;
  std::int64_t units = 0, nanos = 0;
  for (const char digit : whole)
    units = units * 10 + (digit - '0');
  for (int place = 0; place < NANO_DIGITS; ++place)
    nanos = nanos * 10 + (static_cast<std::size_t>(place) < fraction.size()
                              ? fraction[static_cast<std::size_t>(place)] - '0'
                              : 0);
  if (negative && nanos != 0)
    return Coordinate{-units - 1, NANOS_PER_UNIT - nanos};
  return Coordinate{negative ? -units : units, nanos};
}

double unitsAbove(Coordinate value, Coordinate base) {
  return static_cast<double>(value.whole - base.whole) +
         static_cast<double>(value.nanos - base.nanos) / static_cast<double>(NANOS_PER_UNIT);
}

PageFit fitToPage(double eastExtent, double northExtent) {
  constexpr double roomWidth = DRAWING_RIGHT - DRAWING_LEFT;
  constexpr double roomHeight = DRAWING_BOTTOM - DRAWING_TOP;
  double scale = 0;
  if (eastExtent <= 0 && northExtent <= 0)
    scale = std::min(roomWidth, roomHeight) / SINGLE_PLACE_EXTENT;
  else if (eastExtent <= 0)
    scale = roomHeight / northExtent;
  else if (northExtent <= 0)
    scale = roomWidth / eastExtent;
  else
    scale = std::min(roomWidth / eastExtent, roomHeight / northExtent);
  PageFit fit;
  fit.scale = scale;
  fit.left = DRAWING_LEFT + (roomWidth - eastExtent * scale) / 2;
  fit.bottom = DRAWING_BOTTOM - (roomHeight - northExtent * scale) / 2;
  return fit;
}

ScaleBar roundScaleBar(double longest, LengthUnit unit) {
  // The power of ten at or below `longest`, put right where the logarithm
  // rounds to the wrong side of an exact power.
  int exponent = static_cast<int>(std::floor(std::log10(longest)));
  if (std::pow(10.0, exponent) > longest)
    --exponent;
  if (std::pow(10.0, exponent + 1) <= longest)
    ++exponent;
  const double power = std::pow(10.0, exponent);
  int leading = 1;
  for (const int candidate : {5, 2})
    if (candidate * power <= longest) {
      leading = candidate;
      break;
    }
  ScaleBar bar;
  bar.length = leading * power;
  if (exponent >= 0) {
    bar.words += static_cast<char>('0' + leading);
    bar.words.append(static_cast<std::size_t>(exponent), '0');
  } else {
    bar.words = "0.";
    bar.words.append(static_cast<std::size_t>(-exponent - 1), '0');
    bar.words += static_cast<char>('0' + leading);
  }
  bar.words += ' ';
  bar.words += unitWords(unit);
  return bar;
}

LabelCells::LabelCells()
    : columns_(static_cast<int>(PAGE_WIDTH) / CELL_SIZE),
      rows_(static_cast<int>(PAGE_HEIGHT) / CELL_SIZE),
      taken_(static_cast<std::size_t>(columns_ * rows_), '\0') {}

LabelCells::Span LabelCells::cellsOf(double left, double top, double right, double bottom) const {
  const auto cellOf = [](double at, int count) {
    return std::clamp(static_cast<int>(std::floor(at / CELL_SIZE)), 0, count - 1);
  };
  return {cellOf(left, columns_), cellOf(right, columns_), cellOf(top, rows_),
          cellOf(bottom, rows_)};
}

bool LabelCells::claim(double left, double top, double right, double bottom) {
  if (left < 0 || top < 0 || right > PAGE_WIDTH || bottom > PAGE_HEIGHT || right < left ||
      bottom < top)
    return false;
  const Span span = cellsOf(left, top, right, bottom);
  for (int row = span.firstRow; row <= span.lastRow; ++row)
    for (int column = span.firstColumn; column <= span.lastColumn; ++column)
      if (taken_[static_cast<std::size_t>(row * columns_ + column)])
        return false;
  take(left, top, right, bottom);
  return true;
}

void LabelCells::take(double left, double top, double right, double bottom) {
  if (right < 0 || bottom < 0 || left > PAGE_WIDTH || top > PAGE_HEIGHT)
    return;
  const Span span = cellsOf(left, top, right, bottom);
  for (int row = span.firstRow; row <= span.lastRow; ++row)
    for (int column = span.firstColumn; column <= span.lastColumn; ++column)
      taken_[static_cast<std::size_t>(row * columns_ + column)] = 1;
}

void appendXmlText(std::string &out, std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte < 0x80) {
      appendAsciiByte(out, byte);
      ++at;
      continue;
    }
    if (const std::size_t length = utf8SequenceAt(bytes, at)) {
      out.append(bytes.substr(at, length));
      at += length;
      continue;
    }
    appendCharacterReference(out, byte >= 0xA0 ? byte : 0xFFFD);
    ++at;
  }
}

// ------------------------------------------------------------ the plan

PlanOutcome drawPlan(std::span<const PlanPoint> points, const PlanTitle &title) {
  const ReadPoints read = readPoints(points);
  if (!read.refusal.empty())
    return {{}, read.refusal};
  const Box box = boundingBox(read.points);
  const PageFit fit = fitToPage(unitsAbove(box.east, box.west), unitsAbove(box.north, box.south));
  std::vector<PagePoint> page(points.size());
  for (std::size_t i = 0; i < points.size(); ++i)
    if (read.points[i].drawn)
      page[i] = {fit.left + unitsAbove(read.points[i].easting, box.west) * fit.scale,
                 fit.bottom - unitsAbove(read.points[i].northing, box.south) * fit.scale};

  PlanOutcome outcome;
  std::string &out = outcome.svg;
  out.reserve(1024 + read.drawnCount * 90);
  appendHeader(out);
  appendJoins(out, points, page, read);
  appendMarks(out, points, page, read, PointKind::Point, POINT_COLOUR);
  appendMarks(out, points, page, read, PointKind::Measured, MEASURED_COLOUR);
  appendMarks(out, points, page, read, PointKind::Station, STATION_COLOUR);
  appendLabels(out, points, page, read);
  appendTitleBlock(out, title, read.drawnCount,
                   roundScaleBar(LONGEST_SCALE_BAR / fit.scale, read.unit), fit.scale);
  out += "</svg>\n";
  return outcome;
}

} // namespace convert::plan

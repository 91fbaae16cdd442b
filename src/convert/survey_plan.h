// The plan of a survey's points as a standalone SVG 1.1 picture: easting to
// the right and northing up at one scale on both axes, fitted to the page,
// stations as triangles, other points as marks with their ids, each measured
// point joined to the station it was measured from, a scale bar in round
// lengths, a north arrow and a title block. It knows nothing of GSI lines:
// it takes the points as the points table lists them, and gives the whole
// picture as text, or the words that say why there is none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace convert::plan {

enum class PointKind { Station, Point, Measured };
// A point whose easting, northing and height were not all in one unit is
// Mixed; it gives no plan, as metres beside feet do.
enum class LengthUnit { Metre, Foot, Mixed };

inline constexpr std::size_t NO_STATION = static_cast<std::size_t>(-1);

struct PlanPoint {
  std::uint64_t gsiLine = 0;
  // The id's bytes as the file holds them: any byte may stand there.
  std::string_view id;
  // Exact decimal texts ("500123.4567", "-0.5"); an empty text is a
  // coordinate the line lacks. A point needs both to be drawn.
  std::string_view easting;
  std::string_view northing;
  PointKind kind = PointKind::Point;
  LengthUnit lengthUnit = LengthUnit::Metre;
  // For a measured point, the index in the same list of the station it was
  // measured from; NO_STATION for one measured before any station.
  std::size_t station = NO_STATION;
};

struct RunDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

struct PlanTitle {
  std::string_view gsiFileName;
  RunDate date;
};

struct PlanOutcome {
  // The whole picture; empty when there is none.
  std::string svg;
  // Why there is no plan, as words for a notice after "no plan: " or the
  // like ("no point has both an easting and a northing"); empty when there
  // is one.
  std::string refusal;
};

PlanOutcome drawPlan(std::span<const PlanPoint> points, const PlanTitle &title);

// The page, in SVG user units, which a browser shows as pixels at 100 %.
inline constexpr double PAGE_WIDTH = 1200;
inline constexpr double PAGE_HEIGHT = 900;
inline constexpr double PAGE_MARGIN = 48;
// The title block runs across the foot of the page inside the margin; the
// points are drawn in the room above it, less a gap.
inline constexpr double TITLE_BLOCK_HEIGHT = 72;
inline constexpr double TITLE_BLOCK_GAP = 24;
inline constexpr double DRAWING_LEFT = PAGE_MARGIN;
inline constexpr double DRAWING_RIGHT = PAGE_WIDTH - PAGE_MARGIN;
inline constexpr double DRAWING_TOP = PAGE_MARGIN;
inline constexpr double TITLE_BLOCK_TOP = PAGE_HEIGHT - PAGE_MARGIN - TITLE_BLOCK_HEIGHT;
inline constexpr double DRAWING_BOTTOM = TITLE_BLOCK_TOP - TITLE_BLOCK_GAP;
// The scale bar starts here in the title block and is at most this long.
inline constexpr double SCALE_BAR_LEFT = 760;
inline constexpr double SCALE_BAR_TOP = 806;
inline constexpr double SCALE_BAR_THICKNESS = 6;
inline constexpr double LONGEST_SCALE_BAR = 300;
// The extent across which points all at one place are drawn, in their unit.
inline constexpr double SINGLE_PLACE_EXTENT = 10;

// The parts of the plan, each tested on its own.

// A coordinate exactly as its text gives it to the nanounit: the whole
// units below it (its floor) and the billionths above those, in 0 to 10^9.
// Kept as two integers so that differences between coordinates of many
// digits (a UTM northing, a 16-digit GSI value) lose nothing.
struct Coordinate {
  std::int64_t whole = 0;
  std::int64_t nanos = 0;
  friend auto operator<=>(const Coordinate &, const Coordinate &) = default;
};
// An optional '-', up to 18 digits, and an optional point with digits
// after it (the ninth onwards are dropped); nothing for any other text.
std::optional<Coordinate> readCoordinate(std::string_view text);
// value - base in units, exact to a nanounit for a difference up to 2^53.
double unitsAbove(Coordinate value, Coordinate base);

// Where the south-west corner of the points' bounding box stands on the
// page, and the page units per length unit: page x = left + east * scale,
// page y = bottom - north * scale, east and north measured from that corner.
struct PageFit {
  double scale = 0;
  double left = 0;
  double bottom = 0;
};
// One scale on both axes, the largest at which the box fits the drawing
// room, and the box centred in it. An extent of 0 on one axis leaves the
// other to set the scale; 0 on both is a point drawn at the centre of a
// square SINGLE_PLACE_EXTENT across.
PageFit fitToPage(double eastExtent, double northExtent);

// The scale bar: the longest of 1, 2 or 5 times a power of ten length
// units that is at most `longest` units, and its words ("20 m", "0.5 ft").
struct ScaleBar {
  double length = 0;
  std::string words;
};
ScaleBar roundScaleBar(double longest, LengthUnit unit);

// The page is cut into cells of CELL_SIZE; an id is written only where
// every cell that its box covers is still free, and its cells are then
// taken: first come, first served. The plan takes the cells of the
// stations' triangles first, then places the stations' ids, then the
// coordinate points', then the measured points', so a dense plan keeps the
// ids that matter most and no id covers a station.
class LabelCells {
public:
  static constexpr int CELL_SIZE = 4;
  LabelCells();
  // Takes the cells of the box and says true, or says false and takes
  // nothing when one of them is taken or the box leaves the page.
  bool claim(double left, double top, double right, double bottom);
  // Takes the cells of the box, free or not, as far as it is on the page:
  // room kept clear of ids.
  void take(double left, double top, double right, double bottom);

private:
  struct Span {
    int firstColumn, lastColumn, firstRow, lastRow;
  };
  Span cellsOf(double left, double top, double right, double bottom) const;

  int columns_;
  int rows_;
  std::string taken_;
};

// The bytes as XML character data, fit for an attribute too: & < > " and '
// as entities, UTF-8 sequences as they are, a byte that is not part of one
// as its Latin-1 character (U+FFFD for 0x80-0x9F, which name no visible
// character), and the control bytes that XML cannot hold as their pictures
// (U+2400-U+241F, U+2421).
void appendXmlText(std::string &out, std::string_view bytes);

} // namespace convert::plan

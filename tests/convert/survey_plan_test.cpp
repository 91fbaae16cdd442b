// The plan's parts on their own: coordinates read exactly and their
// differences, the fit to the page and the directions of its axes, the
// scale bar's round length, the cells that thin the ids, the refusals, the
// ids and names as XML text, and points all at one place.
#include "convert/survey_plan.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

using convert::plan::Coordinate;
using convert::plan::LengthUnit;
using convert::plan::PlanPoint;
using convert::plan::PlanTitle;
using convert::plan::PointKind;

const PlanTitle TITLE{"job.gsi", {2027, 1, 4}};

PlanPoint pointAt(std::string_view id, std::string_view easting, std::string_view northing,
                  PointKind kind = PointKind::Point,
                  std::size_t station = convert::plan::NO_STATION,
                  LengthUnit unit = LengthUnit::Metre, std::uint64_t gsiLine = 0) {
  PlanPoint point;
  point.gsiLine = gsiLine;
  point.id = id;
  point.easting = easting;
  point.northing = northing;
  point.kind = kind;
  point.station = station;
  point.lengthUnit = unit;
  return point;
}

std::string svgOf(const std::vector<PlanPoint> &points) {
  const auto outcome = convert::plan::drawPlan(points, TITLE);
  EXPECT_EQ(outcome.refusal, "");
  return outcome.svg;
}

std::size_t occurrences(const std::string &text, const std::string &part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

TEST(SurveyPlan, ReadsACoordinateExactlyToTheNanounit) {
  struct Case {
    std::string text;
    std::int64_t whole, nanos;
  };
  const Case cases[] = {
      {"500123.4567", 500123, 456700000},
      {"5400000.00001", 5400000, 10000},
      {"0", 0, 0},
      {"-12", -12, 0},
      {"-0.5", -1, 500000000},
      {"-3.000000001", -4, 999999999},
      {"1234567890123456", 1234567890123456, 0},
      {"999999999999999999", 999999999999999999, 0},
      {"0.1234567891", 0, 123456789},
      {".5", 0, 500000000},
      {"7.", 7, 0},
  };
  for (const Case &c : cases) {
    const auto read = convert::plan::readCoordinate(c.text);
    ASSERT_TRUE(read.has_value()) << c.text;
    EXPECT_EQ(read->whole, c.whole) << c.text;
    EXPECT_EQ(read->nanos, c.nanos) << c.text;
  }
  for (const std::string text :
       {"", "-", ".", "-.", "12a", "1.2.3", "+5", " 12", "1,5", "1234567890123456789"})
    EXPECT_FALSE(convert::plan::readCoordinate(text).has_value()) << text;
}

TEST(SurveyPlan, DifferencesOfLongCoordinatesLoseNothing) {
  struct Case {
    std::string value, base;
    double difference;
  };
  const Case cases[] = {
      {"5400080", "5400000", 80},      {"9999999999999999.5", "9999999999999998.25", 1.25},
      {"-0.5", "-1.75", 1.25},         {"0.000000001", "0", 0.000000001},
      {"500000.001", "500000", 0.001},
  };
  for (const Case &c : cases)
    EXPECT_EQ(convert::plan::unitsAbove(*convert::plan::readCoordinate(c.value),
                                        *convert::plan::readCoordinate(c.base)),
              c.difference)
        << c.value << " - " << c.base;
}

// The drawing room is 1104 wide (48 to 1152) and 708 high (48 to 756).
TEST(SurveyPlan, FitsTheBoxToTheRoomAtOneScaleAndCentresIt) {
  struct Case {
    double east, north;
    double scale, left, bottom;
  };
  const Case cases[] = {
      {100, 80, 8.85, 157.5, 756}, // the height sets the scale
      {200, 10, 5.52, 48, 429.6},  // the width does
      {1104, 708, 1, 48, 756},     // both at once
      {0, 50, 14.16, 600, 756},    // a line north-south
      {30, 0, 36.8, 48, 402},      // a line east-west
      {0, 0, 70.8, 600, 402},      // one place: a square 10 across
  };
  for (const auto &c : cases) {
    const auto fit = convert::plan::fitToPage(c.east, c.north);
    EXPECT_NEAR(fit.scale, c.scale, 1e-9) << c.east << " x " << c.north;
    EXPECT_NEAR(fit.left, c.left, 1e-9) << c.east << " x " << c.north;
    EXPECT_NEAR(fit.bottom, c.bottom, 1e-9) << c.east << " x " << c.north;
  }
}

// Easting grows to the right and northing up, however many digits the
// coordinates have: the south-west point's square stands at the foot of the
// room, the north-east one's at its top right.
TEST(SurveyPlan, DrawsEastingRightAndNorthingUpWhateverTheDigits) {
  struct Case {
    std::string west, east, south, north;
  };
  const Case cases[] = {
      {"0", "100", "0", "80"},
      {"500000.000", "500100.000", "5400000.000", "5400080.000"},
      {"1234567890123400", "1234567890123500", "9876543210987600", "9876543210987680"},
      {"-100.5", "-0.5", "-80.25", "-0.25"},
  };
  for (const Case &c : cases) {
    const std::string svg = svgOf({pointAt("A", c.west, c.south), pointAt("B", c.east, c.north)});
    EXPECT_NE(svg.find("<path fill=\"#1f5fd0\" stroke=\"none\" "
                       "d=\"M154 752.5h7v7h-7zM1039 44.5h7v7h-7z\"/>"),
              std::string::npos)
        << c.west << "\n"
        << svg;
  }
}

TEST(SurveyPlan, ScaleBarIsOneTwoOrFiveTimesAPowerOfTen) {
  struct Case {
    double longest;
    LengthUnit unit;
    double length;
    std::string words;
  };
  const Case cases[] = {
      {300, LengthUnit::Metre, 200, "200 m"},
      {100, LengthUnit::Metre, 100, "100 m"},
      {99.9, LengthUnit::Metre, 50, "50 m"},
      {33.9, LengthUnit::Metre, 20, "20 m"},
      {12, LengthUnit::Metre, 10, "10 m"},
      {5, LengthUnit::Metre, 5, "5 m"},
      {4.99, LengthUnit::Foot, 2, "2 ft"},
      {1, LengthUnit::Metre, 1, "1 m"},
      {0.7, LengthUnit::Metre, 0.5, "0.5 m"},
      {0.012, LengthUnit::Foot, 0.01, "0.01 ft"},
      {0.001, LengthUnit::Metre, 0.001, "0.001 m"},
      {2500000, LengthUnit::Metre, 2000000, "2000000 m"},
  };
  for (const Case &c : cases) {
    const auto bar = convert::plan::roundScaleBar(c.longest, c.unit);
    EXPECT_DOUBLE_EQ(bar.length, c.length) << c.longest;
    EXPECT_EQ(bar.words, c.words) << c.longest;
  }
}

TEST(SurveyPlan, LabelCellsAreFirstComeFirstServed) {
  convert::plan::LabelCells cells;
  struct Claim {
    double left, top, right, bottom;
    bool granted;
  };
  const Claim claims[] = {
      {10, 10, 50, 22, true},      // cells 2-12 across, 2-5 down
      {10, 10, 50, 22, false},     // the same place again
      {48, 20, 80, 30, false},     // shares cell 12 across, 5 down
      {52, 10, 90, 22, true},      // from cell 13 on: free
      {100, 100, 140, 112, true},  // cells 25-35 across
      {130, 100, 200, 112, false}, // overlaps the last, so takes nothing
      {144, 100, 200, 112, true},  // cells 36-50, which the refused one did not take
      {-1, 0, 10, 10, false},      // off the page
      {1190, 0, 1201, 10, false},   {0, 890, 10, 901, false},
      {1190, 888, 1200, 900, true}, // the page's last cell
  };
  for (const Claim &claim : claims)
    EXPECT_EQ(cells.claim(claim.left, claim.top, claim.right, claim.bottom), claim.granted)
        << claim.left << "," << claim.top;
}

// Room kept clear is taken whether free or not, as far as it is on the page.
TEST(SurveyPlan, LabelCellsTakenForMarksRefuseIds) {
  convert::plan::LabelCells cells;
  EXPECT_TRUE(cells.claim(20, 20, 30, 30));
  cells.take(24, 24, 60, 30);   // over the id's cells and past them
  cells.take(-10, 100, 2, 104); // partly off the page
  EXPECT_FALSE(cells.claim(50, 20, 70, 26));
  EXPECT_TRUE(cells.claim(64, 20, 70, 26));
  EXPECT_FALSE(cells.claim(0, 96, 10, 100));
  EXPECT_TRUE(cells.claim(4, 96, 10, 100));
}

// Points nearly at one place: the station's id is kept whatever its place
// in the list, then the first coordinate point's; the others are left out.
TEST(SurveyPlan, IdsThatWouldOverlapAreThinnedStationsFirst) {
  const std::string svg = svgOf({
      pointAt("P1", "0", "0"),
      pointAt("P2", "0.01", "0"),
      pointAt("S1", "0.02", "0", PointKind::Station),
      pointAt("M1", "0.03", "0.01", PointKind::Measured, 2),
      pointAt("P3", "100", "80"),
      pointAt("M2", "50", "40", PointKind::Measured, 2),
  });
  for (const std::string kept : {">S1</text>", ">P3</text>", ">M2</text>"})
    EXPECT_EQ(occurrences(svg, kept), 1u) << kept;
  for (const std::string left : {">P1</text>", ">P2</text>", ">M1</text>"})
    EXPECT_EQ(occurrences(svg, left), 0u) << left;
  // Every mark is drawn all the same: one triangle, three squares, two discs.
  EXPECT_EQ(occurrences(svg, "l6 10.5h-12z"), 1u);
  EXPECT_EQ(occurrences(svg, "h7v7h-7z"), 3u);
  EXPECT_EQ(occurrences(svg, "a3.5 3.5 0 1 0 7 0a3.5 3.5 0 1 0 -7 0z"), 2u);
}

// An id that would cover a station's triangle is left out, even where the
// station has no id of its own to claim that room.
TEST(SurveyPlan, IdsKeepClearOfTheStations) {
  struct Case {
    const char *name;
    std::string stationEasting;
    bool measuredIdShown;
  };
  const Case cases[] = {
      {"a station 8.85 to the east of the id's mark", "10", false},
      {"a station far away", "60", true},
  };
  for (const Case &c : cases) {
    const std::string svg =
        svgOf({pointAt("", c.stationEasting, "0", PointKind::Station),
               pointAt("M1", "9", "0", PointKind::Measured, 0), pointAt("P1", "100", "80")});
    EXPECT_EQ(occurrences(svg, ">M1</text>"), c.measuredIdShown ? 1u : 0u) << c.name;
  }
}

// An id at the right edge of the page is written to the left of its mark.
TEST(SurveyPlan, AnIdWithoutRoomOnTheRightIsWrittenOnTheLeft) {
  const std::string svg = svgOf({pointAt("WEST", "0", "0"), pointAt("EASTERNMOST", "100", "0")});
  EXPECT_NE(svg.find("<text x=\"55\" y=\"406\">WEST</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("<text x=\"1145\" y=\"406\" text-anchor=\"end\">EASTERNMOST</text>"),
            std::string::npos)
      << svg;
}

TEST(SurveyPlan, MeasuredPointsAreJoinedToTheirStationWhereBothAreDrawn) {
  const std::string svg = svgOf({
      pointAt("S1", "0", "0", PointKind::Station),
      pointAt("M1", "50", "40", PointKind::Measured, 0), pointAt("P1", "100", "80"),
      pointAt("S2", "", "", PointKind::Station),
      pointAt("M2", "100", "0", PointKind::Measured, 3),  // its station has no place
      pointAt("M3", "0", "80", PointKind::Measured),      // measured before any station
      pointAt("M4", "10", "10", PointKind::Measured, 99), // no such station
      pointAt("M5", "", "10", PointKind::Measured, 0),    // no easting: not drawn
  });
  EXPECT_NE(svg.find("<path fill=\"none\" stroke=\"#808080\" stroke-width=\"1.2\" "
                     "d=\"M157.5 756L600 402\"/>"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<path fill=\"#d62020\" stroke=\"none\" d=\"M157.5 749l6 10.5h-12z\"/>"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("6 points, 2027-01-04"), std::string::npos);
}

TEST(SurveyPlan, RefusesAPlanWithoutCoordinatesOrWithMetresBesideFeet) {
  struct Case {
    const char *name;
    std::vector<PlanPoint> points;
    std::string refusal;
  };
  const Case cases[] = {
      {"no points", {}, "no point has both an easting and a northing"},
      {"heights only",
       {pointAt("P1", "", ""), pointAt("P2", "12.5", ""), pointAt("P3", "", "7")},
       "no point has both an easting and a northing"},
      {"metres and feet",
       {pointAt("P1", "1", "2", PointKind::Point, convert::plan::NO_STATION, LengthUnit::Metre, 3),
        pointAt("P2", "1", "2", PointKind::Point, convert::plan::NO_STATION, LengthUnit::Metre, 5),
        pointAt("P3", "1", "2", PointKind::Point, convert::plan::NO_STATION, LengthUnit::Foot, 9)},
       "the coordinates mix metres and feet (metres from GSI line 3, feet from GSI line 9)"},
      {"one point of both",
       {pointAt("P1", "1", "2", PointKind::Point, convert::plan::NO_STATION, LengthUnit::Metre, 3),
        pointAt("P2", "1", "2", PointKind::Station, convert::plan::NO_STATION, LengthUnit::Mixed,
                7)},
       "the coordinates mix metres and feet (both on GSI line 7)"},
  };
  for (const Case &c : cases) {
    const auto outcome = convert::plan::drawPlan(c.points, TITLE);
    EXPECT_EQ(outcome.refusal, c.refusal) << c.name;
    EXPECT_EQ(outcome.svg, "") << c.name;
  }
}

// Feet on a point that is not drawn mix nothing; the plan of feet says so.
TEST(SurveyPlan, OnlyTheDrawnPointsCountForTheUnit) {
  const std::string metres =
      svgOf({pointAt("P1", "1", "2"), pointAt("P2", "5", "", PointKind::Point,
                                              convert::plan::NO_STATION, LengthUnit::Foot)});
  EXPECT_NE(metres.find(">2 m</text>"), std::string::npos) << metres;
  const std::string feet = svgOf(
      {pointAt("P1", "1", "2", PointKind::Point, convert::plan::NO_STATION, LengthUnit::Foot)});
  EXPECT_NE(feet.find(">2 ft</text>"), std::string::npos) << feet;
}

// One point, or several at one place: the point at the centre of a square
// 10 across (70.8 to a unit), whose scale bar is 2 units, 141.6 long.
TEST(SurveyPlan, PointsAllAtOnePlaceAreDrawnInASquareTenAcross) {
  for (const std::vector<PlanPoint> &points :
       {std::vector<PlanPoint>{pointAt("S1", "500000", "5400000", PointKind::Station)},
        std::vector<PlanPoint>{pointAt("S1", "500000", "5400000", PointKind::Station),
                               pointAt("S1", "500000.000", "5400000.0", PointKind::Station)}}) {
    const std::string svg = svgOf(points);
    EXPECT_NE(svg.find("d=\"M600 395l6 10.5h-12z"), std::string::npos) << svg;
    EXPECT_NE(svg.find("<rect x=\"760\" y=\"806\" width=\"141.6\" height=\"6\""), std::string::npos)
        << svg;
    EXPECT_NE(svg.find(">2 m</text>"), std::string::npos);
    // Its id once, ten beyond the centre, clear of its own triangle.
    EXPECT_EQ(occurrences(svg, "<text x=\"610\" y=\"406\">S1</text>"), 1u) << svg;
  }
}

TEST(SurveyPlan, BytesBecomeXmlTextThatAnyReaderTakes) {
  struct Case {
    std::string bytes, text;
  };
  const Case cases[] = {
      {"A<1>", "A&lt;1&gt;"},
      {"P&Q", "P&amp;Q"},
      {"\"x'", "&quot;x&apos;"},
      {"S\xC3\xBC"
       "d",
       "S\xC3\xBC"
       "d"},                                                  // UTF-8 as it is
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},                       // three bytes
      {"\xF0\x9F\x93\x8D", "\xF0\x9F\x93\x8D"},               // four bytes
      {"\xE9t\xE9", "&#xe9;t&#xe9;"},                         // Latin-1
      {"\x80\x9F", "&#xfffd;&#xfffd;"},                       // no visible character
      {"\x01\x7F\t", "&#x2401;&#x2421;&#x2409;"},             // control bytes
      {"\xE2\x82", "&#xe2;&#xfffd;"},                         // cut short
      {"\xC0\xAF", "&#xc0;&#xaf;"},                           // overlong
      {"\xED\xA0\x80", "&#xed;&#xa0;&#xfffd;"},               // a surrogate
      {"\xEF\xBF\xBE", "&#xef;&#xbf;&#xbe;"},                 // U+FFFE, no XML character
      {"\xF4\x90\x80\x80", "&#xf4;&#xfffd;&#xfffd;&#xfffd;"}, // past U+10FFFF
      {std::string("a\0b", 3), "a&#x2400;b"},
  };
  for (const Case &c : cases) {
    std::string text;
    convert::plan::appendXmlText(text, c.bytes);
    EXPECT_EQ(text, c.text) << c.bytes;
  }
}

TEST(SurveyPlan, IdsAndTheFileNameAreWrittenAsXmlText) {
  const PlanTitle title{"a&b <\xE9>.gsi", {999, 12, 31}};
  const std::vector<PlanPoint> points{pointAt("<&\"'\xFF>", "0", "0")};
  const std::string svg = convert::plan::drawPlan(points, title).svg;
  EXPECT_NE(svg.find(">&lt;&amp;&quot;&apos;&#xff;&gt;</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find(">a&amp;b &lt;&#xe9;&gt;.gsi</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find(">1 point, 0999-12-31</text>"), std::string::npos) << svg;
}

// Standalone SVG 1.1, and a path per kind of mark however many points.
TEST(SurveyPlan, IsStandaloneSvgWithOnePathPerKindOfMark) {
  std::vector<std::string> texts;
  for (int i = 0; i < 1000; ++i)
    texts.push_back(std::to_string(i * 7 % 1000) + "." + std::to_string(i % 10));
  std::vector<PlanPoint> points;
  for (int i = 0; i < 1000; ++i)
    points.push_back(
        pointAt("P", texts[static_cast<std::size_t>(i)], texts[static_cast<std::size_t>(999 - i)],
                i % 10 == 0 ? PointKind::Station : (i % 2 ? PointKind::Measured : PointKind::Point),
                static_cast<std::size_t>(i / 10 * 10)));
  const std::string svg = svgOf(points);
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "
                      "xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"1200\" "
                      "height=\"900\" viewBox=\"0 0 1200 900\">\n",
                      0),
            0u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  // Joins, three kinds of mark, and the north arrow.
  EXPECT_EQ(occurrences(svg, "<path "), 5u);
  EXPECT_EQ(occurrences(svg, "<script"), 0u);
  EXPECT_EQ(occurrences(svg, "href"), 0u);
  EXPECT_NE(svg.find("1000 points, 2027-01-04"), std::string::npos);
}

} // namespace

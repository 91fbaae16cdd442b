// The plan's points as the points table's rows give them: kinds and units
// read from their names, and each measured point tied to the station of its
// set-up.
#include "convert/plan_points.h"

#include <gtest/gtest.h>

namespace {

using convert::plan::LengthUnit;
using convert::plan::NO_STATION;
using convert::plan::PointKind;

TEST(PlanPoints, EachMeasuredPointIsTiedToTheLastStationBeforeIt) {
  convert::PlanPointList list;
  list.add(1, "P1", "measured", "1.000", "2.000", "m");
  list.add(2, "ST1", "station", "10.000", "20.000", "m");
  list.add(3, "P2", "measured", "11.000", "21.000", "ft");
  list.add(4, "CP", "point", "", "", "");
  list.add(5, "P3", "measured", "12.000", "22.000", "mixed");
  list.add(6, "ST2", "station", "", "", "");
  list.add(7, "P4", "measured", "13.000", "23.000", "m");
  struct Expected {
    std::uint64_t gsiLine;
    std::string_view id;
    std::string_view easting;
    PointKind kind;
    LengthUnit unit;
    std::size_t station;
  };
  const Expected expected[] = {
      {1, "P1", "1.000", PointKind::Measured, LengthUnit::Metre, NO_STATION},
      {2, "ST1", "10.000", PointKind::Station, LengthUnit::Metre, NO_STATION},
      {3, "P2", "11.000", PointKind::Measured, LengthUnit::Foot, 1},
      {4, "CP", "", PointKind::Point, LengthUnit::Metre, NO_STATION},
      {5, "P3", "12.000", PointKind::Measured, LengthUnit::Mixed, 1},
      {6, "ST2", "", PointKind::Station, LengthUnit::Metre, NO_STATION},
      // Its station has no coordinates: the plan draws no join.
      {7, "P4", "13.000", PointKind::Measured, LengthUnit::Metre, 5},
  };
  const std::vector<convert::plan::PlanPoint> points = list.points();
  ASSERT_EQ(points.size(), std::size(expected));
  for (std::size_t at = 0; at < points.size(); ++at) {
    EXPECT_EQ(points[at].gsiLine, expected[at].gsiLine) << at;
    EXPECT_EQ(points[at].id, expected[at].id) << at;
    EXPECT_EQ(points[at].easting, expected[at].easting) << at;
    EXPECT_EQ(points[at].kind, expected[at].kind) << at;
    EXPECT_EQ(points[at].lengthUnit, expected[at].unit) << at;
    EXPECT_EQ(points[at].station, expected[at].station) << at;
  }
  EXPECT_EQ(points[2].northing, "21.000");
}

} // namespace

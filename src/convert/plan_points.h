// The points of the plan, taken as the points table lists them while pass 2
// writes its rows: each point's id and coordinates kept as their texts, and
// each measured point tied to the station of its set-up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/survey_plan.h"

namespace convert {

class PlanPointList {
public:
  // A row of the points table: its GSI line, the id without its padding
  // blanks, and the kind, easting, northing and length unit as the table
  // shows them. A station begins a set-up: the measured points after it
  // were measured from it, those before any station from none known.
  void add(std::uint64_t gsiLine, std::string_view id, std::string_view kind,
           std::string_view easting, std::string_view northing, std::string_view lengthUnit);

  // The points for the plan, whose texts are this list's: valid while it
  // is not changed.
  std::vector<plan::PlanPoint> points() const;
  std::size_t size() const { return kept_.size(); }

private:
  struct KeptPoint {
    std::uint64_t gsiLine = 0;
    std::string id;
    std::string easting;
    std::string northing;
    plan::PointKind kind = plan::PointKind::Point;
    plan::LengthUnit lengthUnit = plan::LengthUnit::Metre;
    std::size_t station = plan::NO_STATION;
  };
  std::vector<KeptPoint> kept_;
  std::size_t currentStation_ = plan::NO_STATION;
};

} // namespace convert

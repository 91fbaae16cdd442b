// The plan's points kept from the points table's rows.
#include "convert/plan_points.h"

namespace convert {
namespace {

plan::PointKind kindOfName(std::string_view kind) {
  if (kind == "station")
    return plan::PointKind::Station;
  if (kind == "measured")
    return plan::PointKind::Measured;
  return plan::PointKind::Point;
}

// A row without a length unit has no coordinate that the plan could draw.
plan::LengthUnit unitOfName(std::string_view unit) {
  if (unit == "ft")
    return plan::LengthUnit::Foot;
  if (unit == "mixed")
    return plan::LengthUnit::Mixed;
  return plan::LengthUnit::Metre;
}

} // namespace

void PlanPointList::add(std::uint64_t gsiLine, std::string_view id, std::string_view kind,
                        std::string_view easting, std::string_view northing,
                        std::string_view lengthUnit) {
  KeptPoint point{
      gsiLine,          std::string(id),       std::string(easting), std::string(northing),
      kindOfName(kind), unitOfName(lengthUnit)};
  if (point.kind == plan::PointKind::Station)
    currentStation_ = kept_.size();
  else if (point.kind == plan::PointKind::Measured)
    point.station = currentStation_;
  kept_.push_back(std::move(point));
}

std::vector<plan::PlanPoint> PlanPointList::points() const {
  std::vector<plan::PlanPoint> points;
  points.reserve(kept_.size());
  for (const KeptPoint &kept : kept_)
    points.push_back({kept.gsiLine, kept.id, kept.easting, kept.northing, kept.kind,
                      kept.lengthUnit, kept.station});
  return points;
}

} // namespace convert

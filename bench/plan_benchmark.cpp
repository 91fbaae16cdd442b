// The time to write the plan of a survey of many points, and that plan:
//
//   plan_benchmark [POINTS] [RUNS] [FILE.svg]
//
// The survey is shaped as a field crew's: a traverse of stations along a
// winding line in UTM coordinates (six digits of easting, seven of
// northing, to the mm), about 200 points measured from each station within
// 70 m of it, and a coordinate point (a control mark) every 50 points. The
// points come from a fixed linear congruential sequence, so every run with
// the same count draws the same plan. Prints the median of RUNS timings
// (default 7) after a warm-up, and writes the last plan to FILE.svg when
// one is named. A figure only: nothing here passes or fails.
#include "convert/survey_plan.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class Sequence {
public:
  // A number in [0, 1).
  double next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) / 9007199254740992.0;
  }

private:
  std::uint64_t state_ = 20270104;
};

std::string millimetres(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// The texts that the points' views look into: ids, eastings, northings.
struct Survey {
  std::vector<std::string> texts;
  std::vector<convert::plan::PlanPoint> points;
};

Survey surveyOf(std::size_t count) {
  constexpr std::size_t MEASURED_PER_STATION = 200;
  constexpr std::size_t POINTS_PER_CONTROL = 50;
  Sequence random;
  Survey survey;
  survey.texts.reserve(count * 3);
  survey.points.reserve(count);
  double east = 500000, north = 5400000, heading = 0.3;
  std::size_t station = convert::plan::NO_STATION, stations = 0, measured = 0;
  const auto add = [&](std::string id, double e, double n, convert::plan::PointKind kind,
                       std::size_t from) {
    survey.texts.push_back(std::move(id));
    survey.texts.push_back(millimetres(e));
    survey.texts.push_back(millimetres(n));
    convert::plan::PlanPoint point;
    point.gsiLine = survey.points.size() + 1;
    const std::size_t last = survey.texts.size();
    point.id = survey.texts[last - 3];
    point.easting = survey.texts[last - 2];
    point.northing = survey.texts[last - 1];
    point.kind = kind;
    point.station = from;
    survey.points.push_back(point);
  };
  while (survey.points.size() < count) {
    if (station == convert::plan::NO_STATION || measured == MEASURED_PER_STATION) {
      heading += (random.next() - 0.5) * 0.8;
      east += 90 * std::cos(heading);
      north += 90 * std::sin(heading);
      station = survey.points.size();
      measured = 0;
      add("ST" + std::to_string(++stations), east, north, convert::plan::PointKind::Station,
          convert::plan::NO_STATION);
      continue;
    }
    const double angle = random.next() * 6.283185307179586, reach = 5 + random.next() * 65;
    const double e = east + reach * std::cos(angle), n = north + reach * std::sin(angle);
    if (survey.points.size() % POINTS_PER_CONTROL == 0)
      add("CP" + std::to_string(survey.points.size() / POINTS_PER_CONTROL), e, n,
          convert::plan::PointKind::Point, convert::plan::NO_STATION);
    else
      add(std::to_string(stations * 1000 + ++measured), e, n, convert::plan::PointKind::Measured,
          station);
  }
  return survey;
}

} // namespace

int main(int argc, char **argv) {
  const std::size_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
  const Survey survey = surveyOf(count);
  const convert::plan::PlanTitle title{"survey.gsi", {2027, 1, 4}};
  std::vector<double> seconds;
  convert::plan::PlanOutcome plan;
  for (int run = 0; run <= runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    plan = convert::plan::drawPlan(survey.points, title);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (run > 0)
      seconds.push_back(took.count());
  }
  std::sort(seconds.begin(), seconds.end());
  std::printf("plan of %zu points: %zu bytes of SVG, median %.4f s of %d runs\n", count,
              plan.svg.size(), seconds.empty() ? 0.0 : seconds[seconds.size() / 2], runs);
  if (argc > 3) {
    std::FILE *file = std::fopen(argv[3], "wb");
    if (!file || std::fwrite(plan.svg.data(), 1, plan.svg.size(), file) != plan.svg.size() ||
        std::fclose(file) != 0) {
      std::perror(argv[3]);
      return 1;
    }
  }
  return 0;
}

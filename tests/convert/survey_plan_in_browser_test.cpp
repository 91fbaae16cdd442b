// The plan as a person sees it: the plan of a small survey drawn by a real
// browser (headless Chromium, which scripts/test.sh installs) to a PNG, and
// the marks looked for where their coordinates put them, the scale bar
// measured in pixels. Skipped, with the reason, where no browser is found.
// The PNG reader that this stands on is tested first.
#include "convert/survey_plan.h"
#include "support/png_image.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using convert::plan::PlanPoint;
using convert::plan::PointKind;
using testing_support::PngImage;

TEST(PngReader, InflatesStoredFixedAndDynamicBlocks) {
  struct Case {
    const char *name;
    std::string deflate;
    std::string inflated;
  };
  const std::string station =
      "A station, a measured point and a coordinate point: each has its mark; the measured point "
      "is joined to its station, and the ids that would overlap are thinned, stations first. ";
  const Case cases[] = {
      {"stored",
       std::string("\x01\x03\x00\xfc\xff"
                   "abc",
                   8),
       "abc"},
      {"fixed", std::string("\x2b\xc8\x49\xcc\x53\x28\x40\x21\x00", 9), "plan plan plan plan"},
      {"dynamic",
       std::string(
           "\xed\x8e\x41\x0e\xc2\x40\x08\x45\xaf\xf2\x0f\xd0\x78\x00\x5d\xf5\x28\xa4\x60\x06\x6d"
           "\x87\x06\xa8\x5e\x5f\xd4\x98\x26\xee\xdd\xb9\x02\x5e\x78\xf0\x47\x44\x52\xaa\xf5\x01"
           "\x84\x45\x28\x36\x17\xc6\x6a\xda\x13\xd4\xb9\xe0\x64\xe6\xac\x9d\x52\xde\xf8\x08\xa1"
           "\xa9\xa1\x51\x40\x33\xb0\x90\x5f\x4f\xc8\x26\xdf\xb6\x06\x2e\xd5\xd4\x9c\xf6\xda\xdc"
           "\x1f\xd5\xdd\xa7\xa0\x1c\x55\x29\x71\xb7\x6d\x66\xd8\x4d\x7c\xa6\x15\xe4\x52\x58\x7b"
           "\xa9\xc3\x47\x0a\x9c\xd5\x23\x0f\x18\xff\x79\x7f\x9a\xf7\x01",
           120),
       station + station + station},
  };
  for (const Case &c : cases) {
    std::vector<std::uint8_t> out;
    std::string why;
    ASSERT_TRUE(testing_support::inflate(c.deflate, out, why)) << c.name << ": " << why;
    EXPECT_EQ(std::string(out.begin(), out.end()), c.inflated) << c.name;
  }
}

// Three by two pixels, the first row filtered by the pixel on the left,
// the second by the row above.
TEST(PngReader, ReadsThePixelsOfAFilteredImage) {
  const std::string file(
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x03\x00\x00"
      "\x00\x02\x08\x02\x00\x00\x00\x12\x16\xf1\x4d\x00\x00\x00\x18\x49\x44\x41\x54\x78\xda\x63"
      "\xfc\xcf\xc0\xc0\x08\xc6\x4c\xdc\x22\x72\x1a\xc6\x36\x6e\x01\xd1\x00\x33\xac\x04\xc8\xf9"
      "\x37\x86\xc7\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
      81);
  std::string why;
  const PngImage image = testing_support::decodePng(file, why);
  ASSERT_EQ(image.width, 3u) << why;
  ASSERT_EQ(image.height, 2u);
  const std::array<std::array<int, 3>, 6> expected = {
      {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}, {40, 50, 60}, {70, 80, 90}}};
  for (std::size_t pixel = 0; pixel < 6; ++pixel)
    EXPECT_EQ(image.at(pixel % 3, pixel / 3), expected[pixel]) << pixel;
}

// The system's Chromium, found on the PATH; empty where there is none.
std::string browserOnPath() {
  const char *path = std::getenv("PATH");
  std::stringstream folders(path ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':'))
    for (const char *name : {"chromium", "chromium-browser"}) {
      const std::string candidate = folder + "/" + name;
      if (!folder.empty() && access(candidate.c_str(), X_OK) == 0)
        return candidate;
    }
  return {};
}

std::string shellQuoted(const std::string &text) {
  return "'" + text + "'";
}

class PlanInBrowser : public ::testing::Test {
protected:
  void SetUp() override {
    browser_ = browserOnPath();
    if (browser_.empty())
      GTEST_SKIP() << "no browser: neither chromium nor chromium-browser is on the PATH "
                      "(scripts/test.sh installs the package chromium)";
    std::string pattern = (std::filesystem::temp_directory_path() / "gsi2csv-plan-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    if (!folder_.empty())
      std::filesystem::remove_all(folder_);
  }

  // The plan drawn by the browser at its own size, one pixel a page unit.
  PngImage render(const std::string &svg) {
    const std::string picture = folder_ + "/plan.svg", screenshot = folder_ + "/plan.png";
    std::ofstream(picture, std::ios::binary) << svg;
    std::string command = "timeout 120 " + shellQuoted(browser_) +
                          " --headless --disable-gpu --disable-quic --no-first-run"
                          " --disable-background-networking --disable-component-update"
                          " --disable-sync --hide-scrollbars --force-device-scale-factor=1"
                          " --window-size=1200,900 --user-data-dir=" +
                          shellQuoted(folder_ + "/profile") +
                          " --screenshot=" + shellQuoted(screenshot);
    // The browser's sandbox refuses to start as root; nowhere else is it left out.
    if (geteuid() == 0)
      command += " --no-sandbox";
    command += " " + shellQuoted("file://" + picture) + " >" +
               shellQuoted(folder_ + "/browser.log") + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream log(folder_ + "/browser.log");
    const std::string logText{std::istreambuf_iterator<char>(log), {}};
    EXPECT_EQ(status, 0) << command << "\n" << logText;
    std::ifstream png(screenshot, std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(png), {}};
    std::string why;
    PngImage image = testing_support::decodePng(file, why);
    EXPECT_EQ(why, "") << logText;
    return image;
  }

  std::string browser_;
  std::string folder_;
};

// A survey of UTM coordinates, 100 m by 80 m: two stations on the south
// side, a measured point from each, two coordinate points on the north
// side. It fits the drawing room at 8.85 pixels a metre, from x 157.5 to
// 1042.5 and y 756 (south) to 48 (north).
const std::vector<PlanPoint> SURVEY = [] {
  std::vector<PlanPoint> points(6);
  const auto place = [&](std::size_t i, const char *id, const char *easting, const char *northing,
                         PointKind kind, std::size_t station) {
    points[i].id = id;
    points[i].easting = easting;
    points[i].northing = northing;
    points[i].kind = kind;
    points[i].station = station;
  };
  constexpr std::size_t none = convert::plan::NO_STATION;
  place(0, "S1", "500000.000", "5400000.000", PointKind::Station, none);
  place(1, "M1", "500050.000", "5400040.000", PointKind::Measured, 0);
  place(2, "S2", "500100.000", "5400000.000", PointKind::Station, none);
  place(3, "M2", "500100.000", "5400040.000", PointKind::Measured, 2);
  place(4, "P1", "500100.000", "5400080.000", PointKind::Point, none);
  place(5, "P2", "500000.000", "5400080.000", PointKind::Point, none);
  return points;
}();

bool near(std::array<int, 3> seen, std::array<int, 3> wanted) {
  for (std::size_t channel = 0; channel < 3; ++channel)
    if (std::abs(seen[channel] - wanted[channel]) > 24)
      return false;
  return true;
}

std::string colourText(std::array<int, 3> colour) {
  return std::to_string(colour[0]) + "," + std::to_string(colour[1]) + "," +
         std::to_string(colour[2]);
}

TEST_F(PlanInBrowser, TheMarksStandWhereTheirCoordinatesPutThem) {
  const auto plan = convert::plan::drawPlan(SURVEY, {"survey.gsi", {2027, 1, 4}});
  const PngImage image = render(plan.svg);
  ASSERT_EQ(image.width, 1200u);
  ASSERT_EQ(image.height, 900u);
  constexpr std::array<int, 3> red = {214, 32, 32}, green = {26, 154, 58}, blue = {31, 95, 208},
                               white = {255, 255, 255};
  struct Place {
    const char *what;
    std::size_t x, y;
    std::array<int, 3> colour;
  };
  const Place places[] = {
      {"S1, a station", 157, 756, red},
      {"S2, a station", 1042, 756, red},
      {"M1, measured", 600, 402, green},
      {"M2, measured", 1042, 402, green},
      {"P1, a point", 1042, 48, blue},
      {"P2, a point", 157, 48, blue},
      {"nothing", 400, 200, white},
      {"nothing", 800, 600, white},
      {"nothing west of S1", 130, 756, white},
  };
  for (const Place &place : places)
    EXPECT_TRUE(near(image.at(place.x, place.y), place.colour))
        << place.what << " at " << place.x << "," << place.y << ": "
        << colourText(image.at(place.x, place.y));
  // Halfway along the join from S1 to M1 a grey line crosses, a pixel wide.
  bool joined = false;
  for (std::size_t dy = 0; dy < 3; ++dy)
    for (std::size_t dx = 0; dx < 3; ++dx)
      joined |= image.at(377 + dx, 578 + dy)[0] < 200;
  EXPECT_TRUE(joined) << "no join near 378.75,579";
}

// 300 pixels are 33.9 m at 8.85 pixels a metre: the bar is 20 m, 177 pixels.
TEST_F(PlanInBrowser, TheScaleBarIsItsLengthInPixels) {
  const auto plan = convert::plan::drawPlan(SURVEY, {"survey.gsi", {2027, 1, 4}});
  ASSERT_NE(plan.svg.find(">20 m</text>"), std::string::npos);
  const PngImage image = render(plan.svg);
  ASSERT_EQ(image.width, 1200u);
  constexpr std::size_t row = 809, start = 760;
  EXPECT_GT(image.at(start - 2, row)[0], 200);
  std::size_t length = 0;
  while (start + length < image.width && image.at(start + length, row)[0] < 80)
    ++length;
  EXPECT_GE(length, 176u);
  EXPECT_LE(length, 178u);
}

} // namespace

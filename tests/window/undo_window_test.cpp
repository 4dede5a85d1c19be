// The undo button in `halvorn sim` under a virtual X display, driven by
// real X events: a scenario measures a wall and slips a corner onto the
// floor under the table, then hands the phone over; a mouse click on the
// undo button takes the slip back, the keys turn the phone and a click on
// the camera view measures on. The app reports each kept draft in its
// journal, and the draft in the data folder holds what was measured.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "SimProcess.h"
#include "XvfbDisplay.h"
#include "storage/MeasuringDraft.h"

namespace {

namespace fs = std::filesystem;
using simtest::SimProcess;
using simtest::XvfbDisplay;

constexpr double kScale = 0.25;  // the 1080 x 2340 screen as 270 x 585 window pixels
constexpr int kWindowHeight = 640;
constexpr double kPhoneTop = (kWindowHeight - 2340 * kScale) / 2.0;

std::vector<std::string> At(double phoneX, double phoneYFromTop) {
  return {std::to_string(static_cast<int>(phoneX * kScale)),
          std::to_string(static_cast<int>(kPhoneTop + phoneYFromTop * kScale))};
}

TEST(UndoWindow, AClickOnUndoTakesTheSlipBackAndMeasuringGoesOn) {
  XvfbDisplay display(1024, 768);
  if (!display.ok()) GTEST_SKIP() << "no virtual X display: " << display.reason();
  const fs::path folder = fs::temp_directory_path() / ("halvorn-undo-window-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "data");
  const fs::path scenario = folder / "slip.json";
  std::ofstream(scenario) << R"({"steps": [
      {"look": {"from": [0, 1.4, -0.6], "at": [0, 0, 0.4], "seconds": 0.5}},
      {"expectText": "工具", "within": 8}, {"wait": 0.6},
      {"look": {"from": [-1.422, 1.4, -1.138], "at": [-2, 0, -1.6], "seconds": 0.3}}, {"tap": [540, 1600]},
      {"look": {"from": [1.422, 1.4, -1.138], "at": [2, 0, -1.6], "seconds": 0.3}}, {"tap": [540, 1600]},
      {"look": {"from": [-0.6, 1.4, -0.2], "at": [-1.2, 0.75, -0.8], "seconds": 0.3}, "note": "the table top"},
      {"tap": [540, 1600]}, {"wait": 0.3}]})";
  SimProcess sim(display.name(), {"--data", (folder / "data").string(), "--album", (folder / "album").string(),
                                  "--scale", std::to_string(kScale), "--scenario", scenario.string(), "--speed", "4"});
  ASSERT_TRUE(sim.ok());
  const unsigned long window = display.FindWindow("Halvorn sim", 20.0);
  ASSERT_NE(window, 0u) << sim.journal();
  size_t at = 0;
  ASSERT_TRUE(sim.WaitForLine("MeasuringDraft: kept 2 segments", 20.0, 0, &at)) << sim.journal();
  ASSERT_TRUE(sim.WaitForLine("Scenario done: the phone is yours", 20.0, at)) << sim.journal();

  // The undo button sits under the header row at the left: 30..210 x 210..330.
  std::vector<std::string> click{"mousemove", "--window", std::to_string(window)};
  for (const std::string& c : At(120, 270)) click.push_back(c);
  click.insert(click.end(), {"click", "1"});
  ASSERT_TRUE(display.Xdotool(click));
  ASSERT_TRUE(sim.WaitForLine("MeasuringDraft: kept 1 segments", 10.0, at, &at)) << sim.journal();

  // Turn right with the keys (the pointer on the side panel), then tap the camera view.
  ASSERT_TRUE(display.Xdotool({"mousemove", "--window", std::to_string(window), "420", "300"}));
  ASSERT_TRUE(display.Xdotool({"keydown", "Right"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  ASSERT_TRUE(display.Xdotool({"keyup", "Right"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::vector<std::string> tap{"mousemove", "--window", std::to_string(window)};
  for (const std::string& c : At(540, 1600)) tap.push_back(c);
  tap.insert(tap.end(), {"click", "1"});
  ASSERT_TRUE(display.Xdotool(tap));
  ASSERT_TRUE(sim.WaitForLine("MeasuringDraft: kept 2 segments", 10.0, at)) << sim.journal();

  std::optional<MeasuringDraft> draft = MeasuringDraft::Load(folder / "data");
  ASSERT_TRUE(draft);
  ASSERT_EQ(draft->state.segments.size(), 2u);
  const SegmentRecord& wall = draft->state.segments[0];
  EXPECT_NEAR(wall.start.x, -2, 1e-3);
  EXPECT_NEAR(wall.end.x, 2, 1e-3);
  const SegmentRecord& next = draft->state.segments[1];
  EXPECT_NEAR(next.start.x, 2, 1e-3) << "measuring went on from the wall's end, not from the slip";
  EXPECT_NEAR(next.start.z, -1.6, 1e-3);
  EXPECT_GT(std::hypot(next.end.x + 1.2f, next.end.z + 0.8f), 0.3f) << "the new corner is not the slip's";
  fs::remove_all(folder);
}

}  // namespace

// `halvorn sim` in a real window on a virtual X display (Xvfb, started here),
// driven by real X input events from xdotool: the mouse taps, the keys walk
// the phone, Esc, P, F12 and closing the window do what a user expects.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "SimProcess.h"
#include "XvfbDisplay.h"
#include "engine/Texture2D.h"

namespace {

namespace fs = std::filesystem;
using simtest::SimProcess;
using simtest::XvfbDisplay;

// At --scale 0.25 the 1080 x 2340 phone screen is 270 x 585 window pixels,
// centred in a window of 640 (its least height) beside the 300-pixel panel.
constexpr double kScale = 0.25;
constexpr int kWindowWidth = 270 + 300, kWindowHeight = 640;
constexpr double kPhoneTop = (kWindowHeight - 2340 * kScale) / 2.0;

// Window pixel of a phone screen pixel given from the top left.
std::vector<std::string> At(double phoneX, double phoneYFromTop) {
  return {std::to_string(static_cast<int>(phoneX * kScale)),
          std::to_string(static_cast<int>(kPhoneTop + phoneYFromTop * kScale))};
}

// What the journal's "Phone at ..." line says.
struct PoseLine {
  double x = 0, y = 0, z = 0, heading = 0, tilt = 0, cx = 0, cy = 0, cz = 0, compass = -1;
};

bool ParsePose(const std::string& line, PoseLine& p) {
  return std::sscanf(line.c_str(),
                     "Phone at x %lf y %lf z %lf, heading %lf, tilt %lf; camera at x %lf y %lf z %lf; compass %lf",
                     &p.x, &p.y, &p.z, &p.heading, &p.tilt, &p.cx, &p.cy, &p.cz, &p.compass) == 9;
}

double Wrap360(double degrees) { return std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0); }

std::shared_ptr<engine::Texture2D> LoadPng(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return engine::Texture2D::Decode(bytes);
}

// Distinct colours (4 bits a channel) in rows [top, bottom) counted from the top.
int ColoursInBand(const engine::Texture2D& picture, int top, int bottom) {
  std::vector<bool> seen(4096, false);
  int n = 0;
  for (int row = top; row < bottom; row += 3)
    for (int x = 0; x < picture.width(); x += 3) {
      const engine::Color c = picture.GetPixel(x, picture.height() - 1 - row);
      const int key = (static_cast<int>(c.r * 15.0f) << 8) | (static_cast<int>(c.g * 15.0f) << 4) |
                      static_cast<int>(c.b * 15.0f);
      if (!seen[key]) seen[key] = true, ++n;
    }
  return n;
}

bool IsAccentBlue(engine::Color c) { return c.b > 0.85f && c.r < 0.3f && c.g > 0.35f && c.g < 0.65f; }

class SimWindow : public testing::Test {
 protected:
  void SetUp() override {
    display_ = std::make_unique<XvfbDisplay>(1024, 768);
    if (!display_->ok()) GTEST_SKIP() << "no virtual X display: " << display_->reason();
    folder_ = fs::temp_directory_path() / ("halvorn-sim-test-" + std::to_string(getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "data");
  }
  void TearDown() override {
    sim_.reset();
    fs::remove_all(folder_);
  }

  // Starts the sim; with a saved layout the app stays on its start screen,
  // without one it goes straight to measuring.
  void Start(bool savedLayout, std::vector<std::string> extra = {}) {
    if (savedLayout)
      fs::copy_file(fs::path(HALVORN_SOURCE_DIR) / "assets/layouts/every-tool.yxml", folder_ / "data/every-tool.yxml");
    std::vector<std::string> args{"--data", (folder_ / "data").string(), "--album", (folder_ / "album").string(),
                                  "--scale", std::to_string(kScale)};
    args.insert(args.end(), extra.begin(), extra.end());
    sim_ = std::make_unique<SimProcess>(display_->name(), args);
    ASSERT_TRUE(sim_->ok());
    window_ = display_->FindWindow("Halvorn sim", 20.0);
    ASSERT_NE(window_, 0u) << sim_->journal();
  }

  // Holds a key for about `seconds`, the pointer resting on the side panel
  // (keys go to the window under it), then waits for the pose line the
  // window prints once the phone stops.
  PoseLine Hold(const std::string& key, double seconds) {
    const size_t from = sim_->lineCount();
    EXPECT_TRUE(display_->Xdotool({"mousemove", "--window", std::to_string(window_), "420", "300"}));
    EXPECT_TRUE(display_->Xdotool({"keydown", key}));
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    EXPECT_TRUE(display_->Xdotool({"keyup", key}));
    PoseLine pose;
    const std::optional<std::string> line = sim_->WaitForLine("Phone at", 5.0, from);
    EXPECT_TRUE(line && ParsePose(*line, pose)) << sim_->journal();
    return pose;
  }

  bool Key(const std::string& key) {
    return display_->Xdotool({"mousemove", "--window", std::to_string(window_), "420", "300"}) &&
           display_->Xdotool({"key", key});
  }

  // Presses F12 and returns the picture the window says it saved.
  std::shared_ptr<engine::Texture2D> Screenshot() {
    const size_t from = sim_->lineCount();
    EXPECT_TRUE(Key("F12"));
    const std::optional<std::string> line = sim_->WaitForLine("Screenshot saved to ", 10.0, from);
    if (!line) {
      ADD_FAILURE() << sim_->journal();
      return nullptr;
    }
    const fs::path file = line->substr(line->find(" to ") + 4);
    EXPECT_EQ(file.parent_path(), folder_ / "album");
    EXPECT_EQ(file.extension(), ".png");
    return LoadPng(file);
  }

  std::unique_ptr<XvfbDisplay> display_;
  std::unique_ptr<SimProcess> sim_;
  unsigned long window_ = 0;
  fs::path folder_;
};

// The window opens on the start screen at the asked scale; a click on the
// start-measuring button reaches the app, which goes to its measuring
// screen; F12 pictures show each screen at the phone's full size.
TEST_F(SimWindow, OpensOnTheStartScreenAndAClickStartsMeasuring) {
  Start(/*savedLayout=*/true);
  ASSERT_TRUE(sim_->WaitForLine("Scene Start", 20.0)) << sim_->journal();
  int width = 0, height = 0;
  ASSERT_TRUE(display_->WindowSize(window_, width, height));
  EXPECT_EQ(width, kWindowWidth);
  EXPECT_EQ(height, kWindowHeight);

  const std::shared_ptr<engine::Texture2D> start = Screenshot();
  ASSERT_TRUE(start);
  ASSERT_EQ(start->width(), 1080);
  ASSERT_EQ(start->height(), 2340);
  EXPECT_TRUE(IsAccentBlue(start->GetPixel(540, 160))) << "the start-measuring button, 160 px above the bottom";

  std::vector<std::string> click{"mousemove", "--window", std::to_string(window_)};
  for (const std::string& c : At(540, 2340 - 160)) click.push_back(c);
  click.insert(click.end(), {"click", "1"});
  ASSERT_TRUE(display_->Xdotool(click));
  ASSERT_TRUE(sim_->WaitForLine("Scene Main", 15.0)) << sim_->journal();

  // The camera's first frame may come a little after the scene.
  std::shared_ptr<engine::Texture2D> measuring;
  for (int attempt = 0; attempt < 10; ++attempt) {
    measuring = Screenshot();
    ASSERT_TRUE(measuring);
    if (ColoursInBand(*measuring, 800, 1500) > 30) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  ASSERT_EQ(measuring->width(), 1080);
  ASSERT_EQ(measuring->height(), 2340);
  EXPECT_FALSE(IsAccentBlue(measuring->GetPixel(540, 160))) << "the start screen is gone";
  // The middle of the start screen is its empty list; on the measuring
  // screen it is the camera's view of the room, floor boards and walls.
  EXPECT_LT(ColoursInBand(*start, 800, 1500), 12);
  EXPECT_GT(ColoursInBand(*measuring, 800, 1500), 30);
}

// W walks the phone along its heading at walking speed, the right arrow
// turns it and the compass turns with it, a middle-button drag looks
// around; the app's camera follows the phone. Esc is the back key, which on the measuring screen quits the app.
TEST_F(SimWindow, KeysWalkAndTurnThePhoneAndEscGoesBack) {
  Start(/*savedLayout=*/false);
  ASSERT_TRUE(sim_->WaitForLine("Scene Main", 20.0)) << sim_->journal();

  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the scene's first, slow frames

  // The world's start pose: (0, 1.4, -0.6), heading 10; the room's +z is
  // at 30 degrees on the compass.
  // A frame counts at most 0.1 s, so a loaded machine walks slower, never
  // faster: the bounds are loose below and tight above.
  const PoseLine walked = Hold("w", 0.6);
  const double dx = walked.x, dz = walked.z + 0.6, step = std::hypot(dx, dz);
  EXPECT_GT(step, 0.1) << "1.2 m/s for about 0.6 s";
  EXPECT_LT(step, 1.2);
  EXPECT_NEAR(std::atan2(dx, dz) * 180.0 / M_PI, 10.0, 3.0) << "along the heading";
  EXPECT_NEAR(walked.y, 1.4, 1e-6);
  EXPECT_NEAR(walked.heading, 10.0, 0.6);
  EXPECT_NEAR(Wrap360(walked.compass - walked.heading), 30.0, 1.5);
  EXPECT_NEAR(walked.cx, walked.x, 0.011) << "the app's camera stands where the phone does";
  EXPECT_NEAR(walked.cz, walked.z, 0.011);

  const PoseLine turned = Hold("Right", 0.6);
  EXPECT_GT(turned.heading - walked.heading, 8.0) << "75 degrees a second for about 0.6 s";
  EXPECT_LT(turned.heading - walked.heading, 75.0);
  EXPECT_NEAR(turned.x, walked.x, 1e-6) << "turning stays on the spot";
  EXPECT_NEAR(turned.z, walked.z, 1e-6);
  EXPECT_NEAR(Wrap360(turned.compass - turned.heading), 30.0, 1.5) << "the compass turns with the phone";

  // A quick middle-button drag, its events all in one go: the look starts
  // where the button went down, not where the pointer is by then.
  size_t from = sim_->lineCount();
  ASSERT_TRUE(display_->Xdotool({"mousemove", "--window", std::to_string(window_), "420", "300", "mousedown", "2",
                                 "mousemove_relative", "--", "80", "40", "mouseup", "2"}));
  PoseLine looked;
  const std::optional<std::string> lookLine = sim_->WaitForLine("Phone at", 5.0, from);
  ASSERT_TRUE(lookLine && ParsePose(*lookLine, looked)) << sim_->journal();
  EXPECT_NEAR(looked.heading - turned.heading, 80 * 0.25, 1.01) << "a quarter degree a pixel";
  EXPECT_NEAR(looked.tilt - turned.tilt, 40 * 0.25, 1.01);

  from = sim_->lineCount();
  ASSERT_TRUE(Key("Escape"));
  EXPECT_TRUE(sim_->WaitForLine("Back key", 5.0, from)) << sim_->journal();
  EXPECT_EQ(sim_->WaitForExit(10.0), 0) << sim_->journal();
}

// In the 3D view's walk-through (漫游) of a reopened layout the walking keys
// walk the user through the model instead of the phone: W walks forward,
// the right arrow turns, the wall ahead stops the walk; the phone stays put.
TEST_F(SimWindow, InTheWalkThroughTheKeysWalkTheModelNotThePhone) {
  Start(/*savedLayout=*/true);
  ASSERT_TRUE(sim_->WaitForLine("Scene Start", 20.0)) << sim_->journal();
  const auto click = [&](double x, double y) {
    std::vector<std::string> c{"mousemove", "--window", std::to_string(window_)};
    for (const std::string& a : At(x, y)) c.push_back(a);
    c.insert(c.end(), {"click", "1"});
    return display_->Xdotool(c);
  };
  ASSERT_TRUE(click(500, 514)) << "the saved layout's entry";
  ASSERT_TRUE(sim_->WaitForLine("destroyBanner", 10.0)) << "the list gives way to the layout: " << sim_->journal();
  // The layout screen may take a while to come up (a slow or sanitized
  // build): 漫游 is clicked until the walker says where it stands.
  bool walking = false;
  for (int attempt = 0; attempt < 5 && !walking; ++attempt) {
    const size_t from = sim_->lineCount();
    ASSERT_TRUE(click(900, 2250)) << "漫游";
    walking = sim_->WaitForLine("漫游: standing at", 4.0, from).has_value();
  }
  ASSERT_TRUE(walking) << "漫游 puts the walker in the room: " << sim_->journal();

  // Holds a key, then reads where the walker says it stands and where the
  // phone is (the layout screen has no AR camera: the pose line's first part).
  struct Phone {
    double x = 0, y = 0, z = 0, heading = 0;
  };
  const auto standing = [&](const std::string& key, double seconds, double& x, double& z, double& yaw) {
    const size_t from = sim_->lineCount();
    EXPECT_TRUE(display_->Xdotool({"mousemove", "--window", std::to_string(window_), "420", "300"}));
    EXPECT_TRUE(display_->Xdotool({"keydown", key}));
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    EXPECT_TRUE(display_->Xdotool({"keyup", key}));
    const std::optional<std::string> line = sim_->WaitForLine("漫游: standing at", 5.0, from);
    EXPECT_TRUE(line && std::sscanf(line->substr(line->find("standing at")).c_str(),
                                    "standing at x %lf z %lf, facing %lf", &x, &z, &yaw) == 3)
        << sim_->journal();
    Phone phone;
    const std::optional<std::string> pose = sim_->WaitForLine("Phone at", 5.0, from);
    EXPECT_TRUE(pose && std::sscanf(pose->c_str(), "Phone at x %lf y %lf z %lf, heading %lf", &phone.x, &phone.y,
                                    &phone.z, &phone.heading) == 4)
        << sim_->journal();
    return phone;
  };
  double x0 = 0, z0 = 0, yaw0 = 0;
  // A slow (sanitized) build on few cores draws few frames in 0.3 s: the key
  // is held again until the walker has turned that far.
  Phone before;
  for (int attempt = 0; attempt < 5 && yaw0 <= 3.0; ++attempt) before = standing("Right", 0.3, x0, z0, yaw0);
  EXPECT_GT(yaw0, 3.0) << "the right arrow turns the walker right";
  double x1 = 0, z1 = 0, yaw1 = 0;
  const Phone after = standing("w", 0.6, x1, z1, yaw1);
  const double step = std::hypot(x1 - x0, z1 - z0);
  EXPECT_GT(step, 0.1) << "W walks at 1.2 m/s for about 0.6 s";
  EXPECT_LT(step, 1.2);
  EXPECT_NEAR(std::atan2(x1 - x0, z1 - z0) * 180.0 / M_PI, yaw0, 3.0) << "the way the walker faces";
  EXPECT_NEAR(yaw1, yaw0, 0.6);
  EXPECT_NEAR(after.x, before.x, 1e-6) << "the phone stays where it was";
  EXPECT_NEAR(after.z, before.z, 1e-6);
  EXPECT_NEAR(after.heading, before.heading, 1e-6);

  // Walking on for long enough to cross the model ends at a wall: the
  // walker stands still however long W is held.
  double x2 = 0, z2 = 0, yaw2 = 0, x3 = 0, z3 = 0, yaw3 = 0;
  standing("w", 5.0, x2, z2, yaw2);
  standing("w", 1.0, x3, z3, yaw3);
  EXPECT_LT(std::hypot(x3 - x2, z3 - z2), 0.3) << "at most a slide along the wall";
}

// P sends the app to the background and back; closing the window quits the
// app as its quit call does, and the process ends with status 0.
TEST_F(SimWindow, PauseResumeAndClosingTheWindowQuits) {
  Start(/*savedLayout=*/false);
  ASSERT_TRUE(sim_->WaitForLine("Scene Main", 20.0)) << sim_->journal();
  ASSERT_TRUE(Key("p"));
  EXPECT_TRUE(sim_->WaitForLine("App paused", 5.0)) << sim_->journal();
  ASSERT_TRUE(Key("p"));
  EXPECT_TRUE(sim_->WaitForLine("App resumed", 5.0)) << sim_->journal();

  ASSERT_TRUE(display_->RequestClose(window_));
  EXPECT_TRUE(sim_->WaitForLine("Window closed", 5.0)) << sim_->journal();
  EXPECT_EQ(sim_->WaitForExit(10.0), 0) << sim_->journal();
}

// A scenario plays in the window first, faster with --speed; then the keys
// take the phone on from where the scenario left it.
TEST_F(SimWindow, AScenarioPlaysThenHandsThePhoneOver) {
  const fs::path scenario = folder_ / "look.json";
  std::ofstream(scenario) << R"({"steps": [
      {"look": {"from": [1, 1.4, 0], "at": [1, 0, 1], "seconds": 0.5}, "note": "look east of the middle"},
      {"wait": 0.5}]})";
  Start(/*savedLayout=*/false, {"--scenario", scenario.string(), "--speed", "4"});
  EXPECT_TRUE(sim_->WaitForLine("playing at speed 4", 10.0)) << sim_->journal();
  ASSERT_TRUE(sim_->WaitForLine("Scenario done: the phone is yours", 20.0)) << sim_->journal();

  const PoseLine walked = Hold("w", 0.4);
  EXPECT_NEAR(walked.x, 1.0, 1e-6) << "walking on along heading 0, from the scenario's last pose";
  EXPECT_GT(walked.z, 0.02);
  EXPECT_LT(walked.z, 1.0);
  EXPECT_NEAR(std::remainder(walked.heading, 360.0), 0.0, 0.6);
  EXPECT_NEAR(walked.tilt, std::atan2(1.4, 1.0) * 180.0 / M_PI, 0.6);
}

// Without a display the command says so and where to turn instead.
TEST(SimWithoutDisplay, ExitsOneAndSuggestsAVirtualDisplayOrShots) {
  const fs::path data = fs::temp_directory_path() / ("halvorn-sim-nodisplay-" + std::to_string(getpid()));
  SimProcess sim("", {"--data", data.string(), "--album", (data / "album").string()});
  ASSERT_TRUE(sim.ok());
  EXPECT_EQ(sim.WaitForExit(20.0), 1) << sim.journal();
  const std::string journal = sim.journal();
  EXPECT_NE(journal.find("no display"), std::string::npos) << journal;
  EXPECT_NE(journal.find("xvfb-run"), std::string::npos) << journal;
  EXPECT_NE(journal.find("halvorn demo --shots"), std::string::npos) << journal;
  fs::remove_all(data);
}

}  // namespace

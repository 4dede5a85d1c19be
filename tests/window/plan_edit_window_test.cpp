// The plan editor in `halvorn sim`'s window, driven by real X input: a
// saved room reopened from the start screen, a wall picked with the mouse,
// its length typed on the keyboard, a corner dragged, and the edit saved as
// a new layout, read back from the data folder.
//
// Where plan metres land on the screen comes from the plan renderer's own
// fit (layout2d::PlanDrawing) of the same room in the same view.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "SimProcess.h"
#include "XvfbDisplay.h"
#include "layout2d/PlanDrawing.h"
#include "storage/FileManager.h"

namespace {

namespace fs = std::filesystem;
using engine::Vector3;

constexpr double kScale = 0.5;  // the phone's 1080 x 2340 at 540 x 1170 window pixels
constexpr int kWindowHeight = 1170;
constexpr double kPhoneTop = (kWindowHeight - 2340 * kScale) / 2.0;
// The 2D view: below the 180 px header, above the 220 px button bar.
constexpr int kViewTop = 180, kViewWidth = 1080, kViewHeight = 2340 - 180 - 220;

struct Corner {
  float x, z;
};

// The demo's room: the south wall 2.60, a 0.90 door, 0.50; the north wall 1.25, a 1.50 window, 1.25.
const fs::path kRoomFile = fs::path(HALVORN_SOURCE_DIR) / "tests/support/demo-room.yxml";

// Window pixel of a phone pixel given from the top left.
std::vector<std::string> At(double phoneX, double phoneYFromTop) {
  return {std::to_string(static_cast<int>(phoneX * kScale)),
          std::to_string(static_cast<int>(kPhoneTop + phoneYFromTop * kScale))};
}

// The phone pixel (from the top left) of plan point p on the 2D view
// showing a room with these corners.
std::vector<std::string> PlanAt(const std::vector<Corner>& room, Corner p) {
  layout2d::PlanDrawing plan;
  plan.Init(kViewWidth, kViewHeight, 0.0f);
  plan.SetMinText(36.0);  // 12 points on the reference phone, as the view asks for
  for (const Corner& c : room) plan.AddPoint("墙", c.x, c.z, 0);
  const layout2d::Vec2 at = plan.Fit().ToPage({p.x, p.z});
  return At(at.x, kViewTop + at.y);
}

class PlanEditWindow : public testing::Test {
 protected:
  void SetUp() override {
    display_ = std::make_unique<simtest::XvfbDisplay>(1024, 1280);
    if (!display_->ok()) GTEST_SKIP() << "no virtual X display: " << display_->reason();
    folder_ = fs::temp_directory_path() / ("halvorn-plan-edit-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "data");
    fs::copy_file(kRoomFile, folder_ / "data/room.yxml");
  }
  void TearDown() override {
    sim_.reset();
    fs::remove_all(folder_);
  }

  // Waits until the app has taken every input event sent so far: F12 (the
  // pointer resting on the side panel) is queued after them, and its
  // picture is saved at the end of the frame that took it. A tap ends a
  // frame after it began, so a second F12 waits for that frame too.
  bool Settle() {
    const std::string w = std::to_string(window_);
    for (int round = 0; round < 2; ++round) {
      const size_t from = sim_->lineCount();
      if (!display_->Xdotool({"mousemove", "--window", w, "700", "300", "key", "F12"})) return false;
      if (!sim_->WaitForLine("Screenshot saved to ", 30.0, from)) return false;
    }
    return true;
  }
  bool Click(const std::vector<std::string>& at) {
    std::vector<std::string> args{"mousemove", "--window", std::to_string(window_), at[0], at[1], "click", "1"};
    return display_->Xdotool(args) && Settle();
  }
  bool Drag(const std::vector<std::string>& from, const std::vector<std::string>& to) {
    const std::string w = std::to_string(window_);
    bool ok = display_->Xdotool({"mousemove", "--window", w, from[0], from[1], "mousedown", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int i = 1; i <= 6; ++i) {
      const int x = std::stoi(from[0]) + (std::stoi(to[0]) - std::stoi(from[0])) * i / 6;
      const int y = std::stoi(from[1]) + (std::stoi(to[1]) - std::stoi(from[1])) * i / 6;
      ok = ok && display_->Xdotool({"mousemove", "--window", w, std::to_string(x), std::to_string(y)});
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    ok = ok && display_->Xdotool({"mouseup", "1"});
    return ok && Settle();
  }

  std::unique_ptr<simtest::XvfbDisplay> display_;
  std::unique_ptr<simtest::SimProcess> sim_;
  unsigned long window_ = 0;
  fs::path folder_;
};

}  // namespace

TEST_F(PlanEditWindow, AWallsLengthIsTypedACornerDraggedAndTheEditSavedAsANewLayout) {
  sim_ = std::make_unique<simtest::SimProcess>(
      display_->name(), std::vector<std::string>{"--data", (folder_ / "data").string(), "--album",
                                                 (folder_ / "album").string(), "--scale", std::to_string(kScale)});
  ASSERT_TRUE(sim_->ok());
  window_ = display_->FindWindow("Halvorn sim", 20.0);
  ASSERT_NE(window_, 0u) << sim_->journal();
  ASSERT_TRUE(sim_->WaitForLine("Scene Start", 20.0)) << sim_->journal();

  ASSERT_TRUE(Click(At(540, 490)));  // the saved room, first in the list
  ASSERT_TRUE(Click(At(640, 95)));   // EditButton, in the header
  const std::vector<Corner> opened{{-2, -1.6f}, {2, -1.6f}, {2, 1.6f}, {-2, 1.6f}};
  ASSERT_TRUE(Click(PlanAt(opened, {-0.7f, -1.6f})));  // the 2.60 m wall west of the door
  ASSERT_TRUE(Click(At(183, 2055)));                   // LengthField
  ASSERT_TRUE(display_->Xdotool({"type", "--delay", "60", "2.65"}));
  ASSERT_TRUE(Click(At(464, 2055)));  // LengthOkButton

  // The room is 4.05 wide now, and drawn anew: drag its north-west corner 30 cm west.
  const std::vector<Corner> typed{{-2, -1.6f}, {2.05f, -1.6f}, {2.05f, 1.6f}, {-2, 1.6f}};
  ASSERT_TRUE(Drag(PlanAt(typed, {-2, 1.6f}), PlanAt(typed, {-2.3f, 1.6f})));
  ASSERT_TRUE(Click(At(940, 95)));  // SaveButton, shown again for the edited layout

  fs::path saved;
  for (int attempt = 0; attempt < 20 && saved.empty(); ++attempt) {
    for (const auto& e : fs::directory_iterator(folder_ / "data"))
      if (e.path().extension() == ".yxml" && e.path().filename() != "room.yxml") saved = e.path();
    if (saved.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  ASSERT_FALSE(saved.empty()) << sim_->journal();
  auto lines = FileManager::ParserXML2(saved.string());
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 8u);
  EXPECT_NEAR((*lines)[0]->Length(), 2.65f, 1e-5f);
  EXPECT_NEAR((*lines)[3]->GetStart().x, 2.05f, 1e-4f);  // the east wall 5 cm out
  // The dragged corner snapped onto the north wall's line, 30 cm west (to a screen pixel).
  const Vector3 nw = (*lines)[6]->GetEnd();
  EXPECT_NEAR(nw.z, 1.6f, 1e-4f);
  EXPECT_NEAR(nw.x, -2.3f, 0.02f);
  EXPECT_EQ((*lines)[7]->GetStart(), nw);
  EXPECT_NEAR((*lines)[7]->GetEnd().x, -2.0f, 1e-4f);  // the west wall keeps its far corner
  EXPECT_EQ((*lines)[5]->toolName, "窗");
  EXPECT_NEAR((*lines)[5]->Length(), 1.5f, 1e-4f);
}

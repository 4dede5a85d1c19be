// The side panel's map: the phone's dot stands where the phone does, seen
// from above with +x to the right and +z up, on a map that keeps still.

#include <gtest/gtest.h>

#include <cmath>

#include "tracking/SimulatedTrackingService.h"
#include "tracking/World.h"
#include "window/SidePanel.h"

namespace {

// A 4 m x 3.2 m floor found from the start.
tracking::World Room() {
  tracking::WorldLoadResult r = tracking::World::Parse(R"({"planes": [{"id": "floor", "kind": "floor",
      "discoveredAt": 0, "vertices": [[-2, 0, -1.6], [2, 0, -1.6], [2, 0, 1.6], [-2, 0, 1.6]]}]})",
                                                       "room.json");
  EXPECT_TRUE(r) << r.error;
  return r ? *r.world : tracking::World{};
}

struct Dot {
  double x = 0, y = 0;
  int pixels = 0;
};

// The centre of the phone's dot: pixels of its solid blue.
Dot FindDot(const window::SidePanel& panel) {
  Dot dot;
  const auto& rgba = panel.rgba();
  for (int y = 0; y < panel.height(); ++y)
    for (int x = 0; x < window::SidePanel::kWidth; ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * window::SidePanel::kWidth + x) * 4];
      if (std::abs(p[0] - 26) < 8 && std::abs(p[1] - 89) < 8 && std::abs(p[2] - 230) < 8)
        dot.x += x, dot.y += y, ++dot.pixels;
    }
  if (dot.pixels) dot.x /= dot.pixels, dot.y /= dot.pixels;
  return dot;
}

TEST(SidePanelMap, ThePhonesDotFollowsItsPosition) {
  tracking::SimulatedTrackingService service(Room());
  window::SidePanel panel(service);
  window::PanelState state;
  state.scene = "Main";

  struct Case {
    float x, z;
  };
  const Case cases[] = {{-1, 0}, {1, 0}, {1, 1}};
  Dot dots[3];
  for (int i = 0; i < 3; ++i) {
    state.position = {cases[i].x, 1.4f, cases[i].z};
    panel.Draw(state, 700);
    dots[i] = FindDot(panel);
    ASSERT_GT(dots[i].pixels, 20) << "case " << i;
  }
  // 2 m to the right on a map some 240 pixels across for 4.8 m (the room
  // and a margin), none up or down.
  EXPECT_GT(dots[1].x - dots[0].x, 2.0 * 200 / 4.8);
  EXPECT_LT(dots[1].x - dots[0].x, 2.0 * 300 / 4.8);
  EXPECT_NEAR(dots[1].y, dots[0].y, 1.0);
  // 1 m along +z is up the panel by as much a metre as across.
  EXPECT_NEAR(dots[1].y - dots[2].y, (dots[1].x - dots[0].x) / 2.0, 2.0);
  EXPECT_NEAR(dots[2].x, dots[1].x, 1.0);
}

// The floor turns from pale to its found colour once the panel's state
// says so; the picture comes from the state alone, so an unchanged state
// may keep the last picture without missing a plane found since.
TEST(SidePanelMap, AFoundFloorShowsInItsOwnColour) {
  tracking::SimulatedTrackingService service(Room());
  window::SidePanel panel(service);
  window::PanelState state;
  state.position = {1.5f, 1.4f, 1.2f};  // out of the way of the probe
  EXPECT_EQ(panel.FoundPlanes(), std::vector<bool>{false}) << "no frame run yet: nothing found";

  auto floorColour = [&](std::vector<bool> found) {
    state.planesFound = std::move(found);
    panel.Draw(state, 700);
    const Dot dot = FindDot(panel);  // the map's middle is left of and below the phone
    const size_t x = static_cast<size_t>(dot.x - 60), y = static_cast<size_t>(dot.y + 40);
    const uint8_t* p = &panel.rgba()[(y * window::SidePanel::kWidth + x) * 4];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  const std::vector<int> pale = floorColour({false}), found = floorColour({true});
  EXPECT_NEAR(pale[2], 0.86 * 255, 3) << "not found yet: pale";
  EXPECT_NEAR(found[2], 0.66 * 255, 3) << "found: the floor's colour";
}

}  // namespace

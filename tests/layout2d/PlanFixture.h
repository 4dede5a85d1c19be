#pragma once
// Plans for the renderer tests, handed over the way the layout screen does:
// each run's points last end first, each point carrying the tool name of the
// segment that ends there, the run's first start last (with the first
// segment's name).

#include <memory>
#include <string>
#include <vector>

#include "bridge/JavaObject.h"
#include "engine/Texture2D.h"
#include "layout2d/PlanPoint.h"

namespace plan_fixture {

struct End {
  std::string tool;  // tool of the segment ending here
  float x, y;
};

struct Run {
  int group;
  float startX, startY;
  std::vector<End> ends;

  std::vector<layout2d::PlanPoint> Points() const {
    std::vector<layout2d::PlanPoint> points;
    for (size_t i = ends.size(); i-- > 0;) points.push_back({ends[i].tool, ends[i].x, ends[i].y, group});
    points.push_back({ends.front().tool, startX, startY, group});
    return points;
  }
  void Feed(const bridge::JavaObject& plan) const {
    for (const layout2d::PlanPoint& p : Points())
      plan.Call("addPoint", p.name, static_cast<float>(p.x), static_cast<float>(p.y), p.groupID);
  }
};

// A 4 x 3 m room measured counter-clockwise from (0, 0): a 0.9 m single
// door in the bottom wall, a 1.5 m window in the right wall, a 2 m railing
// in the top wall.
inline Run RoomWithDoorWindowRailing(int group = 0, float ox = 0.0f, float oy = 0.0f) {
  return {group, ox, oy,
          {{"墙", ox + 1.0f, oy}, {"单开门", ox + 1.9f, oy}, {"墙", ox + 4.0f, oy},
           {"墙", ox + 4.0f, oy + 0.8f}, {"窗", ox + 4.0f, oy + 2.3f}, {"墙", ox + 4.0f, oy + 3.0f},
           {"墙", ox + 2.5f, oy + 3.0f}, {"栏杆", ox + 0.5f, oy + 3.0f}, {"墙", ox, oy + 3.0f},
           {"墙", ox, oy}}};
}

// An L-shaped room of 12 m² measured clockwise: 4 x 2 m with a 2 x 2 m wing.
inline Run LShapedRoom(int group = 1, float ox = 0.0f, float oy = 0.0f) {
  return {group, ox, oy,
          {{"墙", ox, oy + 4.0f}, {"墙", ox + 2.0f, oy + 4.0f}, {"墙", ox + 2.0f, oy + 2.0f},
           {"墙", ox + 4.0f, oy + 2.0f}, {"落地窗", ox + 4.0f, oy + 0.5f}, {"墙", ox + 4.0f, oy},
           {"墙", ox + 2.5f, oy}, {"双开门", ox + 1.0f, oy}, {"墙", ox, oy}}};
}

// Decodes PNG bytes the way the engine shows them; null when they are not an image.
inline std::shared_ptr<engine::Texture2D> Decode(const std::vector<std::uint8_t>& png) {
  return engine::Texture2D::Decode(png);
}

// Pixel at page coordinates (x right, y down from the top), as 0..255 RGB.
struct Rgb8 {
  int r, g, b;
  int Darkness() const { return 255 * 3 - r - g - b; }
};
inline Rgb8 PixelAt(const engine::Texture2D& t, double x, double y) {
  const int px = static_cast<int>(x);
  const int row = t.height() - 1 - static_cast<int>(y);  // textures store the bottom row first
  const engine::Color c = t.GetPixel(px, row);
  return {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
          static_cast<int>(c.b * 255.0f + 0.5f)};
}

// The darkest pixel of the (2r+1)² square around a page point, clipped to the image.
inline Rgb8 DarkestAround(const engine::Texture2D& t, double x, double y, int r = 2) {
  Rgb8 best{255, 255, 255};
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      const double px = x + dx, py = y + dy;
      if (px < 0 || py < 0 || px >= t.width() || py >= t.height()) continue;
      const Rgb8 p = PixelAt(t, px, py);
      if (p.Darkness() > best.Darkness()) best = p;
    }
  return best;
}

}  // namespace plan_fixture

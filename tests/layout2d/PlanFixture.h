#pragma once
// Plans for the renderer tests, handed over the way the layout screen does:
// each run's points last end first, each point carrying the tool name of the
// segment that ends there, the run's first start last (with the first
// segment's name).

#include <cmath>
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

// A rectangular room from (x0, y0) to (x1, y1), measured counter-clockwise
// from its lower left corner: bottom, right, top, left side. Each side's
// openings are {tool, offset from the side's start, width}; walls fill the
// rest, so a door near a corner leaves a short wall piece beside it.
struct Opening {
  std::string tool;
  float offset, width;
};
inline Run Room(int group, float x0, float y0, float x1, float y1, const std::vector<std::vector<Opening>>& sides) {
  const float cx[] = {x0, x1, x1, x0, x0}, cy[] = {y0, y0, y1, y1, y0};
  Run run{group, x0, y0, {}};
  for (int side = 0; side < 4; ++side) {
    const float ax = cx[side], ay = cy[side], bx = cx[side + 1], by = cy[side + 1];
    const float length = std::hypot(bx - ax, by - ay);
    auto at = [&](float s, const std::string& tool) { run.ends.push_back({tool, ax + (bx - ax) * s / length, ay + (by - ay) * s / length}); };
    float done = 0.0f;
    if (side < static_cast<int>(sides.size()))
      for (const Opening& o : sides[side]) {
        if (o.offset > done) at(o.offset, "墙");
        at(o.offset + o.width, o.tool);
        done = o.offset + o.width;
      }
    if (done < length) at(length, "墙");
  }
  return run;
}

// A flat of twelve rooms, 13 x 10 m, a 0.2 m wall between neighbours: living
// room, dining room, kitchen, bathroom and balcony along the south, a
// corridor, and master bedroom, walk-in closet, en-suite, bedroom, study and
// store room along the north; doors near corners (short wall pieces beside
// them), windows on the outside walls.
inline std::vector<Run> TwelveRoomFlat() {
  const float y1 = 4.2f, y2 = 5.6f, y3 = 5.8f, top = 10.0f;
  return {
      Room(0, 0.0f, 0.0f, 5.0f, 4.0f, {{{"落地窗", 0.8f, 3.0f}}, {}, {{"双开门", 3.6f, 1.2f}}, {{"窗", 1.0f, 2.0f}}}),
      Room(1, 5.2f, 0.0f, 8.4f, 4.0f, {{{"窗", 0.6f, 1.8f}}, {}, {{"门洞", 0.3f, 1.0f}}, {}}),
      Room(2, 8.6f, 0.0f, 11.0f, 2.6f, {{{"窗", 0.5f, 1.2f}}, {}, {}, {{"推拉门", 0.2f, 0.8f}}}),
      Room(3, 8.6f, 2.8f, 11.0f, 4.0f, {{}, {}, {{"单开门", 0.15f, 0.7f}}, {}}),
      Room(4, 11.2f, 0.0f, 13.0f, 4.0f, {{{"栏杆", 0.2f, 1.4f}}, {{"落地窗", 0.3f, 3.0f}}, {}, {{"推拉门", 0.4f, 2.4f}}}),
      Room(5, 0.0f, y1, 13.0f, y2, {{{"门洞", 1.4f, 1.0f}, {"门洞", 5.5f, 1.0f}, {"单开门", 9.1f, 0.7f}}, {}, {}, {{"单开门", 0.25f, 0.9f}}}),
      Room(6, 0.0f, y3, 4.0f, top, {{{"单开门", 3.0f, 0.8f}}, {}, {{"窗", 1.0f, 1.8f}}, {}}),
      Room(7, 4.2f, y3, 5.8f, 7.8f, {{{"单开门", 0.1f, 0.7f}}, {}, {}, {}}),
      Room(8, 4.2f, 8.0f, 5.8f, top, {{}, {}, {{"窗", 0.5f, 0.6f}}, {{"单开门", 0.2f, 0.7f}}}),
      Room(9, 6.0f, y3, 9.4f, top, {{{"单开门", 0.3f, 0.8f}}, {}, {{"窗", 0.8f, 1.8f}}, {}}),
      Room(10, 9.6f, y3, 12.0f, top, {{{"单开门", 1.5f, 0.8f}}, {}, {{"窗", 0.6f, 1.2f}}, {}}),
      Room(11, 12.2f, y3, 13.0f, 7.0f, {{{"单开门", 0.05f, 0.7f}}, {}, {}, {}}),
  };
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

/*
 * Rasterises segments straight into an RGBA buffer in two passes: the first finds the bounding box
 * of the finite end points, the second maps each segment to pixels and inks those close to it. One
 * scale serves both axes, so the plan keeps its proportions.
 */
#include "start/PlanThumbnail.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr std::uint8_t kInk[4] = {60, 64, 72, 255};
constexpr float kMargin = 0.1f;     // of the side, each edge
constexpr float kHalfWidth = 1.5f;  // pixels either side of a segment

// Height y is not checked because the drawing uses x and z alone.
bool Finite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.z); }

}  // namespace

std::shared_ptr<engine::Texture2D> PlanThumbnail::Draw(const std::vector<const Line*>& lines, int size) {
  std::vector<std::uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4u, 255);
  float minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
  for (const Line* line : lines)
    for (const engine::Vector3 p : {line->GetStart(), line->GetEnd()}) {
      if (!Finite(p)) continue;
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
  // Without a finite point the limits stay at +/-INFINITY and the test fails; a single point
  // passes.
  if (!(maxX >= minX)) return std::make_shared<engine::Texture2D>(size, size, std::move(rgba));
  const float inner = static_cast<float>(size) * (1.0f - 2.0f * kMargin);
  // The 0.01 floor avoids dividing by zero when all points coincide. For size 160, inner is 128; a
  // plan 8 by 4 gets scale 16 and fills 16 to 144 across and 48 to 112 the other way.
  const float scale = inner / std::max({maxX - minX, maxZ - minZ, 0.01f});
  // The plan's centre at the picture's centre.
  const float cx = (minX + maxX) * 0.5f, cz = (minZ + maxZ) * 0.5f, half = static_cast<float>(size) * 0.5f;
  const auto toPixel = [&](engine::Vector3 p) { return engine::Vector2{half + (p.x - cx) * scale, half + (p.z - cz) * scale}; };
  for (const Line* line : lines) {
    if (!Finite(line->GetStart()) || !Finite(line->GetEnd())) continue;
    const engine::Vector2 a = toPixel(line->GetStart()), b = toPixel(line->GetEnd());
    // The segment's box, widened by the stroke and clipped to the image, keeps the pixel index
    // below in range.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - kHalfWidth)));
    const int x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + kHalfWidth)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - kHalfWidth)));
    const int y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + kHalfWidth)));
    const engine::Vector2 d = b - a;
    const float length2 = d.x * d.x + d.y * d.y;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const engine::Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
        // Position of the nearest point on the segment, clamped to its ends; a zero-length segment
        // takes t = 0 and becomes a dot.
        const float t = length2 > 0.0f ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / length2, 0.0f, 1.0f) : 0.0f;
        const float ex = p.x - (a.x + d.x * t), ey = p.y - (a.y + d.y * t);
        if (ex * ex + ey * ey > kHalfWidth * kHalfWidth) continue;
        std::uint8_t* px = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4u];
        std::copy(kInk, kInk + 4, px);
      }
  }
  return std::make_shared<engine::Texture2D>(size, size, std::move(rgba));
}

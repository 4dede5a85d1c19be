/*
 * A plain value type for layout, clipping and hit tests: it stores one corner and a size and
 * derives the far edges by addition, so a negative width or height is kept as given.
 */
#pragma once
// Axis-aligned rectangle: lower-left corner (x, y), width and height, y up.

#include <algorithm>

#include "engine/Vector2.h"

namespace ui {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }
  constexpr bool operator==(const Rect&) const = default;

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr engine::Vector2 min() const { return {x, y}; }
  constexpr engine::Vector2 max() const { return {x + width, y + height}; }
  constexpr engine::Vector2 size() const { return {width, height}; }
  constexpr engine::Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

  // Edges included; an empty or negative rectangle contains nothing.
  constexpr bool Contains(engine::Vector2 p) const {
    // With the edges included, a zero-size rectangle would contain its own corner if the size were
    // not tested too.
    return width > 0.0f && height > 0.0f && p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  constexpr Rect Intersect(const Rect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
    // Raising the upper corner to the lower one gives disjoint inputs zero size: x spans 0..10 and
    // 20..30 give x0 = 20 and x1 = 10, so width 0.
    return MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
  }
};

}  // namespace ui

#pragma once
// A small picture of a layout's plan for its start-screen entry: every
// segment as a dark line on white, the plan's bounding box fitted into the
// square with a margin, plan x to the right and world z up. Pure drawing
// into RGBA pixels; an empty layout gives a blank square.

#include <memory>
#include <vector>

#include "engine/Texture2D.h"
#include "model/Line.h"

class PlanThumbnail {
 public:
  static constexpr int kSize = 160;  // pixels each way

  static std::shared_ptr<engine::Texture2D> Draw(const std::vector<const Line*>& lines, int size = kSize);
};

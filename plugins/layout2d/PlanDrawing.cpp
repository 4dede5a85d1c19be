#include "layout2d/PlanDrawing.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>

#include "engine/Log.h"
#include "layout2d/PlanLabels.h"
#include "layout2d/PlanMarks.h"
#include "layout2d/PlanRun.h"
#include "layout2d/PlanStyle.h"
#include "layout2d/PlanSymbols.h"
#include "layout2d/TextPainter.h"
#include "layout2d/TitleBlock.h"

namespace layout2d {

namespace {

constexpr const char* kNoDataText = "暂无测量数据";

}  // namespace

void PlanDrawing::Init(int width, int height, float angle) {
  width_ = std::clamp(width, 1, kMaxSide);
  height_ = std::clamp(height, 1, kMaxSide);
  if (width_ != width || height_ != height)
    engine::Log::Warning("layout2d: plan size " + std::to_string(width) + " x " + std::to_string(height) +
                         " clamped to " + std::to_string(width_) + " x " + std::to_string(height_));
  angle_ = std::isfinite(angle) ? angle : 0.0f;
  if (!std::isfinite(angle)) engine::Log::Warning("layout2d: north angle is not a number; 0 used");
  name_.clear();
  address_.clear();
  dateTime_.clear();
  points_.clear();
}

void PlanDrawing::Set(std::string name, std::string address, std::string dateTime) {
  name_ = std::move(name);
  address_ = std::move(address);
  dateTime_ = std::move(dateTime);
}

bool PlanDrawing::AddPoint(std::string name, float x, float y, int groupID) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    engine::Log::Warning("layout2d: plan point with a non-finite coordinate skipped");
    return false;
  }
  points_.push_back({std::move(name), x, y, groupID});
  return true;
}

PageFit PlanDrawing::Fit() const {
  PlanBounds bounds;
  for (const PlanPoint& p : points_) bounds.Add({p.x, p.y});
  bounds.Expand(PlanStyle::kWallThickness / 2);
  return PageFit(bounds, PlanStyle(width_, height_).planArea);
}

void PlanDrawing::Paint(cairo_t* cr) const {
  const PlanStyle style(width_, height_);
  const PageFit fit = Fit();
  const std::vector<PlanRun> runs = PlanRun::Split(points_);
  for (const PlanRun& run : runs)
    for (const PlanSegment& s : run.segments())
      if (s.kind == engine::ToolKind::Unknown)
        engine::Log::Warning("layout2d: tool '" + s.name + "' is not in the tools catalog; its segment is not drawn");

  cairo_save(cr);
  cairo_set_source_rgb(cr, PlanStyle::kPaper.r, PlanStyle::kPaper.g, PlanStyle::kPaper.b);
  cairo_paint(cr);

  PlanSymbols symbols(cr, fit, style);
  for (const PlanRun& run : runs) symbols.Floor(run);
  for (const PlanRun& run : runs) symbols.Walls(run);
  for (const PlanRun& run : runs) symbols.Openings(run);

  TextPainter text(cr);
  PlanLabels labels(cr, text, fit, style);
  for (const PlanRun& run : runs) labels.Dimensions(run);
  for (const PlanRun& run : runs) labels.Area(run);

  PlanMarks marks(cr, text, style);
  marks.NorthArrow(angle_);
  if (points_.empty()) {
    text.SetFont(style.textFont, false);
    const PageRect& a = style.planArea;
    text.DrawCentred(kNoDataText, {a.x + a.w / 2, a.y + a.h / 2}, 0.0, PlanStyle::kDimension);
  } else {
    marks.ScaleBar(fit);
  }
  TitleBlock::Draw(cr, text, style, name_, address_, dateTime_);
  cairo_restore(cr);
}

}  // namespace layout2d

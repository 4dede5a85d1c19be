/*
 * Collects a plan's points and texts and paints them on a cairo context in page units. StyleOn and
 * FitOn work out from the points and the page where everything goes, so one plan can be painted on
 * an image or on paper. Paint draws the plan's shapes first, then the labels, then the marks and
 * title block; the labelling steps share one LabelSpace, so an earlier step has first choice of
 * room. Init drops the points and texts, so it must come before they are added.
 */
#include "layout2d/PlanDrawing.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>

#include "engine/Log.h"
#include "layout2d/LabelSpace.h"
#include "layout2d/PaperPage.h"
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
  minText_ = 0.0;
  name_.clear();
  address_.clear();
  dateTime_.clear();
  points_.clear();
}

void PlanDrawing::SetMinText(double pixels) {
  // The limit follows the current page size, 108 pixels for 1080 x 1920, so Init has to run first.
  // An infinite size gives 0, not the limit.
  const double most = std::min(width_, height_) / 10.0;
  minText_ = std::isfinite(pixels) && pixels > 0.0 ? std::min(pixels, most) : 0.0;
  if (std::isfinite(pixels) && pixels > most)
    engine::Log::Warning("layout2d: least text size " + std::to_string(pixels) + " cut to " + std::to_string(most));
}

void PlanDrawing::Set(std::string name, std::string address, std::string dateTime) {
  name_ = std::move(name);
  address_ = std::move(address);
  dateTime_ = std::move(dateTime);
}

bool PlanDrawing::AddPoint(std::string name, float x, float y, int groupID) {
  // The bounds cover every point, so a single infinite coordinate would ruin the scale of the
  // whole plan.
  if (!std::isfinite(x) || !std::isfinite(y)) {
    engine::Log::Warning("layout2d: plan point with a non-finite coordinate skipped");
    return false;
  }
  points_.push_back({std::move(name), x, y, groupID});
  return true;
}

PlanBounds PlanDrawing::WallBounds() const {
  PlanBounds bounds;
  for (const PlanPoint& p : points_) bounds.Add({p.x, p.y});
  // Room for the walls, which lie outside a closed run's measured line.
  bounds.Expand(PlanStyle::kWallThickness);
  return bounds;
}

PlanPage PlanDrawing::Paper() const { return PaperPage::For(WallBounds()); }

PlanStyle PlanDrawing::StyleOn(const PlanPage& page) const {
  const PlanStyle below(page.width, page.height, page.unit, false, page.minText);
  // At a fixed scale a larger plan area would not enlarge the plan, so only fitted pages compare
  // the two layouts.
  if (page.scale > 0 || !PlanStyle::WideImage(page.width, page.height)) return below;
  // A wide image: the title block beside the plan, when that draws it larger.
  const PlanStyle beside(page.width, page.height, page.unit, true, page.minText);
  // A tie keeps the title block below.
  return PageFit(WallBounds(), beside.planArea).scale() > PageFit(WallBounds(), below.planArea).scale() ? beside : below;
}

PageFit PlanDrawing::FitOn(const PlanPage& page) const {
  const PageRect area = StyleOn(page).planArea;
  // At 1:100 this is 28.3 points per metre.
  if (page.scale > 0) return PageFit::AtScale(WallBounds(), area, PaperPage::kPointsPerMetre / page.scale);
  return PageFit(WallBounds(), area);
}

void PlanDrawing::Paint(cairo_t* cr, const PlanPage& page, std::vector<PlacedLabel>* placed) const {
  const PlanStyle style = StyleOn(page);
  const PageFit fit = FitOn(page);
  // PlanLabels remembers each run's label sides by the run's address, so this vector must not
  // change or move until the labels are done.
  const std::vector<PlanRun> runs = PlanRun::Split(points_);
  for (const PlanRun& run : runs)
    for (const PlanSegment& s : run.segments())
      if (s.kind == engine::ToolKind::Unknown)
        engine::Log::Warning("layout2d: tool '" + s.name + "' is not in the tools catalog; its segment is not drawn");

  // Paired with the restore at the end, so a caller drawing more on the same context gets its own
  // settings back.
  cairo_save(cr);
  cairo_set_source_rgb(cr, PlanStyle::kPaper.r, PlanStyle::kPaper.g, PlanStyle::kPaper.b);
  cairo_paint(cr);

  PlanSymbols symbols(cr, fit, style);
  // One pass per layer over all runs: drawn run by run, a later room's floor could cover an
  // earlier room's walls.
  for (const PlanRun& run : runs) symbols.Floor(run);
  for (const PlanRun& run : runs) symbols.Walls(run);
  for (const PlanRun& run : runs) symbols.Openings(run);

  // Labels keep clear of each other, the walls, the north arrow and the title block.
  const double margin = style.unit;
  LabelSpace space({margin, margin, page.width - 2 * margin, page.height - 2 * margin});
  const PageRect& t = style.title;
  // The title block and north arrow are drawn last, but their places must be taken before any
  // label looks for room.
  space.Take(LabelSpace::Box({t.x + t.w / 2, t.y + t.h / 2}, {1, 0}, t.w / 2, t.h / 2), LabelSpace::Kind::Text);
  const double northRoom = style.northRadius + style.textFont * 1.6;
  space.Take(LabelSpace::Box(style.northCentre, {1, 0}, northRoom, northRoom), LabelSpace::Kind::Text);

  TextPainter text(cr);
  PlanLabels labels(cr, text, fit, style, space);
  // Takes the walls and dimension lines of all runs before the first label, so a label also avoids
  // the lines of runs still to come. It also builds the floors without which Table draws nothing.
  labels.TakeWallsAndLines(runs);
  // Areas come before lengths, so no length can take the middle of a room first.
  for (const PlanRun& run : runs) {
    const auto name = runNames_.find(run.groupID());
    labels.Area(run, name == runNames_.end() ? std::string() : name->second);
  }
  for (const PlanRun& run : runs) labels.Dimensions(run);
  // Needs the numbers and the left-out count of both passes above, and adds its own rows to the
  // placed labels copied next.
  labels.Table();
  if (placed) *placed = labels.placed();
  if (labels.leftOut() > 0)
    engine::Log::Info("layout2d: " + std::to_string(labels.leftOut()) +
                      " labels neither drawn nor listed: the plan is too dense for its page");

  PlanMarks marks(cr, text, style);
  marks.NorthArrow(angle_);
  if (points_.empty()) {
    text.SetFont(style.textFont, false);
    const PageRect& a = style.planArea;
    text.DrawCentred(kNoDataText, {a.x + a.w / 2, a.y + a.h / 2}, 0.0, PlanStyle::kDimension);
  }
  // Without points there are no bounds behind the fit, so none is passed on.
  TitleBlock::Draw(cr, text, style, {name_, address_, dateTime_}, points_.empty() ? nullptr : &fit, page.scale);
  cairo_restore(cr);
}

}  // namespace layout2d

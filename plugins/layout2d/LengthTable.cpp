/*
 * Lays numbered labels out in columns under a title and draws them in a box on a free part of the
 * page. Draw measures the texts, chooses a shape and asks Find for a place; when there is none it
 * shrinks the shape and asks again. Find only reads the shared label space, and Draw takes the box
 * there once it has a place, so the table must come after the labels it has to avoid.
 */
#include "layout2d/LengthTable.h"

#include <algorithm>
#include <cmath>

namespace layout2d {

LengthTable::LengthTable(cairo_t* cr, TextPainter& text, const PageFit& fit, const PlanStyle& style, LabelSpace& space,
                         const RoomFloors& floors)
    : cr_(cr), text_(text), fit_(fit), style_(style), space_(space), floors_(floors) {}

std::string LengthTable::MoreText(int count) { return "另有 " + std::to_string(count) + " 处尺寸未能标注（图面过密）"; }

// Tries top-left corners on a grid, nearest first by the distance of the box's lower left corner
// from the plan area's. The stable sort keeps equal distances in scan order, upper rows first. A
// box larger than the page inside its margins gets no candidates, and topLeft is set only on
// success.
bool LengthTable::Find(double w, double h, Vec2& topLeft) const {
  const double u = style_.unit;
  const double margin = 2.0 * u;
  const double step = std::max(u, 1.0);
  const PageRect& area = style_.planArea;
  const Vec2 corner{area.x, area.bottom()};
  std::vector<Vec2> candidates;
  for (double y = margin; y + h <= style_.height - margin; y += step)
    for (double x = margin; x + w <= style_.width - margin; x += step) candidates.push_back({x, y});
  auto distance = [&](Vec2 p) {
    const Vec2 d = Vec2{p.x, p.y + h} - corner;
    return Dot(d, d);
  };
  std::stable_sort(candidates.begin(), candidates.end(), [&](Vec2 a, Vec2 b) { return distance(a) < distance(b); });
  for (Vec2 p : candidates) {
    if (!space_.Free(LabelSpace::Box({p.x + w / 2, p.y + h / 2}, {1, 0}, w / 2, h / 2))) continue;
    // Free knows nothing of floors, so nine points of the box (corners, edge middles, centre) are
    // mapped back to plan metres; one on a floor rejects the place.
    bool onFloor = false;
    for (double fx : {0.0, 0.5, 1.0})
      for (double fy : {0.0, 0.5, 1.0}) onFloor = onFloor || floors_.OnFloor(fit_.ToPlan({p.x + w * fx, p.y + h * fy}));
    if (onFloor) continue;
    topLeft = p;
    return true;
  }
  return false;
}

LengthTable::Result LengthTable::Draw(const std::vector<Row>& rows, int notDrawn, double font) {
  const double u = style_.unit;
  const double pad = 0.6 * u;
  text_.SetMaxWidth(0);
  text_.SetFont(font, false);
  std::vector<std::string> lines;
  double lineWidth = 0.0, lineHeight = 0.0;
  for (const Row& r : rows) {
    lines.push_back(r.number + "  " + r.text);
    const Vec2 size = text_.Measure(lines.back());
    lineWidth = std::max(lineWidth, size.x);
    lineHeight = std::max(lineHeight, size.y);
  }
  text_.SetFont(font, true);
  const Vec2 titleSize = text_.Measure(kTitle);
  // A painter that measures nothing (no font) still gets rows one font high.
  lineHeight = std::max({lineHeight, titleSize.y, font, 1.0});
  const double columnWidth = lineWidth + 2 * pad;

  // As many rows as a column of under half the page holds, in as many
  // columns as half its width holds; fewer when no place holds them.
  int perColumn = std::max(1, static_cast<int>((0.45 * style_.height - 2 * pad) / lineHeight) - 1);
  // With a page 1000 wide and columns of 150 this gives 600 / 150 = 4; a very wide column still
  // gets 1.
  int columns = std::max(1, static_cast<int>(0.6 * style_.width / std::max(columnWidth, 1.0)));
  bool summaryOnly = false;  // the last line alone
  for (;;) {
    const int capacity = perColumn * columns;
    const bool all = !summaryOnly && notDrawn == 0 && static_cast<int>(rows.size()) <= capacity;
    // Unless all rows fit, one slot is kept for the last line: 25 rows with room for 20 show 19,
    // and the line reports 6.
    const int shown = all           ? static_cast<int>(rows.size())
                      : summaryOnly ? 0
                                    : std::max(0, std::min<int>(rows.size(), capacity - 1));
    const int more = notDrawn + static_cast<int>(rows.size()) - shown;
    const int count = shown + (more > 0 ? 1 : 0);
    // Both divisions round up, which evens the columns: 25 lines at 10 per column use 3 columns of
    // 9, 9 and 7.
    const int used = std::max(1, (count + perColumn - 1) / perColumn);
    const int tall = (count + used - 1) / used;
    // The title was measured in bold, so the regular font must be back before the last line is
    // measured.
    text_.SetFont(font, false);
    const double moreWidth = more > 0 ? text_.Measure(MoreText(more)).x : 0.0;
    const double w = std::max({used * columnWidth, moreWidth + 2 * pad, titleSize.x + 2 * pad});
    const double h = (tall + 1) * lineHeight + 2 * pad;
    Vec2 at;
    if (Find(w, h, at)) {
      Result result;
      // Leaves notDrawn out, because PlanLabels::Table adds this to the count it passed in.
      result.unlisted = static_cast<int>(rows.size()) - shown;
      cairo_new_path(cr_);
      cairo_rectangle(cr_, at.x, at.y, w, h);
      cairo_set_line_width(cr_, style_.hairLine);
      cairo_set_source_rgb(cr_, PlanStyle::kDimension.r, PlanStyle::kDimension.g, PlanStyle::kDimension.b);
      cairo_stroke(cr_);
      space_.Take(LabelSpace::Box({at.x + w / 2, at.y + h / 2}, {1, 0}, w / 2, h / 2), LabelSpace::Kind::Text);
      auto put = [&](const std::string& line, Vec2 topLeft, double width) {
        text_.DrawAt(line, topLeft, false, PlanStyle::kInk);
        const Vec2 centre{topLeft.x + width / 2, topLeft.y + lineHeight / 2};
        result.placed.push_back({line, LabelSpace::Box(centre, {1, 0}, width / 2, lineHeight / 2 * 0.999), false, {},
                                 PlacedLabel::Kind::TableRow, centre, -1});
      };
      text_.SetFont(font, true);
      put(kTitle, {at.x + pad, at.y + pad}, titleSize.x);
      text_.SetFont(font, false);
      for (int i = 0; i < count; ++i) {
        const std::string& line = i < shown ? lines[i] : MoreText(more);
        // Lines run down a column first: with 9 per column, index 10 lands in column 1, row 1. The
        // extra line height skips the title.
        const Vec2 topLeft{at.x + pad + (i / tall) * columnWidth, at.y + pad + (i % tall + 1) * lineHeight};
        put(line, topLeft, text_.Measure(line).x);
      }
      return result;
    }
    // Columns are halved first, then rows, and the summary alone comes last, so the loop always
    // ends.
    if (columns > 1) columns /= 2;
    else if (perColumn > 1) perColumn /= 2;
    else if (!summaryOnly) summaryOnly = true;
    else return {{}, static_cast<int>(rows.size())};
  }
}

}  // namespace layout2d

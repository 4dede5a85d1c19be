#include "room/PlanWallBands.h"

#include <cmath>
#include <optional>
#include <utility>

namespace room {

std::vector<PlanWallBand> PlanWallBands::Of(const RoomModel& model, engine::ToolFamily family) {
  const std::vector<Wall>& walls = model.walls();
  // The joint after each wall line: the line it leads to and its centre.
  std::vector<std::optional<std::pair<size_t, PlanVec>>> jointAfter(walls.size());
  for (const Joint& j : model.joints()) jointAfter[j.before] = std::pair{j.after, j.centre};
  const bool fillCorners = family == engine::ToolFamily::Wall;

  std::vector<PlanWallBand> bands;
  for (const Run& run : model.runs()) {
    const size_t n = run.count, f = run.firstWall;
    if (n == 0) continue;
    auto wall = [&](size_t i) -> const Wall& { return walls[f + i % n]; };
    auto inBand = [&](size_t i) { return wall(i).hasDirection() && wall(i).traits->family == family; };
    auto next = [&](size_t i) -> std::optional<size_t> {
      if (!run.closed && i + 1 >= n) return std::nullopt;
      return (i + 1) % n;
    };
    // The centre of the joint from line i to the next line of the run.
    auto joint = [&](size_t i) -> std::optional<PlanVec> {
      const std::optional<size_t> j = next(i);
      const auto& after = jointAfter[f + i % n];
      if (!j || !after || after->first != f + *j || !wall(i).hasDirection() || !wall(*j).hasDirection())
        return std::nullopt;
      return after->second;
    };
    auto corner = [&](size_t i, size_t j) { return std::abs(Cross(wall(i).u, wall(j).u)) > kCornerSine; };
    // Where a stretch starting at line i begins, and one ending at line i ends.
    auto begin = [&](size_t i) {
      const Wall& w = wall(i);
      const size_t previous = (i + n - 1) % n;
      if (!fillCorners || (!run.closed && i == 0)) return w.centreA();
      const std::optional<PlanVec> j = joint(previous);
      if (!j) return w.centreA();
      return corner(previous, i) ? *j - w.u * (w.thickness / 2) : *j;
    };
    auto end = [&](size_t i) {
      const Wall& w = wall(i);
      const std::optional<PlanVec> j = joint(i);
      if (!fillCorners || !j) return w.centreB();
      return corner(i, *next(i)) ? *j + w.u * (w.thickness / 2) : *j;
    };

    bool all = true;
    size_t firstOutside = 0;
    for (size_t i = 0; i < n && all; ++i)
      if (!inBand(i)) all = false, firstOutside = i;
    if (all && run.closed) {
      PlanWallBand band{{}, true};
      for (size_t i = 0; i < n; ++i) band.points.push_back(joint((i + n - 1) % n).value_or(wall(i).centreA()));
      bands.push_back(std::move(band));
      continue;
    }
    // A closed run's stretch that crosses its first line goes on through
    // it: start after a line outside the band.
    const size_t start = run.closed ? firstOutside + 1 : 0;
    for (size_t k = 0; k < n;) {
      const size_t i = start + k;
      if (!inBand(i)) {
        ++k;
        continue;
      }
      PlanWallBand band{{begin(i)}, false};
      size_t last = i;
      while (k + 1 < n && inBand(start + k + 1)) {
        band.points.push_back(joint(last).value_or(wall(last).centreB()));
        ++k;
        last = start + k;
      }
      band.points.push_back(end(last));
      bands.push_back(std::move(band));
      ++k;
    }
  }
  return bands;
}

}  // namespace room

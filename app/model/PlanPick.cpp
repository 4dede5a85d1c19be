/*
 * Picks and snaps by measuring in x and z only; a snapped point keeps the height of the place it
 * was dragged to. Snap tries another corner, then the crossing of two guide lines, then a single
 * guide line. The guide lines come from walking the chains that PlanChains builds.
 */
#include "model/PlanPick.h"

#include <cmath>
#include <optional>

#include "model/PlanChains.h"

using engine::Vector3;

namespace {

double PlanDistance(Vector3 a, Vector3 b) { return std::hypot(double(a.x) - b.x, double(a.z) - b.z); }

double ToSegment(const PlanSegment& s, Vector3 p) {
  const double dx = double(s.end.x) - s.start.x, dz = double(s.end.z) - s.start.z;
  const double l2 = dx * dx + dz * dz;
  // Place of the nearest point along the segment, 0 at start and 1 at end. A zero-length segment
  // keeps t at 0, so the distance is to its start.
  double t = l2 > 0 ? ((double(p.x) - s.start.x) * dx + (double(p.z) - s.start.z) * dz) / l2 : 0.0;
  t = std::fmax(0.0, std::fmin(1.0, t));
  return std::hypot(s.start.x + t * dx - p.x, s.start.z + t * dz - p.z);
}

// A line in the plan: a point and a unit direction.
struct PlanLine {
  double px, pz, dx, dz;
  double Distance(Vector3 q) const { return std::fabs((double(q.x) - px) * dz - (double(q.z) - pz) * dx); }
  Vector3 Project(Vector3 q) const {
    const double t = (double(q.x) - px) * dx + (double(q.z) - pz) * dz;
    return {static_cast<float>(px + t * dx), q.y, static_cast<float>(pz + t * dz)};
  }
};

std::optional<Vector3> Meet(const PlanLine& a, const PlanLine& b, float y) {
  const double det = a.dx * b.dz - a.dz * b.dx;
  // With unit directions det is the sine of the angle between the lines; near zero they are
  // parallel.
  if (std::fabs(det) < 1e-9) return std::nullopt;
  const double t = ((b.px - a.px) * b.dz - (b.pz - a.pz) * b.dx) / det;
  return Vector3{static_cast<float>(a.px + t * a.dx), y, static_cast<float>(a.pz + t * a.dz)};
}

}  // namespace

PlanPickResult PlanPick::At(const std::vector<PlanSegment>& plan, const std::vector<Vector3>& corners, Vector3 p,
                            double reach) {
  PlanPickResult best;
  double nearest = reach;
  for (const Vector3& c : corners) {
    const double d = PlanDistance(c, p);
    if (d <= nearest) {
      nearest = d;
      best = {PlanPickResult::Kind::Corner, -1, c};
    }
  }
  // A corner wins even over a closer segment: with reach 0.5, a corner 0.4 away beats a wall 0.1
  // away.
  if (best.kind != PlanPickResult::Kind::None) return best;
  for (size_t i = 0; i < plan.size(); ++i) {
    const double d = ToSegment(plan[i], p);
    if (d <= nearest) {
      nearest = d;
      best = {PlanPickResult::Kind::Segment, static_cast<int>(i), {}};
    }
  }
  return best;
}

Vector3 PlanPick::Snap(const std::vector<PlanSegment>& plan, const std::vector<Vector3>& corners, Vector3 moving,
                       Vector3 to, double reach) {
  // Without the Joined test a short drag would snap back to the corner's own old place.
  for (const Vector3& c : corners)
    if (!PlanChains::Joined(c, moving) && PlanDistance(c, to) <= reach) return {c.x, to.y, c.z};

  // For each wall meeting at the corner: the line through its far corner
  // square to the wall beyond that corner.
  std::vector<PlanLine> squares;
  for (const PlanChain& chain : PlanChains::Of(plan)) {
    const int count = chain.vertexCount();
    for (int m = 0; m < count; ++m) {
      if (!PlanChains::Joined(PlanChains::Vertex(plan, chain, m), moving)) continue;
      for (int step : {-1, 1}) {
        if (!chain.closed && ((step < 0 && m == 0) || (step > 0 && m == count - 1))) continue;
        int far = m + step;
        while (!PlanChains::IsCorner(plan, chain, far)) far += step;
        if (!chain.closed && (far <= 0 || far >= count - 1)) continue;  // no wall beyond an open end
        const Vector3 f = PlanChains::Vertex(plan, chain, far);
        const Vector3 g = PlanChains::Vertex(plan, chain, far + step);
        const double gx = double(g.x) - f.x, gz = double(g.z) - f.z, gl = std::hypot(gx, gz);
        if (gl <= 0.0) continue;
        // The direction is the wall beyond turned by 90 degrees: a wall of (3, 0) from f to g
        // gives (0, 1), so the dragged corner lines up with f in x.
        squares.push_back({f.x, f.z, -gz / gl, gx / gl});
      }
    }
  }
  std::optional<Vector3> snapped;
  const PlanLine* first = nullptr;
  for (const PlanLine& line : squares) {
    if (line.Distance(to) > reach) continue;
    if (!first) {
      first = &line;
      snapped = line.Project(to);
    } else if (std::optional<Vector3> both = Meet(*first, line, to.y);
               both && PlanDistance(*both, to) <= reach * 1.5) {
      // Two lines at right angles, each within reach, cross at most 1.41 times reach away, so 1.5
      // admits them; lines at a sharp angle can cross much farther off and are passed over.
      return *both;
    }
  }
  return snapped.value_or(to);
}

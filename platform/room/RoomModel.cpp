#include "room/RoomModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/RunClosure.h"

namespace room {
namespace {

using engine::ToolFamily;
constexpr size_t kNone = std::numeric_limits<size_t>::max();
constexpr double kSamePointSqr = 1e-10;  // squared distance below which two points are one (as the 3D model's)

double SignedArea(const std::vector<PlanVec>& ring) {
  double twice = 0.0;
  for (size_t i = 0; i < ring.size(); ++i) twice += Cross(ring[i], ring[(i + 1) % ring.size()]);
  return twice / 2;
}

// Convex hull, counter-clockwise (x right, z up), without collinear points.
std::vector<PlanVec> Hull(std::vector<PlanVec> p) {
  std::sort(p.begin(), p.end(), [](PlanVec a, PlanVec b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
  if (p.size() < 3) return p;
  std::vector<PlanVec> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && Cross(h[k - 1] - h[k - 2], p[i] - h[k - 2]) <= 1e-12) --k;
    h[k++] = p[i];
  }
  for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && Cross(h[k - 1] - h[k - 2], p[i] - h[k - 2]) <= 1e-12) --k;
    h[k++] = p[i];
  }
  h.resize(k - 1);
  return h;
}

// Where the lines p + s u and q + t v meet; false when (nearly) parallel.
bool Meet(PlanVec p, PlanVec u, PlanVec q, PlanVec v, PlanVec& out) {
  const double c = Cross(u, v);
  if (std::abs(c) < 1e-9) return false;
  out = p + u * (Cross(q - p, v) / c);
  return true;
}

bool IsWall(const Wall& w) { return w.traits->family == ToolFamily::Wall; }
bool NamedWall(const Wall& w) { return w.traits->family == ToolFamily::Wall || w.traits->family == ToolFamily::GlassWall; }

// The height ranges a wall line keeps solid, as the 3D model builds it.
struct Span {
  double bottom, top;
};
std::vector<Span> SolidSpans(const engine::ToolTraits& t, double H, double T) {
  switch (t.family) {
    case ToolFamily::Wall: return {{0.0, H}};
    case ToolFamily::Railing: return {{0.0, T / 2}};  // the base
    case ToolFamily::DoorOpening:
    case ToolFamily::Door:
    case ToolFamily::Window:
    case ToolFamily::FrenchWindow: {
      std::vector<Span> spans{{t.head, H}};
      if (t.sill > 0.0f) spans.push_back({0.0, t.sill});
      if (t.opaqueLeaf) spans.push_back({0.0, t.head});
      return spans;
    }
    case ToolFamily::GlassWall:
    case ToolFamily::Floor:
    case ToolFamily::Unknown: return {};
  }
  return {};
}

// Below this height an opening's wall line is solid from the floor (sill or opaque leaf); 0 if not.
double SolidBelow(const engine::ToolTraits& t) { return t.opaqueLeaf ? t.head : t.sill; }

}  // namespace

std::array<PlanVec, 4> Wall::Footprint() const {
  const double L = planLength();
  return {At(0.0, outerFace()), At(L, outerFace()), At(L, innerFace()), At(0.0, innerFace())};
}

RoomModel RoomModel::Build(const std::vector<std::vector<SegmentInput>>& runs, Dimensions dimensions) {
  RoomModel model;
  model.dimensions_ = dimensions;
  for (const std::vector<SegmentInput>& run : runs)
    if (!run.empty()) model.AddRun(run);
  for (const Wall& w : model.walls_) model.AddSolids(w);
  for (const Joint& j : model.joints_) model.AddJointSolids(j);
  return model;
}

const Opening* RoomModel::OpeningOf(size_t wall) const {
  if (wall >= openingOfWall_.size() || openingOfWall_[wall] == kNone) return nullptr;
  return &openings_[openingOfWall_[wall]];
}

void RoomModel::AddRun(const std::vector<SegmentInput>& segments) {
  const size_t n = segments.size();
  Run run;
  run.firstWall = walls_.size();
  run.count = n;
  const SegmentInput &first = segments.front(), &last = segments.back();
  run.closed = engine::RunClosure::Closes(n, static_cast<float>(first.a.x), static_cast<float>(first.a.z),
                                          static_cast<float>(last.b.x), static_cast<float>(last.b.z));
  for (const SegmentInput& s : segments) run.ring.push_back(s.a);
  const double signedArea = SignedArea(run.ring);
  PlanVec mean;
  for (PlanVec p : run.ring) mean = mean + p;
  mean = (mean + last.b) * (1.0 / static_cast<double>(n + 1));
  if (run.closed) {
    run.area = std::abs(signedArea);
  } else {
    run.ring.clear();
  }
  const size_t runIndex = runs_.size();
  const double T = dimensions_.thickness;

  for (size_t i = 0; i < n; ++i) {
    const SegmentInput& s = segments[i];
    Wall w;
    w.traits = &engine::ToolTraits::Of(s.tool);
    w.tool = s.tool;
    w.run = runIndex;
    w.index = i;
    w.a = s.a;
    w.b = s.b;
    w.length = s.length;
    w.u = (s.b - s.a).Normalized();
    w.thickness = T;
    w.height = dimensions_.height;
    int side = 1;  // +1: the inside lies to the left of a-b
    if (run.closed && signedArea != 0.0) {
      side = signedArea > 0.0 ? 1 : -1;
    } else if (Cross(w.u, mean - s.a) < -1e-9) {
      side = -1;
    }
    w.inward = w.u.Perp() * static_cast<double>(side);
    w.shift = run.closed ? T / 2 : 0.0;
    walls_.push_back(std::move(w));
  }
  runs_.push_back(run);

  openingOfWall_.resize(walls_.size(), kNone);
  for (size_t k = run.firstWall; k < walls_.size(); ++k) {
    const Wall& w = walls_[k];
    if (!w.hasDirection()) continue;
    if (w.traits->isOpening()) {
      Opening o;
      o.wall = k;
      o.sill = w.traits->sill;
      o.head = w.traits->head;
      o.hinge = w.At(w.planLength(), w.innerFace());
      o.strike = w.At(0.0, w.innerFace());
      o.swing = w.inward;
      o.door = w.traits->door;
      o.glazed = w.traits->glazed;
      openingOfWall_[k] = openings_.size();
      openings_.push_back(o);
    }
    if (w.traits->family == ToolFamily::Railing) railings_.push_back({k});
  }

  // Joints between consecutive wall lines; the 3D model's posts follow its
  // rule: after a wall, where the next segment's name says wall (墙), and
  // round the closing corner only where the run ends exactly on its start.
  const size_t f = run.firstWall;
  for (size_t i = 0; i + 1 < n; ++i) {
    const bool post = IsWall(walls_[f + i]) && NamedWall(walls_[f + i + 1]);
    AddJoint(f + i, f + i + 1, post);
  }
  if (n > 1 && run.closed) {
    const Wall &lastWall = walls_[f + n - 1], &firstWall = walls_[f];
    const PlanVec gap = lastWall.b - firstWall.a;
    const bool post = IsWall(lastWall) && NamedWall(firstWall) && Dot(gap, gap) < kSamePointSqr;
    AddJoint(f + n - 1, f, post);
  } else if (n > 1 && IsWall(walls_[f + n - 1]) && NamedWall(walls_[f])) {
    // An open run's end meeting its start exactly still gets the 3D post there.
    const PlanVec gap = walls_[f + n - 1].b - walls_[f].a;
    if (Dot(gap, gap) < kSamePointSqr) AddJoint(f + n - 1, f, true);
  }

  if (run.closed) {
    Floor floor;
    floor.run = runIndex;
    floor.ring = run.ring;
    floor.post = walls_[f].hasDirection() ? walls_[f].centreA() : walls_[f].a;
    for (const Joint& j : joints_)
      if (j.after == f && j.before >= f) floor.post = j.centre;
    floors_.push_back(std::move(floor));
  }
}

void RoomModel::AddJoint(size_t before, size_t after, bool post) {
  const Wall &p = walls_[before], &q = walls_[after];
  Joint j;
  j.before = before;
  j.after = after;
  j.corner = p.b;
  j.centre = p.hasDirection() ? p.centreB() : p.b;
  j.post = post;
  if (p.hasDirection() && q.hasDirection()) {
    const double reach = Joint::kMaxMitre * std::max(p.thickness, 1e-9);
    PlanVec meet;
    if (Meet(p.centreA(), p.u, q.centreA(), q.u, meet) && (meet - p.centreB()).Length() <= reach) j.centre = meet;
    if (p.traits->standsInWallLine() && q.traits->standsInWallLine()) {
      const double L = p.planLength();
      std::vector<PlanVec> points{p.At(L, p.outerFace()), p.At(L, p.innerFace()), q.At(0.0, q.outerFace()),
                                  q.At(0.0, q.innerFace())};
      // The faces on each side meet in a mitre: across from each wall's
      // measured line, towards its left, the leftmost faces meet, and the rightmost.
      auto leftOffsets = [](const Wall& w) {
        const double s = Dot(w.inward, w.u.Perp()) >= 0.0 ? 1.0 : -1.0;
        const double f0 = w.innerFace() * s, f1 = w.outerFace() * s;
        return std::array<double, 2>{std::min(f0, f1), std::max(f0, f1)};
      };
      const auto po = leftOffsets(p), qo = leftOffsets(q);
      for (int side = 0; side < 2; ++side) {
        const PlanVec pl = p.a + p.u.Perp() * po[side], ql = q.a + q.u.Perp() * qo[side];
        if (Meet(pl, p.u, ql, q.u, meet) && (meet - p.b).Length() <= reach) points.push_back(meet);
      }
      std::vector<PlanVec> hull = Hull(points);
      double area = 0.0;
      for (size_t i = 0; i < hull.size(); ++i) area += Cross(hull[i], hull[(i + 1) % hull.size()]);
      if (hull.size() >= 3 && area > 1e-12) j.outline = std::move(hull);
    }
  }
  joints_.push_back(std::move(j));
}

void RoomModel::AddSolids(const Wall& w) {
  if (!w.hasDirection()) return;
  const auto corners = w.Footprint();
  std::vector<PlanVec> outline(corners.begin(), corners.end());
  if (Cross(outline[1] - outline[0], outline[2] - outline[0]) < 0.0) std::reverse(outline.begin(), outline.end());
  for (const Span& s : SolidSpans(*w.traits, dimensions_.height, dimensions_.thickness))
    if (s.top > s.bottom) solids_.push_back({outline, s.bottom, s.top});
}

void RoomModel::AddJointSolids(const Joint& j) {
  if (j.outline.empty()) return;
  const engine::ToolTraits &p = *walls_[j.before].traits, &q = *walls_[j.after].traits;
  const double H = dimensions_.height;
  std::vector<Span> spans;
  if (p.family == ToolFamily::Wall || q.family == ToolFamily::Wall) {
    // A wall meeting anything fills the corner, as the plan draws it.
    spans.push_back({0.0, H});
  } else if (p.isOpening() && q.isOpening()) {
    // Two openings at a corner: solid where both are.
    spans.push_back({std::max<double>(p.head, q.head), H});
    spans.push_back({0.0, std::min(SolidBelow(p), SolidBelow(q))});
  } else if (p.family == ToolFamily::Railing && q.family == ToolFamily::Railing) {
    spans.push_back({0.0, dimensions_.thickness / 2});
  }
  for (const Span& s : spans)
    if (s.top > s.bottom) solids_.push_back({j.outline, s.bottom, s.top});
}

}  // namespace room

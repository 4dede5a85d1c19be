#include "quantities/SunlightAnalysis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "quantities/ModelOccluders.h"

namespace quantities {
namespace {

constexpr double kSampleFractions[SunlightAnalysis::kSamples] = {0.1, 0.5, 0.9};
// The small offset keeps a probe off the faces of boxes that end exactly at the wall face or at
// the sill, so they are not hit by touching.
constexpr double kOutside = 1e-3;  // metres off the outer face and above the sill
constexpr double kSideProbe = 0.05;  // metres beside a segment when asking which side is inside

// Even-odd test of a plan point against the room's ring of start points.
bool Inside(const std::vector<RunSegment>& ring, double x, double z) {
  bool inside = false;
  for (const RunSegment& s : ring) {
    const PlanXZ& p = s.a;
    // The ring closes from the last start point back to the first. Stepping to the next element by
    // address relies on s being a reference into the vector, not a copy.
    const PlanXZ& q = (&s == &ring.back()) ? ring.front().a : (&s + 1)->a;
    // The half-open comparison counts a vertex shared by two edges once. It also skips edges of
    // constant z, so the division never has a zero denominator.
    if ((p.z > z) != (q.z > z) && x < p.x + (z - p.z) * (q.x - p.x) / (q.z - p.z)) inside = !inside;
  }
  return inside;
}

// The ring's edges filed by the strips of z they span, so that the even-odd
// test of a point looks only at the edges of its strip: the same test as
// Inside, edge for edge (an edge can only change the answer for a z within
// its own span), in about constant time on a ring of many short edges.
class RingStrips {
 public:
  explicit RingStrips(const std::vector<RunSegment>& ring) : ring_(ring) {
    const size_t n = ring.size();
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const RunSegment& s : ring)
      if (std::isfinite(s.a.z)) lo = std::min(lo, s.a.z), hi = std::max(hi, s.a.z);
    if (n == 0 || !(hi > lo)) return;  // one strip: every edge
    minZ_ = lo;
    // Long edges span many strips: fewer strips until the filing stays
    // within a few entries per edge.
    for (size_t strips = n; strips > 1; strips /= 2) {
      height_ = (hi - lo) / static_cast<double>(strips);
      strips_.assign(strips, {});
      size_t entries = 0;
      for (size_t j = 0; j < n && entries <= 8 * n; ++j) {
        const auto [first, last] = Span(j);
        entries += last - first + 1;
      }
      if (entries > 8 * n) continue;
      for (size_t j = 0; j < n; ++j) {
        const auto [first, last] = Span(j);
        for (size_t k = first; k <= last; ++k) strips_[k].push_back(j);
      }
      return;
    }
    strips_.clear();
  }

  bool Inside(double x, double z) const {
    if (strips_.empty() || !std::isfinite(z)) return quantities::Inside(ring_, x, z);
    bool inside = false;
    for (size_t j : strips_[StripOf(z)])
      if (Crosses(j, x, z)) inside = !inside;
    return inside;
  }

 private:
  const PlanXZ& Start(size_t j) const { return ring_[j].a; }
  const PlanXZ& End(size_t j) const { return ring_[j + 1 == ring_.size() ? 0 : j + 1].a; }
  // Inside's test for one edge.
  bool Crosses(size_t j, double x, double z) const {
    const PlanXZ& p = Start(j);
    const PlanXZ& q = End(j);
    return (p.z > z) != (q.z > z) && x < p.x + (z - p.z) * (q.x - p.x) / (q.z - p.z);
  }
  size_t StripOf(double z) const {
    const double i = std::floor((z - minZ_) / height_);
    const double last = static_cast<double>(strips_.size() - 1);
    return static_cast<size_t>(std::isfinite(i) ? std::clamp(i, 0.0, last) : 0.0);
  }
  // The strips edge j must be filed in: all of them when its span is not finite.
  std::pair<size_t, size_t> Span(size_t j) const {
    const double a = Start(j).z, b = End(j).z;
    if (!std::isfinite(a) || !std::isfinite(b)) return {0, strips_.size() - 1};
    return {StripOf(std::min(a, b)), StripOf(std::max(a, b))};
  }

  const std::vector<RunSegment>& ring_;
  double minZ_ = 0.0, height_ = 1.0;
  std::vector<std::vector<size_t>> strips_;
};

// The outward normal of segment i, with `inside` the even-odd test of the
// room's ring and `clockwise` its winding (asked only when the sides tie).
template <class InsideTest, class Winding>
PlanXZ Outward(const RoomQuantities& room, size_t i, const InsideTest& inside, const Winding& clockwise) {
  const RunSegment& s = room.segments[i];
  const double dx = s.b.x - s.a.x, dz = s.b.z - s.a.z;
  const double length = std::hypot(dx, dz);
  if (!(length > 0.0)) return {};
  const PlanXZ left{-dz / length, dx / length};  // x right, z up
  const double mx = (s.a.x + s.b.x) * 0.5, mz = (s.a.z + s.b.z) * 0.5;
  const bool leftInside = inside(mx + left.x * kSideProbe, mz + left.z * kSideProbe);
  const bool rightInside = inside(mx - left.x * kSideProbe, mz - left.z * kSideProbe);
  // A stub, or a ring too thin to tell: the ring's winding decides.
  const bool outwardLeft = leftInside != rightInside ? rightInside : clockwise();
  return outwardLeft ? left : PlanXZ{-left.x, -left.z};
}

bool Clockwise(const RoomQuantities& room) {
  std::vector<PlanXZ> ring;
  for (const RunSegment& seg : room.segments) ring.push_back(seg.a);
  return LayoutQuantities::SignedArea(ring) < 0.0;
}

struct Probe {
  double x, y, z;
};

// The window's sample points, just outside its outer face.
struct WindowGeometry {
  PlanXZ normal;
  std::vector<Probe> probes;
};

WindowGeometry Place(const RunSegment& s, const room::Wall& wall, PlanXZ n) {
  WindowGeometry g;
  g.normal = n;
  // The outer face lies on the side away from the room's inside.
  const bool outwardIsOuter = n.x * wall.inward.x + n.z * wall.inward.z < 0.0;
  const double out = (outwardIsOuter ? -wall.outerFace() : wall.innerFace()) + kOutside;
  const double y = s.cls.sill + kOutside;
  for (double f : kSampleFractions)
    g.probes.push_back({s.a.x + (s.b.x - s.a.x) * f + n.x * out, y, s.a.z + (s.b.z - s.a.z) * f + n.z * out});
  return g;
}

DaySun Shine(const WindowGeometry& g, const ModelOccluders& occluders, const SunPath& path, const SunlightDay& day) {
  DaySun result;
  const auto& samples = path.samples();
  result.sunny.assign(samples.size(), false);
  result.inFront.assign(samples.size(), false);
  const room::Solid* lastBlocker = nullptr;  // shade comes in spells: try it first
  for (size_t m = 0; m < samples.size(); ++m) {
    const SunSample& sun = samples[m];
    if (sun.y <= 0.0) continue;
    const double horizontal = std::hypot(sun.x, sun.z);
    if (horizontal <= 0.0) continue;
    const double dx = sun.x / horizontal, dz = sun.z / horizontal, slope = sun.y / horizontal;
    if (dx * g.normal.x + dz * g.normal.z <= 0.0) continue;
    result.inFront[m] = true;
    bool blocked = false;
    for (const Probe& p : g.probes)
      if (occluders.Blocked(p.x, p.y, p.z, dx, dz, slope, lastBlocker)) {
        blocked = true;
        break;
      }
    if (blocked) continue;
    result.sunny[m] = true;
    const int minute = path.firstMinute() + static_cast<int>(m);
    if (result.firstMinute < 0) result.firstMinute = minute;
    if (result.lastMinute == minute) {
      result.spans.back().end = minute + 1;
    } else {
      result.spans.push_back({minute, minute + 1});
    }
    result.lastMinute = minute + 1;
    ++result.minutes;
  }
  if (day.hasVerdict()) result.pass = result.hours() + 1e-9 >= day.threshold;
  return result;
}

DaySun Union(const std::vector<const DaySun*>& parts, const SunPath& path, const SunlightDay& day) {
  DaySun total;
  const size_t n = path.samples().size();
  total.sunny.assign(n, false);
  total.inFront.assign(n, false);
  for (size_t m = 0; m < n; ++m) {
    for (const DaySun* p : parts) {
      if (p->sunny[m]) total.sunny[m] = true;
      if (p->inFront[m]) total.inFront[m] = true;
    }
    if (!total.sunny[m]) continue;
    const int minute = path.firstMinute() + static_cast<int>(m);
    if (total.firstMinute < 0) total.firstMinute = minute;
    if (total.lastMinute == minute) {
      total.spans.back().end = minute + 1;
    } else {
      total.spans.push_back({minute, minute + 1});
    }
    total.lastMinute = minute + 1;
    ++total.minutes;
  }
  if (day.hasVerdict()) total.pass = total.hours() + 1e-9 >= day.threshold;
  return total;
}

}  // namespace

PlanXZ SunlightAnalysis::OutwardNormal(const RoomQuantities& room, size_t i) {
  return Outward(
      room, i, [&](double x, double z) { return Inside(room.segments, x, z); }, [&] { return Clockwise(room); });
}

std::vector<PlanXZ> SunlightAnalysis::OutwardNormals(const RoomQuantities& room) {
  const RingStrips strips(room.segments);
  std::optional<bool> clockwise;
  auto winding = [&] {
    if (!clockwise) clockwise = Clockwise(room);
    return *clockwise;
  };
  std::vector<PlanXZ> normals;
  normals.reserve(room.segments.size());
  for (size_t i = 0; i < room.segments.size(); ++i)
    normals.push_back(Outward(room, i, [&](double x, double z) { return strips.Inside(x, z); }, winding));
  return normals;
}

room::RoomModel SunlightAnalysis::ShadingModel(const std::vector<RoomQuantities>& rooms, WallDimensions walls) {
  std::vector<std::vector<room::SegmentInput>> runs;
  for (const RoomQuantities& room : rooms) {
    std::vector<room::SegmentInput>& run = runs.emplace_back();
    for (const RunSegment& s : room.segments) run.push_back({s.tool, {s.a.x, s.a.z}, {s.b.x, s.b.z}, s.length});
  }
  return room::RoomModel::Build(runs, {walls.height, walls.thickness});
}

SunlightResult SunlightAnalysis::Analyse(const std::vector<RoomQuantities>& rooms, WallDimensions walls,
                                         const SunPlace& place, const std::vector<SunlightDay>& days) {
  SunlightResult result;
  result.place = place;
  result.days = days;
  std::vector<SunPath> paths;
  for (const SunlightDay& day : days) paths.emplace_back(place, day);
  const room::RoomModel model = ShadingModel(rooms, walls);
  const ModelOccluders occluders(model);
  size_t firstWallOfRoom = 0;

  for (const RoomQuantities& room : rooms) {
    const size_t firstWall = firstWallOfRoom;
    firstWallOfRoom += room.segments.size();
    if (!room.closed) continue;
    const size_t firstWindow = result.windows.size();
    std::vector<PlanXZ> normals;  // of every segment, once the room shows a window
    for (size_t i = 0; i < room.segments.size(); ++i) {
      const RunSegment& s = room.segments[i];
      if (!s.cls.letsSunIn()) continue;
      if (normals.empty()) normals = OutwardNormals(room);
      const PlanXZ n = normals[i];
      if (n.x == 0.0 && n.z == 0.0) continue;  // no plan direction
      WindowSun w;
      w.room = room.number;
      // The number the openings list gives it, so that one window has one number everywhere.
      w.window = static_cast<int>(result.windows.size() - firstWindow) + 1;
      for (const OpeningQuantity& o : room.openings)
        if (o.segment == static_cast<int>(i)) w.window = o.number;
      w.tool = s.tool;
      w.kind = s.cls.kind;
      w.width = s.length;
      w.facing = SunPath::BearingOf(n.x, n.z, place.northAngle);
      w.a = s.a;
      w.b = s.b;
      const WindowGeometry g = Place(s, model.walls()[firstWall + i], n);
      for (size_t d = 0; d < days.size(); ++d) w.days.push_back(Shine(g, occluders, paths[d], days[d]));
      result.windows.push_back(std::move(w));
    }
    RoomSun total;
    total.room = room.number;
    total.windows = static_cast<int>(result.windows.size() - firstWindow);
    for (size_t d = 0; d < days.size(); ++d) {
      std::vector<const DaySun*> parts;
      for (size_t k = firstWindow; k < result.windows.size(); ++k) parts.push_back(&result.windows[k].days[d]);
      total.days.push_back(Union(parts, paths[d], days[d]));
    }
    result.rooms.push_back(std::move(total));
  }
  return result;
}

}  // namespace quantities

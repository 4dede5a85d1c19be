/*
 * Cuts the plan's flat list into chains of indices and answers vertex questions by turning a
 * vertex number into the one or two segments that touch it. A chain stores positions and no
 * geometry, so it fits only a plan with the same segments in the same order; after an insert,
 * removal or reordering, call Of() again.
 */
#include "model/PlanChains.h"

#include <cmath>

using engine::Vector3;

namespace {

double PlanLength(const Vector3& d) { return std::hypot(double(d.x), double(d.z)); }

}  // namespace

bool PlanChains::Joined(const Vector3& a, const Vector3& b) { return PlanLength(a - b) <= kJoin; }

bool PlanChains::Straight(const PlanSegment& a, const PlanSegment& b) {
  const Vector3 da = a.end - a.start, db = b.end - b.start;
  const double la = PlanLength(da), lb = PlanLength(db);
  // A segment without length has no direction and is straight with nothing, so its vertices count
  // as corners.
  if (la <= 0.0 || lb <= 0.0) return false;
  // Dividing by both lengths leaves the sine and cosine of the bend, so the limit (about 0.57
  // degrees) is the same for short and long pieces. A wall doubling back also has sine 0; the dot
  // test rejects it.
  const double cross = (double(da.x) * db.z - double(da.z) * db.x) / (la * lb);
  const double dot = (double(da.x) * db.x + double(da.z) * db.z) / (la * lb);
  return dot > 0.0 && std::fabs(cross) <= kStraightSin;
}

std::vector<PlanChain> PlanChains::Of(const std::vector<PlanSegment>& plan) {
  std::vector<PlanChain> chains;
  for (int i = 0; i < static_cast<int>(plan.size()); ++i) {
    const bool continues = i > 0 && plan[i].groupID == plan[i - 1].groupID && Joined(plan[i - 1].end, plan[i].start);
    if (!continues) chains.emplace_back();
    chains.back().segments.push_back(i);
  }
  for (PlanChain& c : chains)
    c.closed = c.segments.size() >= 3 && Joined(plan[c.segments.back()].end, plan[c.segments.front()].start);
  return chains;
}

bool PlanChains::Find(const std::vector<PlanChain>& chains, int index, int& chain, int& position) {
  for (size_t c = 0; c < chains.size(); ++c)
    for (size_t p = 0; p < chains[c].segments.size(); ++p)
      if (chains[c].segments[p] == index) {
        chain = static_cast<int>(c);
        position = static_cast<int>(p);
        return true;
      }
  return false;
}

Vector3 PlanChains::Vertex(const std::vector<PlanSegment>& plan, const PlanChain& c, int v) {
  const int n = static_cast<int>(c.segments.size());
  // The second modulo handles negative v: with n = 4, -1 becomes 3.
  if (c.closed) v = ((v % n) + n) % n;
  return v < n ? plan[c.segments[v]].start : plan[c.segments[n - 1]].end;
}

bool PlanChains::IsCorner(const std::vector<PlanSegment>& plan, const PlanChain& c, int v) {
  const int n = static_cast<int>(c.segments.size());
  if (c.closed) {
    v = ((v % n) + n) % n;
    return !Straight(plan[c.segments[(v + n - 1) % n]], plan[c.segments[v]]);
  }
  if (v <= 0 || v >= n) return true;
  return !Straight(plan[c.segments[v - 1]], plan[c.segments[v]]);
}

void PlanChains::SetVertex(std::vector<PlanSegment>& plan, const PlanChain& c, int v, Vector3 p) {
  const int n = static_cast<int>(c.segments.size());
  if (c.closed) v = ((v % n) + n) % n;
  if (v < n) plan[c.segments[v]].start = p;
  // Vertex 0 has no segment at v - 1; in a closed chain the last segment ends there and must
  // follow, or the loop would open.
  if (v > 0) plan[c.segments[v - 1]].end = p;
  if (c.closed && v == 0) plan[c.segments[n - 1]].end = p;
}

/*
 * Keeps the plan as a list of whole snapshots with an index to the one on show, and makes each
 * edit by copying that snapshot, changing the copy and committing it. Edits that move points first
 * cut the plan into chains, read old positions from the untouched snapshot while writing to the
 * copy, and check the result before Commit. A refusal just drops the copy, so nothing needs
 * undoing. Chains are rebuilt for every edit, because their indices fit only the snapshot they
 * came from.
 */
#include "model/PlanEditor.h"

#include <algorithm>
#include <cmath>

#include "engine/ToolKind.h"
#include "model/LinesManager.h"
#include "model/PlanChains.h"
#include "model/PlaceableRuns.h"

using engine::Vector3;

namespace {

// A plan point or direction in double, so that lengths and intersections are worked out more
// finely than the stored floats; At() rounds back to float and supplies the y that is missing
// here.
struct P2 {
  double x = 0, z = 0;
};
P2 Of(const Vector3& v) { return {v.x, v.z}; }
P2 operator-(P2 a, P2 b) { return {a.x - b.x, a.z - b.z}; }
P2 operator+(P2 a, P2 b) { return {a.x + b.x, a.z + b.z}; }
P2 operator*(P2 a, double s) { return {a.x * s, a.z * s}; }
double Dot(P2 a, P2 b) { return a.x * b.x + a.z * b.z; }
double Cross(P2 a, P2 b) { return a.x * b.z - a.z * b.x; }
double Len(P2 a) { return std::hypot(a.x, a.z); }
Vector3 At(P2 p, float y) { return {static_cast<float>(p.x), y, static_cast<float>(p.z)}; }

// Every piece the edit changed still runs its old way and keeps a length.
bool StillARoom(const std::vector<PlanSegment>& before, const std::vector<PlanSegment>& after) {
  // Both lists must have the same segments in the same order. Untouched pieces pass whatever their
  // length. Half of kMinLength is the limit so that a segment set to 0.01 m is not refused when
  // float rounding stores it slightly short; a dot product of zero or less means a turn of 90
  // degrees or more.
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i].start == after[i].start && before[i].end == after[i].end) continue;
    const P2 was = Of(before[i].end) - Of(before[i].start), now = Of(after[i].end) - Of(after[i].start);
    if (Len(now) < PlanEditor::kMinLength * 0.5 || Dot(was, now) <= 0.0) return false;
  }
  return true;
}

// Moves, in every chain but `except`, the ends that lay on a vertex that moved.
void CarryShared(const std::vector<PlanSegment>& before, std::vector<PlanSegment>& after,
                 const std::vector<PlanChain>& chains, int except) {
  // Old and new position of each end that moved. Matching below uses the positions in before, so
  // an end already carried is not mistaken for one lying on another vertex's old place.
  std::vector<std::pair<Vector3, Vector3>> moved;
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i].start != after[i].start) moved.emplace_back(before[i].start, after[i].start);
    if (before[i].end != after[i].end) moved.emplace_back(before[i].end, after[i].end);
  }
  for (size_t c = 0; c < chains.size(); ++c) {
    // This chain was already moved by the caller, which placed its vertices itself.
    if (static_cast<int>(c) == except) continue;
    for (int s : chains[c].segments)
      for (const auto& [from, to] : moved) {
        if (PlanChains::Joined(before[s].start, from)) after[s].start = to;
        if (PlanChains::Joined(before[s].end, from)) after[s].end = to;
      }
  }
}

// Checks the whole chain, not just the edited segment, because an edit can move or measure from
// several of its vertices.
bool Placeable(const std::vector<PlanSegment>& plan, const PlanChain& c) {
  for (int s : c.segments)
    for (const Vector3& p : {plan[s].start, plan[s].end})
      for (float v : {p.x, p.y, p.z})
        if (!std::isfinite(v) || std::fabs(v) > Halvorn::kMaxCoordinate) return false;
  return true;
}

// Gives the different numbers of one vertex in a closed chain a single value, so that a walk can
// tell when it has come round. In an open chain each vertex has one number already.
int Wrap(const PlanChain& c, int v) {
  if (!c.closed) return v;
  const int n = static_cast<int>(c.segments.size());
  return ((v % n) + n) % n;
}

}  // namespace

PlanEditor::PlanEditor(std::vector<PlanSegment> opened) { history_.push_back(std::move(opened)); }

// The history is never empty and at_ is always a valid index into it. push_back can move the
// snapshots in memory, so a reference from segments() must not be used after this call; the edits
// return at once.
EditOutcome PlanEditor::Commit(std::vector<PlanSegment> next) {
  history_.resize(at_ + 1);  // an edit after undo drops what could be redone
  history_.push_back(std::move(next));
  ++at_;
  return EditOutcome::Ok();
}

// Only the index moves; the later snapshots stay for Redo until the next Commit.
bool PlanEditor::Undo() {
  if (!CanUndo()) return false;
  --at_;
  return true;
}

bool PlanEditor::Redo() {
  if (!CanRedo()) return false;
  ++at_;
  return true;
}

bool PlanEditor::SameFamily(const std::string& a, const std::string& b) {
  // Numbers matter only for equality. French windows go with windows, not doors, and the floor is
  // alone in its family. Unknown gives 0, which the test below excludes, so an unknown tool
  // matches nothing, not even itself.
  auto family = [](const std::string& name) {
    using engine::ToolKind;
    switch (engine::KindOfTool(name)) {
      case ToolKind::Wall:
      case ToolKind::GlassWall:
      case ToolKind::Railing:
        return 1;
      case ToolKind::DoorOpening:
      case ToolKind::SingleDoor:
      case ToolKind::GlassSingleDoor:
      case ToolKind::DoubleDoor:
      case ToolKind::GlassDoubleDoor:
      case ToolKind::SlidingDoor:
      case ToolKind::GlassSlidingDoor:
      case ToolKind::RollingDoor:
        return 2;
      case ToolKind::Window:
      case ToolKind::FrenchWindow:
        return 3;
      case ToolKind::Floor:
        return 4;
      case ToolKind::Unknown:
        return 0;
    }
    return 0;
  };
  const int fa = family(a);
  return fa != 0 && fa == family(b);
}

std::vector<Vector3> PlanEditor::Corners() const {
  const std::vector<PlanSegment>& plan = segments();
  std::vector<Vector3> corners;
  for (const PlanChain& c : PlanChains::Of(plan))
    for (int v = 0; v < c.vertexCount(); ++v) {
      if (!PlanChains::IsCorner(plan, c, v)) continue;
      const Vector3 p = PlanChains::Vertex(plan, c, v);
      // Compares within kJoin across all chains, so a corner shared by two rooms is listed once. A
      // point that is a corner in one chain is listed even if it lies inside a straight wall of
      // another.
      if (std::none_of(corners.begin(), corners.end(), [&](const Vector3& q) { return PlanChains::Joined(p, q); }))
        corners.push_back(p);
    }
  return corners;
}

EditOutcome PlanEditor::SetLength(int index, double metres) {
  const std::vector<PlanSegment>& plan = segments();
  if (index < 0 || index >= static_cast<int>(plan.size())) return EditOutcome::Refused(kNoSegmentText);
  // Written as a negated comparison so that NaN is refused here too.
  if (!(metres >= kMinLength)) return EditOutcome::Refused(kTooShortText);
  if (metres > kMaxLength) return EditOutcome::Refused(kTooLongText);
  const std::vector<PlanChain> chains = PlanChains::Of(plan);
  int ci = 0, p = 0;
  // The result can be ignored: Of() puts every segment into exactly one chain, and index was
  // checked above.
  PlanChains::Find(chains, index, ci, p);
  const PlanChain& c = chains[ci];
  const int n = static_cast<int>(c.segments.size());
  if (!Placeable(plan, c)) return EditOutcome::Refused(kUnplaceableText);

  const PlanSegment& seg = plan[index];
  const P2 dir = Of(seg.end) - Of(seg.start);
  const double length = Len(dir);
  if (length <= 0.0) return EditOutcome::Refused(kInsideOutText);
  const P2 u = dir * (1.0 / length);
  // The shift of the segment's end, which everything carried along shares. Lengthening a 4 m wall
  // along x to 5 m gives d = (1, 0).
  const P2 d = u * (metres - length);
  const float y = seg.end.y;

  std::vector<PlanSegment> next = plan;
  // Reads come from plan and writes go to next, so a vertex's old position is still available
  // after it has moved, whatever the order of the steps.
  auto vertex = [&](int v) { return Of(PlanChains::Vertex(plan, c, v)); };
  auto move = [&](int v, P2 to) { PlanChains::SetVertex(next, c, v, At(to, y)); };
  auto corner = [&](int v) { return PlanChains::IsCorner(plan, c, v); };

  // The typed segment's own end, then the rest of its wall up to the corner.
  move(p + 1, Of(seg.start) + u * metres);
  int a = p + 1;
  while (!corner(a)) {
    ++a;
    // An open chain stops at its end, which counts as a corner. A closed one without a corner
    // would circle for ever, so coming back to the first vertex is refused.
    if (Wrap(c, a) == Wrap(c, p + 1)) return EditOutcome::Refused(kInsideOutText);
    move(a, vertex(a) + d);
  }
  const bool endOfChain = !c.closed && a == n;
  if (!endOfChain) {
    // The start corner of the typed segment's wall: the wall beyond must not reach it.
    int a0 = p;
    while (!corner(a0)) --a0;
    // The wall beyond the corner moves with it.
    int b = a + 1;
    bool lastWall = false;
    for (;; ++b) {
      // The wall beyond leads straight back to the start corner, which must stay put, so there is
      // no third wall to take up the change.
      if (c.closed && Wrap(c, b) == Wrap(c, a0)) return EditOutcome::Refused(kInsideOutText);
      // The wall beyond is the last of an open chain: it shifts whole, with no further wall to
      // meet.
      if (!c.closed && b == n) {
        lastWall = true;
        break;
      }
      if (corner(b)) break;
      move(b, vertex(b) + d);
    }
    if (lastWall) {
      move(b, vertex(b) + d);
    } else {
      // The next wall keeps its line and meets the moved one.
      const P2 along = vertex(b) - vertex(a), beyond = vertex(b + 1) - vertex(b);
      // Finds where the shifted wall's line crosses the old line of the wall after it. In a 4 by 3
      // m room with corners (0,0), (4,0), (4,3), (0,3), setting the first wall to 5 m gives along
      // (0,3), beyond (-4,0), det 12, from (5,0) and s = 1, so the third corner goes to (5,3).
      const double det = Cross(along, beyond);
      // Parallel lines have no single crossing point, and dividing by det would give a useless
      // position.
      if (std::fabs(det) < 1e-12) return EditOutcome::Refused(kInsideOutText);
      const P2 from = vertex(a) + d;
      const double s = Cross(vertex(b + 1) - from, beyond) / det;
      move(b, from + along * s);
    }
  }
  if (!StillARoom(plan, next)) return EditOutcome::Refused(kInsideOutText);
  CarryShared(plan, next, chains, ci);
  // An edit that changes nothing succeeds without adding an undo step or dropping the redo steps.
  if (next == plan) return EditOutcome::Ok();
  return Commit(std::move(next));
}

EditOutcome PlanEditor::MoveCorner(Vector3 corner, Vector3 to) {
  const std::vector<PlanSegment>& plan = segments();
  const std::vector<PlanChain> chains = PlanChains::Of(plan);
  std::vector<PlanSegment> next = plan;
  bool found = false;
  for (const PlanChain& c : chains) {
    const int count = c.vertexCount();
    for (int m = 0; m < count; ++m) {
      // Visits every chain with a vertex here, so shared corners are handled in this loop and
      // CarryShared is not needed.
      if (!PlanChains::Joined(PlanChains::Vertex(plan, c, m), corner)) continue;
      if (!Placeable(plan, c)) return EditOutcome::Refused(kUnplaceableText);
      found = true;
      const P2 q = Of(to);
      const float y = PlanChains::Vertex(plan, c, m).y;
      auto vertex = [&](int v) { return Of(PlanChains::Vertex(plan, c, v)); };
      PlanChains::SetVertex(next, c, m, At(q, y));
      if (!PlanChains::IsCorner(plan, c, m)) continue;  // a point inside another run's wall: only it moves
      // Each wall meeting here turns about its far corner; inner vertices keep their distance from it.
      for (int step : {-1, 1}) {
        // The end of an open chain has a wall on one side only.
        if (!c.closed && ((step < 0 && m == 0) || (step > 0 && m == count - 1))) continue;
        int far = m + step;
        while (!PlanChains::IsCorner(plan, c, far)) far += step;
        // The walk came all the way round: the moved vertex is the loop's only corner, so there is
        // no far corner to turn about.
        if (Wrap(c, far) == Wrap(c, m)) return EditOutcome::Refused(kInsideOutText);
        const P2 f = vertex(far);
        const double reach = Len(q - f);
        if (reach <= 0.0) return EditOutcome::Refused(kInsideOutText);
        const P2 dir = (q - f) * (1.0 / reach);
        // Works back from the far corner and keeps each inner vertex's old distance. With a door
        // between 2 and 3 m from it and the corner moved from 5 to 4 m away, the door stays 1 m
        // wide and the last piece shrinks from 2 to 1 m. A reach of 3.005 m is refused, as under
        // kMinLength would remain.
        for (int v = far - step; Wrap(c, v) != Wrap(c, m); v -= step) {
          const double along = Len(vertex(v) - f);
          if (along > reach - kMinLength) return EditOutcome::Refused(kInsideOutText);
          PlanChains::SetVertex(next, c, v, At(f + dir * along, y));
        }
      }
    }
  }
  if (!found) return EditOutcome::Refused(kNotACornerText);
  for (const PlanSegment& s : next)
    if (Len(Of(s.end) - Of(s.start)) < kMinLength * 0.5) return EditOutcome::Refused(kInsideOutText);
  if (next == plan) return EditOutcome::Ok();
  return Commit(std::move(next));
}

EditOutcome PlanEditor::ChangeTool(int index, const std::string& toolName) {
  const std::vector<PlanSegment>& plan = segments();
  if (index < 0 || index >= static_cast<int>(plan.size())) return EditOutcome::Refused(kNoSegmentText);
  if (!SameFamily(plan[index].toolName, toolName)) return EditOutcome::Refused(kOtherFamilyText);
  if (plan[index].toolName == toolName) return EditOutcome::Ok();
  std::vector<PlanSegment> next = plan;
  next[index].toolName = toolName;
  return Commit(std::move(next));
}

EditOutcome PlanEditor::Remove(int index) {
  const std::vector<PlanSegment>& plan = segments();
  if (index < 0 || index >= static_cast<int>(plan.size())) return EditOutcome::Refused(kNoSegmentText);
  const std::vector<PlanChain> chains = PlanChains::Of(plan);
  int ci = 0, p = 0;
  PlanChains::Find(chains, index, ci, p);
  const PlanChain& c = chains[ci];
  std::vector<PlanSegment> next = plan;

  if (LinesManager::IsOpening(plan[index].toolName)) {
    // The wall it was cut from: a wall piece beside it on the same line.
    const int n = static_cast<int>(c.segments.size());
    int first = p, last = p;
    // Used when neither neighbour is a wall piece in line, so a freestanding opening turns into a
    // plain wall. Otherwise the piece before the opening is asked first and its tool wins over
    // that of the piece after it.
    std::string wall = "墙";
    for (int side : {p - 1, p + 1}) {
      if (side < 0 || side >= n) continue;
      const PlanSegment& s = plan[c.segments[side]];
      if (!LinesManager::IsOpening(s.toolName) && PlanChains::Straight(s, plan[index])) {
        wall = s.toolName;
        break;
      }
    }
    // Joins it with the pieces of that wall next to it in the list.
    while (first > 0 && plan[c.segments[first - 1]].toolName == wall &&
           PlanChains::Straight(plan[c.segments[first - 1]], plan[index]))
      --first;
    while (last + 1 < n && plan[c.segments[last + 1]].toolName == wall &&
           PlanChains::Straight(plan[index], plan[c.segments[last + 1]]))
      ++last;
    // Takes start and group number from the first piece and the end from the last: wall 0-2 m,
    // door 2-3 m and wall 3-5 m become one wall of 0-5 m.
    PlanSegment whole = plan[c.segments[first]];
    whole.toolName = wall;
    whole.end = plan[c.segments[last]].end;
    // Erasing by range is possible because a chain's indices are consecutive in the plan.
    next.erase(next.begin() + c.segments[first], next.begin() + c.segments[last] + 1);
    next.insert(next.begin() + c.segments[first], whole);
    return Commit(std::move(next));
  }

  if (c.closed) {
    // The run opens at the gap and starts after it.
    std::vector<PlanSegment> run;
    const int n = static_cast<int>(c.segments.size());
    // Lists the remaining segments from the one after the gap, wrapping at the end: with n = 4 and
    // p = 1 the order is 2, 3, 0. Neighbours in the list then still meet, and the gap falls
    // between last and first.
    for (int k = 1; k < n; ++k) run.push_back(plan[c.segments[(p + k) % n]]);
    next.erase(next.begin() + c.segments.front(), next.begin() + c.segments.back() + 1);
    next.insert(next.begin() + c.segments.front(), run.begin(), run.end());
    return Commit(std::move(next));
  }
  // An open run is cut in two; the part after the gap becomes a run of its own.
  int newGroup = 0;
  // One above the largest number in use, so the second part cannot merge with an existing run.
  for (const PlanSegment& s : plan) newGroup = std::max(newGroup, s.groupID + 1);
  // Must come before the erase, which shifts the indices held in c.
  for (int k = p + 1; k < static_cast<int>(c.segments.size()); ++k) next[c.segments[k]].groupID = newGroup;
  next.erase(next.begin() + index);
  return Commit(std::move(next));
}

EditOutcome PlanEditor::AddOpening(int wallIndex, double fromCorner, double width, const std::string& toolName) {
  const std::vector<PlanSegment>& plan = segments();
  if (wallIndex < 0 || wallIndex >= static_cast<int>(plan.size())) return EditOutcome::Refused(kNoSegmentText);
  if (!LinesManager::IsOpening(toolName)) return EditOutcome::Refused(kNotAnOpeningText);
  const engine::ToolKind wallKind = engine::KindOfTool(plan[wallIndex].toolName);
  // Railings are refused too, though SameFamily counts them with walls.
  if (wallKind != engine::ToolKind::Wall && wallKind != engine::ToolKind::GlassWall)
    return EditOutcome::Refused(kNotAWallText);
  if (!(width >= kMinLength)) return EditOutcome::Refused(kTooShortText);
  if (width > kMaxLength || !(fromCorner <= kMaxLength)) return EditOutcome::Refused(kTooLongText);
  if (!(fromCorner >= 0.0)) return EditOutcome::Refused(kOpeningMisplacedText);

  // Distances count from the corner where the straight wall holding the piece starts.
  const std::vector<PlanChain> chains = PlanChains::Of(plan);
  int ci = 0, p = 0;
  PlanChains::Find(chains, wallIndex, ci, p);
  const PlanChain& c = chains[ci];
  if (!Placeable(plan, c)) return EditOutcome::Refused(kUnplaceableText);
  int startVertex = p;
  while (!PlanChains::IsCorner(plan, c, startVertex)) --startVertex;
  const P2 corner = Of(PlanChains::Vertex(plan, c, startVertex));
  const PlanSegment& piece = plan[wallIndex];
  const P2 s = Of(piece.start), e = Of(piece.end);
  const double length = Len(e - s);
  const P2 u = (e - s) * (1.0 / length);
  const double before = Len(s - corner);  // the piece's start, measured from the corner
  // Converts to distances along the piece. For a piece running from 3 to 5 m, an opening 0.9 m
  // wide at 3.5 m gives before = 3, a = 0.5 and b = 1.4, leaving wall pieces of 0.5 and 0.6 m.
  const double a = fromCorner - before, b = a + width;
  constexpr double kSame = 0.001;
  if (a < -kSame || b > length + kSame) return EditOutcome::Refused(kOpeningMisplacedText);

  std::vector<PlanSegment> pieces;
  const float y = piece.start.y;
  // Within a millimetre of the piece's end the opening takes that end exactly, so no sliver of
  // wall is left and the joint with the neighbour stays unchanged.
  const Vector3 pa = a <= kSame ? piece.start : At(s + u * a, y);
  const Vector3 pb = b >= length - kSame ? piece.end : At(s + u * b, y);
  // The pieces go in from start to end with the same group number and share pa and pb, so they
  // remain one chain.
  if (a > kSame) pieces.push_back({piece.toolName, piece.groupID, piece.start, pa});
  pieces.push_back({toolName, piece.groupID, pa, pb});
  if (b < length - kSame) pieces.push_back({piece.toolName, piece.groupID, pb, piece.end});
  std::vector<PlanSegment> next = plan;
  next.erase(next.begin() + wallIndex);
  next.insert(next.begin() + wallIndex, pieces.begin(), pieces.end());
  return Commit(std::move(next));
}

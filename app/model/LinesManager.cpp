/*
 * Keeps measured segments in order as pointers it does not own, with their end points and padded
 * x-z boxes in two parallel vectors. The three must change together, since one index addresses all
 * of them. Line::SetStart and SetEnd report moves through Moved, which refreshes those copies.
 * JudgeCross reads only the copies, while grouping, point building and the opening split read the
 * segments themselves.
 */
#include "LinesManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/ToolTraits.h"

int LinesManager::Count() const { return static_cast<int>(m_list.size()); }

Line* LinesManager::Get(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return m_list[static_cast<size_t>(index)];
}

void LinesManager::Add(Line* line) {
  // A groupID of -1 means not assigned yet; a segment that already has a group keeps it.
  if (line->groupID == -1) line->groupID = groupID;
  m_list.push_back(line);
  m_ends.emplace_back();
  m_reach.emplace_back();
  Keep(m_list.size() - 1, *line);
  line->collected_ = true;
}

// Unlike Add, this leaves groupID as it is, so the caller sets it. An index equal to Count()
// appends.
void LinesManager::Insert(int index, Line* line) {
  assert(index >= 0 && index <= Count());
  m_list.insert(m_list.begin() + index, line);
  m_ends.emplace(m_ends.begin() + index);
  m_reach.emplace(m_reach.begin() + index);
  Keep(static_cast<size_t>(index), *line);
  line->collected_ = true;
}

// Removal and Clear do not touch the segments: they may be gone already.
void LinesManager::RemoveAt(int index) {
  assert(index >= 0 && index < Count());
  m_list.erase(m_list.begin() + index);
  m_ends.erase(m_ends.begin() + index);
  m_reach.erase(m_reach.begin() + index);
}

void LinesManager::Clear() {
  m_list.clear();
  m_ends.clear();
  m_reach.clear();
  groupID = 0;
}

LinesManager::Reach LinesManager::ReachOf(const Ends& e) {
  const float tolerance = Line::kCrossTolerance;
  return {std::fmin(e.start.x, e.end.x) - tolerance, std::fmax(e.start.x, e.end.x) + tolerance,
          std::fmin(e.start.z, e.end.z) - tolerance, std::fmax(e.start.z, e.end.z) + tolerance};
}

void LinesManager::Keep(size_t index, const Line& line) {
  m_ends[index] = EndsOf(line);
  m_reach[index] = ReachOf(m_ends[index]);
}

void LinesManager::Moved(Line& line) {
  bool found = false;
  for (size_t i = 0; i < m_list.size(); ++i) {
    if (m_list[i] != &line) continue;
    // No early exit: a segment listed twice has both copies refreshed. If it is not found, the
    // flag is cleared and later moves skip this search.
    Keep(i, line);
    found = true;
  }
  line.collected_ = found;
}

void LinesManager::UpdateGroupID() { ++groupID; }

std::vector<std::vector<Line*>>& LinesManager::BuildGroupList() {
  for (auto& group : groupList) group.clear();
  groupList.clear();
  for (size_t i = 0; i < m_list.size(); ++i) {
    // Only neighbours are compared, so ids 0, 0, 1, 0 give three groups. The returned list is a
    // member that the next call rebuilds.
    if (i == 0 || m_list[i]->groupID != m_list[i - 1]->groupID) groupList.emplace_back();
    groupList.back().push_back(m_list[i]);
  }
  return groupList;
}

std::vector<Point> LinesManager::BuildPoints(const std::vector<Line*>& list) {
  std::vector<Point> points;
  points.reserve(list.size() + 1);
  for (size_t i = 0; i < list.size(); ++i) {
    const Line& l = *list[i];
    const engine::Vector3 s = l.GetStart();
    const engine::Vector3 e = l.GetEnd();
    // Only the first segment gives its start; the others are taken to begin where the previous one
    // ended. Three segments give four points, returned last to first.
    if (i == 0) points.emplace_back(l.toolName, s.x, s.z, l.groupID);
    points.emplace_back(l.toolName, e.x, e.z, l.groupID);
  }
  std::reverse(points.begin(), points.end());
  return points;
}

std::vector<Point> LinesManager::GetPoints() const { return BuildPoints(m_list); }

Line::CrossPointType LinesManager::JudgeCross(std::reference_wrapper<engine::Vector3> point) const {
  const engine::Vector3 p = point.get();
  for (size_t i = 0; i < m_reach.size(); ++i) {
    const Reach& r = m_reach[i];
    // The box has the same bounds as the first test in Classify, so skipping here loses no hit.
    // The first segment hit in list order wins, even if a later one is nearer.
    if (p.x < r.minX || p.x > r.maxX || p.z < r.minZ || p.z > r.maxZ) continue;
    engine::Vector3 snapped;
    const Line::CrossPointType type = Line::Classify(m_ends[i].start, m_ends[i].end, p, &snapped);
    if (type == Line::eNone) continue;
    point.get() = snapped;
    return type;
  }
  return Line::eNone;
}

bool LinesManager::IsOpening(const std::string& toolName) {
  return engine::ToolTraits::Of(toolName).isOpening();
}

std::vector<Point3D> LinesManager::Insert(const Line& line, Line*& parentLine, int& parentLineIndex) const {
  std::vector<Point3D> result;
  if (!IsOpening(line.toolName)) return result;
  const engine::Vector3 S = line.GetStart();
  const engine::Vector3 E = line.GetEnd();
  for (size_t i = 0; i < m_list.size(); ++i) {
    Line* item = m_list[i];
    // Written for each segment tried, so after a search without a match these still name the last
    // one. Callers must go by whether the result is empty.
    parentLine = item;
    parentLineIndex = static_cast<int>(i);
    const Line::CrossPointType a = item->JudgeCross(S);
    const Line::CrossPointType b = item->JudgeCross(E);
    if (a == Line::eNone || b == Line::eNone) continue;

    // The new segment's end that comes first along item's direction is P.
    const bool same = item->isCommonDirection(line);
    // For a wall from x = 0 to 4 and a door measured from 3 to 2, the directions oppose, so P is 2
    // and Q is 3. The pairs then run 0-2, 2-3, 3-4 along the wall.
    const engine::Vector3 P = same ? S : E;
    const engine::Vector3 Q = same ? E : S;
    const Line::CrossPointType typeP = same ? a : b;
    const Line::CrossPointType typeQ = same ? b : a;
    const std::string& old = item->toolName;
    const std::string& neu = line.toolName;
    if (typeP == Line::eMiddle && typeQ == Line::eMiddle) {
      result = {{old, item->GetStart()}, {old, P}, {neu, P}, {neu, Q}, {old, Q}, {old, item->GetEnd()}};
    } else if (typeP == Line::eMiddle && typeQ == Line::eEnd) {
      result = {{old, item->GetStart()}, {old, P}, {neu, P}, {neu, Q}};
    } else if (typeP == Line::eStart && typeQ == Line::eMiddle) {
      result = {{neu, P}, {neu, Q}, {old, Q}, {old, item->GetEnd()}};
    } else if (typeP == Line::eStart && typeQ == Line::eEnd) {
      result = {{neu, P}, {neu, Q}};
    }
    // Also reached when no case above fits, such as both ends near the wall's start; the result is
    // then empty and later segments are not tried.
    break;  // this segment decides
  }
  return result;
}

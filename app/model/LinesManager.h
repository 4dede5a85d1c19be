#pragma once
// The ordered collection of all measured segments of the current layout,
// with group numbers (runs of neighbouring segments with one number), plan
// points, snapping and the crossing split. Its state is class-wide: there is
// one collection per process, reached through Halvorn::Global::linesManager.
//
// The collection holds references only: attached segments belong to their
// scene objects (made and destroyed by the measuring controller), detached
// ones to whoever read them. Removing a segment does not destroy it.
//
// The snap runs every frame over the whole collection, so the collection
// keeps the segments' end points in one array of its own, in step with the
// list: taken on Add and Insert, dropped on RemoveAt and Clear, and renewed
// when a collected segment moves an end (Line::SetStart / SetEnd, the only
// ways they move).

#include <functional>
#include <vector>

#include "Line.h"
#include "Point.h"
#include "Point3D.h"

class LinesManager {
 public:
  int Count() const;
  // The segment at index, or nullptr when index is out of range.
  Line* Get(int index) const;
  // Gives a segment without a group (-1) the current counter, then appends.
  void Add(Line* line);
  // Precondition: 0 <= index <= Count(). The group number is kept.
  void Insert(int index, Line* line);
  // Precondition: 0 <= index < Count().
  void RemoveAt(int index);
  // Empties the collection and resets the group counter to 0.
  void Clear();
  void UpdateGroupID();
  // Rebuilds the groups in place and returns them; the same list every call.
  std::vector<std::vector<Line*>>& BuildGroupList();
  // Plan points of one run: n + 1 points for n segments, last end first.
  static std::vector<Point> BuildPoints(const std::vector<Line*>& list);
  std::vector<Point> GetPoints() const;
  // Moves point onto the first segment it lies at (start, end or between).
  // Call as JudgeCross(std::ref(p)).
  Line::CrossPointType JudgeCross(std::reference_wrapper<engine::Vector3> point) const;
  // The crossing split of a just-finished segment that is not in the
  // collection. Returns the pieces' end points in pairs (empty: no split);
  // parentLine / parentLineIndex name the last segment examined and are left
  // untouched for an empty collection. Only an opening splits (IsOpening):
  // a wall, glass wall, railing or floor drawn along a collected segment is
  // no split, so it stays a segment of its own run.
  std::vector<Point3D> Insert(const Line& line, Line*& parentLine, int& parentLineIndex) const;
  // Door opening, doors and windows (French window included), by
  // engine::ToolTraits: the tools whose segment takes over a stretch of the
  // wall it is drawn on.
  static bool IsOpening(const std::string& toolName);

  // Renews the end points of line wherever the collection holds it.
  void Moved(Line& line);

  int groupCounter() const { return groupID; }
  // Puts the counter back to a value it had (taking back a step, reopening
  // a draft).
  void SetGroupCounter(int value) { groupID = value; }

 private:
  struct Ends {
    engine::Vector3 start, end;
  };
  // The x-z box a point must lie in to snap to a segment (its ends' box
  // widened by the tolerance): what the snap reads of most segments.
  struct Reach {
    float minX, maxX, minZ, maxZ;
  };
  static Ends EndsOf(const Line& line) { return {line.GetStart(), line.GetEnd()}; }
  static Reach ReachOf(const Ends& ends);
  static void Keep(size_t index, const Line& line);  // renews entry index of both arrays

  static inline std::vector<Line*> m_list;
  static inline std::vector<Ends> m_ends;    // m_list's end points, index for index
  static inline std::vector<Reach> m_reach;  // and their boxes
  static inline std::vector<std::vector<Line*>> groupList;
  static inline int groupID = 0;
};

#pragma once
// How the segments of a plan hang together, as the editing rules need it:
// a chain is a stretch of neighbouring segments of one run (group number)
// whose ends meet (each start within kJoin of the end before it); it is
// closed when it has three or more segments and its last end meets its
// first start. A straight wall is a stretch of a chain whose segments keep
// one direction (wall pieces, doors and windows in a row); a corner is a
// vertex where the direction changes, or an end of an open chain.
//
// Vertices of a chain of n segments: vertex i is the start of segment i,
// vertex n the end of the last one (the same point as vertex 0 when the
// chain is closed). All geometry is in the plan (x and z); y is kept.

#include <vector>

#include "model/PlanSegment.h"

struct PlanChain {
  std::vector<int> segments;  // indices into the plan, in order
  bool closed = false;
  int vertexCount() const { return static_cast<int>(segments.size()) + (closed ? 0 : 1); }
};

class PlanChains {
 public:
  static constexpr double kJoin = 0.001;        // metres: ends this close are one point
  static constexpr double kStraightSin = 0.01;  // sine of the largest bend within one wall

  static std::vector<PlanChain> Of(const std::vector<PlanSegment>& plan);
  // The chain holding segment index, and its position there; false if none.
  static bool Find(const std::vector<PlanChain>& chains, int index, int& chain, int& position);

  static bool Joined(const engine::Vector3& a, const engine::Vector3& b);
  // b continues a in the same direction.
  static bool Straight(const PlanSegment& a, const PlanSegment& b);

  // Vertex v of chain c (v taken modulo n for a closed chain).
  static engine::Vector3 Vertex(const std::vector<PlanSegment>& plan, const PlanChain& c, int v);
  static bool IsCorner(const std::vector<PlanSegment>& plan, const PlanChain& c, int v);
  // Moves vertex v: the end of the segment before it and the start of the one after it.
  static void SetVertex(std::vector<PlanSegment>& plan, const PlanChain& c, int v, engine::Vector3 p);
};

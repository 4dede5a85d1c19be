#pragma once
// The quantities of one run of a layout (a room when closed), in metres,
// square metres and cubic metres, at full precision. Plain values.

#include <array>
#include <string>
#include <vector>

#include "quantities/ToolClass.h"

namespace quantities {

constexpr int kPartKinds = static_cast<int>(PartKind::Unknown) + 1;  // the values of PartKind

struct PlanXZ {
  double x = 0.0;  // world x, metres
  double z = 0.0;  // world z, metres
};

// One segment of a run as the quantities see it.
struct RunSegment {
  std::string tool;
  ToolClass cls;
  PlanXZ a;             // start, plan
  PlanXZ b;             // end, plan
  double length = 0.0;  // the measured length (3D distance of the end points)
};

struct OpeningQuantity {
  int number = 0;   // 1-based within the room, in run order
  int segment = 0;  // index of its segment in the run
  std::string tool;
  ToolClass cls;
  double width = 0.0;   // as measured
  double sill = 0.0;    // above the floor line
  double height = 0.0;  // top - sill, as the 3D model cuts it
  double area = 0.0;    // width x height
};

struct RoomQuantities {
  int number = 0;   // 1-based run number in collection order
  int groupID = 0;  // the segments' group number
  bool closed = false;
  std::vector<RunSegment> segments;
  // Closed runs only (0 otherwise):
  double area = 0.0;         // floor area
  double perimeter = 0.0;    // sum of the segment lengths
  double wallSurface = 0.0;  // inner face of the solid walls, openings cut out
  double volume = 0.0;       // area x wall height
  // Open runs: the total length (closed runs: equal to the perimeter).
  double length = 0.0;
  std::array<double, kPartKinds> lengthByKind{};  // indexed by PartKind
  std::array<int, kPartKinds> countByKind{};      // segments of each kind
  std::vector<OpeningQuantity> openings;

  double LengthOf(PartKind kind) const { return lengthByKind[static_cast<int>(kind)]; }
  int CountOf(PartKind kind) const { return countByKind[static_cast<int>(kind)]; }
};

}  // namespace quantities

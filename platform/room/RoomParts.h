#pragma once
// The parts of a room model (RoomModel), plain values in plan metres.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/ToolTraits.h"
#include "room/PlanVec.h"

namespace room {

// Storey height and wall thickness of every wall.
struct Dimensions {
  // What the app builds unless a scene says otherwise: the 3D model's
  // single-precision values, which the room quantities print to the micrometre.
  static constexpr float kDefaultHeight = 2.7f;
  static constexpr float kDefaultThickness = 0.2f;

  double height = 2.7;
  double thickness = 0.2;
};

// One measured segment as the model takes it.
struct SegmentInput {
  std::string tool;
  PlanVec a, b;         // start and end in plan
  double length = 0.0;  // the measured length (3D distance), which sizes the 3D parts
};

// Consecutive segments of one group, in measuring order.
struct Run {
  size_t firstWall = 0;  // index into RoomModel::walls()
  size_t count = 0;
  bool closed = false;     // a room: at least 3 segments, last end within 0.1 m of the first start
  double area = 0.0;       // square metres inside a closed run (shoelace of the start points), else 0
  std::vector<PlanVec> ring;  // a closed run's start points, in order
};

// Everything that stands in a run's line: walls, glass walls, openings,
// railings, and segments of unknown tools or floors (which stand nowhere).
// One per input segment, in input order.
//
// The measured line a-b is where the user tapped the floor. In a closed run
// it is the wall's inner face and the wall stands outside it: its centre
// line lies `shift` = T / 2 away from the room's inside. In an open run no
// side is the inside, and the wall is centred on the measured line
// (shift 0).
struct Wall {
  const engine::ToolTraits* traits = nullptr;
  std::string tool;
  size_t run = 0;
  size_t index = 0;  // within its run
  PlanVec a, b;
  double length = 0.0;  // measured length (3D)
  PlanVec u;            // unit plan direction a to b; (0, 0) without one
  PlanVec inward;       // unit normal towards the room's inside (open runs: the side of the run's middle)
  double shift = 0.0;   // centre line's distance from the measured line, away from the inside
  double thickness = 0.0;
  double height = 0.0;

  bool hasDirection() const { return u.x != 0.0 || u.z != 0.0; }
  double planLength() const { return (b - a).Length(); }
  // The point s along the measured line and d across it towards the inside.
  PlanVec At(double s, double d) const { return a + u * s + inward * d; }
  PlanVec centreA() const { return At(0.0, -shift); }
  PlanVec centreB() const { return At(planLength(), -shift); }
  PlanVec centre() const { return (centreA() + centreB()) * 0.5; }
  // Distances across from the measured line of the inner and outer face.
  double innerFace() const { return -shift + thickness / 2; }
  double outerFace() const { return -shift - thickness / 2; }
  // The wall's plan rectangle: a, b along; outer to inner face across.
  std::array<PlanVec, 4> Footprint() const;
};

// Where two consecutive walls of a run meet. The outline fills the corner
// between their rectangles (up to the point where their outer faces meet,
// unless that lies more than kMaxMitre thicknesses out, at a near reversal),
// so that consecutive walls close without a gap. `centre` is where their
// centre lines meet: a joint post stands there.
struct Joint {
  static constexpr double kMaxMitre = 4.0;
  size_t before = 0, after = 0;  // wall indices
  PlanVec corner;                // the measured corner (the end of `before`)
  PlanVec centre;
  std::vector<PlanVec> outline;  // convex, counter-clockwise (x right, z up); empty on a straight line
  bool post = false;             // the 3D model stands a post here (a wall followed by a wall)
};

// A door, door opening, window or French window in its wall.
//
// A swinging leaf hinges at the measured segment's end (where the user
// finished measuring; a double door's second leaf at its start) on the
// wall's inner face, and swings into the room: `swing` is the unit
// direction it opens to (the wall's inward normal). Sliding and rolling
// doors and windows have no hinge: hinge is the end all the same.
struct Opening {
  size_t wall = 0;
  double sill = 0.0, head = 0.0;  // metres above the floor line
  PlanVec hinge;                  // on the wall's inner face
  PlanVec strike;                 // the other jamb, on the inner face
  PlanVec swing;
  engine::DoorKind door = engine::DoorKind::None;
  bool glazed = false;
};

// A railing: its wall line, 1.5 m high whatever the storey height.
struct Railing {
  static constexpr double kHeight = 1.5;
  size_t wall = 0;
};

// A closed run's floor.
struct Floor {
  size_t run = 0;
  std::vector<PlanVec> ring;  // the start points of the run's segments
  PlanVec post;               // where the floor's joint post stands (the first corner's joint)
};

// A solid of the 3D model for line tests: an upright prism over a convex
// outline, from bottom to top above the floor line.
struct Solid {
  std::vector<PlanVec> outline;  // convex, counter-clockwise
  double bottom = 0.0, top = 0.0;
};

}  // namespace room

#pragma once
// One room model for every output: a plain value computed once from the
// measured segments, which the 3D scene, the glTF, `halvorn model` and
// `halvorn view`, the sunlight, the room quantities, the 2D plan and the DXF
// all read. None of them decides again where a wall stands.
//
// Where each part stands, and why:
// - Runs are consecutive segments of one group, in measuring order. A run
//   is closed (a room) by engine::RunClosure: three segments or more, the
//   last end within 0.1 m of the first start.
// - Walls. Every segment is a Wall record (traits say what it is). Its
//   measured line is where the user tapped the floor. In a closed run that
//   line is the room's inner face, so the room measured 6.0 x 4.2 m is
//   6.0 x 4.2 m inside, in the plan, the 3D view, the DXF and the sunlight:
//   the wall stands outside it, its centre line T / 2 out. An open run has
//   no inside, and its walls are centred on the measured line. Openings,
//   glass walls and railings stand where a wall of their run would.
// - Joints. Consecutive walls of a run meet at a joint whose outline fills
//   the corner between their rectangles up to where their outer faces
//   meet (mitred), so no gap opens at a corner. The 3D model stands its
//   posts at the joint's centre, where the centre lines meet.
// - Openings hinge at the measured end, on the inner face, and swing in.
// - Floors: a closed run's ring of start points, the measured room.
// - Solids: the opaque parts of the 3D model (walls, lintels, sills, the
//   walls above windows, opaque door leaves, railing bases) as upright
//   prisms over each wall's rectangle, and the joints between them, as high
//   as the 3D model builds them. Glass lets light through.
//
// The heights of openings are the tool traits'; a segment without a plan
// direction keeps its Wall record (for indices) but gets no solid, joint or
// opening. Build never fails; pure computation.

#include <vector>

#include "room/RoomParts.h"

namespace room {

class RoomModel {
 public:
  static RoomModel Build(const std::vector<std::vector<SegmentInput>>& runs, Dimensions dimensions);

  const Dimensions& dimensions() const { return dimensions_; }
  const std::vector<Run>& runs() const { return runs_; }
  const std::vector<Wall>& walls() const { return walls_; }
  const std::vector<Joint>& joints() const { return joints_; }
  const std::vector<Opening>& openings() const { return openings_; }
  const std::vector<Railing>& railings() const { return railings_; }
  const std::vector<Floor>& floors() const { return floors_; }
  const std::vector<Solid>& solids() const { return solids_; }
  // The opening of wall i, or null.
  const Opening* OpeningOf(size_t wall) const;

 private:
  void AddRun(const std::vector<SegmentInput>& segments);
  void AddJoint(size_t before, size_t after, bool post);
  void AddSolids(const Wall& wall);
  void AddJointSolids(const Joint& joint);

  Dimensions dimensions_;
  std::vector<Run> runs_;
  std::vector<Wall> walls_;
  std::vector<Joint> joints_;
  std::vector<Opening> openings_;
  std::vector<size_t> openingOfWall_;  // index into openings_, or npos
  std::vector<Railing> railings_;
  std::vector<Floor> floors_;
  std::vector<Solid> solids_;
};

}  // namespace room

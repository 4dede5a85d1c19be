#pragma once
// A segment as laid on the page: the centre line of its wall band from A
// to B, unit direction u, the unit normal n pointing to the run's inside,
// the page length and the wall thickness in page units. At(s, d) is the
// point s along the band's centre line and d across it (positive towards
// the inside).
//
// The measured line of a closed run is the inside face of its walls, so
// the room drawn inside is the room measured: the band's centre lies half a
// thickness outside it. An open run has no inside face: its band is centred
// on the measured line.

#include "layout2d/PageFit.h"
#include "layout2d/PlanRun.h"
#include "layout2d/Vec2.h"

namespace layout2d {

struct SegmentFrame {
  SegmentFrame(const PlanRun& run, size_t index, const PageFit& fit, double wallThicknessMetres);

  // How far a run's band centre lies outside its measured line, in metres.
  static double BandShift(const PlanRun& run, double wallThicknessMetres) {
    return run.closed() ? wallThicknessMetres / 2 : 0.0;
  }

  Vec2 a;
  Vec2 b;
  Vec2 u;
  Vec2 n;
  double length = 0.0;
  double thickness = 0.0;

  Vec2 At(double s, double d) const { return a + u * s + n * d; }
  // Angle of u in radians, turned by half a turn when that keeps text upright.
  double ReadableAngle() const;
};

}  // namespace layout2d

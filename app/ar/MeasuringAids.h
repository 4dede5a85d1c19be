#pragma once
// Switches for what the app does against a real phone's tracking noise; all
// on in the app. The accuracy benchmark turns them off to show what each
// gains. With exact tracking none of them moves a point or changes an angle.
//
//   steadyReticle  hits laid onto their plane made level with gravity, and
//                  the reticle's point a robust average while the phone is
//                  held still (ReticleSteadier)
//   wallSnap       points near where a found wall meets the floor snap onto
//                  that line, or onto two walls' corner (WallCornerSnap)
//   compassAverage the north angle averaged over the session (CompassAverage)

namespace Preview {

struct MeasuringAids {
  static inline bool steadyReticle = true;
  static inline bool wallSnap = true;
  static inline bool compassAverage = true;

  static void SetAll(bool on) { steadyReticle = wallSnap = compassAverage = on; }
};

}  // namespace Preview

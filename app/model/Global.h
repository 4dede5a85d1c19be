#pragma once
// Process-wide shared state: measuring height, chosen tool, the segment
// collection, the north angle and a few switches. Everything is class-wide,
// lives until the process ends and survives scene loads. Main thread only.

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "LinesManager.h"
#include "PlanLines.h"
#include "Tool.h"
#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"

namespace Halvorn {

class Global {
 public:
  static inline bool bShowLog = false;       // diagnostics overlay; a build-time switch
  static inline std::string log;             // text the overlay shows
  static inline bool bARMode = true;         // the flashlight control is enabled only when false
  static inline bool bLoadFromLocal = false; // the layout on screen came from a saved file
  // Segments are measured that no saved layout holds yet; the back key then
  // asks before it ends the app.
  static inline bool bUnsavedSegments = false;
  static inline float northAngle = 0.0f;     // degrees between the AR world frame and north
  // Set when measuring goes on from a kept draft: its segments lie in the
  // world frame of the session that measured them, so the north angle kept
  // with them stays while the collection holds segments, instead of
  // following the new session's compass.
  static inline bool bNorthAngleHeld = false;
  static constexpr float INVALID_VALUE = -1024.0f;
  static inline float DEFINE_Y_VALUE = INVALID_VALUE;  // the measuring height
  // Set when everything measured is gone (delete-all, every step taken
  // back): until the next point is fixed the height follows what the live
  // point hits, so a reticle resting on a table top then does not lift the
  // next room to the table's height.
  static inline bool bHeightFollowsPoint = false;
  static inline std::optional<Tool> tool;    // the chosen tool; empty until the catalog loads
  static inline LinesManager linesManager;   // the one segment collection

  // The measuring and layout state a new app process starts with: nothing
  // measured or reopened, no tool, no height, north angle 0, no overlay text.
  // The collection only forgets its references; it destroys nothing but
  // the segment records plan edits made (PlanLines).
  static void Reset() {
    linesManager.Clear();
    PlanLines::Forget();
    tool.reset();
    DEFINE_Y_VALUE = INVALID_VALUE;
    bHeightFollowsPoint = false;
    bLoadFromLocal = false;
    bUnsavedSegments = false;
    northAngle = 0.0f;
    bNorthAngleHeld = false;
    log.clear();
    bShowLog = false;
  }

  // Height rule: h counts as unset when it lies within 0.1 of INVALID_VALUE.
  static bool IsInvalid(float h) { return std::fabs(h - INVALID_VALUE) < 0.1f; }
  // The height is unset, or released to follow the live point.
  static bool HeightOpen() { return bHeightFollowsPoint || IsInvalid(DEFINE_Y_VALUE); }

  // Translation (m03, m13, m23).
  static engine::Vector3 GetPostion(const engine::Matrix4x4& matrix4X4);
  // Lengths of the first three rows of the upper-left 3x3 block.
  static engine::Vector3 GetScale(const engine::Matrix4x4& m);
  // Rotation of the upper-left 3x3 block, normalised. Branches on the
  // largest of the trace and the diagonal terms (as Matrix4x4::rotation), so
  // directions at or near a half turn (a segment along -Z) stay exact; the
  // single w-first formula loses its precision as 1 + trace nears 0.
  static engine::Quaternion GetRotation(const engine::Matrix4x4& matrix4X4);

  // A routine that waits `delay` seconds of scaled time, runs `action` once
  // and ends. Start it with StartCoroutine / Runtime::StartRoutine.
  static engine::Routine DelayFunc(std::function<void()> action, float delay);
};

}  // namespace Halvorn

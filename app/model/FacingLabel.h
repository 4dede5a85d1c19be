#pragma once
// Keeps a segment's 3D label readable from where the phone is: each late
// frame step it turns the label to face the main camera, upright on the
// screen, so that a label is never seen mirrored or upside down whichever
// way the room was walked. The label stays at the point it labels (`at`),
// moved by `screenOffset` pixels on screen (right, up), and keeps its text.
//
// With `minScreenHeight` set, the label grows when it would show smaller
// than that on screen (pixels for one line of its text), so that the live
// length beside the reticle stays readable from across the room; it never
// shrinks below its own size.
//
// No main camera: the label sits at `at` with the orientation it was
// given. Main thread only.

#include "engine/Component.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

class FacingLabel : public engine::Component {
 public:
  engine::Vector3 at;             // world point the label belongs to
  engine::Vector2 screenOffset;   // pixels right and up from `at`
  float minScreenHeight = 0.0f;   // pixels; 0: the label's own size only

  void LateUpdate() override;
  // Places, turns and sizes the label for the main camera now.
  void Face();
};

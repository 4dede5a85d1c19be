#pragma once
// One measured segment: tool name, group number, two end points, and while
// attached to a segment object its tube and 3D label.
//
// Attached: a component on an instance of the segment template, whose child
// objects `start` and `end` are the end markers and `cylinder` the tube (mesh
// holder, renderer, mesh collider). The end points are the markers' world
// positions. Detached: a record made without a scene object (a segment read
// from a file); its end points live in startPos / endPos, and it is never
// drawn or picked.
//
// The label carries a FacingLabel: wherever the phone is, it faces the
// camera and reads the right way round.

#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Vector3.h"

namespace engine {
class GameObject;
}

class Line : public engine::Component {
 public:
  enum CrossPointType { eStart = 0, eMiddle = 1, eEnd = 2, eNone = 3 };

  static constexpr float kCrossTolerance = 0.05f;  // metres
  // The open segment's label (the live length) shows at least this tall on
  // screen, in pixels.
  static constexpr float kLiveLabelMinPixels = 56.0f;
  static constexpr float kLiveLabelGapPixels = 100.0f;  // from the end point to the live label's left edge
  static constexpr float kLabelLiftPixels = 8.0f;      // a finished label above its segment

  int groupID = -1;
  engine::GameObject* start = nullptr;
  engine::GameObject* end = nullptr;
  engine::GameObject* cylinder = nullptr;
  std::string toolName;
  engine::GameObject* text3D = nullptr;  // current label, a child of the segment object
  bool bStart = false;
  bool bEnd = false;
  engine::Vector3 startPos;
  engine::Vector3 endPos;

  engine::Vector3 GetStart() const;
  engine::Vector3 GetEnd() const;
  // Also moves an end that is not fixed yet to pos, so a new segment starts
  // with zero length at its start instead of reaching to the world origin.
  void SetStart(engine::Vector3 pos);
  void SetEnd(engine::Vector3 pos);
  // One tap: fixes the start, then the end. True once both are fixed.
  bool Set(engine::Vector3 pos);
  // Finishes an open segment where its end is now.
  void Ok();
  void Finished();
  float Length() const;
  void Selected(bool b);
  // Where point lies relative to this segment.
  CrossPointType JudgeCross(const engine::Vector3& point) const;
  // Same, and moves point onto the segment unless the result is eNone.
  // Call as JudgeCross(std::ref(p)).
  CrossPointType JudgeCross(std::reference_wrapper<engine::Vector3> point) const;
  engine::Vector3 Dir() const;
  bool isCommonDirection(const Line& l) const;

  bool isOpen() const { return bStart && !bEnd; }
  bool hasMarkers() const { return start && end; }

  // Redraws tube and label while open.
  void Update() override;

  // Label text for a segment of length d: tool name, '-', the value with two
  // decimals (halves away from zero) and "m", or centimetres at 0.1 m and below.
  static std::string LabelText(const std::string& toolName, float d);
  // Where p lies relative to the segment from s to e; with snapped given,
  // also the point p snaps to unless the result is eNone.
  static CrossPointType Classify(const engine::Vector3& s, const engine::Vector3& e, const engine::Vector3& p,
                                 engine::Vector3* snapped);
  // The open 12-sided tube along +Z of length l, scaled by s.
  static std::shared_ptr<engine::Mesh> getCylinderMesh(float l, float s);

 private:
  void drawText();
  void drawCylinder(engine::Vector3 a, engine::Vector3 b);
  friend class LinesManager;

  std::shared_ptr<engine::Mesh> tubeMesh_;
  // Set when the collection takes the segment in, so that a move tells it;
  // may stay set after the segment has left (the collection then finds
  // nothing and clears it).
  bool collected_ = false;
};

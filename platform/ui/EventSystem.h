#pragma once
// Routes touches to UI elements; one per scene (the first enabled one is
// current, others stay idle and say so in the log).
//
// Each frame (in its Update) it reads engine::Input's touches and, per
// finger:
//  - finds the pointer target under the finger: the top-most element that
//    takes pointers, i.e. an active object under an enabled canvas with a
//    RectTransform containing the point and either an enabled Graphic with
//    raycastTarget or an enabled Selectable (Button, InputField), not clipped
//    away by a RectMask2D above it and not under a CanvasGroup that lets
//    pointers through. Top-most means drawn last: a canvas of higher
//    sortingOrder, then later in depth-first sibling order. On a screen
//    that gives its pixels per point, a Selectable smaller than
//    kMinTouchPoints is hit on a rectangle of that size around its centre
//    (TouchRect), so a finger need not find a small button's exact edge;
//  - sends enter/exit as the target changes (a lifted finger exits all);
//  - on touch down: moves the selection to the target's nearest select
//    handler (or clears it), sends pointer down (bubbling);
//  - on moves: once the finger has moved pixelDragThreshold from where it
//    went down, the nearest drag handler (a ScrollRect, say) takes the
//    finger: begin drag, then drag every moving frame; the press is given up
//    (pointer up, and no click);
//  - on touch up: pointer up to the object that took the down, then a click
//    when the up is over the same click handler and no drag took the press,
//    then end drag. A cancelled touch gets up and end drag, no click.
// Then the selected object gets update-selected.
//
// The event system keeps track of the objects a finger is on across frames;
// to learn when one of them is deleted it puts a small bookkeeping component
// (ui::EventSystemWatch) on it while it does, and removes it afterwards.
// Handlers may create, hide and Destroy objects (not DestroyImmediate).

#include <map>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Vector2.h"
#include "ui/PointerEventData.h"
#include "ui/Rect.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace ui {

class EventSystemWatch;
class RectTransform;

class EventSystem : public engine::Component {
 public:
  float pixelDragThreshold = 10.0f;

  // The scene's active event system, or null.
  static EventSystem* current();

  // Whether the finger's current touch is over a pointer target (evaluated
  // now, so it does not matter whether this frame's events ran yet). False
  // for a finger that is not touching. fingerId -1: any touch.
  bool IsPointerOverGameObject(int fingerId = -1) const;

  engine::GameObject* currentSelectedGameObject() const { return selected_; }
  // Deselects the old object and selects the new one (null clears).
  void SetSelectedGameObject(engine::GameObject* object);

  // The smallest touch target, in points (a browser's CSS pixels).
  static constexpr float kMinTouchPoints = 44.0f;
  // The screen rectangle on which `rect`'s object takes pointers: its own,
  // grown about its centre to kMinTouchPoints where it is a Selectable on a
  // screen that says its pixels per point.
  static Rect TouchRect(const RectTransform& rect);

  // Pointer targets at a screen point, top-most first.
  static std::vector<engine::GameObject*> RaycastAll(engine::Runtime& runtime, engine::Vector2 screenPoint);
  // The top-most one, or null.
  static engine::GameObject* Raycast(engine::Runtime& runtime, engine::Vector2 screenPoint);

  // State of a finger that is down, or null.
  const PointerEventData* pointer(int fingerId) const;

  ~EventSystem() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  friend class EventSystemWatch;
  struct Pointer {
    PointerEventData data;
    std::vector<engine::GameObject*> hovered;  // entered objects, target first
  };

  void Process();
  void ProcessTouches();
  void Reset();
  void Press(Pointer& p);
  void Move(Pointer& p);
  void Release(Pointer& p, bool canceled);
  void UpdateHover(Pointer& p, engine::GameObject* target);
  void Forget(engine::GameObject* object);  // drops every reference to it
  void ObjectGone(engine::GameObject* object);
  void SyncWatches();
  void ReleaseWatches();

  std::map<int, Pointer> pointers_;
  engine::GameObject* selected_ = nullptr;
  bool selecting_ = false;
  bool processing_ = false;
  bool resetPending_ = false;
  std::unordered_map<engine::GameObject*, EventSystemWatch*> watches_;
};

}  // namespace ui

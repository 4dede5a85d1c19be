#pragma once
// Tweens: a property of a UI or scene object moved from its current value to
// a target over a duration, one step per engine frame, in scaled time.
//
//   ui::Tweens::DOLocalMoveY(panel->transform(), 0.0f, 0.3f)
//       .OnComplete([this] { ShowButtons(); });
//
// Timing: a tween reads its start value and begins advancing in the frame
// after the one it was created in (after its delay, if any); it ends exactly
// on the target value in the frame in which the duration is reached, then
// runs its completion callback once. Default easing: Ease::OutQuad.
// Snapping rounds every written value to whole units.
//
// Ownership: a tween lives in a bookkeeping component (ui::TweenRunner) on
// its target's object and dies with it: destroy the object (or, for a
// component target, the component) and the tween stops where it is, without
// its callback. It also pauses while the object is inactive. The handle
// never dangles; once the tween is over it reports inactive and ignores calls.

#include <functional>
#include <memory>

#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "ui/Ease.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace ui {

class CanvasGroup;
class Graphic;
class RectTransform;
struct TweenState;

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::weak_ptr<TweenState> s) : state_(std::move(s)) {}

  // Called once when the tween reaches its end (not when killed or orphaned).
  Tween OnComplete(std::function<void()> fn) const;
  Tween SetEase(Ease ease) const;
  // Waits this many seconds (scaled) before starting.
  Tween SetDelay(float seconds) const;
  // Stops the tween; with complete, jumps to the end value and runs the
  // completion callback first.
  void Kill(bool complete = false) const;
  // Still running: not finished, killed, or gone with its target.
  bool IsActive() const;
  float Elapsed() const;  // seconds of progress so far (0 when inactive)

 private:
  std::weak_ptr<TweenState> state_;
};

class Tweens {
 public:
  static Tween DOScale(engine::Transform* target, engine::Vector3 to, float duration);
  static Tween DOScale(engine::Transform* target, float to, float duration);
  // World position y (for UI under a scene-root canvas: screen pixels).
  static Tween DOMoveY(engine::Transform* target, float to, float duration, bool snapping = false);
  static Tween DOLocalMoveY(engine::Transform* target, float to, float duration, bool snapping = false);
  static Tween DOAnchorPos(RectTransform* target, engine::Vector2 to, float duration, bool snapping = false);
  // Colour, or only the alpha, of an Image, Text or RawImage.
  static Tween DOColor(Graphic* target, engine::Color to, float duration);
  static Tween DOFade(Graphic* target, float alpha, float duration);
  static Tween DOFade(CanvasGroup* target, float alpha, float duration);

  // Stops every tween on the object's properties; returns how many.
  static int Kill(engine::GameObject* target, bool complete = false);
  static int ActiveCount(const engine::GameObject* target);
};

}  // namespace ui

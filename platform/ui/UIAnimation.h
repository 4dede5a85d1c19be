#pragma once
// Show/hide animation of one UI element, set up by the scene builder:
//  - Scale: grows from 0 to the element's own scale;
//  - Fade:  fades a CanvasGroup on the element (added if missing) from 0 to 1;
//  - Slide: comes in from anchoredPosition + slideOffset to its own place.
// PlayIn activates the object and plays in; PlayOut plays back out and then
// deactivates the object. Either may be called mid-way through the other
// and turns around from where the element is. In ends with an ease-out,
// out is its mirror image. The shown pose (scale, alpha, place) is taken
// when the animation first plays.
//
// By default every element plays in once at its Start, as a screen opens;
// SetPlayOnStart(false) (process-wide) turns that off, leaving elements
// shown as built until PlayIn is called (tests, screenshots, a demo that
// wants stable frames).
//
// Timing follows the tweens: progress starts in the frame after the call.
// A hidden element (after PlayOut, or deactivated from elsewhere) is left in
// its shown pose, so a plain SetActive(true) shows it whole.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace ui {

class UIAnimation : public engine::Component {
 public:
  enum class Kind { Scale, Fade, Slide };
  enum class State { Hidden, Showing, Shown, Hiding };

  Kind kind = Kind::Scale;
  float duration = 0.25f;
  engine::Vector2 slideOffset{0.0f, -200.0f};
  engine::Event<> onShown;   // an in animation finished
  engine::Event<> onHidden;  // an out animation finished (the object is now inactive)

  static void SetPlayOnStart(bool play);
  static bool playOnStart();

  void PlayIn();
  void PlayOut();
  // Hidden whenever the object is inactive.
  State state() const;
  bool isPlaying() const { State s = state(); return s == State::Showing || s == State::Hiding; }
  // 0: fully out, 1: fully in.
  float progress() const { return progress_; }

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void CaptureShownPose();
  void Apply();

  State state_ = State::Shown;
  float progress_ = 1.0f;
  bool captured_ = false;
  bool played_ = false;  // PlayIn or PlayOut was called
  long startFrame_ = -1;
  engine::Vector3 shownScale_{1, 1, 1};
  engine::Vector2 shownPosition_;
  float shownAlpha_ = 1.0f;
};

}  // namespace ui

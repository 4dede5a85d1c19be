/*
 * Moves one element between its out pose and its shown pose with a single progress value, which
 * Apply turns into a scale, an alpha or a position. PlayIn and PlayOut only choose the direction
 * and switch the update step on; Update advances progress, applies it and, at either end, settles
 * the state and fires the event. The shown pose must be captured before Apply first writes, since
 * every pose is computed from it.
 */
#include "ui/UIAnimation.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "ui/CanvasGroup.h"
#include "ui/Ease.h"
#include "ui/RectTransform.h"

namespace ui {
namespace {
bool g_playOnStart = true;
}

void UIAnimation::SetPlayOnStart(bool play) { g_playOnStart = play; }
bool UIAnimation::playOnStart() { return g_playOnStart; }

UIAnimation::State UIAnimation::state() const {
  return gameObject()->activeInHierarchy() ? state_ : State::Hidden;
}

// Runs once only: a second capture midway would take a half-scaled or half-faded pose for the full
// one.
void UIAnimation::CaptureShownPose() {
  if (captured_) return;
  captured_ = true;
  shownScale_ = transform()->localScale();
  if (RectTransform* rt = GetComponent<RectTransform>()) {
    shownPosition_ = rt->anchoredPosition();
  } else {
    engine::Vector3 p = transform()->localPosition();
    shownPosition_ = {p.x, p.y};
  }
  if (kind == Kind::Fade) {
    CanvasGroup* g = GetComponent<CanvasGroup>();
    if (!g) g = gameObject()->AddComponent<CanvasGroup>();
    shownAlpha_ = g->alpha;
  }
}

// Easing acts on progress, not time, so playing out retraces playing in. At progress 0.5 OutQuad
// gives 0.75, which leaves a quarter of slideOffset: -50 of -200.
void UIAnimation::Apply() {
  float e = Evaluate(Ease::OutQuad, progress_);
  switch (kind) {
    case Kind::Scale: transform()->SetLocalScale(shownScale_ * e); break;
    case Kind::Fade:
      if (CanvasGroup* g = GetComponent<CanvasGroup>()) g->alpha = shownAlpha_ * e;
      break;
    case Kind::Slide: {
      engine::Vector2 at = shownPosition_ + slideOffset * (1.0f - e);
      if (RectTransform* rt = GetComponent<RectTransform>()) {
        rt->SetAnchoredPosition(at);
      } else {
        engine::Vector3 p = transform()->localPosition();
        transform()->SetLocalPosition({at.x, at.y, p.z});
      }
      break;
    }
  }
}

void UIAnimation::PlayIn() {
  played_ = true;
  CaptureShownPose();
  bool wasHidden = !gameObject()->activeInHierarchy();
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  if (!gameObject()->activeInHierarchy()) return;  // a parent is hidden: nothing to show on
  // An element caught while still hiding keeps its progress and turns around from there.
  if (wasHidden) progress_ = 0.0f;
  state_ = State::Showing;
  startFrame_ = runtime().clock().frameCount;
  SetUpdateStep(true);
  Apply();
}

void UIAnimation::PlayOut() {
  played_ = true;
  if (!gameObject()->activeInHierarchy()) return;
  CaptureShownPose();
  state_ = State::Hiding;
  startFrame_ = runtime().clock().frameCount;
  SetUpdateStep(true);
}

void UIAnimation::Start() {
  if (!g_playOnStart || played_) return;
  CaptureShownPose();
  // The object is already active at Start, so PlayIn would not reset progress itself.
  progress_ = 0.0f;
  PlayIn();
}

void UIAnimation::Update() {
  if (state_ != State::Showing && state_ != State::Hiding) {
    SetUpdateStep(false);  // idle until the next PlayIn or PlayOut
    return;
  }
  if (runtime().clock().frameCount == startFrame_) return;
  float step = duration > 0.0f ? runtime().clock().deltaTime / duration : 1.0f;
  if (state_ == State::Showing) {
    // The small margin absorbs rounding, so ten steps of 0.1 end on the tenth even if their sum
    // falls just short of 1.
    progress_ = progress_ + step + 1e-5f >= 1.0f ? 1.0f : progress_ + step;
    Apply();
    if (progress_ >= 1.0f) {
      state_ = State::Shown;
      onShown.Invoke();
    }
  } else {
    progress_ = progress_ - step - 1e-5f <= 0.0f ? 0.0f : progress_ - step;
    Apply();
    if (progress_ <= 0.0f) {
      state_ = State::Hidden;
      // Deactivating leads to OnDisable, which restores the shown pose before the listeners run.
      gameObject()->SetActive(false);
      onHidden.Invoke();
    }
  }
}

void UIAnimation::OnEnable() {
  if (state_ == State::Hidden) state_ = State::Shown;
}

// A hidden element keeps its shown pose, so that showing it without PlayIn
// (a plain SetActive) shows it whole; PlayIn starts from the out pose anyway.
void UIAnimation::OnDisable() {
  state_ = State::Hidden;
  if (gameObject()->isDestroyed() || !captured_ || progress_ >= 1.0f) return;
  progress_ = 1.0f;
  Apply();
}

}  // namespace ui

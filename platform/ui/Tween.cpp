/*
 * Animates values through a TweenRunner component, added to the target's object on first use. Each
 * tween carries two functions, one that reads the start value and one that writes an eased value;
 * the runner's Update calls them, and Finish writes the end value and then runs the completion
 * callback. The runner's list owns the states, while a Tween handle must lock its state on each
 * use and does nothing once it is gone. Ended tweens are only marked done, and Update erases them
 * after its loop.
 */
#include "ui/Tween.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "ui/CanvasGroup.h"
#include "ui/Graphic.h"
#include "ui/RectTransform.h"

namespace ui {

class TweenRunner;

// Progress goes one way: started is set once the start value has been read, done once the tween
// has ended, and a done tween is not advanced again.
struct TweenState {
  float duration = 0.0f;
  float delayLeft = 0.0f;
  float elapsed = 0.0f;
  Ease ease = Ease::OutQuad;
  bool started = false;
  bool done = false;
  // Update skips a tween in this frame, so it is not charged with time that passed before it
  // existed.
  long createdFrame = 0;
  const engine::Component* component = nullptr;  // component target; null: the object's Transform
  const TweenRunner* runner = nullptr;           // owns this state, so outlives it
  std::function<void()> capture;                 // reads the start value
  std::function<void(float eased, bool end)> apply;
  std::function<void()> onComplete;

  bool TargetGone() const;
  void Finish() {
    // A tween completed during its delay has not read its start value yet.
    if (!started) {
      capture();
      started = true;
    }
    elapsed = duration;
    apply(1.0f, true);
    // Set before the callback, so a Kill made from inside it finds the tween ended and returns.
    done = true;
    if (onComplete) {
      // Moved to a local, so the state no longer holds the function and whatever it captured is
      // released when this call returns.
      std::function<void()> fn = std::move(onComplete);
      fn();
    }
  }
};

// Holds and advances the tweens of one object; see Tween.h.
class TweenRunner final : public engine::Component {
 public:
  std::vector<std::shared_ptr<TweenState>> tweens;

  // Compares addresses without dereferencing c, which may already be gone; only a component still
  // in the object's list is asked whether it is destroyed.
  bool Holds(const engine::Component* c) const {
    for (const auto& owned : gameObject()->components())
      if (owned.get() == c) return !owned->isDestroyed();
    return false;
  }

  void Update() override {
    const long frame = runtime().clock().frameCount;
    const float dt = runtime().clock().deltaTime;
    // The copy also keeps each state alive while its callbacks run.
    std::vector<std::shared_ptr<TweenState>> list = tweens;  // callbacks may add tweens
    for (const auto& t : list) {
      if (t->done || t->createdFrame == frame) continue;
      if (t->TargetGone()) {
        t->done = true;  // its target went away: stop quietly
        continue;
      }
      float step = dt;
      if (t->delayLeft > 0.0f) {
        // Time left over from the delay goes into the animation: a 0.05 s frame with 0.02 s of
        // delay left advances it by 0.03 s.
        float used = std::min(step, t->delayLeft);
        t->delayLeft -= used;
        step -= used;
        if (t->delayLeft > 0.0f) continue;
      }
      // Read after the delay, so changes made to the target while waiting are part of the start
      // value.
      if (!t->started) {
        t->capture();
        t->started = true;
      }
      t->elapsed += step;
      // The tolerance absorbs rounding in the summed steps, which could otherwise cost one more
      // frame. A zero duration ends here too, so the division below does not see it.
      if (t->elapsed + 1e-5f >= t->duration) {
        t->Finish();
      } else {
        t->apply(Evaluate(t->ease, t->elapsed / t->duration), false);
      }
    }
    std::erase_if(tweens, [](const auto& t) { return t->done; });
    // A callback may have added a tween during the loop; then the list is not empty and the runner
    // keeps updating.
    if (tweens.empty()) SetUpdateStep(false);  // idle until the next tween
  }
};

// Without a component, as for the Transform tweens, the target never counts as gone.
bool TweenState::TargetGone() const { return component && !runner->Holds(component); }

namespace {

float Value(float from, float to, float eased, bool end, bool snapping) {
  // The end uses the target itself, free of interpolation rounding. Snapping still applies, so a
  // target of 10.4 ends at 10.
  float v = end ? to : from + (to - from) * eased;
  return snapping ? std::round(v) : v;
}

TweenRunner* RunnerOf(engine::GameObject* object, bool create) {
  if (TweenRunner* r = object->GetComponent<TweenRunner>()) return r;
  return create ? object->AddComponent<TweenRunner>() : nullptr;
}

bool Missing(const void* target, const char* what) {
  if (target) return false;
  engine::Log::Error(std::string("Tweens::") + what + ": no target; nothing to animate");
  return true;
}

Tween Start(const char* what, engine::GameObject* object, const engine::Component* component, float duration,
            std::function<void()> capture, std::function<void(float, bool)> apply) {
  // Written as a negation so that NaN, which fails every comparison, is caught as well.
  if (!(duration >= 0.0f)) {
    engine::Log::Warning(std::string("Tweens::") + what + ": negative duration; ending at once");
    duration = 0.0f;
  }
  auto state = std::make_shared<TweenState>();
  state->duration = duration;
  state->component = component;
  state->capture = std::move(capture);
  state->apply = std::move(apply);
  state->createdFrame = object->runtime().clock().frameCount;
  TweenRunner* runner = RunnerOf(object, true);
  state->runner = runner;
  runner->tweens.push_back(state);
  // Update switches an empty runner off, so each new tween has to switch it on again.
  runner->SetUpdateStep(true);
  return Tween(state);
}

}  // namespace

Tween Tween::OnComplete(std::function<void()> fn) const {
  // On a tween that has already ended, the function is dropped and not called.
  if (auto s = state_.lock(); s && !s->done) s->onComplete = std::move(fn);
  return *this;
}

Tween Tween::SetEase(Ease ease) const {
  if (auto s = state_.lock()) s->ease = ease;
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  // Ignored once the start value has been read. Negative and NaN delays become 0.
  if (auto s = state_.lock(); s && !s->started) s->delayLeft = seconds > 0.0f ? seconds : 0.0f;
  return *this;
}

void Tween::Kill(bool complete) const {
  auto s = state_.lock();
  if (!s || s->done) return;
  // Completing writes to the target, so a tween whose component is gone is only marked done,
  // without its callback.
  if (complete && !s->TargetGone()) {
    s->Finish();
  } else {
    s->done = true;
  }
}

bool Tween::IsActive() const {
  auto s = state_.lock();
  return s && !s->done;
}

float Tween::Elapsed() const {
  auto s = state_.lock();
  // Time spent in the delay is not included.
  return s && !s->done ? s->elapsed : 0.0f;
}

Tween Tweens::DOScale(engine::Transform* t, engine::Vector3 to, float duration) {
  if (Missing(t, "DOScale")) return {};
  // Shared by the two lambdas below: the first stores the start value here and the second reads
  // it.
  auto from = std::make_shared<engine::Vector3>();
  return Start(
      "DOScale", t->gameObject(), nullptr, duration, [t, from] { *from = t->localScale(); },
      [t, from, to](float e, bool end) {
        t->SetLocalScale({Value(from->x, to.x, e, end, false), Value(from->y, to.y, e, end, false),
                          Value(from->z, to.z, e, end, false)});
      });
}

Tween Tweens::DOScale(engine::Transform* t, float to, float duration) { return DOScale(t, {to, to, to}, duration); }

Tween Tweens::DOMoveY(engine::Transform* t, float to, float duration, bool snapping) {
  if (Missing(t, "DOMoveY")) return {};
  auto from = std::make_shared<float>();
  return Start(
      "DOMoveY", t->gameObject(), nullptr, duration,
      [t, from] {
        // Applies pending layout changes first, since the Transform may lag behind a parent's new
        // size.
        RectTransform::SyncLayout(t);
        *from = t->position().y;
      },
      [t, from, to, snapping](float e, bool end) {
        RectTransform::SyncLayout(t);
        // Reads the position anew on each step and replaces only y, so x and z stay free for
        // others to move.
        engine::Vector3 p = t->position();
        p.y = Value(*from, to, e, end, snapping);
        t->SetPosition(p);
      });
}

Tween Tweens::DOLocalMoveY(engine::Transform* t, float to, float duration, bool snapping) {
  if (Missing(t, "DOLocalMoveY")) return {};
  auto from = std::make_shared<float>();
  return Start(
      "DOLocalMoveY", t->gameObject(), nullptr, duration,
      [t, from] {
        RectTransform::SyncLayout(t);
        *from = t->localPosition().y;
      },
      [t, from, to, snapping](float e, bool end) {
        engine::Vector3 p = t->localPosition();
        p.y = Value(*from, to, e, end, snapping);
        // On a UI element the next RectTransform sync adopts this direct move as a new
        // anchoredPosition.
        t->SetLocalPosition(p);
      });
}

Tween Tweens::DOAnchorPos(RectTransform* rt, engine::Vector2 to, float duration, bool snapping) {
  if (Missing(rt, "DOAnchorPos")) return {};
  auto from = std::make_shared<engine::Vector2>();
  return Start(
      "DOAnchorPos", rt->gameObject(), rt, duration, [rt, from] { *from = rt->anchoredPosition(); },
      [rt, from, to, snapping](float e, bool end) {
        rt->SetAnchoredPosition({Value(from->x, to.x, e, end, snapping), Value(from->y, to.y, e, end, snapping)});
      });
}

Tween Tweens::DOColor(Graphic* g, engine::Color to, float duration) {
  if (Missing(g, "DOColor")) return {};
  auto from = std::make_shared<engine::Color>();
  // Passing g as the component makes the tween stop if the graphic is removed while its object
  // lives on.
  return Start(
      "DOColor", g->gameObject(), g, duration, [g, from] { *from = g->color; },
      [g, from, to](float e, bool end) { g->color = end ? to : engine::Color::Lerp(*from, to, e); });
}

Tween Tweens::DOFade(Graphic* g, float alpha, float duration) {
  if (Missing(g, "DOFade")) return {};
  auto from = std::make_shared<float>();
  return Start(
      "DOFade", g->gameObject(), g, duration, [g, from] { *from = g->color.a; },
      [g, from, alpha](float e, bool end) {
        float a = Value(*from, alpha, e, end, false);
        // Keeps alpha in range when the target or an eased value falls outside 0..1.
        g->color.a = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
      });
}

Tween Tweens::DOFade(CanvasGroup* cg, float alpha, float duration) {
  if (Missing(cg, "DOFade")) return {};
  auto from = std::make_shared<float>();
  return Start(
      "DOFade", cg->gameObject(), cg, duration, [cg, from] { *from = cg->alpha; },
      [cg, from, alpha](float e, bool end) {
        float a = Value(*from, alpha, e, end, false);
        cg->alpha = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
      });
}

int Tweens::Kill(engine::GameObject* target, bool complete) {
  if (!target) return 0;
  TweenRunner* r = RunnerOf(target, false);
  if (!r) return 0;
  int n = 0;
  // Finish can run callbacks that start new tweens; walking a copy keeps the loop valid and leaves
  // those tweens running and uncounted.
  std::vector<std::shared_ptr<TweenState>> list = r->tweens;
  for (const auto& t : list) {
    if (t->done) continue;
    ++n;
    if (complete && !t->TargetGone()) {
      t->Finish();
    } else {
      t->done = true;
    }
  }
  return n;
}

int Tweens::ActiveCount(const engine::GameObject* target) {
  if (!target) return 0;
  const TweenRunner* r = target->GetComponent<TweenRunner>();
  if (!r) return 0;
  int n = 0;
  // Ended tweens stay in the list until the next Update erases them, so they are skipped here.
  for (const auto& t : r->tweens) n += t->done ? 0 : 1;
  return n;
}

}  // namespace ui

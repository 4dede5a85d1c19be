/*
 * Connects a component to its object and its Runtime. Scheduling, delayed calls and routines are
 * forwarded to the Runtime with this component as their owner, while the enabled flag and the
 * message handlers are kept here. Nearly everything goes through gameObject_, which is null until
 * GameObject::Attach sets it, so these calls cannot be made from a constructor.
 */
#include "Component.h"

#include "GameObject.h"
#include "Runtime.h"

namespace engine {

Transform* Component::transform() const { return gameObject_->transform(); }
Runtime& Component::runtime() const { return gameObject_->runtime(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // The flag is already stored, so a change made while the object is inactive is remembered, but
  // the Runtime is told only if the component could be running now.
  if (!gameObject_->activeInHierarchy() || destroyRequested_) return;
  if (value) {
    runtime().Wake(this);
  } else {
    runtime().Disable(this, false);
  }
}

void Component::SetUpdateStep(bool on) { runtime().SetStep(this, kUpdateStep, on); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyRequested_ && gameObject_->activeInHierarchy();
}

void Component::Invoke(std::string name, float delaySeconds, std::function<void()> fn) {
  runtime().AddDelayedCall(this, std::move(name), delaySeconds, -1.0f, std::move(fn));
}

void Component::InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds,
                                std::function<void()> fn) {
  runtime().AddDelayedCall(this, std::move(name), delaySeconds, repeatSeconds, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) { runtime().CancelDelayedCalls(this, name); }
void Component::CancelInvoke() { runtime().CancelDelayedCalls(this); }
bool Component::IsInvoking(std::string_view name) const { return runtime().HasDelayedCall(this, name); }

int Component::StartCoroutine(Routine routine) { return runtime().StartRoutine(std::move(routine), this); }
// Only the id is passed on, not this component as in the calls around it.
void Component::StopCoroutine(int id) { runtime().StopRoutine(id); }
void Component::StopAllCoroutines() { runtime().StopRoutinesOf(this); }

void Component::RegisterMessage(std::string name, MessageHandler handler) {
  for (auto& [n, h] : messages_)
    if (n == name) {
      // Replacing in place keeps each name unique in the list, so the lookup can stop at its first
      // match.
      h = std::move(handler);
      return;
    }
  messages_.emplace_back(std::move(name), std::move(handler));
}

const Component::MessageHandler* Component::FindMessageHandler(std::string_view name) const {
  // The returned pointer refers into messages_, so registering another name may leave it dangling.
  for (const auto& [n, h] : messages_)
    if (n == name) return &h;
  return nullptr;
}

bool Component::SendMessageUpwards(std::string_view name, const std::any& argument) const {
  return gameObject_->SendMessageUpwards(name, argument);
}

}  // namespace engine

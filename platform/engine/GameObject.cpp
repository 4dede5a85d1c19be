/*
 * Holds the parts of a scene object that need the Runtime or a component's private state:
 * activation, taking ownership of new components, and passing messages up the hierarchy.
 */
#include "GameObject.h"

#include "Component.h"
#include "Runtime.h"

namespace engine {

GameObject::GameObject(Runtime* runtime, std::string name)
    : transform_(this), runtime_(runtime), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  runtime_->RefreshActive(this);
}

void GameObject::Attach(std::unique_ptr<Component> component, unsigned steps) {
  Component* c = component.get();
  c->gameObject_ = this;
  c->steps_ = steps;
  components_.push_back(std::move(component));
  // Comes last because registering may run Awake, which needs the back pointer and must be able to
  // find this component in the object's list.
  runtime_->Register(c);
}

bool GameObject::IsGone(const Component& c) { return c.destroyRequested_; }

bool GameObject::SendMessageUpwards(std::string_view name, const std::any& argument) const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    for (const auto& c : t->gameObject()->components_) {
      if (c->destroyRequested_) continue;
      if (const Component::MessageHandler* h = c->FindMessageHandler(name)) {
        Component::MessageHandler call = *h;  // the handler may replace itself
        call(argument);
        // Leaving at once keeps ancestors from seeing the message and avoids walking a list the
        // handler may have changed.
        return true;
      }
    }
  }
  return false;
}

}  // namespace engine

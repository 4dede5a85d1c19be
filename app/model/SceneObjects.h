#pragma once
// Two small scene-object helpers shared by the application.

#include <functional>

#include "engine/GameObject.h"

namespace Halvorn {

// The object's component of kind T, added when it has none; enabled either way.
template <class T>
T* GetOrAddComponent(engine::GameObject* go) {
  T* c = go->GetComponent<T>();
  if (!c) c = go->AddComponent<T>();
  c->SetEnabled(true);
  return c;
}

// Same, starting from a component on the object; enables the result only
// when `enable` is true.
template <class T>
T* GetOrAddComponent(engine::Component* on, bool enable) {
  engine::GameObject* go = on->gameObject();
  T* c = go->GetComponent<T>();
  if (!c) c = go->AddComponent<T>();
  if (enable) c->SetEnabled(true);
  return c;
}

// Calls fn on go, then depth-first on each child in child order.
void ForEachInTree(engine::GameObject* go, const std::function<void(engine::GameObject*)>& fn);

}  // namespace Halvorn

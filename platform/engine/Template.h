#pragma once
// Templates: named functions that build an object tree (the engine's
// prefabs). Instantiate makes the root object, lets the template fill it,
// places it under the parent with the template's local values kept, and only
// then runs Awake/OnEnable of everything built, so components see the
// references the template set.

#include <functional>
#include <string>

#include "GameObject.h"

namespace engine {

struct Template {
  std::string name;
  std::function<void(GameObject& root)> build;

  explicit operator bool() const { return static_cast<bool>(build); }
};

// Returns the new root; nullptr (with a log line) for an empty template.
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);

}  // namespace engine

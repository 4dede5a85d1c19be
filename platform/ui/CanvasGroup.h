#pragma once
// Settings for a whole subtree: its alpha multiplies the alpha of every
// graphic below (fades), interactable off makes the buttons and input fields
// below ignore pointers, and blocksRaycasts off lets pointers pass through
// the subtree as if it were not there. A group with ignoreParentGroups stops
// the walk upwards.

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace ui {

class CanvasGroup : public engine::Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Product of the enabled groups' alphas on the object and its ancestors.
  static float AlphaAt(const engine::GameObject& object);
  // False when an enabled group on the object or above says so.
  static bool InteractableAt(const engine::GameObject& object);
  static bool BlocksRaycastsAt(const engine::GameObject& object);
};

}  // namespace ui

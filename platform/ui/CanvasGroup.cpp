#include "ui/CanvasGroup.h"

#include "engine/GameObject.h"

namespace ui {
namespace {

// Calls fn(group) on each enabled group from the object up; stops when fn
// returns false or a group ignores its parents.
template <class F>
void WalkGroups(const engine::GameObject& object, F&& fn) {
  for (const engine::Transform* t = object.transform(); t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!fn(*g)) return;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}

}  // namespace

float CanvasGroup::AlphaAt(const engine::GameObject& object) {
  float a = 1.0f;
  WalkGroups(object, [&](const CanvasGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}

bool CanvasGroup::InteractableAt(const engine::GameObject& object) {
  bool yes = true;
  WalkGroups(object, [&](const CanvasGroup& g) {
    yes = g.interactable;
    return yes;
  });
  return yes;
}

bool CanvasGroup::BlocksRaycastsAt(const engine::GameObject& object) {
  bool yes = true;
  WalkGroups(object, [&](const CanvasGroup& g) {
    yes = g.blocksRaycasts;
    return yes;
  });
  return yes;
}

}  // namespace ui

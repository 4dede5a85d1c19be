#include "SceneObjects.h"

#include <vector>

namespace Halvorn {

void ForEachInTree(engine::GameObject* go, const std::function<void(engine::GameObject*)>& fn) {
  if (!go) return;
  fn(go);
  // Copy: the callback may reparent children.
  std::vector<engine::Transform*> children = go->transform()->children();
  for (engine::Transform* child : children) ForEachInTree(child->gameObject(), fn);
}

}  // namespace Halvorn

#pragma once
// Stacks the active children of its object from the top down, `spacing`
// apart after `padding` at the top, and makes the object as tall as the
// stack (so a scroll view's content grows with its entries). Each child
// keeps its own height; children should be anchored to the top edge
// (anchors y = 1), as a list entry is. The stack is redone in the late frame
// step only when the children changed (count, order or visibility), so a
// steady list costs one pass over its children per frame.

#include <vector>

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace ui {

class VerticalLayoutGroup : public engine::Component {
 public:
  float spacing = 0.0f;
  float padding = 0.0f;

  void LateUpdate() override;
  // Arranges the children now.
  void Arrange();

 private:
  std::vector<const engine::GameObject*> arranged_;
};

}  // namespace ui

#pragma once
// Clips its subtree to its own rectangle: a renderer draws nothing of the
// children outside it, and pointers outside it do not reach them (a button
// scrolled out of a scroll view's viewport cannot be pressed where it would
// be). ScrollRect adds one to its viewport.

#include "engine/Component.h"
#include "ui/Rect.h"

namespace engine {
class GameObject;
}

namespace ui {

class RectMask2D : public engine::Component {
 public:
  // The part of g's screen rectangle that the screen and every enabled
  // mask above g leave visible; empty (zero size) when none is.
  static Rect VisibleRect(const engine::GameObject& g);
};

}  // namespace ui

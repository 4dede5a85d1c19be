#pragma once
// Clips its subtree to its own rectangle: a renderer draws nothing of the
// children outside it, and pointers outside it do not reach them (a button
// scrolled out of a scroll view's viewport cannot be pressed where it would
// be). ScrollRect adds one to its viewport.

#include "engine/Component.h"

namespace ui {

class RectMask2D : public engine::Component {};

}  // namespace ui

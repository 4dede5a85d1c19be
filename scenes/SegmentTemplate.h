#pragma once
// The segment template: a "Line" object with its Line component, two end
// markers ("Start", "End") and the tube ("Cylinder": mesh holder, red
// renderer, mesh collider), wired into the Line's references.

#include "engine/Template.h"

namespace scenes {

engine::Template SegmentTemplate();

}  // namespace scenes

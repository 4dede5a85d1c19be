#pragma once
// The start screen's list entry: "Item" (Item component, a 200-high row
// anchored to the top of the list, full width, with a light background that
// takes the taps) holding the texts "Name" (upper line, large) and
// "Address" (lower line, grey).

#include "engine/Template.h"

namespace scenes {

engine::Template ItemTemplate();

}  // namespace scenes

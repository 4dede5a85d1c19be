#pragma once
// The manual overlay template, for a portrait screen (laid out on 1080 x 2340).
// Open it filling the canvas (CanvasManager::ShowManual does).
//
//   "ManualPanel"       ManualPanel; a dark full-screen backdrop that takes
//                       every tap, so nothing under the manual is pressed
//     "Page0".."Page2"  full-screen pages, each a title and a body text;
//                       Page0 shown, the others hidden
//     "CloseButton"     160 x 160 in the upper right corner: onClose
//
// The page texts do not take pointers: a tap anywhere pages forward.

#include "engine/Template.h"

namespace scenes {

engine::Template ManualTemplate();

}  // namespace scenes

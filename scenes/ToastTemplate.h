#pragma once
// The toast template: "Toast" (the Common::Toast component) fills its
// parent (ui::OpenScreen or a scene's own placement give the same result)
// and takes no pointers. Its children "Image" (a dark translucent
// background) and "Text" (white, centred) are an 800 x 120 strip centred
// 360 px above the bottom; neither takes pointers, so a toast never blocks
// a tap. Hidden from its first frame until ShowToast.

#include "engine/Template.h"

namespace scenes {

engine::Template ToastTemplate();

}  // namespace scenes

#pragma once
// The menu of a start-screen entry ("ItemMenu"): on the modal frame, the
// title "布局", a "NameInput" field with the layout's name, a red
// "DeleteButton" ("删除") across the panel above the frame's buttons,
// "CancelButton" ("取消") and "OkButton" ("重命名"). Open it with
// ui::OpenScreen, then call ItemMenu::Show.

#include "engine/Template.h"

namespace scenes {

engine::Template ItemMenuTemplate();

}  // namespace scenes

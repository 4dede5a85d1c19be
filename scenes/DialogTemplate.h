#pragma once
// The dialog template: a full-screen "Dialog" (a dim backdrop that keeps
// taps from reaching the screen below, with the Dialog component) holding a
// centred 900 x 620 "Panel" with "Title", "Content", and two buttons,
// "CancelButton" (lower left, "取消") and "OkButton" (lower right, "确定"),
// both shown. The buttons' clicks run Dialog::OnCancel and Dialog::OnOk.
// Open it with ui::OpenScreen, then call Dialog::Show.

#include "engine/Template.h"

namespace scenes {

engine::Template DialogTemplate();

}  // namespace scenes

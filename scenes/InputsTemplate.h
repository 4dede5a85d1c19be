#pragma once
// The name and address dialog template: a full-screen "Inputs" (a dim
// backdrop that keeps taps from the screen below, with the Inputs
// component) holding a centred 900 x 900 "Panel" with "Title" ("户型信息"),
// the text fields "Name" and "Address" (each with "Text" and a
// "Placeholder" child) under their labels, the "Waiting" indicator
// ("正在获取位置信息…", shown), and the buttons "CancelButton" (lower left,
// "取消") and "OkButton" (lower right, "确定"). OK runs Inputs::OnOk,
// Cancel runs Dialog::OnCancel. Open it with ui::OpenScreen; the lookup
// starts with the dialog.

#include "engine/Template.h"

namespace scenes {

engine::Template InputsTemplate();

}  // namespace scenes

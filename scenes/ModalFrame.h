#pragma once
// The frame shared by the modal dialogs: on `root` a dim full-screen
// backdrop that keeps taps from the screen below; under it a centred white
// 900-wide "Panel" (half height `halfHeight`) with a "Title" across its top
// and two 380 x 110 buttons in its lower corners, "CancelButton" ("取消",
// grey, left) and "OkButton" ("确定", blue, right). The caller adds its
// component, the content and the buttons' actions.

#include <string>

namespace engine {
class GameObject;
}
namespace ui {
class Button;
class Text;
}  // namespace ui

namespace scenes {

struct ModalFrame {
  engine::GameObject* panel = nullptr;
  ui::Text* title = nullptr;
  ui::Button* cancelButton = nullptr;
  ui::Button* okButton = nullptr;
};

ModalFrame BuildModalFrame(engine::GameObject& root, float halfHeight, std::string title);

}  // namespace scenes

#pragma once
// A transient message: ShowToast shows the toast's object with the message
// in its "Text" child and hides it again 1.5 s later; a second ShowToast
// within that time replaces the text and starts the 1.5 s anew.
//
// The toast's object carries two children, "Image" (the background) and
// "Text" (a ui::Text), found at start-up. The toast hides itself at
// start-up unless a message was already shown by then (a screen that makes
// a toast and shows a message in the same frame still gets it on screen).

#include <string>

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace Common {

class Toast : public engine::Component {
 public:
  static constexpr float kShowSeconds = 1.5f;

  engine::GameObject* m_Text = nullptr;
  engine::GameObject* m_Image = nullptr;

  void Awake() override;
  void Start() override;

  void ShowToast(const std::string& message);
  // Hides the object and both children (the delayed call "_Hide").
  void _Hide();

 private:
  void FindChildren();
  void SetShown(bool shown);
  bool shownOnce_ = false;
};

}  // namespace Common

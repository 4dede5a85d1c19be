#pragma once
// The modal message box: a title, a content text, an OK and a Cancel button.
//
// A screen opens one by instancing the dialog template under its canvas
// (ui::OpenScreen), subscribing to OkEvent when OK must do something, and
// calling Show. Either button runs its event's subscribers and then destroys
// the dialog's object (at the end of that frame), so a dialog closes on its
// first press and its subscriptions die with it. Presses after the first
// (a second finger in the same frame, a second call) do nothing.

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"

namespace ui {
class Button;
class Text;
}  // namespace ui

class Dialog : public engine::Component {
 public:
  // Button set bits for Show.
  static constexpr int MB_OK = 1;
  static constexpr int MB_CANCEL = 2;

  // Set by the dialog template; the buttons' clicks run OnOk and OnCancel.
  ui::Text* title = nullptr;
  ui::Text* content = nullptr;
  ui::Button* okButton = nullptr;
  ui::Button* cancelButton = nullptr;
  engine::Event<> OkEvent;
  engine::Event<> CancelEvent;

  // Fills in the texts and shows the buttons of _type: MB_OK, MB_CANCEL or
  // both (3); any other value leaves the buttons as they are.
  void Show(const std::string& _content, const std::string& _title, int _type);
  void OnOk();
  void OnCancel();

 private:
  void Close(engine::Event<>& event);
  bool closing_ = false;
};

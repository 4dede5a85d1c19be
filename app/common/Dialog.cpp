/*
 * Show fills the box, and both button handlers meet in Close, which raises the matching event
 * before destroying the object.
 */
#include "common/Dialog.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace {
// A button the template left unset is skipped.
void ShowButton(ui::Button* button, bool show) {
  if (button) button->gameObject()->SetActive(show);
}
}  // namespace

void Dialog::Show(const std::string& _content, const std::string& _title, int _type) {
  if (title) title->text = _title;
  if (content) content->text = _content;
  switch (_type) {
    case MB_OK | MB_CANCEL:
      ShowButton(okButton, true);
      ShowButton(cancelButton, true);
      break;
    case MB_CANCEL:
      ShowButton(okButton, false);
      ShowButton(cancelButton, true);
      break;
    case MB_OK:
      ShowButton(okButton, true);
      ShowButton(cancelButton, false);
      break;
    default:
      break;  // the buttons stay as they are
  }
}

void Dialog::OnOk() { Close(OkEvent); }
void Dialog::OnCancel() { Close(CancelEvent); }

void Dialog::Close(engine::Event<>& event) {
  if (closing_ || isDestroyed()) return;
  // Set before Invoke, so a subscriber that itself calls OnOk or OnCancel is turned away instead
  // of raising events again.
  closing_ = true;
  if (event.Count() > 0) event.Invoke();
  runtime().Destroy(gameObject());
}

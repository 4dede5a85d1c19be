/*
 * Turns each button press into at most one event: Close sets closing_ before requesting
 * destruction, so a second press returns early.
 */
#include "start/ItemMenu.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "ui/InputField.h"
#include "ui/Text.h"

void ItemMenu::Show(const std::string& name) {
  if (nameField) nameField->SetTextWithoutNotify(name);
}

void ItemMenu::OnRename() {
  if (closing_) return;
  // Copied before Close, so RenameEvent's argument doesn't depend on the field.
  const std::string name = nameField ? nameField->text() : std::string();
  Close();
  RenameEvent.Invoke(name);
}

void ItemMenu::OnDelete() {
  if (closing_) return;
  Close();
  DeleteEvent.Invoke();
}

void ItemMenu::OnCancel() {
  if (!closing_) Close();
}

void ItemMenu::Close() {
  closing_ = true;
  runtime().Destroy(gameObject());
}

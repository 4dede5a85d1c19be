#pragma once
// The menu of a start-screen entry: its name in a field to edit, and three
// buttons: 重命名 (RenameEvent with the field's text, then the menu
// closes), 删除 (DeleteEvent; the start screen asks first) and 取消. The
// menu destroys itself when a button closes it. Scene-set references;
// main thread only.

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"

namespace ui {
class InputField;
class Text;
}  // namespace ui

class ItemMenu : public engine::Component {
 public:
  ui::InputField* nameField = nullptr;  // scene-set
  ui::Text* title = nullptr;            // scene-set

  engine::Event<const std::string&> RenameEvent;
  engine::Event<> DeleteEvent;

  // Shows the entry's current name in the field.
  void Show(const std::string& name);
  void OnRename();
  void OnDelete();
  void OnCancel();

 private:
  void Close();
  bool closing_ = false;
};

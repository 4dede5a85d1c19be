#pragma once
// One button of the tools list: the tool's name and icon on a background
// coloured by the tool's catalog group. The tool button template sets the
// three UI references; ToolsLoader fills the button with SetValue, dims it
// while a finger is down on it, and marks the chosen tool's button.

#include <array>

#include "engine/Color.h"
#include "engine/Component.h"
#include "model/Tool.h"

namespace engine {
class GameObject;
}
namespace ui {
class Image;
class Text;
}  // namespace ui

class ToolItem : public engine::Component {
 public:
  static constexpr float kPressedAlpha = 0.23f;

  ui::Image* _bkgImage = nullptr;
  ui::Image* _ico = nullptr;
  ui::Text* _name = nullptr;
  engine::GameObject* _chosen = nullptr;  // shown on the chosen tool's button; may be none
  Tool _tool;
  // Background colour by group mod 5.
  std::array<engine::Color, 5> colors{{
      {1.0f, 1.0f, 1.0f, 1.0f},
      {0.97f, 0.9f, 0.68f, 1.0f},
      {0.6f, 1.0f, 1.0f, 1.0f},
      {1.0f, 1.0f, 0.6f, 1.0f},
      {0.47f, 0.57f, 0.86f, 1.0f},
  }};

  // Shows tool: its name, its icon (none when it has none) in white, and the
  // background colour of its group. A tool without a group (negative) keeps
  // the background colour the button has.
  void SetValue(const Tool& tool);
  const Tool& GetValue() const { return _tool; }

  // Finger down: the background keeps its colour at alpha 0.23; up: alpha 1.
  void OnClickDown();
  void OnClickUp();
  // Marks (or unmarks) this button as the chosen tool's.
  void SetChosen(bool chosen);
  bool chosen() const { return chosen_; }

 private:
  bool chosen_ = false;
};

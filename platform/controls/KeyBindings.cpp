/*
 * Maps physical key names to controls through one constant table, then classifies a control as
 * held or one-shot and translates it to an engine key. Only the first step depends on key names;
 * the later ones work on the Control alone. The legend is separate text, so rebinding a key means
 * editing both tables.
 */
#include "controls/KeyBindings.h"

namespace controls {

const std::vector<KeyBinding>& KeyBindings() {
  static const std::vector<KeyBinding> bindings = {
      {Control::WalkForward, "KeyW"}, {Control::WalkBack, "KeyS"},      {Control::StepLeft, "KeyA"},
      {Control::StepRight, "KeyD"},   {Control::Lower, "KeyQ"},         {Control::Raise, "KeyE"},
      {Control::TurnLeft, "ArrowLeft"}, {Control::TurnRight, "ArrowRight"}, {Control::TiltUp, "ArrowUp"},
      {Control::TiltDown, "ArrowDown"}, {Control::BackKey, "Escape"},  {Control::PauseApp, "KeyP"},
      {Control::Screenshot, "F12"},
  };
  return bindings;
}

// Matches the whole name, case included: "KeyW" gives WalkForward, "W" gives nullopt. With a key
// listed twice, the earlier entry wins.
std::optional<Control> ControlForKey(std::string_view keyName) {
  for (const KeyBinding& b : KeyBindings())
    if (b.key == keyName) return b.control;
  return std::nullopt;
}

// Decided by exclusion, so a control added to the enum counts as a held motion unless it is named
// here.
bool IsMotion(Control control) {
  return control != Control::BackKey && control != Control::PauseApp && control != Control::Screenshot;
}

std::optional<engine::KeyCode> EngineKeyFor(Control control) {
  using engine::KeyCode;
  switch (control) {
    case Control::WalkForward: return KeyCode::W;
    case Control::WalkBack: return KeyCode::S;
    case Control::StepLeft: return KeyCode::A;
    case Control::StepRight: return KeyCode::D;
    case Control::TurnLeft: return KeyCode::LeftArrow;
    case Control::TurnRight: return KeyCode::RightArrow;
    case Control::TiltUp: return KeyCode::UpArrow;
    case Control::TiltDown: return KeyCode::DownArrow;
    // Spelled out instead of using a default label, so compilers that check enum switches can warn
    // about an unhandled new control.
    case Control::Lower:
    case Control::Raise:
    case Control::BackKey:
    case Control::PauseApp:
    case Control::Screenshot: return std::nullopt;
  }
  return std::nullopt;
}

const std::vector<LegendLine>& Legend() {
  static const std::vector<LegendLine> legend = {
      {"W / S", "walk forward / back"},
      {"A / D", "step left / right"},
      {"Q / E", "phone down / up"},
      {"Left / Right", "turn"},
      {"Up / Down", "tilt up / down"},
      {"Middle drag", "look around"},
      {"Click", "tap"},
      {"Drag", "one-finger drag"},
      {"Wheel, right drag", "pinch"},
      {"Typing, Ctrl+V", "text into the field"},
      {"Esc", "back key"},
      {"P", "pause / resume the app"},
      {"F12", "screenshot to the album"},
  };
  return legend;
}

}  // namespace controls

#pragma once
// The keys of the simulated phone: which key does what, in one table that
// every front end (desktop window, browser) maps its own key codes onto.
//
// Keys are named as the browser's KeyboardEvent.code names them ("KeyW",
// "ArrowLeft", "Escape", "F12"), a layout-independent name for a physical
// key; a front end translates its native codes to these names.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/Input.h"

namespace controls {

enum class Control {
  WalkForward,
  WalkBack,
  StepLeft,
  StepRight,
  Lower,
  Raise,
  TurnLeft,
  TurnRight,
  TiltUp,
  TiltDown,
  BackKey,     // the phone's back key, held while the key is
  PauseApp,    // the app to the background and back (toggles)
  Screenshot,  // the phone screen into the photo album
};

struct KeyBinding {
  Control control;
  std::string_view key;  // KeyboardEvent.code name
};

// Every binding, in the order the legend lists them.
const std::vector<KeyBinding>& KeyBindings();
std::optional<Control> ControlForKey(std::string_view keyName);
// Held motions move the phone while down; the others act once per press.
bool IsMotion(Control control);
// The engine key a motion reaches the app as, for a part of the app that
// walks by the same keys itself (engine::Input::ClaimWalkingKeys): W, S, A,
// D and the arrows; none for raising or lowering the phone.
std::optional<engine::KeyCode> EngineKeyFor(Control control);

// What a user reads in a legend: "W / S" -> "walk forward / back".
struct LegendLine {
  std::string_view keys;
  std::string_view action;
};
// The keys and the mouse, in reading order.
const std::vector<LegendLine>& Legend();

}  // namespace controls

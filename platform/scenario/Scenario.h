#pragma once
// A scenario: what a user does with the simulated phone, as timed steps read
// from JSON (assets/scenarios/*.json):
//
//   { "description": "free text",
//     "steps": [
//       { "wait": 2.5 },                                       seconds
//       { "move": { "position": [0, 1.4, 0], "rotation": [35, 10, 2], "seconds": 1 } },
//                                                              phone pose (Euler degrees), reached
//                                                              linearly over "seconds" (0: at once)
//       { "tap": [540, 1170] },                                screen pixel, origin lower left
//       { "press": "OkButton" },                               centre of the named UI object
//       { "type": { "into": "NameInput", "text": "客厅" } },   focus the field, type, submit
//       { "back": 0.2 },                                       hold the back key (seconds)
//       { "pause": 1.0 },                                      app in the background (seconds)
//       { "expectText": "提示信息", "within": 1.0 }            a visible UI text, within seconds
//     ] }
//
// Every step may carry a "note" for readers. Unknown keys are refused.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace scenario {

enum class StepKind { Wait, Move, Tap, Press, Type, Back, Pause, ExpectText };

struct Step {
  StepKind kind = StepKind::Wait;
  float seconds = 0.0f;       // wait, move, back, pause; expectText: how long to wait for it
  engine::Vector3 position;   // move
  engine::Vector3 rotation;   // move, Euler degrees
  engine::Vector2 pixel;      // tap
  std::string name;           // press, type: the UI object's name
  std::string text;           // type, expectText
  std::string note;
};

struct ScenarioLoadResult;

struct Scenario {
  std::string name;  // file name for messages
  std::string description;
  std::vector<Step> steps;

  static ScenarioLoadResult Load(const std::string& path);
  static ScenarioLoadResult Parse(std::string_view text, std::string_view nameForMessages);
};

struct ScenarioLoadResult {
  std::optional<Scenario> scenario;
  std::string error;  // "<file>: steps[i].<field>: <problem>" when scenario is empty
  explicit operator bool() const { return scenario.has_value(); }
};

}  // namespace scenario

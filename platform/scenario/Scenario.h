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
//       { "look": { "from": [0, 1.4, -0.8], "at": [1, 0, -1.5], "seconds": 0.2 } },
//                                                              phone at "from" turned to look at "at"
//       { "tap": [540, 1170] },                                screen pixel, origin lower left
//       { "drag": { "from": [900, 270], "to": [100, 270], "seconds": 0.5 } },
//                                                              one finger down, moved, lifted
//       { "drag": { "from": [540, 900], "to": [540, 1500], "fingers": 2 } },
//                                                              two fingers side by side (kTwoFingerGap
//                                                              apart across, centred on the points)
//       { "tapPlan": [1.5, -1.6] },                            a point of the 2D plan in metres
//                                                              (x, world z), wherever the plan is
//                                                              drawn on the screen
//       { "dragPlan": { "from": [2, -1.6], "to": [2.3, -1.6], "seconds": 0.5 } },
//                                                              one finger down at a plan point,
//                                                              moved to another, lifted
//       { "press": "OkButton" },                               centre of the named UI object
//       { "press": "Inputs/Panel/OkButton" },                  ... or of a path below the first
//                                                              object with the first name
//       { "press": "MeasureButton", "ifShown": true },         ... skipped when it is not shown
//       { "type": { "into": "NameInput", "text": "客厅" } },   focus the field, type, submit
//       { "back": 0.2 },                                       hold the back key (seconds)
//       { "pause": 1.0 },                                      app in the background (seconds)
//       { "restart": "Start" },                                app closed and opened again on
//                                                              the named scene (shared state kept)
//       { "expectText": "提示信息", "within": 1.0 }            a visible UI text, within seconds
//       { "waitGone": "正在获取位置信息…", "within": 12 }     until the text is no longer shown;
//                                                              frames paced in real time while an
//                                                              HTTP transfer is in flight
//       { "shot": "tool-menu" }                                a picture of the screen named so
//                                                              (letters, digits, '-', '_'), when
//                                                              the player takes pictures
//     ] }
//
// Every step may carry a "note" for readers. Unknown keys are refused, and so
// are durations outside 0 to kMaxStepSeconds.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace scenario {

enum class StepKind { Wait, Move, Look, Tap, Drag, TapPlan, DragPlan, Press, Type, Back, Pause, Restart, ExpectText, WaitGone, Shot };

struct Step {
  StepKind kind = StepKind::Wait;
  float seconds = 0.0f;       // wait, move, back, pause; expectText, waitGone: how long to wait
  engine::Vector3 position;   // move
  engine::Vector3 rotation;   // move, Euler degrees
  engine::Vector3 target;     // look: the point looked at
  engine::Vector2 pixel;      // tap; drag: where the finger goes down (tapPlan, dragPlan: plan metres)
  engine::Vector2 pixelTo;    // drag: where it is lifted
  int fingers = 1;            // drag: 1 or 2
  std::string name;           // press, type: the UI object's name; restart: the scene; shot: the picture
  std::string text;           // type, expectText
  std::string note;
  bool ifShown = false;       // press: skip the step when the object is not shown
};

struct ScenarioLoadResult;

struct Scenario {
  static constexpr float kMaxStepSeconds = 3600.0f;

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

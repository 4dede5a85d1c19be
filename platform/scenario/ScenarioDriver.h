#pragma once
// Plays a Scenario on the simulated phone, frame by frame on the runtime's
// virtual clock (60 frames a second), the way a user would: taps and presses
// go through the touch input and the UI event system, the phone moves through
// the simulated tracking service. While it plays it keeps a time line of the
// UI texts that appear and disappear: what the user saw.
//
// The phone and device may be null for scenarios that neither move the phone
// nor use the back key or the background; a step that needs them then fails.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "scenario/Scenario.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine
namespace tracking {
class SimulatedTrackingService;
}
namespace device {
class Device;
}

namespace scenario {

struct TimelineEntry {
  double time;  // seconds of the virtual clock
  bool shown;   // false: the text disappeared
  std::string text;
};

struct RunResult {
  bool ok = true;
  bool appEnded = false;  // the app asked to quit; later steps were not played
  std::string error;      // "<file>: steps[i] (<kind>): <problem>" when not ok
};

class ScenarioDriver {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;
  // Pixels between the two fingers of a two-finger drag.
  static constexpr float kTwoFingerGap = 200.0f;

  ScenarioDriver(engine::Runtime& runtime, tracking::SimulatedTrackingService* phone, device::Device* device);

  // Takes the picture of a "shot" step: false with `problem` when it could
  // not be made. Without one, shot steps do nothing.
  using ShotHandler = std::function<bool(const std::string& name, std::string& problem)>;
  void SetShotHandler(ShotHandler handler) { shot_ = std::move(handler); }

  RunResult Run(const Scenario& scenario);
  // One frame, then the time line is brought up to date.
  void Frame();
  void RunFor(float seconds);
  // Called after every frame the driver runs (a window shows it and holds
  // the pace to the real clock); none by default.
  void SetFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }
  // Every non-empty UI text that shows right now: active, not faded out, and
  // not scrolled or clipped out of view.
  std::set<std::string> VisibleTexts() const;
  const std::vector<TimelineEntry>& timeline() const { return timeline_; }

 private:
  bool Play(const Step& step, std::string& problem);
  void TapAt(engine::Vector2 pixel);
  // One finger down at from, moved to to over `seconds`, lifted.
  void DragAt(engine::Vector2 from, engine::Vector2 to, float seconds, int fingers = 1);
  engine::GameObject* FindVisible(const std::string& name, std::string& problem) const;

  engine::Runtime& runtime_;
  tracking::SimulatedTrackingService* phone_;
  device::Device* device_;
  std::set<std::string> shown_;
  std::vector<TimelineEntry> timeline_;
  std::function<void()> frameObserver_;
  ShotHandler shot_;
};

}  // namespace scenario

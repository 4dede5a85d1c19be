/*
 * Plays the steps of a scenario in order against a running app. Run hands each step to Play, which
 * injects touches or keys, moves the phone or acts on the device, and advances the app through
 * Frame, so that virtual time passes only there. Frame also compares the visible texts with those
 * of the frame before and records the differences in the time line. Play reports failure by
 * returning false with a problem text; Run adds the step's index and kind and stops.
 */
#include "scenario/ScenarioDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "device/Device.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "net/HttpTransfer.h"
#include "tracking/SimulatedTrackingService.h"
#include "ui/ContentPoints.h"
#include "ui/InputField.h"
#include "ui/RectMask2D.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace scenario {
namespace {

// Gives the JSON key of a kind, so that an error names the step as the scenario file spells it.
const char* KindName(StepKind kind) {
  switch (kind) {
    case StepKind::Wait: return "wait";
    case StepKind::Move: return "move";
    case StepKind::Look: return "look";
    case StepKind::Tap: return "tap";
    case StepKind::Drag: return "drag";
    case StepKind::TapPlan: return "tapPlan";
    case StepKind::DragPlan: return "dragPlan";
    case StepKind::Press: return "press";
    case StepKind::Type: return "type";
    case StepKind::Back: return "back";
    case StepKind::Pause: return "pause";
    case StepKind::Restart: return "restart";
    case StepKind::WaitGone: return "waitGone";
    case StepKind::ExpectText: return "expectText";
    case StepKind::Shot: return "shot";
  }
  return "?";
}

// Rounds up to whole frames: 0.01 s is 0.6 of a frame and becomes 1, and 0 s stays 0. The small
// subtraction absorbs float rounding, so that 0.5 s stays 30 frames even if the division gives
// slightly more than 30.
int FramesFor(float seconds) { return static_cast<int>(std::ceil(seconds / ScenarioDriver::kFrameSeconds - 1e-4)); }

}  // namespace

ScenarioDriver::ScenarioDriver(engine::Runtime& runtime, tracking::SimulatedTrackingService* phone,
                               device::Device* device)
    : runtime_(runtime), phone_(phone), device_(device) {}

// Being a set, the result holds a text shown by several objects once, and it counts as gone only
// when the last of them stops showing it.
std::set<std::string> ScenarioDriver::VisibleTexts() const {
  std::set<std::string> visible;
  for (const ui::Text* t : runtime_.FindObjectsOfType<ui::Text>()) {
    if (t->text.empty() || t->drawnColor().a <= 0.01f) continue;
    const ui::Rect r = ui::RectMask2D::VisibleRect(*t->gameObject());
    if (r.width > 0.0f && r.height > 0.0f) visible.insert(t->text);  // not scrolled or clipped away
  }
  return visible;
}

// The time is read after the step, so entries carry the time at the end of the frame. A label
// changing from "A" to "B" gives two entries with the same time, first "A" disappearing, then "B"
// appearing. As shown_ starts empty, the first frame records all texts then visible as appearing.
void ScenarioDriver::Frame() {
  runtime_.Step(kFrameSeconds);
  std::set<std::string> now = VisibleTexts();
  const double time = runtime_.clock().time;
  for (const std::string& t : shown_)
    if (!now.count(t)) timeline_.push_back({time, false, t});
  for (const std::string& t : now)
    if (!shown_.count(t)) timeline_.push_back({time, true, t});
  shown_ = std::move(now);
  // Called last, so the observer finds the time line already up to date.
  if (frameObserver_) frameObserver_();
}

// Ends early when the app asks to quit; a duration of 0 runs no frame.
void ScenarioDriver::RunFor(float seconds) {
  for (int i = FramesFor(seconds); i > 0 && !runtime_.quitRequested(); --i) Frame();
}

void ScenarioDriver::TapAt(engine::Vector2 pixel) {
  runtime_.input().InjectTouchDown(0, pixel);
  runtime_.input().InjectTouchUp(0);
  Frame();  // down
  Frame();  // up and click
}

// Returns null and sets problem when the object is missing, is not a UI element or has its centre
// out of view.
engine::GameObject* ScenarioDriver::FindVisible(const std::string& name, std::string& problem) const {
  // "Inputs/Panel/OkButton": the first object named "Inputs", then that path below it.
  const size_t slash = name.find('/');
  // Without a slash the position is npos and substr gives the whole name. "Inputs/Panel/OkButton"
  // looks up "Inputs" here and "Panel/OkButton" below it.
  engine::GameObject* go = runtime_.Find(name.substr(0, slash));
  if (go && slash != std::string::npos) {
    engine::Transform* below = go->transform()->Find(std::string_view(name).substr(slash + 1));
    go = below && below->gameObject()->activeInHierarchy() ? below->gameObject() : nullptr;
  }
  if (!go) {
    problem = "no visible object named '" + name + "'";
    return nullptr;
  }
  if (!go->GetComponent<ui::RectTransform>()) {
    problem = "'" + name + "' is not a UI element";
    return nullptr;
  }
  // The centre is what counts because Press and Type tap there: a half-clipped button passes as
  // long as its centre shows.
  if (!ui::RectMask2D::VisibleRect(*go).Contains(go->GetComponent<ui::RectTransform>()->screenRect().center())) {
    problem = "'" + name + "' is out of view (scrolled or clipped away)";
    return nullptr;
  }
  return go;
}

// Runs one frame for the touch down, one for each move and two after the lift, so a drag of 0.5 s
// takes 1 + 30 + 2 = 33 frames. With two fingers and a gap of 200, a start at x = 540 puts them at
// 440 and 640.
void ScenarioDriver::DragAt(engine::Vector2 from, engine::Vector2 to, float seconds, int fingers) {
  // Two fingers stand side by side across the path's points.
  const engine::Vector2 side{fingers == 2 ? kTwoFingerGap * 0.5f : 0.0f, 0.0f};
  runtime_.input().InjectTouchDown(0, from - side);
  if (fingers == 2) runtime_.input().InjectTouchDown(1, from + side);
  Frame();
  // At least one move is made, so a drag of 0 s still reaches its end point and the division below
  // never has a zero divisor.
  const int frames = std::max(1, FramesFor(seconds));
  for (int i = 1; i <= frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    const engine::Vector2 at = from + (to - from) * t;
    runtime_.input().InjectTouchMove(0, at - side);
    if (fingers == 2) runtime_.input().InjectTouchMove(1, at + side);
    Frame();
  }
  runtime_.input().InjectTouchUp(0);
  if (fingers == 2) runtime_.input().InjectTouchUp(1);
  Frame();
  Frame();
}

bool ScenarioDriver::Play(const Step& step, std::string& problem) {
  switch (step.kind) {
    case StepKind::Wait:
      RunFor(step.seconds);
      return true;
    case StepKind::Move:
    case StepKind::Look: {
      if (!phone_) {
        problem = "no simulated phone to move";
        return false;
      }
      // The start pose is read once, before the loop; reading it in each round would interpolate
      // from an already moved pose and bend the linear path.
      const tracking::Pose from = phone_->phonePose();
      const engine::Quaternion to =
          step.kind == StepKind::Look
              ? engine::Quaternion::LookRotation(step.target - step.position, engine::Vector3::up())
              : engine::Quaternion::Euler(step.rotation);
      const int frames = std::max(1, FramesFor(step.seconds));
      // With 0 seconds there is one round with t = 1: the phone jumps to the goal and no frame
      // runs, so the app first steps with the new pose in a later step.
      for (int i = 1; i <= frames && !runtime_.quitRequested(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        phone_->SetCameraPose(engine::Vector3::Lerp(from.position, step.position, t),
                              engine::Quaternion::Slerp(from.rotation, to, t));
        if (step.seconds > 0.0f) Frame();
      }
      return true;
    }
    case StepKind::Tap:
      TapAt(step.pixel);
      return true;
    case StepKind::Drag:
      DragAt(step.pixel, step.pixelTo, step.seconds, step.fingers);
      return true;
    case StepKind::TapPlan:
    case StepKind::DragPlan: {
      // Both points are placed on the plan as it is drawn when the finger
      // goes down (the screen keeps that placing while a finger drags).
      const std::optional<engine::Vector2> from = ui::ContentPoints::At(ui::ContentPoints::kPlan, step.pixel);
      const std::optional<engine::Vector2> to = ui::ContentPoints::At(ui::ContentPoints::kPlan, step.pixelTo);
      // A tap has no second point, so a missing `to` matters only for a drag.
      if (!from || (step.kind == StepKind::DragPlan && !to)) {
        problem = "no 2D plan on the screen";
        return false;
      }
      if (step.kind == StepKind::TapPlan)
        TapAt(*from);
      else
        DragAt(*from, *to, step.seconds);
      return true;
    }
    case StepKind::Press: {
      engine::GameObject* go = FindVisible(step.name, problem);
      // The skip covers each reason FindVisible has for returning null, so a button that is
      // scrolled away is skipped as well. The problem text is cleared because the step counts as
      // played.
      if (!go && step.ifShown) {
        problem.clear();
        return true;
      }
      if (!go) return false;
      TapAt(go->GetComponent<ui::RectTransform>()->screenRect().center());
      return true;
    }
    case StepKind::Type: {
      engine::GameObject* go = FindVisible(step.name, problem);
      if (!go) return false;
      auto* field = go->GetComponent<ui::InputField>();
      if (!field) {
        problem = "'" + step.name + "' is not an input field";
        return false;
      }
      // The tap comes before the typing to give the field the focus, as a user would.
      TapAt(go->GetComponent<ui::RectTransform>()->screenRect().center());
      field->Type(step.text);
      field->Submit();
      Frame();
      return true;
    }
    case StepKind::Back:
      if (!device_) {
        problem = "no device for the back key";
        return false;
      }
      runtime_.input().InjectKeyDown(device::Device::kBackKey);
      // The key is held for at least one frame, so "back": 0 still lets the app step once with the
      // key down.
      RunFor(std::max(step.seconds, kFrameSeconds));
      runtime_.input().InjectKeyUp(device::Device::kBackKey);
      Frame();
      return true;
    case StepKind::Pause:
      if (!device_) {
        problem = "no device to send to the background";
        return false;
      }
      device_->Pause();
      // Frames go on while the app is in the background, so the virtual clock and the time line
      // advance during the pause.
      RunFor(step.seconds);
      device_->Resume();
      Frame();
      return true;
    case StepKind::Restart:
      if (!runtime_.scenes().Load(step.name)) {
        problem = "no scene named '" + step.name + "'";
        return false;
      }
      // The time line is kept across the restart: this frame records which texts went and which
      // came with the new scene.
      Frame();
      return true;
    case StepKind::WaitGone: {
      // A reply over the network does not come on the app's virtual clock:
      // while a transfer is in flight each frame waits a frame of real time.
      // Otherwise what is awaited runs on the virtual clock, without sleeping.
      for (int i = FramesFor(step.seconds); i > 0 && !runtime_.quitRequested(); --i) {
        if (!VisibleTexts().count(step.text)) return true;
        if (net::HttpTransfer::InFlight() > 0)
          std::this_thread::sleep_for(std::chrono::duration<float>(kFrameSeconds));
        Frame();
      }
      if (!VisibleTexts().count(step.text)) return true;
      problem = "the text '" + step.text + "' was still shown";
      return false;
    }
    case StepKind::Shot:
      return !shot_ || shot_(step.name, problem);
    case StepKind::ExpectText: {
      // Looks afresh because shown_ only reflects the last Frame and is empty before the first
      // one; inside the loop Frame has just updated it. A text that came and went before this step
      // does not count.
      if (VisibleTexts().count(step.text)) return true;
      for (int i = FramesFor(step.seconds); i > 0 && !runtime_.quitRequested(); --i) {
        Frame();
        if (shown_.count(step.text)) return true;
      }
      problem = "the text '" + step.text + "' did not show";
      return false;
    }
  }
  return true;
}

RunResult ScenarioDriver::Run(const Scenario& scenario) {
  RunResult result;
  for (size_t i = 0; i < scenario.steps.size(); ++i) {
    // An app that has quit is not a failure: ok stays true and appEnded tells that the remaining
    // steps were not played.
    if (runtime_.quitRequested()) {
      result.appEnded = true;
      return result;
    }
    const Step& step = scenario.steps[i];
    std::string problem;
    if (!Play(step, problem)) {
      result.ok = false;
      result.error = scenario.name + ": steps[" + std::to_string(i) + "] (" + KindName(step.kind) + "): " + problem;
      return result;
    }
  }
  // Catches a quit during the last step, which the test at the top of the loop no longer sees.
  result.appEnded = runtime_.quitRequested();
  return result;
}

}  // namespace scenario

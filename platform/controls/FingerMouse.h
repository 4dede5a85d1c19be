#pragma once
// The mouse as fingers on the phone screen, fed into engine::Input:
//  - left button: one finger (a click is a tap, a drag a one-finger drag);
//  - right button: two fingers either side of the pointer, whose spread
//    grows as the mouse moves up and shrinks as it moves down (a pinch);
//  - wheel: the same two fingers, spread by kWheelStepPixels a notch, lifted
//    kWheelIdleSeconds after the last notch.
// Positions are phone screen pixels (origin lower left, y up); the front end
// converts from its window. Real seconds (`now`) only time the wheel pinch.

#include "engine/Input.h"
#include "engine/Vector2.h"

namespace controls {

class FingerMouse {
 public:
  static constexpr int kFinger = 0;
  static constexpr int kPinchLeft = 1;
  static constexpr int kPinchRight = 2;
  static constexpr float kPinchStartSpread = 200.0f;  // pixels from the pointer to each finger
  static constexpr float kPinchMinSpread = 20.0f;
  static constexpr float kWheelStepPixels = 40.0f;
  static constexpr double kWheelIdleSeconds = 0.3;

  explicit FingerMouse(engine::Input& input) : input_(input) {}

  void LeftDown(engine::Vector2 at);
  void LeftUp();
  void RightDown(engine::Vector2 at);
  void RightUp();
  void MoveTo(engine::Vector2 at);
  // Notches of the wheel: positive spreads the fingers (zoom in).
  void Wheel(engine::Vector2 at, float notches, double now);
  // Lifts a wheel pinch that has been idle long enough.
  void Tick(double now);
  // Lifts every finger (the window lost focus, control changes hands).
  void LiftAll();

  bool fingerDown() const { return fingerDown_; }
  bool pinching() const { return pinch_ != Pinch::None; }

 private:
  enum class Pinch { None, RightButton, Wheel };
  void StartPinch(Pinch kind, engine::Vector2 at);
  void MovePinch();
  void EndPinch();

  engine::Input& input_;
  bool fingerDown_ = false;
  Pinch pinch_ = Pinch::None;
  engine::Vector2 pinchCentre_;
  float spread_ = kPinchStartSpread;
  float rightStartY_ = 0.0f;
  double lastWheel_ = 0.0;
};

}  // namespace controls

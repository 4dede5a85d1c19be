/*
 * Translates mouse events into touches, with at most one gesture active: the single finger or a
 * pinch. fingerDown_ and pinch_ record which touches are down, and the handlers check them first
 * so that downs and ups stay paired.
 */
#include "controls/FingerMouse.h"

#include <algorithm>

namespace controls {

using engine::Vector2;

void FingerMouse::LeftDown(Vector2 at) {
  if (fingerDown_ || pinching()) return;
  input_.InjectTouchDown(kFinger, at);
  fingerDown_ = true;
}

void FingerMouse::LeftUp() {
  if (!fingerDown_) return;
  input_.InjectTouchUp(kFinger);
  fingerDown_ = false;
}

void FingerMouse::RightDown(Vector2 at) {
  if (fingerDown_ || pinching()) return;
  StartPinch(Pinch::RightButton, at);
  rightStartY_ = at.y;
}

void FingerMouse::RightUp() {
  if (pinch_ == Pinch::RightButton) EndPinch();
}

void FingerMouse::MoveTo(Vector2 at) {
  if (fingerDown_) input_.InjectTouchMove(kFinger, at);
  if (pinch_ == Pinch::RightButton) {
    // Moving up 50 pixels gives a spread of 250; moving down 190 would give 10 and is held at 20,
    // so the fingers never meet or cross.
    spread_ = std::max(kPinchMinSpread, kPinchStartSpread + (at.y - rightStartY_));
    MovePinch();
  }
}

void FingerMouse::Wheel(Vector2 at, float notches, double now) {
  if (fingerDown_ || pinch_ == Pinch::RightButton || notches == 0.0f) return;
  // Only the first notch sets the centre; later ones keep it even if the pointer has moved. One
  // notch takes the spread from 200 to 240.
  if (pinch_ == Pinch::None) StartPinch(Pinch::Wheel, at);
  spread_ = std::max(kPinchMinSpread, spread_ + notches * kWheelStepPixels);
  MovePinch();
  lastWheel_ = now;
}

void FingerMouse::Tick(double now) {
  // Without regular calls a wheel pinch stays down until LiftAll, and LeftDown and RightDown are
  // ignored meanwhile.
  if (pinch_ == Pinch::Wheel && now - lastWheel_ >= kWheelIdleSeconds) EndPinch();
}

void FingerMouse::LiftAll() {
  LeftUp();
  if (pinching()) EndPinch();
}

void FingerMouse::StartPinch(Pinch kind, Vector2 at) {
  pinch_ = kind;
  pinchCentre_ = at;
  spread_ = kPinchStartSpread;
  input_.InjectTouchDown(kPinchLeft, at - Vector2{spread_, 0.0f});
  input_.InjectTouchDown(kPinchRight, at + Vector2{spread_, 0.0f});
}

void FingerMouse::MovePinch() {
  input_.InjectTouchMove(kPinchLeft, pinchCentre_ - Vector2{spread_, 0.0f});
  input_.InjectTouchMove(kPinchRight, pinchCentre_ + Vector2{spread_, 0.0f});
}

void FingerMouse::EndPinch() {
  input_.InjectTouchUp(kPinchLeft);
  input_.InjectTouchUp(kPinchRight);
  pinch_ = Pinch::None;
}

}  // namespace controls

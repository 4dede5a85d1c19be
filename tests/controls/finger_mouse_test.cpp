/*
 * Checks that mouse actions turn into touches: the left button gives one finger, the wheel or the
 * right button a pair of them. The mouse writes into the Input it was built with, and a test calls
 * BeginFrame before it looks at the resulting touches. Wheel and Tick are given the time in
 * seconds, so the end of an idle wheel pinch is tested without waiting.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "controls/FingerMouse.h"
#include "engine/Input.h"

using controls::FingerMouse;
using engine::Input;
using engine::TouchPhase;
using engine::Vector2;

namespace {

// Needs two touches; the pinch test asserts the count before its first call.
float Spread(const Input& in) {
  const engine::Touch& a = in.GetTouch(0);
  const engine::Touch& b = in.GetTouch(1);
  return std::hypot(a.position.x - b.position.x, a.position.y - b.position.y);
}

}  // namespace

TEST(FingerMouse, ClickIsATapAndDragMovesOneFinger) {
  Input in;
  FingerMouse mouse(in);
  mouse.LeftDown({540, 1170});
  mouse.LeftUp();
  // Press and release arrive before the same frame but are spread out: Began here, Ended in the
  // next frame, no touch in the third.
  in.BeginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.GetTouch(0).fingerId, FingerMouse::kFinger);
  in.BeginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 0);

  mouse.LeftDown({100, 100});
  in.BeginFrame();
  mouse.MoveTo({160, 80});
  in.BeginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  // The change since the previous frame: 160 - 100 = 60 and 80 - 100 = -20.
  EXPECT_FLOAT_EQ(in.GetTouch(0).deltaPosition.x, 60.0f);
  EXPECT_FLOAT_EQ(in.GetTouch(0).deltaPosition.y, -20.0f);
  mouse.LeftUp();
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_FALSE(mouse.fingerDown());
}

// A pinch by wheel or right drag: two fingers around the pointer whose
// distance grows on wheel-up / mouse-up and shrinks the other way.
TEST(FingerMouse, WheelAndRightDragPinchTwoFingers) {
  Input in;
  FingerMouse mouse(in);
  mouse.Wheel({540, 1170}, 1.0f, 10.0);
  in.BeginFrame();
  ASSERT_EQ(in.touchCount(), 2);
  const float start = Spread(in);
  EXPECT_FLOAT_EQ(start, 2 * FingerMouse::kPinchStartSpread);
  // The first frame shows the fingers at their start distance, the second the wheel step. Each
  // finger moves by one step, hence the factor 2.
  in.BeginFrame();
  EXPECT_FLOAT_EQ(Spread(in), start + 2 * FingerMouse::kWheelStepPixels) << "wheel up spreads";
  mouse.Wheel({540, 1170}, -3.0f, 10.1);
  in.BeginFrame();
  // Steps add up within one pinch: 1 - 3 = -2 steps, times two fingers gives -4.
  EXPECT_FLOAT_EQ(Spread(in), start - 4 * FingerMouse::kWheelStepPixels) << "wheel down pinches";
  mouse.Tick(10.1 + FingerMouse::kWheelIdleSeconds / 2);
  EXPECT_TRUE(mouse.pinching()) << "still wheeling";
  // The idle time counts from the last wheel event, at 10.1, not from the first.
  mouse.Tick(10.1 + FingerMouse::kWheelIdleSeconds);
  EXPECT_FALSE(mouse.pinching());
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Ended);
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 0);

  mouse.RightDown({500, 1000});
  in.BeginFrame();
  mouse.MoveTo({500, 1100});  // up by 100
  in.BeginFrame();
  // Each finger moves by the pointer's full 100 pixels, so the distance grows by 200.
  EXPECT_FLOAT_EQ(Spread(in), 2 * (FingerMouse::kPinchStartSpread + 100));
  mouse.MoveTo({500, 0});  // far down: the fingers never cross
  in.BeginFrame();
  EXPECT_FLOAT_EQ(Spread(in), 2 * FingerMouse::kPinchMinSpread);
  mouse.LeftDown({10, 10});  // a left click during a pinch is no third finger
  mouse.RightUp();
  in.BeginFrame();
  // Lifted fingers are still reported for one frame, so the count is 2 before it drops to 0.
  EXPECT_EQ(in.touchCount(), 2);
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

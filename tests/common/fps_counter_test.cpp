/*
 * Checks the frame rate label's text on its own, then runs the counter in a runtime with fixed 1
 * ms frames. The counter adds up frames until half a second has passed, turns them into a rate,
 * starts over, and draws the label with the latest rate.
 */
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "common/FPSCounter.h"

namespace {

TEST(FPSCounterLabel, GroupSeparatorsAndTwoDecimals) {
  struct Case {
    float rate;
    const char* text;
  };
  // 12345678 is first cut to seven digits, 12345680, and then grouped, so the last digits differ
  // from the input.
  const Case cases[] = {
      {0.0f, "fps:0.00"},
      {59.994f, "fps:59.99"},
      {59.995f, "fps:60.00"},  // halves round away from zero
      {0.125f, "fps:0.13"},
      {999.999f, "fps:1,000.00"},
      {1234.5f, "fps:1,234.50"},
      {123456.7f, "fps:123,456.70"},
      {1234567.0f, "fps:1,234,567.00"},
      {12345678.0f, "fps:12,345,680.00"},  // a float prints 7 significant digits
      {-1234.5f, "fps:-1,234.50"},
      {0.004f, "fps:0.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(FPSCounter::LabelText(c.rate), c.text) << c.rate;
}

// 1000 frames a second: measured once at least 0.5 s have passed since
// start-up, counting the frames of that interval.
TEST(FPSCounterOverlay, MeasuresEachIntervalAndDrawsTheLabelTopRight) {
  engine::Runtime rt;
  auto* counter = rt.CreateObject("FPS")->AddComponent<FPSCounter>();
  rt.RunFrames(1, 0.001f);
  const double started = counter->lastInterval;
  EXPECT_EQ(counter->fps, 0.0f);
  // 600 frames make 0.6 s, enough for one measurement but not for two.
  rt.RunFrames(600, 0.001f);
  EXPECT_GT(counter->lastInterval, started + 0.5);
  EXPECT_NEAR(counter->fps, 1000.0f, 5.0f);
  // Without a restart after the measurement the count would stand above 600.
  EXPECT_LT(counter->frames, 501);

  ASSERT_EQ(rt.guiLabels().size(), 1u);
  const engine::GuiLabel& label = rt.guiLabels()[0];
  EXPECT_EQ(label.text, FPSCounter::LabelText(counter->fps));
  EXPECT_EQ(label.text.substr(0, 6), "fps:1,") << label.text;  // just above 1000
  // The label starts 250 from the right edge and is 200 wide, which leaves a margin of 50.
  EXPECT_FLOAT_EQ(label.x, 1080.0f - 250.0f);
  EXPECT_FLOAT_EQ(label.y, 0.0f);
  EXPECT_FLOAT_EQ(label.width, 200.0f);
  EXPECT_FLOAT_EQ(label.height, 200.0f);
  EXPECT_EQ(label.color, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(label.fontSize, 50);
}

}  // namespace

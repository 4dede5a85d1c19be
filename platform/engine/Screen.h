#pragma once
// The device screen in pixels; origin at the lower left, y up.

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

struct ScreenState {
  int width = 1080;
  int height = 2340;
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  int sleepTimeout = -2;  // -2: system setting, -1: never sleep
  // Device pixels per point (a browser's CSS pixel, Android's dp), which
  // root canvases scale their UI by (ui::Canvas::ScaleFactor); 0 when the
  // host does not say, and the UI is laid out in plain pixels.
  float pixelsPerPoint = 0.0f;
};

class Screen {
 public:
  static int width();
  static int height();
  static ScreenState& state();
};

}  // namespace engine

#pragma once
// The runtime's virtual clock. Only Runtime::Step advances it, so tests and
// scenarios move time exactly. Read through engine::Time from components.

namespace engine {

struct Clock {
  float deltaTime = 0.0f;          // scaled seconds of this frame (fixed step inside FixedUpdate)
  float unscaledDeltaTime = 0.0f;  // real seconds of this frame
  double time = 0.0;               // scaled seconds since start
  double unscaledTime = 0.0;       // real seconds since start
  double fixedTime = 0.0;          // scaled time of the last physics step
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  long frameCount = 0;
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float fixedDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static long frameCount();
};

}  // namespace engine

#pragma once
// Polls the screen size and orientation every CheckDelay seconds and raises
// the process-wide OnDeviceChange(width, height) when either changes (twice
// in one poll when both do, size first). Its state is class-wide; once any
// watcher has been destroyed, isAlive stays cleared and polling ends.

#include <utility>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Screen.h"

class DeviceChanged : public engine::Component {
 public:
  static inline engine::Event<int, int> OnDeviceChange;
  static inline float CheckDelay = 0.06f;
  static inline std::pair<int, int> resolution{0, 0};
  static inline engine::ScreenOrientation orientation = engine::ScreenOrientation::Portrait;
  static inline bool isAlive = true;

  void Start() override;
  void OnDestroy() override;

  engine::Routine CheckForChange();
};

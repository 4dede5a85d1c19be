#pragma once
// What a session is asked to do. Comes with the scene; handed to
// TrackingService::ConfigureSession.

namespace tracking {

enum class PlaneFinding { Disabled, Horizontal, Vertical, HorizontalAndVertical };
enum class FocusMode { Fixed, Auto };
enum class PowerMode { Normal, PowerSaving, Performance };
enum class LightEstimation { Disabled, AmbientIntensity };

struct TrackingConfig {
  PlaneFinding planeFinding = PlaneFinding::HorizontalAndVertical;
  FocusMode focus = FocusMode::Auto;
  PowerMode power = PowerMode::Normal;
  LightEstimation light = LightEstimation::AmbientIntensity;
  bool sceneMesh = false;  // build the scene mesh each frame
};

}  // namespace tracking

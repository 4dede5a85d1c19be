#pragma once
// A location service on the runtime's virtual clock (unscaled time): Start()
// enters Initializing, and `initSeconds` later the service is Running with
// the configured fix, or Failed when the failure switch is set. An infinite
// (or negative) initSeconds keeps it initialising for ever, which is how a
// world file says "never comes up".
//
// Holds a reference to the clock; the clock must outlive the service.

#include "device/LocationService.h"
#include "engine/Time.h"

namespace device {

class SimulatedLocationService : public LocationService {
 public:
  explicit SimulatedLocationService(const engine::Clock& clock) : clock_(&clock) {}

  bool isEnabledByUser() const override { return enabledByUser_; }
  LocationServiceStatus status() const override;
  void Start() override;
  void Stop() override;
  LocationInfo lastData() const override;

  // --- switches of the simulated phone
  void SetEnabledByUser(bool enabled) { enabledByUser_ = enabled; }
  void SetInitSeconds(double seconds) { initSeconds_ = seconds; }
  double initSeconds() const { return initSeconds_; }
  // When set, a start ends in Failed instead of Running.
  void SetFailsToStart(bool fails) { failsToStart_ = fails; }
  void SetFix(const LocationInfo& fix) { fix_ = fix; }
  const LocationInfo& fix() const { return fix_; }
  // Number of Start() calls that were not ignored (for tests and scenarios).
  int startCount() const { return startCount_; }

 private:
  double now() const { return clock_->unscaledTime; }

  const engine::Clock* clock_;
  bool enabledByUser_ = true;
  double initSeconds_ = 1.0;
  bool failsToStart_ = false;
  LocationInfo fix_{};

  enum class Phase { Stopped, Started, FailedAtOnce };
  Phase phase_ = Phase::Stopped;
  double startedAt_ = 0.0;
  int startCount_ = 0;
};

}  // namespace device

/*
 * Works out the service's status from the clock whenever it is asked, so no update call is needed.
 * Start() records the time, and status() compares it with the current time; Start() and lastData()
 * both go through status().
 */
#include "device/SimulatedLocationService.h"

#include <cmath>

namespace device {

const char* ToString(LocationServiceStatus status) {
  switch (status) {
    case LocationServiceStatus::Stopped: return "Stopped";
    case LocationServiceStatus::Initializing: return "Initializing";
    case LocationServiceStatus::Running: return "Running";
    case LocationServiceStatus::Failed: return "Failed";
  }
  return "Stopped";
}

// Started at 10.0 with initSeconds 1.0, it reads Initializing until about 11.0. Changing
// initSeconds or the failure switch after Start() also affects the start under way.
LocationServiceStatus SimulatedLocationService::status() const {
  switch (phase_) {
    case Phase::Stopped: return LocationServiceStatus::Stopped;
    case Phase::FailedAtOnce: return LocationServiceStatus::Failed;
    case Phase::Started: break;
  }
  const bool comesUp = std::isfinite(initSeconds_) && initSeconds_ >= 0.0;
  // A small slack so that "1 s later" on a 60 Hz clock counts as 1 s.
  if (!comesUp || now() + 1e-6 < startedAt_ + initSeconds_) return LocationServiceStatus::Initializing;
  return failsToStart_ ? LocationServiceStatus::Failed : LocationServiceStatus::Running;
}

void SimulatedLocationService::Start() {
  const LocationServiceStatus s = status();
  // Failed is not in this test, so a failed service can be started again without Stop().
  if (s == LocationServiceStatus::Initializing || s == LocationServiceStatus::Running) return;
  ++startCount_;
  // The user's switch is tested only here; turning it off later does not end a running service.
  if (!enabledByUser_) {
    phase_ = Phase::FailedAtOnce;
    return;
  }
  phase_ = Phase::Started;
  startedAt_ = now();
}

void SimulatedLocationService::Stop() { phase_ = Phase::Stopped; }

LocationInfo SimulatedLocationService::lastData() const {
  return status() == LocationServiceStatus::Running ? fix_ : LocationInfo{};
}

}  // namespace device

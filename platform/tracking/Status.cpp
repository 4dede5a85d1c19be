/*
 * Maps each status value to a fixed name, one overload per enum. The views point at string
 * literals, so they stay valid for the whole run and callers need not copy them.
 */
#include "tracking/Status.h"

namespace tracking {

std::string_view ToString(InstallFailure failure) {
  switch (failure) {
    case InstallFailure::None: return "none";
    case InstallFailure::ConnectTimeout: return "connectTimeout";
    case InstallFailure::DeviceNotCompatible: return "deviceNotCompatible";
    case InstallFailure::SystemVersionNotCompatible: return "systemVersionNotCompatible";
    case InstallFailure::UserDeclined: return "userDeclined";
    case InstallFailure::Other: return "other";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer. With no
  // default in the switch, a compiler can still warn when a new enumerator lacks a name.
  return "other";
}

std::string_view ToString(SessionFailure failure) {
  switch (failure) {
    case SessionFailure::None: return "none";
    case SessionFailure::CameraPermissionDenied: return "cameraPermissionDenied";
    case SessionFailure::DeviceNotCompatible: return "deviceNotCompatible";
    case SessionFailure::ServiceTooOld: return "serviceTooOld";
    case SessionFailure::ServiceNotInstalled: return "serviceNotInstalled";
    case SessionFailure::ConfigurationNotSupported: return "configurationNotSupported";
    case SessionFailure::Other: return "other";
  }
  return "other";
}

std::string_view ToString(TrackingState state) {
  switch (state) {
    case TrackingState::Tracking: return "tracking";
    case TrackingState::Paused: return "paused";
    case TrackingState::Stopped: return "stopped";
  }
  return "stopped";
}

}  // namespace tracking

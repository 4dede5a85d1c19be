#pragma once
// Plain status values of the AR tracking service. The numeric values of
// EngineKind, InstallStatus, TrackingState and TrackableQuery are the ones the
// application's code refers to; the failure kinds have no fixed numbers.

#include <string_view>

namespace tracking {

// Which tracking engine the service drives.
enum class EngineKind { None = 0, Vendor = 1 };

// Successful answers of an install request.
enum class InstallStatus { Installed = 0, InstallRequested = 1 };

// Ways an install request can fail. Other stands for anything the
// application does not recognise; it is meant to be passed on, not handled.
enum class InstallFailure {
  None,
  ConnectTimeout,             // the service could not reach its server
  DeviceNotCompatible,        // this phone can never run the engine
  SystemVersionNotCompatible, // the operating system is too old
  UserDeclined,               // the user refused to install the service app
  Other,
};

// Ways creating, configuring or resuming a session can fail.
enum class SessionFailure {
  None,
  CameraPermissionDenied,
  DeviceNotCompatible,
  ServiceTooOld,              // the installed service app is too old
  ServiceNotInstalled,        // the service app is missing
  ConfigurationNotSupported,  // the device cannot run the requested configuration
  Other,
};

// Tracking state of the session, and of each plane.
enum class TrackingState { Tracking = 0, Paused = 1, Stopped = 2 };

// Which planes a plane query returns: all known, only those found in the
// latest frame, or those found or changed in the latest frame.
enum class TrackableQuery { All = 0, New = 1, Updated = 2 };

// Lower-case names as used in world files and log lines.
std::string_view ToString(InstallFailure failure);
std::string_view ToString(SessionFailure failure);
std::string_view ToString(TrackingState state);

}  // namespace tracking

#pragma once
// The phone's location service: one position fix at a time, after a start
// that takes a while. Main thread only; the status moves on with the clock,
// so read status() again each time rather than keeping it.
//
//   Stopped --Start()--> Initializing --(time passes)--> Running or Failed
//   any --Stop()--> Stopped
//
// Starting while the user has switched location off fails at once. Starting
// while Initializing or Running changes nothing.

namespace device {

enum class LocationServiceStatus { Stopped = 0, Initializing = 1, Running = 2, Failed = 3 };

// "Stopped", "Initializing", "Running", "Failed".
const char* ToString(LocationServiceStatus status);

// One fix: WGS-84 degrees, metres above the ellipsoid, seconds since 1970.
struct LocationInfo {
  float latitude = 0.0f;
  float longitude = 0.0f;
  float altitude = 0.0f;
  float horizontalAccuracy = 0.0f;
  double timestamp = 0.0;
};

class LocationService {
 public:
  virtual ~LocationService() = default;

  // The user's switch in the phone's settings.
  virtual bool isEnabledByUser() const = 0;
  virtual LocationServiceStatus status() const = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  // The last fix while Running; all zeros otherwise (what the phone reports).
  virtual LocationInfo lastData() const = 0;
};

}  // namespace device

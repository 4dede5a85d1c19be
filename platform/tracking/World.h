#pragma once
// A simulated surrounding for SimulatedTrackingService, read from a JSON
// world file (assets/worlds/*.json).
//
// File layout (every section but "planes" may be left out; the defaults
// are the succeeding ones shown here):
//
//   {
//     "description": "free text",
//     "screen":   { "width": 1080, "height": 2340 },            pixels, portrait;
//                 optional "pixelsPerPoint": 3 (0.5 to 8): the UI then scales to the screen
//     "camera":   { "fieldOfView": 60,                           vertical, degrees
//                   "position": [0, 1.4, 0],                     start pose, metres
//                   "rotation": [0, 0, 0] },                     Euler degrees (z, x, y order)
//     "compass":  { "trueHeading": 0 },                          degrees in [0, 360): heading of the
//                                                                tracking space's +z (north lies at
//                                                                -trueHeading from +z, clockwise)
//     "location": { "enabled": true, "latitude": 30.460993, "longitude": 114.40957,
//                   "altitude": 0, "horizontalAccuracy": 5 },
//     "clock":    { "timeZone": "Asia/Shanghai" },               the phone's zone, a tz database name;
//                                                                left out: the machine's zone
//     "network":  { "reachable": true },
//     "ar": {
//       "engineAvailable": true,                                 false: device cannot run the engine
//       "install": { "needed": false, "answer": "installed" },   answer: installed | connectTimeout |
//                                                                deviceNotCompatible | systemVersionNotCompatible |
//                                                                userDeclined | other
//       "cameraPermission": { "alreadyGranted": false, "answer": "granted" },  answer: granted | denied
//       "session": { "create": "ok", "configure": "ok", "resume": "ok" }      ok or a session failure:
//                  cameraPermissionDenied | deviceNotCompatible | serviceTooOld | serviceNotInstalled |
//                  configurationNotSupported | other
//     },
//     "noise":    { "seed": 7, "hitJitter": 0.015, "planeTilt": 1.0,  a real phone's errors, all 0 (off)
//                   "headingJitter": 3.0, "driftPerMetre": 0.002 },  by default: see TrackingNoise.h
//     "planes": [ { "id": "floor", "kind": "floor" | "table" | "wall",
//                   "discoveredAt": 1.5,                         seconds after the session first runs
//                   "vertices": [[x, y, z], ...] } ]             tracking space, at least 3
//   }
//
// Install: when "needed", the first request starts the install flow
// (InstallRequested); later requests give "answer". When not needed, a
// failing "answer" is the result of every request.
//
// Unknown fields are refused, so a misspelt switch cannot silently keep its
// default. Errors read "<file>: <field>: <problem>", the field written as a
// path such as planes[2].vertices[0].

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tracking/Plane.h"
#include "tracking/Pose.h"
#include "tracking/Status.h"
#include "tracking/TrackingNoise.h"

namespace tracking {

struct WorldPlane {
  Plane plane;              // built geometry, tracking state Stopped
  double discoveredAt = 0;  // seconds after the session first runs
};

struct WorldLocation {
  bool enabled = true;
  double latitude = 30.460993;
  double longitude = 114.40957;
  double altitude = 0.0;
  float horizontalAccuracy = 5.0f;  // metres
};

struct WorldDevice {
  bool engineAvailable = true;
  bool installNeeded = false;
  InstallFailure installAnswer = InstallFailure::None;  // None: installs fine
  bool cameraPermissionGranted = false;                 // granted before the app asks
  bool cameraPermissionAnswer = true;                   // what the user answers when asked
  SessionFailure createFailure = SessionFailure::None;
  SessionFailure configureFailure = SessionFailure::None;
  SessionFailure resumeFailure = SessionFailure::None;
};

struct WorldLoadResult;

struct World {
  std::string name;  // file name used in messages
  std::string description;
  int screenWidth = 1080;
  int screenHeight = 2340;
  float pixelsPerPoint = 0.0f;  // 0: not given, the UI is laid out in pixels
  float fieldOfView = 60.0f;
  Pose startPose{{0.0f, 1.4f, 0.0f}, {}};
  float trueHeading = 0.0f;
  WorldLocation location;
  std::string timeZone;  // the phone clock's zone; empty: the machine's
  bool networkReachable = true;
  WorldDevice device;
  TrackingNoise noise;
  std::vector<WorldPlane> planes;

  // Reads a world file; the message names the path as given.
  static WorldLoadResult Load(const std::string& path);
  // Reads world text; nameForMessages stands for the file in messages.
  static WorldLoadResult Parse(std::string_view text, std::string_view nameForMessages);
};

struct WorldLoadResult {
  std::optional<World> world;
  std::string error;  // "<file>: <field>: <problem>" when world is empty
  explicit operator bool() const { return world.has_value(); }
};

}  // namespace tracking

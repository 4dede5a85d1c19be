#pragma once
// How well Halvorn measures a room on a noisy phone: plays a room's
// measuring scenario on the simulated phone, headless, with the world's
// noise set as asked, and compares the closed run it measured with the
// room's true corners: every wall's length, the floor area, and the north
// angle against the one an exact compass gives.
//
// Uses the app's shared state (the segment collection, the measuring height,
// the north angle) and leaves it reset. Main thread only.

#include <string>
#include <vector>

#include "tracking/TrackingNoise.h"

namespace cli {

struct AccuracyRoom {
  std::string name;
  std::string world;     // file under assets/worlds/
  std::string scenario;  // file under assets/scenarios/
  std::vector<std::pair<double, double>> corners;  // true corners (x, z), in the order the scenario taps them
};

struct AccuracyResult {
  bool ok = false;
  std::string problem;          // why there is no result
  double worstWallError = 0;    // metres
  double areaError = 0;         // fraction of the true area
  double northError = 0;        // degrees
  std::vector<double> walls;    // measured wall lengths, metres
};

// The default room, an L-shaped room and a long narrow room.
const std::vector<AccuracyRoom>& AccuracyRooms();

// Plays the room's scenario; sourceDir is the checkout holding assets/.
AccuracyResult MeasureRoom(const AccuracyRoom& room, const tracking::TrackingNoise& noise,
                           const std::string& sourceDir);

}  // namespace cli

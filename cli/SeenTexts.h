#pragma once
// The demo's time line, told compactly: each text that showed on the screen
// once, in the order it first showed, with every stretch of time it stayed
// ("3.68-6.95, 8.23-9.38"); a text still on the screen at the end has an
// open stretch ("14.67-"). Line breaks inside a text print as spaces.

#include <ostream>
#include <string>
#include <vector>

#include "scenario/ScenarioDriver.h"

namespace cli {

struct SeenText {
  std::string text;
  struct Stretch {
    double shown;
    double gone;  // negative: still on the screen at the end
  };
  std::vector<Stretch> stretches;
};

class SeenTexts {
 public:
  // From the driver's raw show and hide events, in time order.
  static std::vector<SeenText> From(const std::vector<scenario::TimelineEntry>& events);
  static void Print(const std::vector<SeenText>& texts, std::ostream& out);
  // Every raw event on its own line ("  3.68 + OK").
  static void PrintRaw(const std::vector<scenario::TimelineEntry>& events, std::ostream& out);
};

}  // namespace cli

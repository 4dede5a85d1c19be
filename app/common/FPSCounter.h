#pragma once
// Frame-rate overlay for diagnostics: counts frames over intervals of at
// least updateInterval seconds of real time and, in every GUI pass, draws
// "fps:<rate>" (group separators, two decimals: "1,234.50") in a 200 x 200
// label 250 px from the right edge at the top of the screen, in opaque red
// at font size 50.

#include <string>

#include "engine/Color.h"
#include "engine/Component.h"

class FPSCounter : public engine::Component {
 public:
  static constexpr engine::Color kLabelColor{1, 0, 0, 1};
  static constexpr int kLabelFontSize = 50;

  float updateInterval = 0.5f;  // seconds of real time per measurement
  double lastInterval = 0.0;    // real time the current interval began
  int frames = 0;               // frames counted in the current interval
  float fps = 0.0f;             // rate of the last finished interval

  void Start() override;
  void Update() override;
  void OnGUI() override;

  // The label text for a rate: "fps:" and the rate with group separators
  // and two decimals, rounded half away from zero on its 7-digit form.
  static std::string LabelText(float rate);
};

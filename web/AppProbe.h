#pragma once
// What the page (and the browser test) can read of the running app, as
// text: the texts on screen, where a named element is, the measured
// segments as the Linux demo prints them. It reads and never acts: typing
// reaches the app through the page's text element, as a person's does.

#include <string>

namespace engine {
class Runtime;
}

namespace web {

class AppProbe {
 public:
  // JSON array of the texts visible now (shown, not faded out, not clipped away).
  static std::string VisibleTexts(const engine::Runtime& runtime);
  // JSON {"x": .., "y": ..}: the screen pixel (origin lower left) at the
  // centre of the visible UI element `path` ("Inputs/Panel/OkButton": the
  // first object named Inputs, then that path below it), or {"error": why}.
  static std::string ElementCentre(const engine::Runtime& runtime, const std::string& path);
  // JSON {"x": .., "y": ..}: the screen pixel (origin lower left) of the
  // plan point (x, z) metres on the 2D plan shown now, or {"error": why}.
  static std::string PlanPoint(float x, float z);
  // The segment table, in the Linux demo's layout.
  static std::string SegmentTable();
};

}  // namespace web

/*
 * Switches the page's compass on and off and keeps its latest heading at 0 or more and below 360.
 */
#include "web/WebCompass.h"

#include <cmath>

#include "web/PageCalls.h"

namespace web {

void WebCompass::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  heading_ = 0.0f;
  halvorn_page_compass(on ? 1 : 0);
}

void WebCompass::SetHeading(float degrees) {
  if (!enabled_ || !std::isfinite(degrees)) return;
  float h = std::fmod(degrees, 360.0f);
  if (h < 0.0f) h += 360.0f;
  // Adding 360 to a tiny negative remainder can round to 360 itself.
  heading_ = h >= 360.0f ? 0.0f : h;
}

}  // namespace web

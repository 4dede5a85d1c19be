#pragma once
// Shows how to close a room: while the live point rests on the open run's
// first corner, the corner is ringed, the reticle's cross turns green and a
// short hint says that OK or a tap closes the room. After a room is closed
// its area shows for a moment.
//
// The measuring controller calls SetClosing every frame and ShowArea when a
// tap or OK has closed a run. Scene-set references may each be none; what
// is missing is not shown. Main thread only.

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vector3.h"

#include <string>

namespace engine {
class GameObject;
}
namespace ui {
class Image;
}
namespace Common {
class Toast;
}

class ClosingHint : public engine::Component {
 public:
  static constexpr const char* kHint = "点击屏幕或按OK闭合房间";
  static constexpr engine::Color kClosingColor{0.2f, 0.9f, 0.35f, 1.0f};

  engine::GameObject* hint = nullptr;          // scene-set: carries the hint's text
  engine::GameObject* cornerMarker = nullptr;  // scene-set: the ring put round the first corner
  ui::Image* crosshair = nullptr;              // scene-set: the reticle's cross on the screen
  Common::Toast* toast = nullptr;              // scene-set: where the area shows

  void Start() override;
  // On: the hint, the ring at `corner` and the green cross; off: all gone.
  void SetClosing(bool closing, engine::Vector3 corner = {});
  bool closing() const { return closing_; }
  // "面积 12.80 m²" for a moment.
  void ShowArea(float squareMetres);
  static std::string AreaText(float squareMetres);

 private:
  bool closing_ = false;
  engine::Color crossColor_ = engine::Color::white();
};

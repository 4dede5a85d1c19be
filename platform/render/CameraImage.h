#pragma once
// What the phone's camera sees, drawn before the app's scene, as the camera
// image would be on a phone. The renderer asks for it each frame; a
// simulated phone draws its world from the tracking pose (WorldCameraImage),
// a browser build would show the camera feed instead.

#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace engine {
class Mesh;
class Texture2D;
}  // namespace engine

namespace render {

struct CameraImageView {
  engine::Vector3 position;
  engine::Quaternion rotation;
  float fieldOfView = 60.0f;  // vertical, degrees
  // Where no item is drawn (the sky around a room): the frame is cleared to
  // it, which costs nothing, where a surface behind everything would still
  // be rasterised under the whole picture.
  engine::Color background = engine::Color::black();
};

// One surface of the picture, lit softly.
struct CameraImageItem {
  std::shared_ptr<engine::Mesh> mesh;
  engine::Matrix4x4 model = engine::Matrix4x4::identity();
  engine::Color color = engine::Color::white();
  std::shared_ptr<engine::Texture2D> texture;  // null: the colour alone
};

class CameraImage {
 public:
  virtual ~CameraImage() = default;
  // Where the camera is this frame and the picture's background; false when
  // there is no picture (the AR session does not run yet), and the app's
  // background shows instead.
  virtual bool View(CameraImageView& view) = 0;
  virtual const std::vector<CameraImageItem>& items() = 0;
};

}  // namespace render

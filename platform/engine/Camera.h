#pragma once
// A perspective camera. It looks along its object's +Z axis with +Y up and
// +X to the right (the engine's left-handed frame); its object's scale does
// not affect the view. The picture fills the whole screen (Runtime::screen()
// of the camera's Runtime), so the aspect ratio is the screen's.
//
// Screen points are pixels with the origin at the lower left and y up; the
// centre of the screen is (width / 2, height / 2). The renderer reads the
// remaining fields; nothing here draws.
//
// With a targetTexture the camera draws into that texture instead of onto
// the screen (before every camera that draws onto the screen), at the
// screen's size, and a RawImage showing the texture puts the picture in
// the UI. The texture's own pixels are not used.

#include <memory>

#include "Color.h"
#include "Component.h"
#include "Layers.h"
#include "Ray.h"
#include "Vector2.h"
#include "Vector3.h"

namespace engine {

class Texture2D;

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;  // cameras draw in increasing depth
  int cullingMask = LayerMask::kAllLayers;
  Color backgroundColor{0.0f, 0.0f, 0.0f, 0.0f};  // what the picture is cleared to
  std::shared_ptr<Texture2D> targetTexture;         // null: the screen

  // The first enabled camera, in scene order, on an active object tagged
  // "MainCamera" in the current Runtime; nullptr when there is none.
  static Camera* main();

  int pixelWidth() const;
  int pixelHeight() const;
  // Width over height of the screen.
  float aspect() const;

  // Ray from the near plane through the screen point, in world space.
  Ray ScreenPointToRay(Vector2 pixel) const;
  // Screen pixel of a world point (x, y) and its depth along the camera's
  // forward axis in metres (z). Points behind the camera (z < 0) come out
  // mirrored, as through a pinhole; check z before using x and y.
  Vector3 WorldToScreenPoint(Vector3 world) const;
};

}  // namespace engine

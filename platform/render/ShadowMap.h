#pragma once
// The depth map of the one directional light that casts shadows: rendered
// from the light with an orthographic box fitted around what the camera
// draws, then sampled (with hardware comparison) by the lit shader.

#include "engine/Matrix4x4.h"
#include "engine/Vector3.h"

namespace render {

class ShadowMap {
 public:
  static constexpr int kSize = 2048;
  ShadowMap();
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Binds the map for drawing depth from a light shining along `direction`
  // over the axis-aligned box [lo, hi], and clears it. lightMatrix() then
  // maps world points to the light's clip space.
  void Begin(engine::Vector3 direction, engine::Vector3 lo, engine::Vector3 hi);
  const engine::Matrix4x4& lightMatrix() const { return lightMatrix_; }
  unsigned texture() const { return texture_; }

 private:
  unsigned framebuffer_ = 0;
  unsigned texture_ = 0;
  engine::Matrix4x4 lightMatrix_ = engine::Matrix4x4::identity();
};

}  // namespace render

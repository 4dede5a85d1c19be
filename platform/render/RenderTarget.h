#pragma once
// An off-screen framebuffer of a fixed size: an RGBA8 colour buffer and a
// depth buffer. Bind it, draw a frame, read the pixels back. Needs a current
// GraphicsContext for its whole life (created, used and destroyed with the
// same context current).

#include <memory>

namespace engine {
class Texture2D;
}

namespace render {

class RenderTarget {
 public:
  // Precondition: width, height > 0 and within the context's limits.
  RenderTarget(int width, int height);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // False when the driver refused the buffers (logged once at creation).
  bool complete() const { return complete_; }
  // Binds the framebuffer for drawing and sets the viewport to all of it.
  void Bind() const;
  // The colour buffer as a texture, rows bottom first as Texture2D stores them.
  std::shared_ptr<engine::Texture2D> ReadPixels() const;

 private:
  int width_;
  int height_;
  unsigned framebuffer_ = 0;
  unsigned colour_ = 0;
  unsigned depth_ = 0;
  bool complete_ = false;
};

}  // namespace render

#pragma once
// Shows an RGBA picture (rows top first) in a rectangle of the bound
// framebuffer: one texture, one quad, OpenGL ES 3.0. Needs the same current
// context for its whole life.

#include <cstdint>
#include <vector>

namespace window {

class ImageQuad {
 public:
  ImageQuad();
  ~ImageQuad();
  ImageQuad(const ImageQuad&) = delete;
  ImageQuad& operator=(const ImageQuad&) = delete;

  bool ok() const { return program_ != 0; }
  // Replaces the picture.
  void Upload(const std::vector<std::uint8_t>& rgba, int width, int height);
  // Draws it over the framebuffer rectangle (pixels, origin lower left) of a
  // framebuffer this size.
  void Draw(int x, int y, int width, int height, int framebufferWidth, int framebufferHeight) const;

 private:
  unsigned program_ = 0;
  unsigned texture_ = 0;
  unsigned vertexArray_ = 0;
  int rectLocation_ = -1;
};

}  // namespace window

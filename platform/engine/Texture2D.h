#pragma once
// Decoded images as data: a texture is a width, a height and RGBA8 pixels; a
// sprite is a named view of a whole texture, what UI images show. Nothing here
// talks to a graphics API: a renderer uploads the pixels when it draws.
//
// Pixel rows are stored bottom row first (y up, like the screen), four bytes
// per pixel (r, g, b, a), no padding. Textures are shared (std::shared_ptr):
// Resources keeps one per file and every sprite or image using it points at
// the same pixels. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Color.h"

namespace engine {

class Texture2D {
 public:
  // Precondition: width, height >= 0 and rgba.size() == width * height * 4.
  Texture2D(int width, int height, std::vector<uint8_t> rgba);

  // Decodes PNG or JPEG file bytes. Returns nullptr and logs one line for
  // empty, truncated or unrecognised bytes.
  static std::shared_ptr<Texture2D> Decode(const std::vector<uint8_t>& bytes);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Pixel at column x, row y counted from the bottom. Precondition: in range.
  Color GetPixel(int x, int y) const;
  // Replaces the pixels (same size rules as the constructor) and counts a
  // change in version(), so a renderer's GPU copy is refreshed.
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);
  unsigned version() const { return version_; }

  std::string name;  // resource path or a caller's label; empty by default

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  unsigned version_ = 0;
};

// What an Image shows: the whole of a texture, under a name (its resource
// path when loaded through Resources::LoadSprite).
struct Sprite {
  std::string name;
  std::shared_ptr<Texture2D> texture;

  int width() const { return texture ? texture->width() : 0; }
  int height() const { return texture ? texture->height() : 0; }
};

}  // namespace engine

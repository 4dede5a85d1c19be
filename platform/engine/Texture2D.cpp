/*
 * Turns encoded image bytes into RGBA8 pixels and gives access to them. Decode rejects unusable
 * input with a log line and null, then flips the rows into the bottom-up order that GetPixel's
 * indexing relies on. Replacing pixels raises a version number that users of the texture can
 * compare.
 */
#include "Texture2D.h"

#include <cassert>
#include <climits>
#include <cstring>
#include <string>

#include "Log.h"

// stb_image compiled into this file only, with internal linkage, and only the
// two formats the app ships (icons are PNG, photos and plans PNG or JPEG).
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace engine {

Texture2D::Texture2D(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
  assert(width >= 0 && height >= 0);
  assert(pixels_.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
}

void Texture2D::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  assert(width >= 0 && height >= 0);
  // Checks the argument before it is moved from and before the old size is overwritten.
  assert(rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  ++version_;
}

Color Texture2D::GetPixel(int x, int y) const {
  assert(x >= 0 && x < width_ && y >= 0 && y < height_);
  // Four bytes per pixel, row by row: in a texture 4 wide, x 1 and y 2 start at byte (2 * 4 + 1) *
  // 4 = 36.
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::shared_ptr<Texture2D> Texture2D::Decode(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) {
    Log::Error("Texture2D::Decode: no bytes to decode");
    return nullptr;
  }
  // stb_image takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    Log::Error("Texture2D::Decode: " + std::to_string(bytes.size()) + " bytes is too large an image");
    return nullptr;
  }
  int w = 0, h = 0, channels = 0;
  // The final 4 forces RGBA output whatever the file holds; channels receives the file's own count
  // and is not used.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    const char* reason = stbi_failure_reason();
    Log::Error(std::string("Texture2D::Decode: not a readable PNG or JPEG image (") +
               (reason ? reason : "unknown reason") + ", " + std::to_string(bytes.size()) + " bytes)");
    return nullptr;
  }
  // The file stores the top row first; flip so that row 0 is the bottom.
  const size_t row = static_cast<size_t>(w) * 4;
  // With h = 3, source row 0 is copied to row 2 and source row 2 to row 0.
  std::vector<uint8_t> rgba(row * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    std::memcpy(&rgba[static_cast<size_t>(h - 1 - y) * row], data + static_cast<size_t>(y) * row, row);
  stbi_image_free(data);
  return std::make_shared<Texture2D>(w, h, std::move(rgba));
}

}  // namespace engine

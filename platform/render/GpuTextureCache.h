#pragma once
// GPU copies of textures: engine textures (sprites, the plan bitmap,
// material textures) refreshed when their version() changes, and text
// bitmaps from the TextRasterizer, made once per distinct request. Like the
// mesh cache, what a frame did not use is released at its end (EndFrame).
// Needs the renderer's context current.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "render/TextRasterizer.h"

namespace engine {
class Texture2D;
}

namespace render {

// A text ready to draw: its texture (0 for an empty text) and where the
// bitmap goes relative to the requested box.
struct GpuText {
  unsigned texture = 0;
  TextBitmap layout;  // pixels dropped after upload; placement and caret kept
};

// A texture that a camera draws into: its colour texture and a depth
// buffer behind one framebuffer.
struct GpuRenderTexture {
  unsigned framebuffer = 0;
  unsigned texture = 0;
  unsigned depth = 0;
  int width = 0;
  int height = 0;
};

class GpuTextureCache {
 public:
  explicit GpuTextureCache(TextRasterizer& text) : text_(text) {}
  ~GpuTextureCache();
  GpuTextureCache(const GpuTextureCache&) = delete;
  GpuTextureCache& operator=(const GpuTextureCache&) = delete;

  // 0 for a null or empty texture. A texture some camera draws into gives
  // that picture (RenderTexture), whatever its own pixels.
  unsigned Get(const std::shared_ptr<engine::Texture2D>& texture);
  // The texture as a camera's target, width x height pixels (made or resized
  // here); nullptr when the driver refuses the framebuffer (logged once).
  const GpuRenderTexture* RenderTexture(const std::shared_ptr<engine::Texture2D>& texture, int width, int height);
  const GpuText& GetText(const TextRequest& request);
  // Whether a texture Get gave covers what lies under it wherever it is
  // drawn: every pixel of an engine texture opaque, or a camera's picture
  // cleared to an opaque background (SetPictureOpaque).
  bool Opaque(unsigned id) const { return opaque_.count(id) != 0; }
  void SetPictureOpaque(const GpuRenderTexture& target, bool opaque);
  // Releases every texture not asked for since the previous EndFrame.
  void EndFrame();
  void Clear();

  size_t liveCount() const { return textures_.size() + texts_.size() + targets_.size(); }
  long uploads() const { return uploads_; }

 private:
  struct Entry {
    std::weak_ptr<engine::Texture2D> source;
    unsigned version = 0;
    unsigned id = 0;
    bool used = false;
  };
  struct TextEntry {
    GpuText text;
    bool used = false;
  };
  struct TargetEntry {
    std::weak_ptr<engine::Texture2D> source;
    GpuRenderTexture gpu;
    bool used = false;
  };
  static unsigned Upload(unsigned id, int width, int height, const void* rgba);
  void Release(GpuRenderTexture& target);
  static std::string Key(const TextRequest& request);

  TextRasterizer& text_;
  std::unordered_map<const engine::Texture2D*, Entry> textures_;
  std::unordered_map<std::string, TextEntry> texts_;
  std::unordered_map<const engine::Texture2D*, TargetEntry> targets_;
  long uploads_ = 0;
  std::unordered_set<unsigned> opaque_;
};

}  // namespace render

/*
 * Holds the GL textures the renderer samples: uploaded pictures, textures that cameras draw into,
 * and rasterised text, each in its own map. Get looks among the camera targets first, then among
 * the pictures, and uploads only what is new or changed. A set of GL names, shared by pictures and
 * targets, records which are fully opaque. Every lookup that yields an entry marks it used, and
 * EndFrame drops the entries left unmarked and clears the other marks.
 */
#include "render/GpuTextureCache.h"

#include <GLES3/gl3.h>

#include <cstdio>
#include <string>

#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace render {

GpuTextureCache::~GpuTextureCache() { Clear(); }

// With id 0 a new texture is made; otherwise the existing one gets new storage and keeps its name.
// Null pixels only reserve the storage, as RenderTexture does.
unsigned GpuTextureCache::Upload(unsigned id, int width, int height, const void* rgba) {
  if (!id) glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // No mipmaps are uploaded, and GL's default minifying filter needs them: without this line the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

unsigned GpuTextureCache::Get(const std::shared_ptr<engine::Texture2D>& texture) {
  if (!texture) return 0;
  // A texture that a camera draws into is sampled from its GPU target, not from its own pixels.
  // Sampling counts as use, so the target outlives a frame in which it is only shown. Comparing
  // the locked owner keeps a new texture at an old address from getting the old picture.
  if (auto target = targets_.find(texture.get()); target != targets_.end() && target->second.source.lock() == texture) {
    target->second.used = true;
    return target->second.gpu.texture;
  }
  if (texture->width() == 0 || texture->height() == 0) return 0;
  auto [it, fresh] = textures_.try_emplace(texture.get());
  Entry& entry = it->second;
  const bool stale = !fresh && entry.source.lock() != texture;
  if (fresh || stale || entry.version != texture->version()) {
    entry.source = texture;
    entry.version = texture->version();
    entry.id = Upload(entry.id, texture->width(), texture->height(), texture->pixels().data());
    const auto& pixels = texture->pixels();
    bool opaque = true;
    // Looks at the alpha bytes (3, 7, 11 and so on) and stops at the first that is not 255, so one
    // translucent pixel makes the whole texture non-opaque.
    for (size_t i = 3; i < pixels.size() && opaque; i += 4) opaque = pixels[i] == 255;
    if (opaque)
      opaque_.insert(entry.id);
    else
      opaque_.erase(entry.id);
    ++uploads_;
  }
  entry.used = true;
  return entry.id;
}

const GpuRenderTexture* GpuTextureCache::RenderTexture(const std::shared_ptr<engine::Texture2D>& texture, int width,
                                                        int height) {
  if (!texture || width <= 0 || height <= 0) return nullptr;
  TargetEntry& entry = targets_[texture.get()];
  // A changed size rebuilds the target from nothing, and its earlier picture is lost. Only a
  // rebuild binds the framebuffer, which then stays bound; a reused target leaves the bindings
  // alone.
  if (entry.source.lock() != texture || entry.gpu.width != width || entry.gpu.height != height) {
    Release(entry.gpu);
    entry.source = texture;
    GpuRenderTexture& gpu = entry.gpu;
    gpu.width = width;
    gpu.height = height;
    gpu.texture = Upload(0, width, height, nullptr);
    glGenRenderbuffers(1, &gpu.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &gpu.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    ++uploads_;
    if (!complete) {
      engine::Log::Error("Renderer: a camera's target texture " + std::to_string(width) + " x " +
                         std::to_string(height) + " cannot be drawn into");
      // Release comes before the erase, because gpu refers into the entry that the erase destroys.
      Release(gpu);
      targets_.erase(texture.get());
      return nullptr;
    }
  }
  entry.used = true;
  return &entry.gpu;
}

void GpuTextureCache::SetPictureOpaque(const GpuRenderTexture& target, bool opaque) {
  if (opaque)
    opaque_.insert(target.texture);
  else
    opaque_.erase(target.texture);
}

void GpuTextureCache::Release(GpuRenderTexture& target) {
  // GL may give a deleted name to the next texture, which would otherwise inherit the opaque mark.
  opaque_.erase(target.texture);
  if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
  if (target.depth) glDeleteRenderbuffers(1, &target.depth);
  if (target.texture) glDeleteTextures(1, &target.texture);
  target = GpuRenderTexture{};
}

// The text comes last, so a "|" inside it cannot be taken for a separator. Size 12 in a 100 by 20
// box, alignments 0 and 1, scale 2, outlined, gives "12|100|20|0|1|2|1|" and then the text. %g
// keeps six significant digits, so sizes differing beyond that share an entry.
std::string GpuTextureCache::Key(const TextRequest& r) {
  char numbers[128];
  std::snprintf(numbers, sizeof numbers, "%g|%g|%g|%d|%d|%g|%d|", r.fontSize, r.boxWidth, r.boxHeight,
                static_cast<int>(r.horizontal), static_cast<int>(r.vertical), r.scale, r.outline ? 1 : 0);
  return numbers + r.text;
}

const GpuText& GpuTextureCache::GetText(const TextRequest& request) {
  auto [it, fresh] = texts_.try_emplace(Key(request));
  TextEntry& entry = it->second;
  if (fresh) {
    TextBitmap bitmap = text_.Rasterize(request);
    // Text that rasterises to nothing gets no texture, yet its entry stays, so it is not
    // rasterised again while in use.
    if (bitmap.width > 0 && bitmap.height > 0) {
      entry.text.texture = Upload(0, bitmap.width, bitmap.height, bitmap.rgba.data());
      ++uploads_;
    }
    // The pixels are on the GPU by now; only the measurements are kept with the entry.
    bitmap.rgba.clear();
    bitmap.rgba.shrink_to_fit();
    entry.text.layout = std::move(bitmap);
  }
  entry.used = true;
  return entry.text;
}

// An entry used in this frame survives with its mark cleared, and goes at the end of the next
// frame unless asked for again. Pictures and targets also go once their engine texture is
// destroyed; text has no such owner and depends on the mark alone.
void GpuTextureCache::EndFrame() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!it->second.used || it->second.source.expired()) {
      opaque_.erase(it->second.id);
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (!it->second.used || it->second.source.expired()) {
      Release(it->second.gpu);
      it = targets_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (!it->second.used) {
      if (it->second.text.texture) glDeleteTextures(1, &it->second.text.texture);
      it = texts_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

void GpuTextureCache::Clear() {
  for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.id);
  for (auto& [key, entry] : texts_)
    if (entry.text.texture) glDeleteTextures(1, &entry.text.texture);
  for (auto& [key, entry] : targets_) Release(entry.gpu);
  textures_.clear();
  texts_.clear();
  targets_.clear();
  opaque_.clear();
}

}  // namespace render

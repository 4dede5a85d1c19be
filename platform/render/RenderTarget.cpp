/*
 * Owns one framebuffer with a colour and a depth renderbuffer, from allocation in the constructor
 * to deletion in the destructor. Bind and ReadPixels each bind the framebuffer themselves and
 * leave it bound, so a caller that draws elsewhere afterwards must bind its own target again.
 */
#include "render/RenderTarget.h"

#include <GLES3/gl3.h>

#include <cassert>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace render {

RenderTarget::RenderTarget(int width, int height) : width_(width), height_(height) {
  assert(width > 0 && height > 0);
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &colour_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  // The check looks at the framebuffer bound now, so it has to follow both attachments.
  complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!complete_)
    engine::Log::Error("RenderTarget: the driver refused a " + std::to_string(width) + " x " +
                       std::to_string(height) + " framebuffer");
}

RenderTarget::~RenderTarget() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &colour_);
  glDeleteRenderbuffers(1, &depth_);
}

void RenderTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
}

std::shared_ptr<engine::Texture2D> RenderTarget::ReadPixels() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // Widened before multiplying, so that a large size does not overflow int.
  std::vector<uint8_t> rgba(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  // Rows are packed without padding, to match the buffer's width * height * 4 bytes. The setting
  // stays in the context afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return std::make_shared<engine::Texture2D>(width_, height_, std::move(rgba));
}

}  // namespace render

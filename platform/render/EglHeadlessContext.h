#pragma once
// An OpenGL ES 3.0 context with no display and no window: EGL on Mesa's
// surfaceless platform (software rendering with llvmpipe when there is no
// GPU). Drawing goes into framebuffer objects (RenderTarget); there is no
// default framebuffer. Mesa's threaded GL dispatch is on unless the
// environment says mesa_glthread=false.

#include <memory>
#include <string>

#include "render/GraphicsContext.h"

namespace render {

class EglHeadlessContext final : public GraphicsContext {
 public:
  // A current context, or nullptr with `error` saying in one line what is
  // missing (no EGL library, no surfaceless platform, no ES 3 config).
  static std::unique_ptr<EglHeadlessContext> Create(std::string& error);
  ~EglHeadlessContext() override;
  EglHeadlessContext(const EglHeadlessContext&) = delete;
  EglHeadlessContext& operator=(const EglHeadlessContext&) = delete;

  bool MakeCurrent() override;
  std::string description() const override { return description_; }

 private:
  EglHeadlessContext() = default;
  void* display_ = nullptr;  // EGLDisplay
  void* context_ = nullptr;  // EGLContext
  std::string description_;
};

}  // namespace render

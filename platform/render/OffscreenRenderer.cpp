/*
 * Ties a headless context, a renderer and a render target together to turn a runtime's frame into
 * pixels or a PNG. Create sets up the context before the renderer, which needs it for its shaders,
 * and the destructor takes them down in reverse. Shoot calls Capture, which calls Draw; Draw makes
 * the target when needed, so Capture can read it straight afterwards.
 */
#include "render/OffscreenRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"
#include "engine/Texture2D.h"
#include "render/PangoTextRasterizer.h"
#include "render/PngFile.h"

namespace render {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(std::string& error) {
  auto context = EglHeadlessContext::Create(error);
  if (!context) return nullptr;
  std::unique_ptr<OffscreenRenderer> out(new OffscreenRenderer);
  out->context_ = std::move(context);
  out->renderer_ = std::make_unique<Renderer>(std::make_unique<PangoTextRasterizer>());
  if (!out->renderer_->ok()) {
    error = "the renderer's shaders do not compile on " + out->context_->description();
    return nullptr;
  }
  return out;
}

OffscreenRenderer::~OffscreenRenderer() {
  // GPU objects go while their context is still current.
  if (context_ && context_->MakeCurrent()) {
    if (renderer_) renderer_->ReleaseAll();
    target_.reset();
    renderer_.reset();
  }
}

void OffscreenRenderer::Draw(const engine::Runtime& runtime, float scale) {
  auto& screen = const_cast<engine::Runtime&>(runtime).screen();
  // A 1280 wide screen at scale 0.5 gives 640; a result that rounds to 0 becomes 1, as a target
  // needs some size.
  const int w = std::max(1, static_cast<int>(std::lround(screen.width * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(screen.height * scale)));
  if (!target_ || target_->width() != w || target_->height() != h) {
    // The old target goes first, so that two sizes are not held in GPU memory at once.
    target_.reset();
    target_ = std::make_unique<RenderTarget>(w, h);
  }
  target_->Bind();
  renderer_->DrawFrame(runtime, {0, 0, w, h});
}

// Blocks the calling thread until the GL commands issued so far are complete.
void OffscreenRenderer::Finish() { glFinish(); }

std::shared_ptr<engine::Texture2D> OffscreenRenderer::Capture(const engine::Runtime& runtime, float scale) {
  Draw(runtime, scale);
  return target_->ReadPixels();
}

bool OffscreenRenderer::Shoot(const engine::Runtime& runtime, float scale, const std::string& path, std::string& error) {
  const auto picture = Capture(runtime, scale);
  return WritePng(*picture, path, error);
}

}  // namespace render

#pragma once
// Pictures of a Runtime without a display: an EGL headless context, the
// Renderer and an off-screen RenderTarget sized to the screen times a scale.
// What `halvorn demo --shots`, `halvorn view`, the pixel tests and the
// render benchmark use. Main thread only; one per process is plenty.

#include <memory>
#include <string>

#include "render/EglHeadlessContext.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"

namespace engine {
class Runtime;
class Texture2D;
}  // namespace engine

namespace render {

class OffscreenRenderer {
 public:
  // nullptr with `error` ("no EGL device ...") when no context can be had.
  static std::unique_ptr<OffscreenRenderer> Create(std::string& error);
  ~OffscreenRenderer();

  Renderer& renderer() { return *renderer_; }
  const GraphicsContext& context() const { return *context_; }

  // Draws the runtime's frame at its screen size times `scale` (at least
  // one pixel each way) into the off-screen target, leaving it bound.
  void Draw(const engine::Runtime& runtime, float scale = 1.0f);
  // Waits until the GPU has finished what Draw asked for (benchmarks).
  void Finish();
  // Draw, then the pixels (rows bottom first).
  std::shared_ptr<engine::Texture2D> Capture(const engine::Runtime& runtime, float scale = 1.0f);
  // Capture, written as a PNG (temporary name, renamed into place).
  bool Shoot(const engine::Runtime& runtime, float scale, const std::string& path, std::string& error);

 private:
  OffscreenRenderer() = default;
  std::unique_ptr<EglHeadlessContext> context_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<RenderTarget> target_;
};

}  // namespace render

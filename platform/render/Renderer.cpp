/*
 * Runs one frame from start to finish: it clears the viewport, draws the camera image, the scene's
 * cameras and the canvases, then lets the caches drop what went unused. The caches and passes are
 * shared members, so their EndFrame calls come after the last draw, and the statistics are read
 * after those.
 */
#include "render/Renderer.h"

#include <GLES3/gl3.h>

#include "engine/Runtime.h"
#include "render/CameraImage.h"

namespace render {

// The passes keep working with the caches and the text service, so those members must be declared
// before them in the class.
Renderer::Renderer(std::unique_ptr<TextRasterizer> text)
    : text_(std::move(text)), textures_(*text_), scene_(meshes_, textures_, *text_), ui_(textures_) {}

void Renderer::DrawFrame(const engine::Runtime& runtime, const Viewport& viewport) {
  scene_.ResetCounters();
  ui_.ResetCounters();
  scene_.Prepare(runtime);
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  // glClear ignores the viewport; the scissor box keeps it inside this rectangle of the
  // framebuffer.
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
  CameraImageView pose;
  const bool cameraPicture = cameraImage_ && cameraImage_->View(pose);
  const engine::Color clear = cameraPicture ? pose.background : engine::Color::black();
  glClearColor(clear.r, clear.g, clear.b, cameraPicture ? 1.0f : backgroundAlpha_);
  // glClear skips the depth buffer while depth writes are off.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  if (cameraPicture) scene_.DrawCameraImage(*cameraImage_, pose, runtime, viewport);
  // The UI is walked before the cameras draw, so that a picture it shows
  // over the whole frame can be drawn onto the frame instead of copied.
  if (drawCanvases_) ui_.Collect(runtime, viewport);
  scene_.DrawCameras(runtime, viewport, drawCanvases_ ? ui_.FullFramePicture() : nullptr);
  if (drawCanvases_) ui_.Flush(scene_.pictureOnFrame());
  meshes_.EndFrame();
  textures_.EndFrame();
  scene_.EndFrame();
  stats_.drawCalls = scene_.drawCalls() + ui_.drawCalls();
  stats_.labels = scene_.labelsDrawn();
  stats_.pictureOnFrame = scene_.pictureOnFrame() != nullptr;
  stats_.uploads = meshes_.uploads() + textures_.uploads() + scene_.uploads();
  stats_.liveGpuObjects = meshes_.liveCount() + textures_.liveCount() + scene_.liveCount();
}

void Renderer::ReleaseAll() {
  meshes_.Clear();
  textures_.Clear();
  scene_.Clear();
  stats_.liveGpuObjects = 0;
}

}  // namespace render

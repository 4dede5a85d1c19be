#pragma once
// The renderer: draws one frame of a Runtime (its scenes and canvases) into
// the framebuffer bound when DrawFrame is called. Every place that shows
// Halvorn calls the same entry point with its own context: screenshots and
// tests with an EglHeadlessContext and a RenderTarget, a desktop window
// with its window's default framebuffer, a browser build with its WebGL 2
// canvas.
//
// Order of a frame: cleared to black (to the camera image's background when
// there is a camera picture), the camera image (when one is set and has a
// picture), the app's cameras in depth order (SceneRenderer.h), then the
// canvases (UiRenderer.h); a camera picture that the UI shows over the whole
// frame may go straight onto the frame, after the other cameras, while it
// changes (SceneRenderer.h). The runtime's screen size (pixels, what the
// cameras' aspect and the UI layout use) is stretched over the viewport, so
// a half-size viewport gives a half-size picture of the same frame.
//
// GPU copies of meshes and textures are made on first use, refreshed when
// the data's change counter moves, and released at the end of the first
// frame that no longer draws them. Nothing in the scene or the UI toolkit
// calls OpenGL; this reads them as data.
//
// Life: construct and destroy with the GraphicsContext current; it must
// stay current (on this thread) for every call. OpenGL ES 3.0 only, the
// subset WebGL 2 also has.

#include <memory>
#include <string>

#include "render/GpuMeshCache.h"
#include "render/GpuTextureCache.h"
#include "render/SceneRenderer.h"
#include "render/TextRasterizer.h"
#include "render/UiRenderer.h"
#include "render/Viewport.h"

namespace engine {
class Runtime;
}

namespace render {

class CameraImage;

struct FrameStats {
  int drawCalls = 0;
  int labels = 0;      // 3D text labels drawn (those left out are not counted)
  bool pictureOnFrame = false;  // a camera's picture went straight onto the frame, not through its texture
  long uploads = 0;    // mesh and texture uploads since the renderer was made
  size_t liveGpuObjects = 0;  // meshes and textures held after the frame
};

class Renderer {
 public:
  // The text service does the text; the renderer keeps it.
  explicit Renderer(std::unique_ptr<TextRasterizer> text);
  // False when a shader did not compile (logged); frames then draw nothing.
  bool ok() const { return scene_.ok() && ui_.ok(); }

  // The picture drawn under the app's scene; not owned, may be null (none).
  void SetCameraImage(CameraImage* image) { cameraImage_ = image; }
  // A frame starts cleared to black with this alpha: 1 (opaque) unless the
  // picture is laid over a camera feed, as in a browser's AR session, where
  // 0 lets the feed show through.
  void SetBackgroundAlpha(float alpha) { backgroundAlpha_ = alpha; }
  // False draws the cameras only (a picture of the 3D scene without its UI).
  void SetDrawCanvases(bool draw) { drawCanvases_ = draw; }
  void DrawFrame(const engine::Runtime& runtime, const Viewport& viewport);
  const FrameStats& lastFrame() const { return stats_; }
  // Drops every GPU copy (before the context goes away, or in a test).
  void ReleaseAll();

 private:
  std::unique_ptr<TextRasterizer> text_;
  GpuMeshCache meshes_;
  GpuTextureCache textures_;
  SceneRenderer scene_;
  UiRenderer ui_;
  CameraImage* cameraImage_ = nullptr;
  float backgroundAlpha_ = 1.0f;
  bool drawCanvases_ = true;
  FrameStats stats_;
};

}  // namespace render

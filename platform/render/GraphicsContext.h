#pragma once
// The narrow interface between the renderer and whatever gives it an OpenGL
// ES 3.0 context: EGL without a display (screenshots, tests), a desktop
// window, or a browser's WebGL 2 canvas. The renderer only needs the context
// current on the calling thread; it draws into whatever framebuffer is bound
// (an off-screen RenderTarget, or the window's default framebuffer).
//
// Implementations own their context and release it in the destructor. Main
// thread only.

#include <string>

namespace render {

class GraphicsContext {
 public:
  virtual ~GraphicsContext() = default;
  // Makes the context current on this thread; false (and a log line) when it
  // cannot be.
  virtual bool MakeCurrent() = 0;
  // What runs underneath, for logs: "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe)".
  virtual std::string description() const = 0;
};

}  // namespace render

#pragma once
// The renderer's context in the browser: a WebGL 2 context (OpenGL ES 3.0)
// on the page's canvas "#screen", made XR-compatible so that an AR session
// can draw into its layer with it. The page may make the same context
// itself first (getContext returns the one context of a canvas).

#include <string>

#include "render/GraphicsContext.h"

namespace web {

class WebGlContext final : public render::GraphicsContext {
 public:
  // False (logged) when the browser gives no WebGL 2.
  bool Create();
  ~WebGlContext() override;
  bool MakeCurrent() override;
  std::string description() const override;

 private:
  int handle_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
};

}  // namespace web

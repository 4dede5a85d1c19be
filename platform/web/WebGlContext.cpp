/*
 * Owns the renderer's WebGL 2 context from creation to destruction. A handle of 0 stands for no
 * context: MakeCurrent then returns false and the destructor has nothing to free.
 */
#include "web/WebGlContext.h"

#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include "engine/Log.h"

namespace web {

bool WebGlContext::Create() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = true;  // the camera image of an AR session shows through
  attributes.depth = true;
  attributes.antialias = true;
  attributes.premultipliedAlpha = true;
  attributes.preserveDrawingBuffer = true;  // screenshots read the canvas after the frame
  handle_ = emscripten_webgl_create_context("#screen", &attributes);
  // Emscripten returns zero or a negative error code on failure, so the code is logged before the
  // handle is reset.
  if (handle_ <= 0) {
    engine::Log::Error("render: this browser gives no WebGL 2 context (error " + std::to_string(handle_) + ")");
    handle_ = 0;
    return false;
  }
  // If this fails, the handle is kept and the destructor still frees the context.
  return MakeCurrent();
}

WebGlContext::~WebGlContext() {
  if (handle_ > 0) emscripten_webgl_destroy_context(handle_);
}

bool WebGlContext::MakeCurrent() {
  if (handle_ <= 0) return false;
  if (emscripten_webgl_make_context_current(handle_) == EMSCRIPTEN_RESULT_SUCCESS) return true;
  engine::Log::Error("render: the WebGL 2 context cannot be made current");
  return false;
}

// Reads the current context. glGetString may return null, which std::string must not be given,
// hence the fallbacks.
std::string WebGlContext::description() const {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return std::string(version ? version : "WebGL 2") + " (" + (renderer ? renderer : "?") + ")";
}

}  // namespace web

#include "render/EglHeadlessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Log.h"

namespace render {
namespace {

// Accepts whole words only: looking for "EGL_KHR_image" in "EGL_KHR_image_base EGL_KHR_image", the
// first hit is followed by an underscore, so the search moves on 13 characters and finds the
// second.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)); p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// eglGetError tells of the thread's latest EGL call, so this must run before another one is made.
// The longest code takes eight hex digits and fits the buffer.
std::string EglError(const char* what) {
  char code[32];
  std::snprintf(code, sizeof code, " (EGL error 0x%04x)", eglGetError());
  return std::string(what) + code;
}

constexpr const char* kThreadedDispatch = "mesa_glthread";

// Mesa tells stderr, when its driver loads, each option the environment
// set. For the one this file sets, not the user, that line is held back:
// while one lives, stderr goes to a temporary file, and at its end every
// other line the driver wrote goes on to stderr.
class DriverNoticeFilter {
 public:
  explicit DriverNoticeFilter(bool active) {
    if (!active) return;
    std::fflush(stderr);
    held_ = std::tmpfile();
    if (held_ && (saved_ = dup(STDERR_FILENO)) >= 0 && dup2(fileno(held_), STDERR_FILENO) >= 0) return;
    if (saved_ >= 0) close(saved_);
    if (held_) std::fclose(held_);
    held_ = nullptr;
    saved_ = -1;
  }
  ~DriverNoticeFilter() {
    if (!held_) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    std::rewind(held_);
    char line[1024];
    while (std::fgets(line, sizeof line, held_))
      if (!std::strstr(line, "option mesa_glthread overridden by environment")) std::fputs(line, stderr);
    std::fclose(held_);
  }
  DriverNoticeFilter(const DriverNoticeFilter&) = delete;
  DriverNoticeFilter& operator=(const DriverNoticeFilter&) = delete;

 private:
  std::FILE* held_ = nullptr;
  int saved_ = -1;
};

}  // namespace

std::unique_ptr<EglHeadlessContext> EglHeadlessContext::Create(std::string& error) {
  // Mesa's threaded dispatch: the calling thread only queues the GL calls
  // and the driver's own thread carries them out (on a software rasteriser
  // that is the vertex shading, clipping and binning of every draw), as a
  // phone's GPU driver takes the work off the app's thread. Read when the
  // driver loads; mesa_glthread=false in the environment keeps it off.
  static const bool ours = std::getenv(kThreadedDispatch) == nullptr;
  if (ours) setenv(kThreadedDispatch, "true", 0);
  const DriverNoticeFilter quiet(ours);
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    error = "no EGL surfaceless platform (install libegl-mesa0 and libgl1-mesa-dri)";
    return nullptr;
  }
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    error = "EGL has no eglGetPlatformDisplayEXT";
    return nullptr;
  }
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    error = EglError("no EGL device on the surfaceless platform");
    return nullptr;
  }
  std::unique_ptr<EglHeadlessContext> context(new EglHeadlessContext);
  context->display_ = display;
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    error = EglError("EGL cannot bind OpenGL ES");
    return nullptr;
  }
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                     EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs < 1) {
    // Some surfaceless drivers offer configs with no surface type at all.
    const EGLint anySurface[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    if (!eglChooseConfig(display, anySurface, &config, 1, &configs) || configs < 1) {
      error = "EGL offers no OpenGL ES 3 configuration";
      return nullptr;
    }
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext ctx = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (ctx == EGL_NO_CONTEXT) {
    error = EglError("EGL cannot create an OpenGL ES 3.0 context");
    return nullptr;
  }
  context->context_ = ctx;
  if (!context->MakeCurrent()) {
    error = EglError("EGL cannot make the context current without a surface");
    return nullptr;
  }
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  context->description_ = std::string(version ? version : "OpenGL ES") + " (" + (renderer ? renderer : "?") + ")";
  return context;
}

EglHeadlessContext::~EglHeadlessContext() {
  auto display = static_cast<EGLDisplay>(display_);
  if (!display) return;
  // A context that is still current would only be marked for deletion, so it is released first.
  // This unbinds whichever context the thread has current, so another one in use there needs
  // MakeCurrent again.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(display, static_cast<EGLContext>(context_));
  // The display stays initialised: EGL displays are per process, and another
  // context (a second renderer in the same test program) may still use it.
}

// Failure is logged here as well as returned.
bool EglHeadlessContext::MakeCurrent() {
  if (eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                     static_cast<EGLContext>(context_)))
    return true;
  engine::Log::Error(EglError("EglHeadlessContext: cannot make the context current"));
  return false;
}

}  // namespace render

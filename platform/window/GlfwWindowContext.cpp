/*
 * Wraps GLFW's global calls in an object that owns one window and its context. StartDisplay has to
 * succeed before WorkArea or Open is called, since both need GLFW initialised. GLFW hands its
 * failures to a callback, which keeps the latest text in g_lastError; StartDisplay and Open clear
 * that text first and add it to their own reason when they fail.
 */
#include "window/GlfwWindowContext.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <cstdlib>

namespace window {
namespace {

std::string g_lastError;

void OnGlfwError(int, const char* description) { g_lastError = description ? description : "unknown GLFW error"; }

}  // namespace

bool GlfwWindowContext::StartDisplay(std::string& error) {
  // An empty DISPLAY counts as unset, and both are caught before GLFW starts.
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    error = "no display: DISPLAY is not set";
    return false;
  }
  glfwSetErrorCallback(OnGlfwError);
  g_lastError.clear();
  if (!glfwInit()) {
    error = "cannot open the display " + std::string(display) + (g_lastError.empty() ? "" : ": " + g_lastError);
    return false;
  }
  return true;
}

ScreenArea GlfwWindowContext::WorkArea() {
  ScreenArea area;
  // Without a primary monitor the area stays 0 x 0, which the caller has to handle; an empty work
  // area falls back to the monitor's full video mode.
  if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
    int x = 0, y = 0;
    glfwGetMonitorWorkarea(monitor, &x, &y, &area.width, &area.height);
    if (area.width <= 0 || area.height <= 0)
      if (const GLFWvidmode* mode = glfwGetVideoMode(monitor)) area = {mode->width, mode->height};
  }
  return area;
}

std::unique_ptr<GlfwWindowContext> GlfwWindowContext::Open(const std::string& title, int width, int height,
                                                           std::string& error) {
  // Hints are global in GLFW and persist, so they start again from the defaults here.
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  g_lastError.clear();
  // The constructor is private, so std::make_unique cannot be used.
  std::unique_ptr<GlfwWindowContext> context(new GlfwWindowContext());
  context->window_ = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
  if (!context->window_) {
    error = "no OpenGL ES 3.0 window on this display" + (g_lastError.empty() ? "" : ": " + g_lastError);
    return nullptr;
  }
  // glGetString below needs a current context.
  glfwMakeContextCurrent(context->window_);
  glfwSwapInterval(0);  // the frame loop paces itself on the real clock
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  context->description_ = std::string(version ? version : "?") + " (" + (renderer ? renderer : "?") + ")";
  return context;
}

// GLFW itself stays up until the process ends: glfwTerminate would unload
// the EGL and X libraries it opened, and what they keep for the process
// would then show as leaks of unnamed modules to the leak checker.
GlfwWindowContext::~GlfwWindowContext() {
  if (window_) glfwDestroyWindow(window_);
}

bool GlfwWindowContext::MakeCurrent() {
  glfwMakeContextCurrent(window_);
  // glfwMakeContextCurrent returns nothing, so success is read back from GLFW.
  return glfwGetCurrentContext() == window_;
}

ScreenArea GlfwWindowContext::framebufferSize() const {
  ScreenArea size;
  glfwGetFramebufferSize(window_, &size.width, &size.height);
  return size;
}

void GlfwWindowContext::SwapBuffers() { glfwSwapBuffers(window_); }

bool GlfwWindowContext::closeRequested() const { return glfwWindowShouldClose(window_); }

}  // namespace window

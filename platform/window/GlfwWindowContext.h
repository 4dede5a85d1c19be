#pragma once
// A desktop window with an OpenGL ES 3.0 context made through EGL (GLFW),
// under any X server, Xvfb included. The renderer draws into the window's
// default framebuffer; SwapBuffers shows it.
//
// GLFW is process-wide: one window per process, opened and closed on the
// main thread. The destructor closes the window; GLFW stays initialised
// until the process ends.

#include <memory>
#include <string>

struct GLFWwindow;

namespace window {

struct ScreenArea {
  int width = 0;
  int height = 0;
};

class GlfwWindowContext {
 public:
  // Starts GLFW on the display; false with a one-line reason when there is
  // none ("no display: DISPLAY is not set").
  static bool StartDisplay(std::string& error);
  // The primary monitor's work area (without panels and docks); after
  // StartDisplay.
  static ScreenArea WorkArea();
  // A shown window of this client size with a current context; nullptr and
  // `error` when the display gives no OpenGL ES 3.0 context.
  static std::unique_ptr<GlfwWindowContext> Open(const std::string& title, int width, int height,
                                                 std::string& error);
  ~GlfwWindowContext();
  GlfwWindowContext(const GlfwWindowContext&) = delete;
  GlfwWindowContext& operator=(const GlfwWindowContext&) = delete;

  bool MakeCurrent();
  // "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe ...)".
  std::string description() const { return description_; }

  GLFWwindow* handle() const { return window_; }
  // Framebuffer pixels (equal to the window's on X).
  ScreenArea framebufferSize() const;
  void SwapBuffers();
  bool closeRequested() const;

 private:
  GlfwWindowContext() = default;
  GLFWwindow* window_ = nullptr;
  std::string description_;
};

}  // namespace window

#pragma once
// A virtual X display for the window tests: Xvfb on a free display number
// for the lifetime of this object, and real X input sent to it with xdotool
// (through the XTEST extension, as a user's mouse and keyboard would).

#include <sys/types.h>

#include <string>
#include <vector>

namespace simtest {

class XvfbDisplay {
 public:
  // Starts Xvfb with one screen of width x height; ok() is false with
  // reason() when it cannot start (not installed, no free display).
  XvfbDisplay(int width, int height);
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  bool ok() const { return !name_.empty(); }
  const std::string& reason() const { return reason_; }
  const std::string& name() const { return name_; }  // ":N"

  // Runs xdotool with these arguments on this display; true when it exits 0.
  bool Xdotool(const std::vector<std::string>& args) const;
  // The first window whose title matches, or 0 (waits up to `seconds`).
  unsigned long FindWindow(const std::string& title, double seconds) const;
  // The window's size in pixels; false when it cannot be read.
  bool WindowSize(unsigned long window, int& width, int& height) const;
  // Asks the window to close as a window manager does when its close
  // button is clicked (a WM_DELETE_WINDOW message).
  bool RequestClose(unsigned long window) const;

 private:
  pid_t pid_ = -1;
  std::string name_;
  std::string reason_;
};

}  // namespace simtest

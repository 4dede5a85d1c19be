/*
 * Runs a private Xvfb server for window tests and acts on the windows shown there. The constructor
 * starts the server and learns its display number through a pipe; on failure it leaves a reason
 * and no process. Later calls address the display by that name, either through xdotool or over a
 * short X connection of their own, so no connection is held between calls. The destructor stops
 * the server.
 */
#include "XvfbDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace simtest {
namespace {

// The process environment with DISPLAY replaced.
std::vector<std::string> EnvironmentWithDisplay(const std::string& display) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
  env.push_back("DISPLAY=" + display);
  return env;
}

// The result points into `strings`, so the caller keeps those alive and unmodified until the
// process is spawned.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Top-level windows sit right under the root: the tests run no window manager.
Window FindByTitle(Display* display, const std::string& title) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    // A window without a name is skipped. The name is allocated by Xlib and has to be released
    // with XFree, as does the list of children.
    if (XFetchName(display, children[i], &name) && name) {
      if (title == name) found = children[i];
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

XvfbDisplay::XvfbDisplay(int width, int height) {
  int ready[2];
  if (pipe(ready) != 0) {
    reason_ = "no pipe for Xvfb";
    return;
  }
  // -displayfd lets the server pick a free display and write its number to the pipe, so parallel
  // runs do not collide. -noreset keeps the server from resetting when its last client leaves,
  // which happens here after each short connection.
  std::vector<std::string> args{"Xvfb",    "-displayfd", std::to_string(ready[1]),
                                "-screen", "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
                                "-nolisten", "tcp",      "-noreset"};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, ready[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);  // its start-up chatter
  std::vector<char*> argv = Pointers(args);
  const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, a server that dies early makes read return 0 and the loop
  // ends without waiting for the deadline.
  close(ready[1]);
  if (rc != 0) {
    close(ready[0]);
    pid_ = -1;
    reason_ = "Xvfb is not installed (scripts/install-deps.sh installs it): " + std::string(std::strerror(rc));
    return;
  }
  // Xvfb writes its display number once it accepts clients.
  std::string number;
  pollfd pfd{ready[0], POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline) {
    // Waits in slices of 200 ms, so the deadline is checked even when nothing arrives.
    if (poll(&pfd, 1, 200) <= 0) continue;
    char c = 0;
    if (read(ready[0], &c, 1) != 1) break;
    // The newline ends the number: "99\n" becomes the name ":99".
    if (c == '\n') break;
    number += c;
  }
  close(ready[0]);
  if (number.empty()) {
    reason_ = "Xvfb did not start (no display number reported within 15 s)";
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    // Marks that there is no server left, so the destructor does not signal a pid that is already
    // reaped.
    pid_ = -1;
    return;
  }
  name_ = ":" + number;
}

XvfbDisplay::~XvfbDisplay() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

bool XvfbDisplay::Xdotool(const std::vector<std::string>& args) const {
  std::vector<std::string> all{"xdotool"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<std::string> env = EnvironmentWithDisplay(name_);
  std::vector<char*> argv = Pointers(all), envp = Pointers(env);
  pid_t pid = -1;
  if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), envp.data()) != 0) return false;
  int status = 0;
  // Blocks until xdotool is done, so its input has been sent by the time the caller goes on. Only
  // a normal exit with status 0 counts as success.
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

unsigned long XvfbDisplay::FindWindow(const std::string& title, double seconds) const {
  Display* display = XOpenDisplay(name_.c_str());
  if (!display) return 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  Window found = 0;
  // The search comes before the time check, so even a wait of 0 seconds looks once. The result is
  // 0 when no window with exactly this title turned up.
  while (!(found = FindByTitle(display, title)) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  XCloseDisplay(display);
  return found;
}

// Leaves width and height untouched when the display cannot be opened.
bool XvfbDisplay::WindowSize(unsigned long window, int& width, int& height) const {
  Display* display = XOpenDisplay(name_.c_str());
  if (!display) return false;
  XWindowAttributes attributes{};
  const bool ok = XGetWindowAttributes(display, window, &attributes) != 0;
  width = attributes.width;
  height = attributes.height;
  XCloseDisplay(display);
  return ok;
}

bool XvfbDisplay::RequestClose(unsigned long window) const {
  Display* display = XOpenDisplay(name_.c_str());
  if (!display) return false;
  // Builds the message a window manager sends when the user closes a window. The client may react
  // to it in its own time, so true means the request was sent, not that the window is gone.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
  // Makes sure the server has processed the event before the connection is closed.
  XSync(display, False);
  XCloseDisplay(display);
  return sent;
}

}  // namespace simtest

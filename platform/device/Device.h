#pragma once
// Application-level device services on top of one engine::Runtime: ending
// the application, the app going to the background and back, the back key,
// the screen (size, orientation, sleep time-out).
//
// Quit() does what the phone does when an app asks to end: every awake
// component gets OnApplicationQuit (engine::Runtime::Quit), and the request
// with its exit code is kept for whoever owns the process loop (the CLI, a
// test) to act on. Only the first request's exit code is kept.
//
// Holds a reference to the runtime; the runtime must outlive it. Main thread only.

#include "engine/Input.h"
#include "engine/Screen.h"

namespace engine {
class Runtime;
}

namespace device {

class Device {
 public:
  // The phone's back key arrives as this key code.
  static constexpr engine::KeyCode kBackKey = engine::KeyCode::Escape;
  // ScreenState::sleepTimeout values.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  explicit Device(engine::Runtime& runtime) : runtime_(&runtime) {}

  // --- quit
  void Quit(int exitCode = 0);
  bool quitRequested() const { return quitRequested_; }
  int exitCode() const { return exitCode_; }

  // --- background and foreground: OnApplicationPause(true / false) on every
  // awake component. Pausing twice in a row forwards once.
  void Pause();
  void Resume();
  bool paused() const { return paused_; }

  // --- back key
  bool backKeyHeld() const;
  bool backKeyDown() const;
  // Presses and releases the back key over the next two frames.
  void PressBackKey();

  // --- screen
  int screenWidth() const;
  int screenHeight() const;
  engine::ScreenOrientation orientation() const;
  int sleepTimeout() const;
  void SetSleepTimeout(int timeout);
  // Switches of the simulated phone: a rotation or a new window size.
  void SetScreenSize(int width, int height);
  void SetOrientation(engine::ScreenOrientation orientation);

  engine::Runtime& runtime() const { return *runtime_; }

 private:
  engine::Runtime* runtime_;
  bool quitRequested_ = false;
  int exitCode_ = 0;
  bool paused_ = false;
};

}  // namespace device

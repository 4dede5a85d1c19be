/*
 * Forwards application requests to the runtime and itself keeps only the quit and pause state.
 * Screen values and key states are read from the runtime at each call, so a change made there
 * shows at once. Quit, Pause and Resume test their flag first, so a repeated call is not
 * forwarded.
 */
#include "device/Device.h"

#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace device {

void Device::Quit(int exitCode) {
  if (quitRequested_) return;
  // Set before the runtime is told, so a Quit() made from an OnApplicationQuit handler returns at
  // once instead of recursing.
  quitRequested_ = true;
  exitCode_ = exitCode;
  engine::Log::Info("Application quit requested (exit code " + std::to_string(exitCode) + ")");
  runtime_->Quit();
}

void Device::Pause() {
  if (paused_) return;
  paused_ = true;
  runtime_->SetPaused(true);
}

void Device::Resume() {
  if (!paused_) return;
  paused_ = false;
  runtime_->SetPaused(false);
}

bool Device::backKeyHeld() const { return runtime_->input().GetKey(kBackKey); }
bool Device::backKeyDown() const { return runtime_->input().GetKeyDown(kBackKey); }
void Device::PressBackKey() { runtime_->input().InjectKeyPress(kBackKey); }

int Device::screenWidth() const { return runtime_->screen().width; }
int Device::screenHeight() const { return runtime_->screen().height; }
engine::ScreenOrientation Device::orientation() const { return runtime_->screen().orientation; }
int Device::sleepTimeout() const { return runtime_->screen().sleepTimeout; }
void Device::SetSleepTimeout(int timeout) { runtime_->screen().sleepTimeout = timeout; }

void Device::SetScreenSize(int width, int height) {
  // One bad dimension rejects both: 1080 x 0 leaves the old width in place too.
  if (width <= 0 || height <= 0) {
    engine::Log::Error("Device: ignoring screen size " + std::to_string(width) + " x " + std::to_string(height) +
                       " (both must be positive)");
    return;
  }
  runtime_->screen().width = width;
  runtime_->screen().height = height;
}

void Device::SetOrientation(engine::ScreenOrientation orientation) { runtime_->screen().orientation = orientation; }

}  // namespace device

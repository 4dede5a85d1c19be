/*
 * A coroutine begun in Start compares the live screen size and orientation with the last stored
 * values and stores each new value before raising the event.
 */
#include "ar/DeviceChanged.h"

#include "engine/Runtime.h"

void DeviceChanged::Start() { StartCoroutine(CheckForChange()); }

void DeviceChanged::OnDestroy() { isAlive = false; }

engine::Routine DeviceChanged::CheckForChange() {
  // Taking the starting values before the loop keeps the first poll from reporting a change.
  resolution = {engine::Screen::width(), engine::Screen::height()};
  orientation = engine::Screen::state().orientation;
  while (isAlive) {
    if (resolution.first != engine::Screen::width() || resolution.second != engine::Screen::height()) {
      resolution = {engine::Screen::width(), engine::Screen::height()};
      if (OnDeviceChange.Count() > 0) OnDeviceChange.Invoke(resolution.first, resolution.second);
    }
    if (orientation != engine::Screen::state().orientation) {
      orientation = engine::Screen::state().orientation;
      if (OnDeviceChange.Count() > 0) OnDeviceChange.Invoke(resolution.first, resolution.second);
    }
    co_await engine::WaitSeconds{CheckDelay};
  }
}

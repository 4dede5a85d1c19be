#pragma once
// The app's launch inside one process, the same for every host (`halvorn
// demo`, `halvorn sim`, the browser page): the settings applied, the two
// scenes registered, the start screen loaded; and the fresh state each
// launch begins from.

namespace device {
struct Settings;
}
namespace engine {
class Runtime;
}

namespace scenes {

// A fresh start of the app process: nothing measured, nothing reopened, and
// no plan renderer kept (a new run makes its own from the plug-in registered
// for it, with that run's photo album).
void ResetAppState();

// Applies `settings` (banner ids, geocoder), registers scenes Start and Main
// (Main with the world's camera field of view) and loads Start.
void StartApp(engine::Runtime& rt, const device::Settings& settings, float fieldOfView);

}  // namespace scenes

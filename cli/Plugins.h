#pragma once
// Registers the app's native plug-ins with the Java bridge, replacing any
// registered before in this process (each reads the phone it was given).
// The 2D plan renderer saves plan images into `albumFolder` (empty: its
// saves fail).

#include <filesystem>

namespace device {
class CameraFlash;
}

namespace cli {

void RegisterPlugins(const device::CameraFlash& flash, const std::filesystem::path& albumFolder = {});
// Only the 2D plan renderer, for work without a phone (the layout screen built headless).
void RegisterPlanRenderer(const std::filesystem::path& albumFolder = {});

}  // namespace cli

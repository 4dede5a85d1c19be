#pragma once
// Registers the app's plug-ins with the Java bridge in the browser: the 2D
// plan renderer is the page's Canvas 2D class (platform/web/js/plan-renderer.js);
// the flashlight and the banner are the native plug-ins of the Linux build,
// reading the browser phone's services.

#include <filesystem>

namespace device {
class CameraFlash;
}

namespace web {

void RegisterPlugins(const device::CameraFlash& flash, const std::filesystem::path& albumFolder);

}  // namespace web

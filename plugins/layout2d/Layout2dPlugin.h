#pragma once
// Registers the 2D plan renderer's class with the bridge. Each object made
// from the registry saves into `albumFolder` (empty: saves fail), naming
// its files by `clock` (empty: the phone's wall clock).

#include <filesystem>

#include "layout2d/AlbumWriter.h"

namespace bridge {
class Registry;
}

namespace layout2d {

void RegisterLayout2dPlugin(bridge::Registry& registry, const std::filesystem::path& albumFolder,
                            AlbumClock clock = {});

}  // namespace layout2d

#pragma once
// Writes a texture as an opaque PNG (alpha dropped, what a screenshot
// shows). The file is written under a temporary name in the same folder and
// renamed into place, so a failure never leaves a half-written picture.

#include <string>

namespace engine {
class Texture2D;
}

namespace render {

// False with `error` ("cannot write <path>: <reason>") on failure.
bool WritePng(const engine::Texture2D& image, const std::string& path, std::string& error);

}  // namespace render

#pragma once
// Writes a texture as an opaque PNG (alpha dropped, what a screenshot
// shows). Encoded in memory, then stored by files::AtomicFile, so a failure
// never leaves a half-written picture and two writers of one path never
// share a temporary file.

#include <string>

namespace engine {
class Texture2D;
}

namespace render {

// False with `error` ("cannot write <path>: <reason>") on failure.
bool WritePng(const engine::Texture2D& image, const std::string& path, std::string& error);

}  // namespace render

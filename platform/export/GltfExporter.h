#pragma once
// Writes scene objects to a glTF 2.0 file that any glTF viewer opens.
//
// Each given root and every active object below it becomes one node with its
// name and local translation, rotation and scale; inactive objects (and what
// lies under them) are left out, as they are not on screen. An object with a
// mesh and a renderer gets a mesh with the renderer's material: base colour
// from the material's colour, blended when its alpha is below 1. Meshes of
// equal content (the primitives' boxes and cylinders) are written once and
// shared; materials likewise. An object with a directional Light becomes a
// KHR_lights_punctual light.
//
// The engine's frame is left-handed (y up, z forward) and glTF's right-handed:
// z is mirrored on the way out (positions, rotations, vertices, normals) and
// the triangles' winding is reversed, so the model looks the same.
//
// ".glb" writes the binary form, anything else the text form with the buffer
// embedded. The file is written whole or not at all (files::AtomicFile);
// failure (an unwritable path, a folder, a full disk) returns false with
// `error` set and leaves what was at the path unchanged.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace exporter {

bool WriteGltf(const std::vector<const engine::GameObject*>& roots, const std::filesystem::path& path,
               std::string& error);

}  // namespace exporter

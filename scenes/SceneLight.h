#pragma once
// The scene's own light: a root "Directional Light" tagged "Lights", shining
// down at 50 degrees. The layout screen switches it off while its 3D view,
// which brings its own sun and lights, is shown.

namespace engine {
class GameObject;
}

namespace scenes {

engine::GameObject* CreateSceneLight();

}  // namespace scenes

/*
 * Creates a directional light with soft shadows at the scene's root, turned 30 degrees sideways,
 * and returns it for callers that need it.
 */
#include "scenes/SceneLight.h"

#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Runtime.h"

namespace scenes {

engine::GameObject* CreateSceneLight() {
  engine::GameObject* light = engine::CreateObject("Directional Light");
  light->SetTag("Lights");
  light->transform()->SetLocalEulerAngles({50, -30, 0});
  auto* sun = light->AddComponent<engine::Light>();
  sun->type = engine::LightType::Directional;
  sun->shadows = engine::LightShadows::Soft;
  return light;
}

}  // namespace scenes

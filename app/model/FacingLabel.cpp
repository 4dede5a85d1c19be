#include "model/FacingLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/TextMesh.h"
#include "engine/Transform.h"

void FacingLabel::LateUpdate() { Face(); }

void FacingLabel::Face() {
  engine::Transform* t = transform();
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    t->SetPosition(at);
    return;
  }
  const engine::Transform* eye = camera->transform();
  // The text quad lies in its local x-y plane and reads from its -z side:
  // the camera's own rotation puts x to the screen's right, y up and -z
  // towards the camera.
  t->SetRotation(eye->rotation());
  const float depth = engine::Vector3::Dot(at - eye->position(), eye->forward());
  const int screenHeight = engine::Screen::height();
  if (depth <= 0.0f || screenHeight <= 0) {
    t->SetPosition(at);
    return;
  }
  const float metresPerPixel =
      2.0f * depth * std::tan(camera->fieldOfView * 0.5f * 3.14159265f / 180.0f) / static_cast<float>(screenHeight);
  t->SetPosition(at + eye->right() * (screenOffset.x * metresPerPixel) + eye->up() * (screenOffset.y * metresPerPixel));
  if (minScreenHeight <= 0.0f) return;
  const engine::TextMesh* text = gameObject()->GetComponent<engine::TextMesh>();
  const float lineHeight = text ? text->LineHeight() : 0.0f;
  if (lineHeight <= 0.0f) return;
  const float scale = std::max(1.0f, minScreenHeight * metresPerPixel / lineHeight);
  const engine::Vector3 parentScale = t->parent() ? t->parent()->lossyScale() : engine::Vector3::one();
  t->SetLocalScale({scale / parentScale.x, scale / parentScale.y, scale / parentScale.z});
}

/*
 * Makes a text object by creating a GameObject and giving it a TextMesh.
 */
#include "TextMesh.h"

#include "GameObject.h"
#include "Runtime.h"

namespace engine {

GameObject* MakeText3D(const std::string& text) {
  GameObject* go = CreateObject("Text3D");
  auto* mesh = go->AddComponent<TextMesh>();
  mesh->text = text;
  return go;
}

}  // namespace engine

#pragma once
// 3D text: a component holding a string with its font size and colour; a
// renderer lays out the glyphs. MakeText3D is the text mesh generator: a
// new root object (named "Text3D") showing the string.

#include <string>

#include "Color.h"
#include "Component.h"

namespace engine {

class GameObject;

enum class TextAnchor { UpperLeft, UpperCenter, MiddleLeft, MiddleCenter, LowerCenter };

class TextMesh : public Component {
 public:
  // Metres per pixel of the laid-out text, times characterSize.
  static constexpr float kMetresPerTextPixel = 0.1f;

  std::string text;
  int fontSize = 48;
  float characterSize = 0.01f;  // metres per font unit
  Color color = Color::white();
  TextAnchor anchor = TextAnchor::LowerCenter;

  // About the height of one line of the text, in metres at unit scale.
  float LineHeight() const { return static_cast<float>(fontSize) * characterSize * kMetresPerTextPixel; }
};

GameObject* MakeText3D(const std::string& text);

}  // namespace engine

#pragma once
// A measurement tool from the tools catalog (wall, door, window ...). Its
// name becomes the tool name of every segment measured with it.

#include <memory>
#include <string>

namespace engine {
struct Sprite;
}

struct Tool {
  std::string name;
  int group = -1;
  int id = -1;
  std::shared_ptr<engine::Sprite> sprite;  // the icon; may be null
};

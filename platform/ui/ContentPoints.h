#pragma once
// Where a point of some content drawn on the screen (a plan in metres, a
// map) is right now, for whoever must point at it as a finger would: the
// scenario player's steps that tap or drag at content coordinates. The
// screen that draws the content registers a mapping under a name while the
// content is shown and takes it away when it goes; At answers nullopt when
// nothing is registered under the name or the mapping has no answer.
// Main thread only.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/Vector2.h"

namespace ui {

class ContentPoints {
 public:
  using Mapping = std::function<std::optional<engine::Vector2>(engine::Vector2 content)>;
  static constexpr const char* kPlan = "plan";  // plan metres (x, world z)

  // Registers `map` under `name` for `owner`, replacing an earlier one.
  static void Register(const std::string& name, const void* owner, Mapping map);
  // Takes the mapping away, only if `owner` registered it.
  static void Unregister(const std::string& name, const void* owner);
  // The screen pixel (origin lower left) of a content point.
  static std::optional<engine::Vector2> At(const std::string& name, engine::Vector2 content);

 private:
  struct Entry {
    const void* owner;
    Mapping map;
  };
  static inline std::map<std::string, Entry> maps_;
};

}  // namespace ui

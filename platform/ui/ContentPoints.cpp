/*
 * Keeps one static table from a name to its latest mapping: a later Register under the same name
 * wins, and the earlier owner's Unregister then leaves the newer entry alone.
 */
#include "ui/ContentPoints.h"

namespace ui {

void ContentPoints::Register(const std::string& name, const void* owner, Mapping map) {
  maps_[name] = Entry{owner, std::move(map)};
}

void ContentPoints::Unregister(const std::string& name, const void* owner) {
  const auto it = maps_.find(name);
  if (it != maps_.end() && it->second.owner == owner) maps_.erase(it);
}

std::optional<engine::Vector2> ContentPoints::At(const std::string& name, engine::Vector2 content) {
  const auto it = maps_.find(name);
  if (it == maps_.end() || !it->second.map) return std::nullopt;
  return it->second.map(content);
}

}  // namespace ui

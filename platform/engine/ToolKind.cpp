/*
 * Maps a tool name to its kind by testing special names, then contained characters, then a table
 * of exact names, with Unknown as the fallback.
 */
#include "engine/ToolKind.h"

#include <array>
#include <utility>

namespace engine {

ToolKind KindOfTool(std::string_view name) {
  // Must come before the search for "墙", which this name also contains and which would make it a
  // plain Wall; "落地窗" precedes the "窗" search likewise.
  if (name == "玻璃隔断墙") return ToolKind::GlassWall;
  if (name.find("墙") != std::string_view::npos) return ToolKind::Wall;
  if (name == "落地窗") return ToolKind::FrenchWindow;
  if (name.find("窗") != std::string_view::npos) return ToolKind::Window;
  static constexpr std::array<std::pair<std::string_view, ToolKind>, 10> kExact{{
      {"门洞", ToolKind::DoorOpening},
      {"单开门", ToolKind::SingleDoor},
      {"玻璃单开门", ToolKind::GlassSingleDoor},
      {"双开门", ToolKind::DoubleDoor},
      {"玻璃双开门", ToolKind::GlassDoubleDoor},
      {"推拉门", ToolKind::SlidingDoor},
      {"玻璃推拉门", ToolKind::GlassSlidingDoor},
      {"卷帘门", ToolKind::RollingDoor},
      {"栏杆", ToolKind::Railing},
      {"地板", ToolKind::Floor},
  }};
  for (const auto& [text, kind] : kExact)
    if (name == text) return kind;
  return ToolKind::Unknown;
}

}  // namespace engine

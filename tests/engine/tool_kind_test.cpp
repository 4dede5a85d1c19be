// What each tool name builds, in the plan and the model alike.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ToolKind.h"

using engine::ToolKind;

namespace {

// A name has to match to its last character: 单开门 gives SingleDoor, while the same name with a
// trailing space gives Unknown, as does 柜子, which is no known tool. Several names may share one
// kind, as 窗 and 飘窗 both give Window, but the glass doors have kinds of their own.
TEST(ToolKind, NamesMatchAsTheCatalogNamesThem) {
  const std::vector<std::pair<std::string, ToolKind>> cases{
      {"墙", ToolKind::Wall},
      {"承重墙", ToolKind::Wall},
      {"玻璃隔断墙", ToolKind::GlassWall},
      {"门洞", ToolKind::DoorOpening},
      {"单开门", ToolKind::SingleDoor},
      {"玻璃单开门", ToolKind::GlassSingleDoor},
      {"双开门", ToolKind::DoubleDoor},
      {"玻璃双开门", ToolKind::GlassDoubleDoor},
      {"推拉门", ToolKind::SlidingDoor},
      {"玻璃推拉门", ToolKind::GlassSlidingDoor},
      {"卷帘门", ToolKind::RollingDoor},
      {"窗", ToolKind::Window},
      {"飘窗", ToolKind::Window},
      {"落地窗", ToolKind::FrenchWindow},
      {"栏杆", ToolKind::Railing},
      {"地板", ToolKind::Floor},
      {"单开门 ", ToolKind::Unknown},
      {"柜子", ToolKind::Unknown},
      {"", ToolKind::Unknown},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(engine::KindOfTool(name), kind) << name;
}

}  // namespace

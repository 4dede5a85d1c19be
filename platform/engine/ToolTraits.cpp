/*
 * Looks up the fixed facts about a tool from its catalog name. Of scans a constant table twice,
 * first for an exact name and then for a name containing a row's text, and falls back to the last
 * row. KindOfTool goes through the same lookup, so a kind always agrees with the row it came from.
 * Nothing is built or changed at run time, so the references handed out stay valid for the whole
 * program.
 */
#include "engine/ToolTraits.h"

#include <array>

namespace engine {
namespace {

using F = ToolFamily;
using D = DoorKind;
using S = PlanSymbol;
using T = ToolTraits;

// The array's size is deduced from the rows, which is why each one spells out T. The Unknown row
// must stay last, because Of returns the last row when nothing matches.
constexpr std::array kTable{
    //  name          byPart kind                         family           glazed opaque door        sill            head                     symbol              layer
    T{"玻璃隔断墙", false, ToolKind::GlassWall, F::GlassWall, true, false, D::None, 0, 0, S::GlassBand, T::kGlassWallsLayer},
    T{"门洞", false, ToolKind::DoorOpening, F::DoorOpening, false, false, D::Opening, 0, T::kDoorHead, S::Gap, T::kDoorsLayer},
    T{"单开门", false, ToolKind::SingleDoor, F::Door, false, true, D::Single, 0, T::kDoorHead, S::SingleLeaf, T::kDoorsLayer},
    T{"玻璃单开门", false, ToolKind::GlassSingleDoor, F::Door, true, false, D::Single, 0, T::kGlassSingleDoorHead, S::SingleLeaf, T::kDoorsLayer},
    T{"双开门", false, ToolKind::DoubleDoor, F::Door, false, true, D::Double, 0, T::kDoorHead, S::DoubleLeaf, T::kDoorsLayer},
    T{"玻璃双开门", false, ToolKind::GlassDoubleDoor, F::Door, true, false, D::Double, 0, T::kDoorHead, S::DoubleLeaf, T::kDoorsLayer},
    T{"推拉门", false, ToolKind::SlidingDoor, F::Door, false, true, D::Sliding, 0, T::kDoorHead, S::SlidingLeaves, T::kDoorsLayer},
    T{"玻璃推拉门", false, ToolKind::GlassSlidingDoor, F::Door, true, false, D::Sliding, 0, T::kDoorHead, S::SlidingLeaves, T::kDoorsLayer},
    T{"卷帘门", false, ToolKind::RollingDoor, F::Door, false, true, D::Rolling, 0, T::kDoorHead, S::Shutter, T::kDoorsLayer},
    T{"落地窗", false, ToolKind::FrenchWindow, F::FrenchWindow, true, false, D::None, 0, T::kFrenchWindowHead, S::FrenchWindowLines, T::kWindowsLayer},
    T{"栏杆", false, ToolKind::Railing, F::Railing, false, false, D::None, 0, 0, S::RailingPosts, T::kRailingsLayer},
    T{"地板", false, ToolKind::Floor, F::Floor, false, false, D::None, 0, 0, S::FloorEdge, T::kFloorsLayer},
    // By part of the name, after every exact name: walls before windows, as the model dispatches.
    T{"墙", true, ToolKind::Wall, F::Wall, false, false, D::None, 0, 0, S::WallBand, T::kWallsLayer},
    T{"窗", true, ToolKind::Window, F::Window, true, false, D::None, T::kWindowSill, T::kWindowHead, S::WindowLines, T::kWindowsLayer},
    T{"", false, ToolKind::Unknown, F::Unknown, false, false, D::None, 0, 0, S::None, {}},
};

}  // namespace

const ToolTraits& ToolTraits::Of(std::string_view toolName) {
  // Exact names need a full pass of their own: "落地窗" also contains "窗", and as a plain window it
  // would get a sill of 0.9 instead of 0.
  for (const ToolTraits& row : kTable)
    if (!row.byPart && !row.name.empty() && toolName == row.name) return row;
  // The first row contained in the name wins, so a name holding both "墙" and "窗" is a wall. The
  // bare "墙" is matched here too, since the first pass skips byPart rows.
  for (const ToolTraits& row : kTable)
    if (row.byPart && toolName.find(row.name) != std::string_view::npos) return row;
  return kTable.back();
}

std::span<const ToolTraits> ToolTraits::Table() { return kTable; }

ToolKind KindOfTool(std::string_view toolName) { return ToolTraits::Of(toolName).kind; }

}  // namespace engine

/*
 * Turns a tool name into the facts the quantities and the sunlight work from. Of asks the 3D model
 * for the name's element, starts from a default value and sets only what differs for that element,
 * taking opening heights from the model's constants through Decimal. Key and Label then name the
 * resulting kind, one for machines and one for people.
 */
#include "quantities/ToolClass.h"

#include <cmath>

#include "layout/LayoutDraw3D.h"

namespace quantities {

ToolClass ToolClass::Of(const std::string& toolName) {
  using E = LayoutDraw3D::Element;
  ToolClass c;
  const E element = LayoutDraw3D::ElementOf(toolName);
  switch (element) {
    case E::Wall: c.kind = PartKind::Wall; break;
    case E::GlassWall: c.kind = PartKind::GlassWall; c.glazed = true; break;
    case E::Railing: c.kind = PartKind::Railing; break;
    // Neither glazed nor opaqueLeaf is set, so letsSunIn is false here although isOpening is true.
    case E::DoorOpen: c.kind = PartKind::DoorOpening; c.top = Decimal(LayoutDraw3D::kDoorTop); break;
    case E::SingleDoor:
    case E::DoubleDoor:
    case E::SlidingDoor:
    case E::RollingDoor:
      c.kind = PartKind::Door;
      c.opaqueLeaf = true;
      c.top = Decimal(LayoutDraw3D::kDoorTop);
      break;
    case E::GlassDoubleDoor:
    case E::GlassSlidingDoor:
      c.kind = PartKind::Door;
      c.glazed = true;
      c.top = Decimal(LayoutDraw3D::kDoorTop);
      break;
    case E::GlassSingleDoor:
      c.kind = PartKind::Door;
      c.glazed = true;
      c.top = Decimal(LayoutDraw3D::kGlassSingleDoorTop);
      break;
    case E::Window:
      c.kind = PartKind::Window;
      c.glazed = true;
      c.sill = Decimal(LayoutDraw3D::kWindowSill);
      c.top = Decimal(LayoutDraw3D::kWindowTop);
      break;
    case E::FrenchWindow:
      c.kind = PartKind::FrenchWindow;
      c.glazed = true;
      // The sill keeps its default 0, so this opening starts at the floor line.
      c.top = Decimal(LayoutDraw3D::kFrenchWindowTop);
      break;
    // Keeps the defaults: kind Unknown, no glass, both heights 0.
    case E::None: break;
  }
  return c;
}

// 2.7f widens to about 2.70000005; times 1e6 and rounded that is 2700000, which divides back to
// 2.7.
double ToolClass::Decimal(float value) {
  // Micrometres: far below any measure, far above single-precision noise.
  return std::round(static_cast<double>(value) * 1e6) / 1e6;
}

const char* ToolClass::Key(PartKind kind) {
  switch (kind) {
    case PartKind::Wall: return "wall";
    case PartKind::GlassWall: return "glassWall";
    case PartKind::Railing: return "railing";
    case PartKind::DoorOpening: return "doorOpening";
    case PartKind::Door: return "door";
    case PartKind::Window: return "window";
    case PartKind::FrenchWindow: return "frenchWindow";
    case PartKind::Unknown: break;
  }
  return "unknown";
}

const char* ToolClass::Label(PartKind kind) {
  switch (kind) {
    case PartKind::Wall: return "墙";
    case PartKind::GlassWall: return "玻璃隔断墙";
    case PartKind::Railing: return "栏杆";
    case PartKind::DoorOpening: return "门洞";
    case PartKind::Door: return "门";
    case PartKind::Window: return "窗";
    case PartKind::FrenchWindow: return "落地窗";
    case PartKind::Unknown: break;
  }
  return "其他";
}

}  // namespace quantities

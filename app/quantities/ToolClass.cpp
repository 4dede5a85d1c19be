/*
 * Derives a segment's class from its tool name by copying what the reports need out of the
 * engine's traits, and names each kind for machines and for people.
 */
#include "quantities/ToolClass.h"

#include <cmath>


namespace quantities {

ToolClass ToolClass::Of(const std::string& toolName) {
  const engine::ToolTraits& t = engine::ToolTraits::Of(toolName);
  ToolClass c;
  // Only the address is kept, so the traits must outlive this value. The class's predicates read
  // them directly and therefore still see the original family of a floor segment.
  c.traits = &t;
  // The reports count floor segments with the tools that stand nowhere.
  c.kind = t.family == engine::ToolFamily::Floor ? PartKind::Unknown : t.family;
  c.glazed = t.glazed;
  c.opaqueLeaf = t.opaqueLeaf;
  c.sill = Decimal(t.sill);
  c.top = Decimal(t.head);
  return c;
}

double ToolClass::Decimal(float value) {
  // Micrometres: far below any measure, far above single-precision noise.
  return std::round(static_cast<double>(value) * 1e6) / 1e6;
}

const char* ToolClass::Key(PartKind kind) {
  // Without a default label, compilers can warn when a new family lacks a case; a value that
  // matches none falls through to "unknown".
  switch (kind) {
    case PartKind::Wall: return "wall";
    case PartKind::GlassWall: return "glassWall";
    case PartKind::Railing: return "railing";
    case PartKind::DoorOpening: return "doorOpening";
    case PartKind::Door: return "door";
    case PartKind::Window: return "window";
    case PartKind::FrenchWindow: return "frenchWindow";
    case PartKind::Floor: return "floor";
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
    case PartKind::Floor: return "地板";
    case PartKind::Unknown: break;
  }
  return "其他";
}

}  // namespace quantities

// The tool traits table against the whole tools catalog: every tool the
// catalog offers has its own row (found by its exact name, never by part of
// it), an icon, a plan symbol and a CAD layer, and every reader that asks
// what a tool is agrees with the table.

#include <gtest/gtest.h>

#include <filesystem>
#include <pugixml.hpp>
#include <set>
#include <string>

#include "engine/ToolTraits.h"
#include "model/LinesManager.h"
#include "quantities/ToolClass.h"

namespace {

using engine::ToolFamily;
using engine::ToolTraits;

TEST(ToolTraits, EveryCatalogToolHasItsOwnRowAndEveryReaderAgrees) {
  const std::filesystem::path assets = std::filesystem::path(HALVORN_SOURCE_DIR) / "assets";
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((assets / "tools.xml").c_str()));
  std::set<std::string_view> rowsUsed;
  int tools = 0;
  for (pugi::xml_node c : doc.child("Categorys").children("Category")) {
    const std::string name = c.attribute("name").value();
    ++tools;
    SCOPED_TRACE(name);
    const ToolTraits& t = ToolTraits::Of(name);
    EXPECT_EQ(t.name, name) << "a catalog tool must have a row of its own name";
    EXPECT_NE(t.family, ToolFamily::Unknown);
    EXPECT_NE(t.symbol, engine::PlanSymbol::None);
    EXPECT_FALSE(t.layer.empty());
    EXPECT_TRUE(std::filesystem::exists(assets / (std::string(c.child_value("Sprite")) + ".png")));
    rowsUsed.insert(t.name);

    // The readers.
    EXPECT_EQ(engine::KindOfTool(name), t.kind);
    const quantities::ToolClass cls = quantities::ToolClass::Of(name);
    EXPECT_EQ(cls.kind, t.family == ToolFamily::Floor ? ToolFamily::Unknown : t.family);
    EXPECT_EQ(cls.glazed, t.glazed);
    EXPECT_EQ(cls.isOpening(), t.isOpening());
    EXPECT_EQ(LinesManager::IsOpening(name), t.isOpening());
    // Openings are doors or windows; doors have a door kind and nothing else has.
    const bool door = t.family == ToolFamily::Door || t.family == ToolFamily::DoorOpening;
    EXPECT_EQ(t.isDoor(), door);
    EXPECT_EQ(t.isOpening(), door || t.family == ToolFamily::Window || t.family == ToolFamily::FrenchWindow);
    if (t.isOpening()) {
      EXPECT_GT(t.head, t.sill);
    }
    if (t.opaqueLeaf) {
      EXPECT_FALSE(t.glazed);
    }
  }
  EXPECT_GT(tools, 0);
  // And the table has no row the catalog does not offer (the Unknown row aside).
  for (const ToolTraits& row : ToolTraits::Table())
    if (row.family != ToolFamily::Unknown) {
      EXPECT_TRUE(rowsUsed.contains(row.name)) << row.name;
    }
}

TEST(ToolTraits, ExactNamesComeBeforeNamesMatchedByPart) {
  // "玻璃隔断墙" and "落地窗" contain 墙 and 窗 but are their own tools; other
  // names containing them are walls and windows; anything else is unknown.
  const struct {
    const char* name;
    ToolFamily family;
  } cases[] = {
      {"玻璃隔断墙", ToolFamily::GlassWall}, {"承重墙", ToolFamily::Wall}, {"落地窗", ToolFamily::FrenchWindow},
      {"飘窗", ToolFamily::Window},          {"推拉门", ToolFamily::Door}, {"门洞", ToolFamily::DoorOpening},
      {"地板", ToolFamily::Floor},           {"柜子", ToolFamily::Unknown}, {"", ToolFamily::Unknown},
      {"墙窗", ToolFamily::Wall},  // walls are asked before windows, as the 3D model dispatches
  };
  for (const auto& c : cases) EXPECT_EQ(ToolTraits::Of(c.name).family, c.family) << c.name;
}

}  // namespace

/*
 * Runs the tools menu from catalog file to selected tool. A catalog is read in the menu's first
 * frame, its entries become buttons under the loader's content, and the first entry becomes the
 * global tool whose icon the panel shows. Tests that supply their own catalog therefore switch the
 * resource root before they open the menu. The global tool exists apart from any menu, so a
 * rejected catalog is recognised by an unchanged tool, an empty list and a single log line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/UiScreenFixture.h"
#include "measure/MenuPanel.h"
#include "measure/ToolItem.h"
#include "measure/ToolsLoader.h"
#include "scenes/MenuPanelTemplate.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;

// The three pointers refer to the menu opened last and are replaced by the next OpenMenu. After a
// test destroys the menu they must not be used until then.
class ToolsMenuTest : public uitest::Screen {
 protected:
  engine::GameObject* menu = nullptr;
  MenuPanel* panel = nullptr;
  ToolsLoader* loader = nullptr;
  // Stays empty until CatalogRoot runs, which is how TearDown tells whether there is a directory
  // to delete.
  fs::path tempRoot;

  void TearDown() override {
    // The base class finishes first, so the catalog and icons are still on disk while the screen
    // is torn down.
    Screen::TearDown();
    if (!tempRoot.empty()) fs::remove_all(tempRoot);
  }

  // Builds the menu; the catalog loads in its first frame.
  void OpenMenu(const std::string& fileName = "tools.xml") {
    menu = Open(scenes::MenuPanelTemplate());
    panel = menu->GetComponent<MenuPanel>();
    loader = menu->GetComponentInChildren<ToolsLoader>();
    // Has to be set before the frame below, because the loader reads the name in that frame; a
    // later change would come after the load.
    loader->fileName = fileName;
    rt.RunFrames(1);
  }
  // A resource root of its own: one catalog file, the real window icon and
  // the real mode icon the menu shows at first.
  void CatalogRoot(const std::string& name, const std::string& text) {
    // The icons below are copied from the current root. On a second call within one test that
    // would still be the temporary directory, which the next line deletes, so the default root
    // must come back first.
    engine::Resources::ResetRoot();
    // The path is the same for every call in one test. Without the removal an earlier case's
    // catalog would still be found, and copy_file would fail on icons that already exist.
    if (!tempRoot.empty()) fs::remove_all(tempRoot);
    // Process id and test name keep test processes that run side by side out of each other's
    // directories.
    tempRoot = fs::temp_directory_path() /
               ("halvorn-measure-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    const fs::path assets = engine::Resources::root();
    for (const char* icon : {"UI/Tools/窗.png", "UI/Menu Panel/AimMeasureMode.png"}) {
      // The icon names contain subdirectories, and copy_file does not create missing parents.
      fs::create_directories((tempRoot / icon).parent_path());
      fs::copy_file(assets / icon, tempRoot / icon);
    }
    // The unnamed stream is destroyed at the end of this statement, so the catalog is flushed and
    // closed before the root is switched to it. Binary mode keeps line breaks exactly as the test
    // wrote them.
    std::ofstream(tempRoot / name, std::ios::binary) << text;
    engine::Resources::SetRoot(tempRoot);
  }
  std::vector<ToolItem*> Buttons() const {
    std::vector<ToolItem*> out;
    // Keeps the order of the children, which tests compare with catalog order. A child without a
    // ToolItem gives a null entry instead of being skipped, so the count still shows it.
    for (engine::Transform* child : loader->content->transform()->children())
      out.push_back(child->gameObject()->GetComponent<ToolItem>());
    return out;
  }
  void OpenList() {
    // This is a toggle, so it expects a closed list. Time runs on before returning because callers
    // go on to aim touches at button centres.
    panel->ToggleToolsScrollView();
    rt.RunFor(0.3f);
  }
};

void ExpectColor(Color actual, Color expected, const std::string& what) {
  EXPECT_NEAR(actual.r, expected.r, 1e-6f) << what;
  EXPECT_NEAR(actual.g, expected.g, 1e-6f) << what;
  EXPECT_NEAR(actual.b, expected.b, 1e-6f) << what;
  EXPECT_NEAR(actual.a, expected.a, 1e-6f) << what;
}

TEST_F(ToolsMenuTest, TheRealCatalogGivesFourteenButtonsInFileOrder) {
  OpenMenu();
  struct Row {
    const char* name;
    int id, group;
  };
  const Row rows[] = {{"墙", 1, 0},     {"玻璃隔断墙", 2, 0}, {"门洞", 3, 1},   {"单开门", 4, 1},
                      {"玻璃单开门", 5, 1}, {"双开门", 6, 1},   {"玻璃双开门", 7, 1}, {"推拉门", 8, 1},
                      {"玻璃推拉门", 9, 1}, {"卷帘门", 10, 1},  {"窗", 11, 2},    {"落地窗", 12, 2},
                      {"栏杆", 13, 3},   {"地板", 14, 4}};
  const std::vector<ToolItem*> buttons = Buttons();
  // Must stop the test on a mismatch, since the loop indexes rows by button number and a surplus
  // button would read past the array.
  ASSERT_EQ(buttons.size(), std::size(rows));
  ASSERT_EQ(loader->resList.size(), std::size(rows));
  // Starting at zero also requires the first button to begin strictly right of the content's
  // origin.
  float lastRight = 0.0f;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const Row& row = rows[i];
    ToolItem* b = buttons[i];
    ASSERT_NE(b, nullptr);
    const Tool& tool = b->GetValue();
    EXPECT_EQ(tool.name, row.name);
    EXPECT_EQ(tool.id, row.id) << row.name;
    EXPECT_EQ(tool.group, row.group) << row.name;
    EXPECT_EQ(b->_name->text, row.name);
    ASSERT_NE(tool.sprite, nullptr) << row.name;
    EXPECT_EQ(tool.sprite->name, std::string("UI/Tools/") + row.name);
    EXPECT_GT(tool.sprite->width(), 0) << row.name;
    EXPECT_EQ(b->_ico->sprite, tool.sprite);
    ExpectColor(b->_ico->color, Color::white(), row.name);
    // Groups in this catalog run from 0 to 4, so each indexes the colour table directly; wrapping
    // is tested separately.
    ExpectColor(b->_bkgImage->color, b->colors[static_cast<size_t>(row.group)], row.name);
    // Laid out left to right in catalog order, without overlapping.
    const ui::Rect r = ui::RectTransform::Of(b->gameObject())->rect();
    // Adding the rect's own xMin gives the left edge whatever the pivot. A button at x 100 with
    // xMin -40 and width 80 spans 60 to 140, and the next must start beyond 140.
    const float left = ui::RectTransform::Of(b->gameObject())->anchoredPosition().x + r.xMin();
    EXPECT_GT(left, lastRight) << row.name;
    lastRight = left + r.width;
  }
}

TEST_F(ToolsMenuTest, ButtonColoursFollowTheGroupModFive) {
  CatalogRoot("small.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<Categorys>
  <Category name="墙"><ID>1</ID><Group>0</Group></Category>
  <Category name="门洞"><ID>3</ID><Group>1</Group></Category>
  <Category name="窗"><Sprite>UI/Tools/窗</Sprite><ID>11</ID><Group>7</Group></Category>
  <Category name="无组"><ID>20</ID></Category>
</Categorys>)");
  OpenMenu("small.xml");
  const std::vector<ToolItem*> buttons = Buttons();
  ASSERT_EQ(buttons.size(), 4u);
  // Group 7 gives 7 mod 5 = 2, hence the third colour for the third entry. The last entry has no
  // group and is white like group 0, so only the check for -1 below tells those two apart.
  const Color expected[] = {{1, 1, 1, 1}, {0.97f, 0.9f, 0.68f, 1}, {0.6f, 1, 1, 1}, {1, 1, 1, 1}};
  const char* names[] = {"墙", "门洞", "窗", "无组"};
  for (size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i]->GetValue().name, names[i]);
    ExpectColor(buttons[i]->_bkgImage->color, expected[i], names[i]);
  }
  EXPECT_EQ(buttons[3]->GetValue().group, -1) << "no Group element keeps -1 (and the built colour)";
  EXPECT_EQ(buttons[0]->GetValue().sprite, nullptr) << "no Sprite element: no icon";
  EXPECT_EQ(buttons[0]->_ico->sprite, nullptr);
  ASSERT_NE(buttons[2]->GetValue().sprite, nullptr);
  EXPECT_EQ(buttons[2]->GetValue().sprite->width(), engine::Resources::LoadSprite("UI/Tools/窗")->width());
  ASSERT_TRUE(Halvorn::Global::tool.has_value());
  EXPECT_EQ(Halvorn::Global::tool->name, "墙");
  EXPECT_EQ(panel->toolIcon->sprite, nullptr) << "the first tool has no icon, so the tool icon shows none";
}

TEST_F(ToolsMenuTest, TheFirstEntryIsSelectedAfterLoadAndItsIconShown) {
  // Differs from the catalog's first entry, so a selection that was not replaced fails the checks
  // below.
  Halvorn::Global::tool = Tool{"上次", 9, 99, nullptr};  // left over from an earlier visit
  OpenMenu();
  ASSERT_TRUE(Halvorn::Global::tool.has_value());
  EXPECT_EQ(Halvorn::Global::tool->name, "墙");
  EXPECT_EQ(Halvorn::Global::tool->id, 1);
  EXPECT_EQ(Halvorn::Global::tool->group, 0);
  ASSERT_NE(panel->toolIcon->sprite, nullptr);
  EXPECT_EQ(panel->toolIcon->sprite, engine::Resources::LoadSprite("UI/Tools/墙"));
  EXPECT_EQ(Halvorn::Global::tool->sprite, panel->toolIcon->sprite);
}

TEST_F(ToolsMenuTest, PressDimsTheButtonAndReleaseSelectsItsTool) {
  OpenMenu();
  OpenList();
  // The third entry belongs to group 1, which is why its red channel is compared with colors[1]
  // below.
  ToolItem* third = Buttons()[2];
  const engine::Vector2 at = CentreOf(third->gameObject());
  rt.input().InjectTouchDown(0, at);
  rt.RunFrames(1);
  EXPECT_FLOAT_EQ(third->_bkgImage->color.a, ToolItem::kPressedAlpha);
  EXPECT_FLOAT_EQ(third->_bkgImage->color.r, third->colors[1].r) << "keeps its colour";
  EXPECT_EQ(Halvorn::Global::tool->name, "墙") << "nothing chosen while held";
  // No new input arrives in these frames, so a resting finger must neither restore the alpha nor
  // choose the tool.
  rt.RunFrames(3);
  EXPECT_FLOAT_EQ(third->_bkgImage->color.a, ToolItem::kPressedAlpha) << "still held";
  rt.input().InjectTouchUp(0);
  rt.RunFrames(1);
  EXPECT_FLOAT_EQ(third->_bkgImage->color.a, 1.0f);
  ASSERT_TRUE(Halvorn::Global::tool.has_value());
  EXPECT_EQ(Halvorn::Global::tool->name, "门洞");
  EXPECT_EQ(panel->toolIcon->sprite, engine::Resources::LoadSprite("UI/Tools/门洞"));
}

TEST_F(ToolsMenuTest, ScrollingTheListDoesNotChooseTheToolUnderTheFinger) {
  OpenMenu();
  OpenList();
  ToolItem* second = Buttons()[1];
  const engine::Vector2 at = CentreOf(second->gameObject());
  rt.input().InjectTouchDown(0, at);
  // The finger ends 150 units left of where it went down. All five touch events are injected
  // before a frame runs, and the six frames below allow one frame for each with one to spare.
  for (float dx : {-30.0f, -90.0f, -150.0f}) rt.input().InjectTouchMove(0, {at.x + dx, at.y});
  rt.input().InjectTouchUp(0);
  rt.RunFrames(6);
  EXPECT_FLOAT_EQ(second->_bkgImage->color.a, 1.0f) << "the drag ends the press";
  EXPECT_EQ(Halvorn::Global::tool->name, "墙");
  EXPECT_LT(ui::RectTransform::Of(loader->content)->anchoredPosition().x, 0.0f) << "the list scrolled";
}

// Rejection is all or nothing: in the "non-integer ID" case the first entry is valid, yet no
// button and no list entry may remain.
TEST_F(ToolsMenuTest, BadCatalogsLogOneLineAndLeaveTheToolAsItWas) {
  struct Case {
    const char* name;
    const char* fileName;
    const char* text;  // null: no file
    const char* logged;
  };
  const Case cases[] = {
      {"missing file", "missing.xml", nullptr, "missing"},
      {"no file name", "", nullptr, "no tools catalog file name"},
      {"empty file", "empty.xml", "", "'empty.xml' is empty"},
      {"white space only", "blank.xml", "  \n\t ", "'blank.xml' is empty"},
      {"no entries", "none.xml", "<Categorys/>", "'none.xml' has no tools"},
      {"not well-formed", "broken.xml", "<Categorys><Category name=\"墙\"><ID>1</ID></Categorys>",
       "'broken.xml' is not well-formed XML"},
      {"another root", "root.xml", "<Tools><Category name=\"墙\"/></Tools>", "'root.xml' has no root element Categorys"},
      {"non-integer ID", "id.xml",
       "<Categorys><Category name=\"墙\"><ID>1</ID><Group>0</Group></Category>"
       "<Category name=\"门洞\"><ID>3a</ID><Group>1</Group></Category></Categorys>",
       "'id.xml' has ID '3a' for tool '门洞', which is not a decimal integer"},
      {"fractional Group", "group.xml", "<Categorys><Category name=\"窗\"><Group>2.5</Group></Category></Categorys>",
       "'group.xml' has Group '2.5' for tool '窗', which is not a decimal integer"},
      {"text child of Categorys", "text.xml", "<Categorys>墙<Category name=\"墙\"/></Categorys>",
       "'text.xml' has a child of Categorys that is not an element"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.text) {
      CatalogRoot(c.fileName, c.text);
    } else {
      // Cases without a file still get a root of their own, holding a catalog under a name they
      // don't ask for, so nothing in the default root can satisfy the request.
      CatalogRoot("unused.xml", "<Categorys/>");
    }
    const Tool before{"上次", 2, 7, nullptr};
    Halvorn::Global::tool = before;
    // Taken just before opening, so the count below covers this case's load alone.
    const size_t mark = engine::Log::Lines().size();
    OpenMenu(c.fileName);
    // Two frames beyond the loading one would expose a failed load that is retried or logged
    // again.
    rt.RunFrames(2);
    const std::vector<std::string> lines = LinesSince(mark);
    ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines[0]);
    EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
    EXPECT_TRUE(Buttons().empty());
    EXPECT_TRUE(loader->resList.empty());
    ASSERT_TRUE(Halvorn::Global::tool.has_value());
    EXPECT_EQ(Halvorn::Global::tool->name, before.name);
    EXPECT_EQ(Halvorn::Global::tool->id, before.id);
    rt.DestroyImmediate(menu);
  }
}

// Surrounding blanks and line breaks are dropped and a sign is accepted, so " 12 " gives 12 and
// "+3" gives 3. XML comments and unknown elements such as Note are passed over without rejecting
// the catalog.
TEST_F(ToolsMenuTest, IntegersMayCarrySignAndSurroundingSpace) {
  CatalogRoot("spaced.xml",
              "<Categorys><!-- walls first --><Category name=\"墙\"><ID> 12 </ID><Group>+3</Group></Category>"
              "<Category name=\"窗\"><ID>-4</ID><Group>\n2\n</Group><Note>ignored</Note></Category></Categorys>");
  OpenMenu("spaced.xml");
  ASSERT_EQ(loader->resList.size(), 2u);
  EXPECT_EQ(loader->resList[0].id, 12);
  EXPECT_EQ(loader->resList[0].group, 3);
  EXPECT_EQ(loader->resList[1].id, -4);
  EXPECT_EQ(loader->resList[1].group, 2);
}

// The cut goes by length and does not look for a dot: 11 characters leave 7, "catalog" with 7
// leaves 3, and ".xml" leaves none, which has its own message.
TEST_F(ToolsMenuTest, TheResourceIsTheFileNameWithoutItsLastFourCharacters) {
  struct Case {
    const char* fileName;
    size_t tools;
    const char* logged;  // null: nothing logged
  };
  const Case cases[] = {
      {"catalog.cfg", 1, nullptr},  // the resource "catalog", found as catalog.xml
      {"catalog", 0, "'cat'"},      // the resource "cat"
      {".xml", 0, "'.xml' has no name before its four-character extension"},
  };
  for (const Case& c : cases) {
    CatalogRoot("catalog.xml", "<Categorys><Category name=\"墙\"/></Categorys>");
    const size_t mark = engine::Log::Lines().size();
    OpenMenu(c.fileName);
    EXPECT_EQ(loader->resList.size(), c.tools) << c.fileName;
    const std::vector<std::string> lines = LinesSince(mark);
    if (c.logged) {
      ASSERT_EQ(lines.size(), 1u) << c.fileName;
      EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
    } else {
      // The message is evaluated only when the check fails, so lines[0] is not touched while the
      // list is empty.
      EXPECT_TRUE(lines.empty()) << lines[0];
    }
    rt.DestroyImmediate(menu);
  }
}

TEST_F(ToolsMenuTest, WithoutACatalogNothingIsSelected) {
  OpenMenu("");
  rt.RunFrames(2);
  // Nothing in this test clears the global, so it depends on no tool being set when the test
  // begins.
  EXPECT_FALSE(Halvorn::Global::tool.has_value()) << "first visit: still none, so taps get the hint dialog";
  EXPECT_EQ(panel->toolIcon->sprite, nullptr);
}

}  // namespace

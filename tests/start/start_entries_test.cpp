// What a start-screen entry tells about its layout (date, floor area, plan
// picture), and renaming or deleting a layout from its menu, checked
// against the files in the data folder.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "StartScreenFixture.h"
#include "engine/Texture2D.h"
#include "start/ItemMenu.h"
#include "ui/InputField.h"
#include "ui/RawImage.h"
#include "ui/Text.h"

namespace starttest {
namespace {

// Reads in binary, so comparing two results compares the files byte for byte. A file that cannot
// be opened gives an empty string.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Dark pixels of an entry's plan picture.
int Ink(const engine::Texture2D& t) {
  int n = 0;
  // The red channel alone serves as brightness; a pixel under 0.5 adds 1, any other adds 0.
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) n += t.GetPixel(x, y).r < 0.5f;
  return n;
}

// A closed ring of four walls, w along x and d along z. Each segment starts exactly where the one
// before it ended and the fourth returns to the origin, so the walls enclose a floor of w * d.
std::vector<Segment> Rectangle(float w, float d) {
  return {{"墙", 0, {0, 0, 0}, {w, 0, 0}}, {"墙", 0, {w, 0, 0}, {w, 0, d}},
          {"墙", 0, {w, 0, d}, {0, 0, d}}, {"墙", 0, {0, 0, d}, {0, 0, 0}}};
}

// Bare names from all levels, folders included; two files of one name in different folders would
// count once.
std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) out.insert(e.path().filename().string());
  return out;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own while keeping the
// reset before and after each.
class StartEntries : public StartScreenTest {};

// The bystander in the rename and delete test: its file must come through with the same bytes.
const SavedLayout kStudy{"书房", "上海市黄浦区", {2019, 5, 14, 9, 30, 12}, 37.5f, 121.4737f, 31.2304f,
                         {{"墙", 0, {0, 0, 0}, {3, 0, 0}}, {"墙", 0, {3, 0, 0}, {3, 0, 2.25f}}}};

TEST_F(StartEntries, EachEntryShowsItsDateAreaAndPlan) {
  // Declared before the app, so the folder is removed only after the app using it is gone.
  TempDir data("entries");
  // Two layouts with the same name, told apart by date and area, and one
  // open run with no room in it.
  WriteLayout(data.path(), {"客厅", "", {2026, 6, 21, 10, 0, 5}, 0, 114.4f, 30.5f, Rectangle(4.0f, 3.2f)});
  WriteLayout(data.path(), {"客厅", "", {2025, 1, 2, 8, 30, 0}, 0, 114.4f, 30.5f, Rectangle(2.5f, 2.0f)});
  WriteLayout(data.path(), {"阳台", "武汉市", {2024, 3, 4, 5, 6, 7}, 0, 114.4f, 30.5f,
                            {{"栏杆", 0, {0, 0, 0}, {3, 0, 0}}}});
  App app(data.path());
  app.Open();
  const std::vector<Item*> entries = app.entries();
  ASSERT_EQ(entries.size(), 3u);
  std::map<std::string, std::pair<std::string, std::string>> seen;  // date -> name, area
  for (Item* e : entries) {
    seen[e->_date->text] = {e->_name->text, e->_area->text};
    ASSERT_NE(e->_thumbnail, nullptr);
    const auto picture = e->_thumbnail->texture();
    ASSERT_TRUE(picture) << e->_date->text;
    EXPECT_GT(Ink(*picture), 100) << "the plan is drawn: " << e->_date->text;
    EXPECT_LT(Ink(*picture), picture->width() * picture->height() / 3) << "as lines, not a blot";
  }
  using Shown = std::pair<std::string, std::string>;
  // 4.0 by 3.2 gives 12.8 and 2.5 by 2.0 gives 5.0, with one decimal kept even when it is zero.
  // The date drops the seconds: 10:00:05 shows as 10:00.
  EXPECT_EQ(seen["2026-06-21 10:00"], (Shown{"客厅", "12.8 m²"}));
  EXPECT_EQ(seen["2025-01-02 08:30"], (Shown{"客厅", "5.0 m²"}));
  EXPECT_EQ(seen["2024-03-04 05:06"], (Shown{"阳台", ""})) << "an open run has no floor area to show";
}

TEST_F(StartEntries, RenameRewritesOnlyTheNameAndDeleteRemovesOnlyThatFileAfterAsking) {
  TempDir data("manage");
  const fs::path hall = WriteLayout(data.path(), {"客厅", "武汉市洪山区", {2026, 6, 21, 10, 0, 5}, 30, 114.4f, 30.5f,
                                                  Rectangle(4.0f, 3.2f)});
  const fs::path study = WriteLayout(data.path(), kStudy);
  // A file that is no layout; the set of vanished files at the end would show it if the delete
  // took it too.
  WriteBytes(data.path() / "notes.txt", "keep me");
  const std::string hallBefore = ReadAll(hall), studyBefore = ReadAll(study);
  App app(data.path());
  app.Open();
  // Looks through the live entries on each call instead of keeping a pointer, which would dangle
  // if an entry were replaced or removed. It returns the first match, so the layouts in this test
  // need different names.
  const auto entryNamed = [&](const std::string& name) -> Item* {
    for (Item* e : app.entries())
      if (e->_name->text == name) return e;
    return nullptr;
  };
  ASSERT_NE(entryNamed("客厅"), nullptr);

  // Rename: the menu shows the name; the new one is typed and confirmed.
  app.Tap(entryNamed("客厅")->_menu);
  ASSERT_NE(app.rt.Find("ItemMenu"), nullptr);
  EXPECT_EQ(app.rt.Find("Layout"), nullptr) << "the menu button does not open the layout";
  auto* field = app.rt.Find("ItemMenu")->GetComponentInChildren<ui::InputField>();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "客厅");
  field->SetText("大客厅");
  app.TapPath("ItemMenu", "Panel/OkButton");
  EXPECT_EQ(app.rt.Find("ItemMenu"), nullptr);
  ASSERT_NE(entryNamed("大客厅"), nullptr);
  std::string renamed = ReadAll(hall);
  EXPECT_NE(renamed.find("name=\"大客厅\""), std::string::npos);
  // Everything else in the file is as it was.
  std::string expected = hallBefore;
  // The expected file is the old bytes with just the name attribute exchanged, so any other
  // change, even in spacing or attribute order, fails the comparison.
  expected.replace(expected.find("name=\"客厅\""), std::string("name=\"客厅\"").size(), "name=\"大客厅\"");
  EXPECT_EQ(renamed, expected);
  // Reading the file back through the app's parser shows that the edited text still loads, which
  // the byte comparison alone does not say.
  auto header = FileManager::ParserXML(hall.string());
  ASSERT_TRUE(header);
  EXPECT_EQ(header->name, "大客厅");

  // Delete: asked first; 取消 keeps everything.
  app.Tap(entryNamed("大客厅")->_menu);
  app.TapPath("ItemMenu", "Panel/DeleteButton");
  ASSERT_NE(app.rt.Find("Dialog"), nullptr);
  EXPECT_TRUE(fs::exists(hall)) << "nothing goes before the user confirms";
  app.TapPath("Dialog", "Panel/CancelButton");
  EXPECT_TRUE(fs::exists(hall));
  EXPECT_NE(entryNamed("大客厅"), nullptr);

  // 确定: that layout's file goes, with its entry; nothing else.
  const std::set<std::string> before = FilesIn(data.path());
  app.Tap(entryNamed("大客厅")->_menu);
  app.TapPath("ItemMenu", "Panel/DeleteButton");
  app.TapPath("Dialog", "Panel/OkButton");
  app.rt.RunFrames(2);
  EXPECT_FALSE(fs::exists(hall));
  EXPECT_EQ(entryNamed("大客厅"), nullptr);
  std::set<std::string> after = FilesIn(data.path());
  std::set<std::string> gone;
  for (const std::string& f : before)
    if (!after.count(f)) gone.insert(f);
  // Had notes.txt or the study layout gone as well, the set would hold a second name. It lists
  // only names that vanished; a newly added file would not show here.
  EXPECT_EQ(gone, (std::set<std::string>{hall.filename().string()}));
  EXPECT_EQ(ReadAll(study), studyBefore);
  ASSERT_EQ(app.entries().size(), 1u);
  EXPECT_EQ(app.entries()[0]->_name->text, kStudy.name);
}

}  // namespace
}  // namespace starttest

namespace starttest {
namespace {

TEST_F(StartEntries, AReopenedLayoutsPlanImageGoesToTheAlbumAgainWithoutRewritingTheFile) {
  TempDir data("export");
  const fs::path hall = WriteLayout(data.path(), {"客厅", "", {2026, 6, 21, 10, 0, 5}, 0, 114.4f, 30.5f,
                                                  Rectangle(4.0f, 3.2f)});
  const std::string before = ReadAll(hall);
  App app(data.path());
  app.Open();
  ASSERT_EQ(app.entries().size(), 1u);
  app.Tap(app.entries()[0]->gameObject());
  app.rt.RunFrames(2);  // the plan is drawn
  GameObject* save = app.rt.Find("SaveButton");
  GameObject* exportButton = app.rt.Find("ExportButton");
  ASSERT_NE(exportButton, nullptr);
  // Both a missing save button and a hidden one are accepted.
  EXPECT_TRUE(save == nullptr || !save->activeInHierarchy()) << "a reopened layout is not saved again";
  EXPECT_TRUE(exportButton->activeInHierarchy());

  // Two rounds, with i images expected after round i: a second export that overwrote the first
  // picture would leave the count at 1.
  for (int i = 1; i <= 2; ++i) {
    SCOPED_TRACE("export " + std::to_string(i));
    app.Tap(exportButton);
    GameObject* dialog = app.rt.Find("Dialog");
    ASSERT_NE(dialog, nullptr);
    bool said = false;
    for (ui::Text* t : dialog->GetComponentsInChildren<ui::Text>()) said = said || t->text == "文件成功保存至系统相簿！";
    EXPECT_TRUE(said);
    // The dialog is closed before the next round, so that the search for "Dialog" there cannot be
    // met by this one.
    app.TapPath("Dialog", "Panel/OkButton");
    app.rt.RunFrames(2);
    int pngs = 0;
    // The album is a temporary folder of this App's own that starts empty, so each .png counted
    // comes from this test.
    for (const auto& e : fs::directory_iterator(app.album.path())) pngs += e.path().extension() == ".png";
    EXPECT_EQ(pngs, i) << "one more plan image in the album";
  }
  EXPECT_EQ(ReadAll(hall), before) << "the layout file is not rewritten";
  // The layout's own file is the only name left, so the export put nothing beside it.
  EXPECT_EQ(FilesIn(data.path()), (std::set<std::string>{hall.filename().string()}));
}

}  // namespace
}  // namespace starttest

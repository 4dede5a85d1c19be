/*
 * Runs the start screen from the listing held by fileManager: Start reads the folder and then
 * either lists or measures, and Update lists again after a write. Clicks and menu choices come
 * back with the entry object, from which the handlers fetch the Item and its header. Opening and
 * measuring both empty the shared linesManager before openedLines is replaced or cleared, since
 * the collection is filled with plain pointers to those records.
 */
#include "start/StartPanel.h"

#include "model/PlanLines.h"

#include "common/Dialog.h"
#include "common/PointerClickListener.h"
#include "device/BannerAds.h"
#include "device/Phone.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "layout/Layout.h"
#include "layout/LayoutDraw2D.h"
#include "layout/LayoutDraw3D.h"
#include "model/Global.h"
#include "model/LinesManager.h"
#include "start/Item.h"
#include "start/ItemMenu.h"
#include "start/PlanThumbnail.h"
#include "storage/LayoutRename.h"
#include "storage/LayoutWriter.h"
#include "model/RoomOfLines.h"
#include "ui/Button.h"
#include "ui/Canvas.h"

using Halvorn::Global;

void StartPanel::Start() {
  if (maskPanel) maskPanel->SetActive(false);
  const std::filesystem::path folder =
      device::Phone::HasCurrent() ? device::Phone::Current().persistentDataPath() : std::filesystem::path{};
  fileManager = std::make_unique<FileManager>(folder);
  // Noted before the folder is read, so a file written in between makes Update list again instead
  // of being missed.
  listedAfter_ = LayoutWriter::WrittenCount();
  // Counts readable layouts, so a folder holding nothing but unreadable files also goes straight
  // to measuring.
  if (fileManager->GetFiles() < 1) {
    OnMeasure();
    return;
  }
  ListLayouts();
  BannerAds::showBanner(1);
}

void StartPanel::Update() {
  // Comparing the counters keeps ordinary frames cheap: the folder is walked and the files parsed
  // again only after a write.
  if (!fileManager || LayoutWriter::WrittenCount() == listedAfter_) return;
  listedAfter_ = LayoutWriter::WrittenCount();
  fileManager->GetFiles();
  ListLayouts();
}

void StartPanel::ListLayouts() {
  if (content)
    for (engine::Transform* t : content->transform()->children()) engine::Destroy(t->gameObject());
  for (const Header& header : fileManager->headers) {
    engine::GameObject* entry = engine::Instantiate(itemPrefab, content ? content->transform() : nullptr);
    // Later entries would come from the same template, so the first failure ends the listing.
    if (!entry) break;
    entry->transform()->SetLocalScale(engine::Vector3::one());
    if (Item* item = entry->GetComponent<Item>()) {
      item->Set(header);
      // The floor area and the plan's picture come from the segments.
      if (auto lines = FileManager::ParserXML2(header.filePathName)) {
        std::vector<const Line*> segments;
        // Borrowed pointers: lines keeps ownership and lives until the area and picture are done.
        for (const auto& line : *lines) segments.push_back(line.get());
        double area = 0.0;
        const room::RoomModel model = Halvorn::RoomOfLines(segments, {}, "StartPanel");  // outlives the walk
        // Open runs add nothing: closed runs of 12 and 8 beside an open one give 20.
        for (const room::Run& run : model.runs())
          if (run.closed) area += run.area;
        item->ShowDetails(area, PlanThumbnail::Draw(segments));
      }
      if (item->_menu)
        if (auto* button = item->_menu->GetComponent<ui::Button>())
          button->onClick.Add([this, entry] { OnItemMenu(entry); });
    }
    PointerClickListener::Get(entry)->onClick.Add([this](engine::GameObject* go) { OnItemClick(go); });
  }
}

void StartPanel::OnMeasure() {
  if (maskPanel) maskPanel->SetActive(true);
  BannerAds::destroyBanner();
  // Emptied before openedLines.clear() destroys the records, or the collection would be left with
  // dangling pointers.
  Global::linesManager.Clear();
  openedLines.clear();
  PlanLines::Forget();
  Global::bLoadFromLocal = false;
  StartCoroutine(LoadScene());
}

engine::Routine StartPanel::LoadScene() {
  // The routine polls its own load: a second, refused request must not
  // take the operation away from under it.
  std::shared_ptr<engine::AsyncOperation> load = engine::Runtime::Current().scenes().LoadAsync(kMeasureScene);
  // Leaving before the assignment keeps async on the operation already under way.
  if (!load) co_return;
  async = load;
  // Activation is held back here and released in the loop, which checks progress once a frame.
  load->allowSceneActivation = false;
  while (!load->isDone()) {
    if (load->progress() >= 0.9f) load->allowSceneActivation = true;
    co_await engine::NextFrame{};
  }
}

void StartPanel::OnItemClick(engine::GameObject* go) {
  BannerAds::destroyBanner();
  // Cleared before the file is read, so a failed open can't leave the previous layout's segments
  // in the collection.
  Global::linesManager.Clear();
  PlanLines::Forget();
  Global::bLoadFromLocal = true;
  Item* item = go ? go->GetComponent<Item>() : nullptr;
  if (!item) return;
  auto lines = FileManager::ParserXML2(item->_header.filePathName);
  if (!lines) {
    ShowOpenFailed();
    return;
  }
  // Destroys the previously opened records, which the collection no longer refers to. The new ones
  // stay at their heap addresses, so the pointers added next hold until openedLines changes again.
  openedLines = std::move(*lines);
  for (const auto& line : openedLines) Global::linesManager.Add(line.get());
  // Set, like the collection, before the layout screen is created, so code that runs on its
  // opening finds the new values.
  Global::northAngle = item->_header.angle;

  engine::Transform* parent = transform()->parent();
  engine::GameObject* screen = parent ? ui::OpenScreen(layoutPrefab, *parent) : nullptr;
  Layout* layout = screen ? screen->GetComponent<Layout>() : nullptr;
  if (!layout) {
    engine::Log::Error("StartPanel: the layout screen could not be opened");
    return;
  }
  const Header& h = item->_header;
  if (layout->layoutDraw2D) layout->layoutDraw2D->Set(h.name, h.address, h.longitude, h.latitude, h.dateTime);
  if (layout->layoutDraw3D) layout->layoutDraw3D->Set(h.longitude, h.latitude);
}

void StartPanel::ShowOpenFailed() { ShowDialog(kOpenFailedText, Dialog::MB_OK); }

// Returns null when there is no parent, the screen doesn't open or it carries no Dialog; a caller
// that needs the answer must check.
Dialog* StartPanel::ShowDialog(const std::string& text, int buttons) {
  engine::Transform* parent = transform()->parent();
  engine::GameObject* go = parent ? ui::OpenScreen(dialog, *parent) : nullptr;
  Dialog* d = go ? go->GetComponent<Dialog>() : nullptr;
  if (d) d->Show(text, "提示信息", buttons);
  return d;
}

void StartPanel::OnItemMenu(engine::GameObject* go) {
  Item* item = go ? go->GetComponent<Item>() : nullptr;
  engine::Transform* parent = transform()->parent();
  engine::GameObject* opened = item && parent ? ui::OpenScreen(itemMenuPrefab, *parent) : nullptr;
  ItemMenu* menu = opened ? opened->GetComponent<ItemMenu>() : nullptr;
  if (!menu) return;
  menu->Show(item->_header.name);
  // The menu fires its events after closing itself, so the handlers capture the entry and nothing
  // of the menu.
  menu->RenameEvent.Add([this, go](const std::string& name) { RenameItem(go, name); });
  menu->DeleteEvent.Add([this, go] { ConfirmDelete(go); });
}

void StartPanel::RenameItem(engine::GameObject* go, const std::string& name) {
  Item* item = go->GetComponent<Item>();
  // The header's name may be a shortened form of the stored one; stopping on an unchanged name
  // leaves the full text in the file.
  if (!item || name == item->_header.name) return;
  std::string error;
  // The file is changed first, so on failure the entry and the listing still show the old name.
  if (!LayoutRename::Rename(item->_header.filePathName, name, error)) {
    engine::Log::Error("StartPanel: layout not renamed: " + error);
    ShowDialog(kRenameFailedText, Dialog::MB_OK);
    return;
  }
  Header renamed = item->_header;
  renamed.name = name;
  item->Set(renamed);
  if (fileManager)
    for (Header& h : fileManager->headers)
      if (h.filePathName == renamed.filePathName) h.name = name;
}

std::string StartPanel::DeleteQuestion(const std::string& name) {
  return "删除布局“" + (name.empty() ? std::string(Item::kNoName) : name) + "”吗？";
}

void StartPanel::ConfirmDelete(engine::GameObject* go) {
  Item* item = go->GetComponent<Item>();
  if (!item) return;
  // Deletion hangs on OkEvent alone: if the dialog can't be shown, or is cancelled, the file
  // stays.
  if (Dialog* d = ShowDialog(DeleteQuestion(item->_header.name), Dialog::MB_OK | Dialog::MB_CANCEL))
    d->OkEvent.Add([this, go] { DeleteItem(go); });
}

void StartPanel::DeleteItem(engine::GameObject* go) {
  Item* item = go->GetComponent<Item>();
  if (!item) return;
  const std::string path = item->_header.filePathName;
  std::error_code ec;
  // With an error_code, remove reports failure without throwing. It also returns false for a file
  // that is already gone, leaving ec clear, which the log text uses to tell the two apart.
  if (!std::filesystem::remove(path, ec)) {
    engine::Log::Error("StartPanel: layout not deleted: " + path + (ec ? ": " + ec.message() : ": no such file"));
    ShowDialog(kDeleteFailedText, Dialog::MB_OK);
    return;
  }
  engine::Log::Info("StartPanel: layout deleted: " + path);
  if (fileManager)
    std::erase_if(fileManager->headers, [&path](const Header& h) { return h.filePathName == path; });
  // Reached only once the file is gone; the other entries stay as they are, with no new listing.
  engine::Destroy(go);
}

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
#include "ui/Canvas.h"

using Halvorn::Global;

void StartPanel::Start() {
  if (maskPanel) maskPanel->SetActive(false);
  const std::filesystem::path folder =
      device::Phone::HasCurrent() ? device::Phone::Current().persistentDataPath() : std::filesystem::path{};
  fileManager = std::make_unique<FileManager>(folder);
  if (fileManager->GetFiles() < 1) {
    OnMeasure();
    return;
  }
  for (const Header& header : fileManager->headers) {
    engine::GameObject* entry = engine::Instantiate(itemPrefab, content ? content->transform() : nullptr);
    if (!entry) break;
    entry->transform()->SetLocalScale(engine::Vector3::one());
    if (Item* item = entry->GetComponent<Item>()) item->Set(header);
    PointerClickListener::Get(entry)->onClick.Add([this](engine::GameObject* go) { OnItemClick(go); });
  }
  BannerAds::showBanner(1);
}

void StartPanel::OnMeasure() {
  if (maskPanel) maskPanel->SetActive(true);
  BannerAds::destroyBanner();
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
  if (!load) co_return;
  async = load;
  load->allowSceneActivation = false;
  while (!load->isDone()) {
    if (load->progress() >= 0.9f) load->allowSceneActivation = true;
    co_await engine::NextFrame{};
  }
}

void StartPanel::OnItemClick(engine::GameObject* go) {
  BannerAds::destroyBanner();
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
  openedLines = std::move(*lines);
  for (const auto& line : openedLines) Global::linesManager.Add(line.get());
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

void StartPanel::ShowOpenFailed() {
  engine::Transform* parent = transform()->parent();
  engine::GameObject* go = parent ? ui::OpenScreen(dialog, *parent) : nullptr;
  if (Dialog* d = go ? go->GetComponent<Dialog>() : nullptr) d->Show(kOpenFailedText, "提示信息", Dialog::MB_OK);
}

/*
 * Moves the measuring scene from scanning to measuring and opens the screens laid over it. Start
 * arms a one-shot plane handler, the handler has OnRecognizedPlane schedule Next, and Next clears
 * scanning_ and swaps the guidance for the menu and reticle. The handler and this component share
 * only the Subscription record, whose owner pointer is cleared once either side is finished. Apart
 * from that flow, ShowLayout chains the input dialog to the layout screen through
 * _inputs_OkInputEvent.
 */
#include "measure/CanvasManager.h"

#include <exception>
#include <string>

#include "ar/WorldARController.h"
#include "device/BannerAds.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "geo/Inputs.h"
#include "layout/Layout.h"
#include "layout/LayoutDraw2D.h"
#include "layout/LayoutDraw3D.h"
#include "measure/AimPanel.h"
#include "measure/MenuPanel.h"
#include "ui/Canvas.h"

namespace {

// The banner is incidental to measuring: a plug-in that is missing or
// refuses a call costs the advert, never the scene.
template <class F>
void TryBanner(const char* what, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("CanvasManager: ") + what + " failed: " + e.what());
  }
}

}  // namespace

void CanvasManager::Start() {
  if (!scanning_) return;  // Next already ran
  TryBanner("showBanner", [] { BannerAds::showBanner(0); });
  if (demonstrationPanel) {
    demonstrationPanel->SetActive(true);
  } else {
    engine::Log::Warning("CanvasManager: no demonstrationPanel set; scanning guidance not shown");
  }
  if (worldARController) {
    auto sub = std::make_shared<Subscription>();
    sub->owner = this;
    engine::Event<>& event = worldARController->RecogizedPlaneEvent;
    // The token exists only once Add has returned, so the handler reads it from the shared record
    // instead of capturing it. Capturing sub by value also keeps the record alive for as long as
    // the handler is registered, even after this component has dropped its own reference.
    sub->token = event.Add([sub, &event] {
      CanvasManager* owner = sub->owner;
      event.Remove(sub->token);  // the first plane only
      sub->owner = nullptr;
      if (owner) owner->OnRecognizedPlane();
    });
    subscription_ = std::move(sub);
  } else {
    engine::Log::Warning("CanvasManager: no worldARController set; the tool menu will not come up by itself");
  }
  if (aimPanel && aimPanel->gameObject()) aimPanel->gameObject()->SetActive(false);
}

void CanvasManager::OnRecognizedPlane() {
  Invoke("Next", kNextDelaySeconds, [this] { Next(); });
}

void CanvasManager::Next() {
  scanning_ = false;
  if (subscription_) subscription_->owner = nullptr;  // a plane after this changes nothing
  if (demonstrationPanel) demonstrationPanel->SetActive(false);
  if (menuPanel) menuPanel->Show();
  if (aimPanel && aimPanel->gameObject()) aimPanel->gameObject()->SetActive(true);
  TryBanner("destroyBanner", [] { BannerAds::destroyBanner(); });
}

engine::GameObject* CanvasManager::ShowManual() { return OpenScreen(manualPrefab); }

void CanvasManager::ShowLayout() {
  engine::GameObject* go = OpenScreen(inputsPrefab);
  Inputs* inputs = go ? go->GetComponent<Inputs>() : nullptr;
  if (!inputs) return;
  // The dialog dies with its subscriptions; this manager outlives every dialog it opens.
  inputs->OkInputEvent.Add([this](const std::string& name, const std::string& address, float lon, float lat) {
    _inputs_OkInputEvent(name, address, lon, lat);
  });
}

// Both floats have the same type and travel longitude first, from the dialog event through to both
// views. Swapping them anywhere on that path would still compile.
void CanvasManager::_inputs_OkInputEvent(const std::string& _name, const std::string& _address, float _longtitude,
                                         float _latitude) {
  engine::GameObject* go = OpenScreen(layoutPrefab);
  Layout* layout = go ? go->GetComponent<Layout>() : nullptr;
  if (!layout) {
    engine::Log::Error("CanvasManager: the layout screen template has no Layout");
    return;
  }
  // The two views are fed independently, so a layout template that sets only one of them still
  // gets its data.
  if (layout->layoutDraw2D) layout->layoutDraw2D->Set(_name, _address, _longtitude, _latitude, "");
  if (layout->layoutDraw3D) layout->layoutDraw3D->Set(_longtitude, _latitude);
}

engine::GameObject* CanvasManager::OpenScreen(const engine::Template& t) { return ui::OpenScreen(t, *transform()); }

void CanvasManager::OnDestroy() {
  if (subscription_) subscription_->owner = nullptr;
}

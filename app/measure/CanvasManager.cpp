#include "measure/CanvasManager.h"

#include <exception>
#include <string>

#include "ar/WorldARController.h"
#include "device/BannerAds.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "measure/AimPanel.h"
#include "measure/MenuPanel.h"
#include "ui/RectTransform.h"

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

engine::GameObject* CanvasManager::OpenScreen(const engine::Template& t) {
  engine::GameObject* root = engine::Instantiate(t, transform());
  if (!root) return nullptr;
  root->transform()->SetLocalScale(engine::Vector3::one());
  ui::RectTransform* rt = ui::RectTransform::Of(root);
  rt->SetOffsetMin({0.0f, 0.0f});
  rt->SetOffsetMax({0.0f, 0.0f});
  return root;
}

void CanvasManager::OnDestroy() {
  if (subscription_) subscription_->owner = nullptr;
}

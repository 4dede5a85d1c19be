/*
 * Shows one house banner on a canvas of its own, and moves or removes it on request. Init checks
 * the two ids and so unlocks ShowBannerAd, which builds the canvas when there is none and leaves
 * size and position to Place. The BannerView on the canvas and the BannerAd point at each other,
 * so whichever goes first must clear the other's pointer.
 */
#include "ads/BannerAd.h"

#include <algorithm>

#include "ads/BannerView.h"
#include "bridge/JavaException.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace ads {
namespace {

constexpr float kWidthDp = 320.0f;
constexpr float kHeightDp = 50.0f;
constexpr int kSortingOrder = 30000;  // above every app canvas

bool IsDigits(const std::string& s, size_t length) {
  return s.size() == length && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void CheckId(const std::string& id, size_t length, const char* what) {
  if (IsDigits(id, length)) return;
  throw bridge::JavaException("java.lang.IllegalArgumentException: " + std::string(what) + " must be " +
                              std::to_string(length) + " decimal digits (got " + std::to_string(id.size()) +
                              " characters)");
}

}  // namespace

// With owner cleared first, the view's OnDestroy has no way back to this object, whenever it runs.
BannerAd::~BannerAd() {
  if (!view_) return;
  view_->owner = nullptr;
  engine::GameObject* canvas = view_->gameObject();
  canvas->runtime().Destroy(canvas);
}

engine::GameObject* BannerAd::banner() const { return view_ ? view_->banner : nullptr; }

void BannerAd::Init(const std::string& appId, const std::string& placementId, const std::string& /*extra*/) {
  // Cleared before the checks, so a failed second Init also withdraws an earlier success.
  initialised_ = false;
  CheckId(appId, 10, "ad app id");
  CheckId(placementId, 16, "banner placement id");
  initialised_ = true;
}

void BannerAd::ShowBannerAd(int gravity) {
  // The checks come before anything is built or moved, so a refused call leaves a shown banner as
  // it was.
  if (!initialised_) throw bridge::JavaException("java.lang.IllegalStateException: ShowBannerAd before Init");
  if (gravity != kGravityBottom && gravity != kGravityTop)
    throw bridge::JavaException("java.lang.IllegalArgumentException: gravity " + std::to_string(gravity) +
                                " (0: bottom, 1: top)");
  if (!engine::Runtime::HasCurrent())
    throw bridge::JavaException("java.lang.IllegalStateException: no activity to show the banner in");

  // BannerGone resets view_ when the canvas is destroyed elsewhere, so the next call builds a new
  // banner here.
  if (!view_) {
    engine::GameObject* canvas = ui::CreateCanvas(kCanvasName);
    canvas->GetComponent<ui::Canvas>()->sortingOrder = kSortingOrder;
    view_ = canvas->AddComponent<BannerView>();
    view_->owner = this;

    engine::GameObject* banner = ui::CreateUIObject(kBannerName, canvas->transform());
    auto* image = banner->AddComponent<ui::Image>();
    image->color = engine::Color(0.11f, 0.33f, 0.42f);
    image->raycastTarget = false;
    view_->banner = banner;

    engine::GameObject* label = ui::CreateUIObject("Text", banner->transform());
    ui::RectTransform::Of(label)->Stretch();
    auto* text = label->AddComponent<ui::Text>();
    text->text = "Halvorn";
    text->alignment = ui::TextAlignment::MiddleCenter;
    text->color = engine::Color::white();
    text->raycastTarget = false;
  }
  Place(gravity);
  engine::Log::Info(std::string("BannerAd: banner shown at the ") + (gravity == kGravityTop ? "top" : "bottom"));
}

// Needs view_ set and the label as the banner's first child. On a 1080 x 1920 screen dp is 3,
// which gives a banner of 960 x 150 pixels and a font size of 50.
void BannerAd::Place(int gravity) {
  engine::GameObject* banner = view_->banner;
  const engine::ScreenState& screen = banner->runtime().screen();
  // Density-independent pixels: the short screen edge is 360 dp wide.
  const float dp = static_cast<float>(std::min(screen.width, screen.height)) / 360.0f;
  // Font size in whole pixels, about a third of the banner's height.
  banner->transform()->GetChild(0)->gameObject()->GetComponent<ui::Text>()->fontSize =
      static_cast<int>(kHeightDp * dp / 3.0f);

  ui::RectTransform* rt = ui::RectTransform::Of(banner);
  // Anchor and pivot share this y, so the banner's own edge lies on the screen edge and the whole
  // height stays inside.
  const float y = gravity == kGravityTop ? 1.0f : 0.0f;
  rt->SetAnchors({0.5f, y}, {0.5f, y});
  rt->SetPivot({0.5f, y});
  rt->SetSizeDelta({kWidthDp * dp, kHeightDp * dp});
  rt->SetAnchoredPosition({0.0f, 0.0f});
}

void BannerAd::DestroyBannerAd() {
  if (!view_) return;
  // Both pointers are cut before Destroy, and the canvas is fetched while view_ can still lead to
  // it.
  view_->owner = nullptr;
  engine::GameObject* canvas = view_->gameObject();
  view_ = nullptr;
  canvas->runtime().Destroy(canvas);
  engine::Log::Info("BannerAd: banner removed");
}

}  // namespace ads

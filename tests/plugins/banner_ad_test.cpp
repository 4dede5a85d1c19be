/*
 * Drives the banner plug-in by method name through JavaObject and checks what appears in the
 * scene. The normal order is Init with two ids, ShowBannerAd with a gravity, then DestroyBannerAd;
 * a refused call surfaces as a JavaException whose text names the Java exception class. The banner
 * sits under a root canvas of its own, apart from the app's canvas. Several tests run a frame
 * after a change so that destroyed objects are gone before the scene is searched.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ads/AdsPlugin.h"
#include "bridge/JavaObject.h"
#include "bridge/Registry.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

using bridge::JavaException;
using bridge::JavaObject;

namespace {

// Digits of exactly the lengths Init demands, 10 and 16; the row of zeros below shows that the
// values themselves do not matter.
constexpr const char* kAppId = "1234567890";
constexpr const char* kBannerId = "1234567890123456";

// Members are destroyed in reverse order, so the plug-in object goes while the runtime still
// exists. The last banner test covers the opposite order.
struct Phone {
  engine::Runtime rt;
  bridge::Registry registry;
  JavaObject ad;
  engine::GameObject* appCanvas = nullptr;
  Phone() {
    // Has to come before the JavaObject is made, which looks its class up in this registry by
    // name.
    ads::RegisterAdsPlugin(registry);
    ad = JavaObject(registry, "com.nimbrel.ads.BannerAd");
    appCanvas = ui::CreateCanvas("Canvas");
  }
  // Gravity 1 is the top and 0 the bottom. Init is repeated on each call, so showing twice also
  // covers a second Init.
  void Show(int gravity) {
    ad.Call("Init", kAppId, kBannerId, "");
    ad.Call("ShowBannerAd", gravity);
  }
  engine::GameObject* banner() const { return rt.Find("BannerAd"); }
  // Counts root canvases, not banners, and skips those already marked destroyed but still listed.
  int bannerCount() const {
    int n = 0;
    for (engine::GameObject* root : rt.roots())
      if (root->name() == "BannerAd Canvas" && !root->isDestroyed()) ++n;
    return n;
  }
};

// Uses a new phone per call, so no earlier Init can affect the outcome. An empty result means the
// ids were accepted.
std::optional<std::string> InitFailure(const std::string& appId, const std::string& bannerId) {
  Phone p;
  try {
    p.ad.Call("Init", appId, bannerId, "");
  } catch (const JavaException& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

}  // namespace

TEST(BannerAdPlugin, InitAcceptsOnlyTenAndSixteenDecimalDigits) {
  struct Case {
    const char* name;
    std::string appId, bannerId;
    const char* failure;  // fragment, or null when accepted
  };
  const Case cases[] = {
      {"both well formed", kAppId, kBannerId, nullptr},
      {"all zeros", "0000000000", "0000000000000000", nullptr},
      {"app id one digit short", "123456789", kBannerId, "ad app id must be 10 decimal digits"},
      {"app id one digit long", "12345678901", kBannerId, "ad app id must be 10 decimal digits"},
      {"app id with a letter", "12345678a0", kBannerId, "ad app id"},
      {"app id with a sign", "+123456789", kBannerId, "ad app id"},
      {"app id padded with a space", "123456789 ", kBannerId, "ad app id"},
      {"app id in full-width digits", "１２３４５６７８９０", kBannerId, "ad app id"},
      {"empty app id", "", kBannerId, "ad app id"},
      {"placement id one digit short", kAppId, "123456789012345", "banner placement id must be 16 decimal digits"},
      {"placement id one digit long", kAppId, "12345678901234567", "banner placement id"},
      {"placement id in hexadecimal", kAppId, "12345678901234ab", "banner placement id"},
      {"ids swapped", kBannerId, kAppId, "ad app id"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> failure = InitFailure(c.appId, c.bannerId);
    if (!c.failure) {
      EXPECT_FALSE(failure) << c.name << ": " << failure.value_or("");
      continue;
    }
    ASSERT_TRUE(failure) << c.name;
    EXPECT_NE(failure->find("java.lang.IllegalArgumentException"), std::string::npos) << c.name;
    EXPECT_NE(failure->find(c.failure), std::string::npos) << c.name << ": " << *failure;
    // An empty id would be found in any message and reported as leaked, so it is not searched for.
    if (!c.appId.empty()) {
      EXPECT_EQ(failure->find(c.appId), std::string::npos) << c.name << ": id leaked";
    }
    if (!c.bannerId.empty()) {
      EXPECT_EQ(failure->find(c.bannerId), std::string::npos) << c.name << ": id leaked";
    }
  }
}

TEST(BannerAdPlugin, ShowsAHouseBannerAtTheTopOrBottomCentre) {
  struct Case {
    const char* name;
    int width, height, gravity;
    ui::Rect expected;  // 320 x 50 dp, the short edge being 360 dp
  };
  // The short edge counts as 360 dp, so 1080 pixels make 3 pixels per dp and a banner of 960 x
  // 150. Centred, x is (1080 - 960) / 2 = 60; y is counted from the bottom, so the top position is
  // 2340 - 150 = 2190. In landscape the short edge is the height: the size stays the same and x
  // becomes (2340 - 960) / 2 = 690. At 720 pixels the scale is 2, giving 640 x 100.
  const Case cases[] = {
      {"portrait, top", 1080, 2340, 1, {60, 2190, 960, 150}},
      {"portrait, bottom", 1080, 2340, 0, {60, 0, 960, 150}},
      {"landscape, top", 2340, 1080, 1, {690, 930, 960, 150}},
      {"small phone, bottom", 720, 1280, 0, {40, 0, 640, 100}},
  };
  for (const Case& c : cases) {
    Phone p;
    // The screen size is set before Show so that the banner is laid out for it.
    p.rt.screen().width = c.width;
    p.rt.screen().height = c.height;
    p.Show(c.gravity);
    engine::GameObject* banner = p.banner();
    ASSERT_NE(banner, nullptr) << c.name;
    const ui::Rect r = ui::RectTransform::Of(banner)->screenRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3f) << c.name;
    EXPECT_NEAR(r.y, c.expected.y, 1e-3f) << c.name;
    EXPECT_NEAR(r.width, c.expected.width, 1e-3f) << c.name;
    EXPECT_NEAR(r.height, c.expected.height, 1e-3f) << c.name;
    ASSERT_NE(banner->GetComponent<ui::Image>(), nullptr) << c.name;
    EXPECT_FALSE(banner->GetComponent<ui::Image>()->raycastTarget) << c.name;
    EXPECT_NE(banner->GetComponentInChildren<ui::Text>(), nullptr) << c.name;
    // Drawn above the app's own canvas.
    auto* canvas = banner->GetComponentInParent<ui::Canvas>();
    EXPECT_GT(canvas->sortingOrder, p.appCanvas->GetComponent<ui::Canvas>()->sortingOrder) << c.name;
  }
}

TEST(BannerAdPlugin, ShowingAgainMovesTheOneBanner) {
  Phone p;
  p.Show(1);
  // The second call asks for the bottom, so the single banner must end at y = 0.
  p.Show(0);
  p.rt.RunFrames(1);
  EXPECT_EQ(p.bannerCount(), 1);
  EXPECT_NEAR(ui::RectTransform::Of(p.banner())->screenRect().y, 0.0f, 1e-3f);
}

TEST(BannerAdPlugin, DestroyRemovesTheBannerAndAnotherShowBringsANewOne) {
  Phone p;
  p.ad.Call("DestroyBannerAd");  // nothing shown yet: no failure
  p.Show(1);
  p.rt.RunFrames(1);
  ASSERT_NE(p.banner(), nullptr);
  p.ad.Call("DestroyBannerAd");
  // The search for the banner comes after a frame, once the destruction has been carried out.
  p.rt.RunFrames(1);
  EXPECT_EQ(p.banner(), nullptr);
  EXPECT_EQ(p.bannerCount(), 0);
  EXPECT_NE(p.appCanvas, nullptr);
  EXPECT_EQ(p.rt.Find("Canvas"), p.appCanvas);  // the app's canvas is untouched

  p.Show(0);
  p.rt.RunFrames(1);
  EXPECT_EQ(p.bannerCount(), 1);
}

TEST(BannerAdPlugin, ShowNeedsASuccessfulInitAndAKnownGravity) {
  struct Case {
    const char* name;
    bool initFirst;
    bool badInitAfter;
    int gravity;
    const char* failure;
  };
  // The second row shows that a failed Init cancels an earlier good one: the plug-in must not go
  // on with the old ids.
  const Case cases[] = {
      {"no Init", false, false, 1, "java.lang.IllegalStateException"},
      {"a failed Init after a good one", true, true, 1, "java.lang.IllegalStateException"},
      {"gravity 2", true, false, 2, "java.lang.IllegalArgumentException: gravity 2"},
      {"gravity -1", true, false, -1, "java.lang.IllegalArgumentException: gravity -1"},
  };
  for (const Case& c : cases) {
    Phone p;
    if (c.initFirst) p.ad.Call("Init", kAppId, kBannerId, "");
    if (c.badInitAfter) {
      EXPECT_THROW(p.ad.Call("Init", "1", kBannerId, ""), JavaException) << c.name;
    }
    try {
      p.ad.Call("ShowBannerAd", c.gravity);
      // Reached only if the call did not throw.
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const JavaException& e) {
      EXPECT_NE(std::string(e.what()).find(c.failure), std::string::npos) << c.name << ": " << e.what();
    }
    // A refused call must not leave a banner behind.
    EXPECT_EQ(p.banner(), nullptr) << c.name;
  }
}

TEST(BannerAdPlugin, CallShapesAreExactlyThoseOfTheJavaClass) {
  Phone p;
  // Arguments must match in number and type: Init needs its third string, and neither 1.0f nor "1"
  // is converted to an integer gravity. Method names must match exactly too.
  EXPECT_THROW(p.ad.Call("Init", kAppId, kBannerId), JavaException);
  EXPECT_THROW(p.ad.Call("ShowBannerAd", 1.0f), JavaException);
  EXPECT_THROW(p.ad.Call("ShowBannerAd", "1"), JavaException);
  EXPECT_THROW(p.ad.Call("DestroyBannerAd", 0), JavaException);
  EXPECT_THROW(p.ad.Call("showBanner", 1), JavaException);
}

TEST(BannerAdPlugin, BannerDestroyedByTheSceneIsNoticed) {
  Phone p;
  p.Show(1);
  p.rt.RunFrames(1);
  // Removes the banner's canvas without telling the plug-in, which must then neither fail on
  // Destroy nor refuse to show a new banner.
  p.rt.Destroy(p.rt.Find("BannerAd Canvas"));
  p.rt.RunFrames(1);
  EXPECT_NO_THROW(p.ad.Call("DestroyBannerAd"));
  p.Show(0);
  EXPECT_EQ(p.bannerCount(), 1);
}

TEST(BannerAdPlugin, PluginObjectMayOutliveTheRuntimeAndTheOtherWayRound) {
  // Declared outside the inner block, so the registry and the plug-in object outlive the first
  // runtime, which ends with its banner still showing.
  bridge::Registry registry;
  ads::RegisterAdsPlugin(registry);
  JavaObject survivor(registry, "com.nimbrel.ads.BannerAd");
  {
    engine::Runtime rt;
    survivor.Call("Init", kAppId, kBannerId, "");
    survivor.Call("ShowBannerAd", 1);
  }
  // The runtime tore the banner down; the plug-in object only forgets it.
  EXPECT_NO_THROW(survivor.Call("DestroyBannerAd"));
  EXPECT_THROW(survivor.Call("ShowBannerAd", 1), JavaException);  // no runtime to show in

  engine::Runtime rt;
  {
    // The only reference to this second plug-in object; leaving the block releases it while the
    // runtime lives on.
    JavaObject shortLived(registry, "com.nimbrel.ads.BannerAd");
    shortLived.Call("Init", kAppId, kBannerId, "");
    shortLived.Call("ShowBannerAd", 0);
  }
  rt.RunFrames(1);
  EXPECT_EQ(rt.Find("BannerAd"), nullptr);  // the last reference took its banner with it
}

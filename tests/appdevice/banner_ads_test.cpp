/*
 * Tests the banner calls of BannerAds against the real plug-in, reached through the process-wide
 * bridge. The fixture resets the shared plug-in instance, settings, registration and log around
 * each test, because they are static and would carry over. Tests make a call, run a frame and then
 * look at the scene's root objects and the log lines. They cover placement, reuse of one instance,
 * where the ids come from, and how failures reach the caller; several also check that no id is
 * ever logged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "ads/AdsPlugin.h"
#include "bridge/JavaObject.h"
#include "bridge/Registry.h"
#include "device/BannerAds.h"
#include "device/Environment.h"
#include "device/Settings.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "ui/RectTransform.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kAdsClass = "com.nimbrel.ads.BannerAd";
// Ten digits here and sixteen in the banner id is a form the plug-in accepts. Tests below use a
// 5-digit app id and a 15-digit banner id to get a refusal.
constexpr const char* kAppId = "3141592653";
constexpr const char* kBannerId = "2718281828459045";

device::Settings AdSettings(std::string appId, std::string bannerId) {
  device::Settings s;
  s.adAppId = std::move(appId);
  s.adBannerId = std::move(bannerId);
  return s;
}

// A screen with the real banner-ad plug-in registered with the process-wide
// bridge, as the app start-up does, and the class-wide state put back after.
class BannerAdsTest : public ::testing::Test {
 protected:
  // Each test has its own fixture object and so its own runtime. It exists before SetUp and
  // outlives TearDown, so the plug-in instance is dropped while the runtime is still there.
  engine::Runtime rt;

  void SetUp() override {
    engine::Log::ClearLines();
    // An empty object makes the next call create a plug-in instance, whatever an earlier test left
    // behind.
    BannerAds::obj = bridge::JavaObject();
    BannerAds::UseSettings(AdSettings(kAppId, kBannerId));
    ads::RegisterAdsPlugin(bridge::Registry::Default());
  }
  void TearDown() override {
    BannerAds::obj = bridge::JavaObject();
    BannerAds::UseSettings(device::Settings{});
    bridge::Registry::Default().Unregister(kAdsClass);
  }

  // Counts instead of finding just one, so that a duplicate banner is noticed. Objects already
  // marked as destroyed are left out.
  int bannerCount() const {
    int n = 0;
    for (engine::GameObject* root : rt.roots())
      if (root->name() == "BannerAd Canvas" && !root->isDestroyed()) ++n;
    return n;
  }
  engine::GameObject* banner() const { return rt.Find("BannerAd"); }

  static std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (const engine::LogLine& l : engine::Log::Lines()) out.push_back(l.text);
    return out;
  }
  // Looks only at lines still in the log, so call it before the log is cleared. A failure prints
  // the offending line.
  static void ExpectNoIdLogged() {
    for (const std::string& line : Lines()) {
      EXPECT_EQ(line.find(kAppId), std::string::npos) << line;
      EXPECT_EQ(line.find(kBannerId), std::string::npos) << line;
    }
  }
};

TEST_F(BannerAdsTest, ShowPlacesTheBannerByGravityAndDestroyRemovesIt) {
  struct Case {
    const char* name;
    int gravity;
    float bottomEdge;  // 1080 x 2340 portrait: 150 px high banner
  };
  // Screen y counts from the bottom: the top banner's lower edge is at 2340 - 150 = 2190. Both
  // cases share one runtime, so the second also shows that a banner can come back after being
  // destroyed.
  const Case cases[] = {
      {"measuring screen, bottom", 0, 0.0f},
      {"start screen, top", 1, 2190.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BannerAds::showBanner(c.gravity);
    rt.RunFrames(1);
    // Stops the test when the count is wrong, because the next line uses the banner's rectangle
    // and needs it to exist.
    ASSERT_EQ(bannerCount(), 1);
    EXPECT_NEAR(ui::RectTransform::Of(banner())->screenRect().y, c.bottomEdge, 1e-3f);
    BannerAds::destroyBanner();
    rt.RunFrames(1);
    EXPECT_EQ(bannerCount(), 0);
    EXPECT_EQ(banner(), nullptr);
  }
  ExpectNoIdLogged();
}

TEST_F(BannerAdsTest, OnePlugInInstanceServesEveryCall) {
  BannerAds::showBanner(1);
  // Without this copy, overwriting obj could release the first instance along with its banner, and
  // a second instance would go unnoticed. With it, the count would be 2.
  const bridge::JavaObject first = BannerAds::obj;  // keeps the first instance's banner alive
  BannerAds::showBanner(0);
  BannerAds::destroyBanner();
  BannerAds::showBanner(0);
  rt.RunFrames(1);
  // A second instance would have brought a second banner.
  EXPECT_EQ(bannerCount(), 1);
  BannerAds::destroyBanner();
  rt.RunFrames(1);
  EXPECT_EQ(bannerCount(), 0);
}

TEST_F(BannerAdsTest, EveryShowInitialisesThePlugInAgainWithTheCurrentIds) {
  BannerAds::showBanner(1);
  // Ids of the wrong form reach the plug-in only through "Init": the second
  // show failing proves it was initialised again.
  BannerAds::UseSettings(AdSettings("31415", kBannerId));
  // A try block is used so that the message can be examined too: it must name the Java exception
  // but must not quote the refused id.
  try {
    BannerAds::showBanner(1);
    ADD_FAILURE() << "ids of the wrong form were not passed on";
  } catch (const bridge::JavaException& e) {
    EXPECT_NE(std::string(e.what()).find("java.lang.IllegalArgumentException"), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).find("31415"), std::string::npos) << e.what();
  }
  BannerAds::UseSettings(AdSettings(kAppId, kBannerId));
  // A refused show does not block later ones. The banner asked for first was at the top; a single
  // one at y 0 shows that it gave way to the new one.
  EXPECT_NO_THROW(BannerAds::showBanner(0));
  rt.RunFrames(1);
  EXPECT_EQ(bannerCount(), 1);
  EXPECT_NEAR(ui::RectTransform::Of(banner())->screenRect().y, 0.0f, 1e-3f);
}

TEST_F(BannerAdsTest, DestroyBeforeAnyShowMakesThePlugInAndCallsIt) {
  // SetUp has emptied obj, so the instance found afterwards can only come from the destroy call.
  // Having no banner to remove is not an error.
  ASSERT_FALSE(BannerAds::obj.valid());
  EXPECT_NO_THROW(BannerAds::destroyBanner());
  EXPECT_TRUE(BannerAds::obj.valid());
  EXPECT_EQ(BannerAds::obj.className(), kAdsClass);
  EXPECT_EQ(bannerCount(), 0);
}

TEST_F(BannerAdsTest, StartScreenToMeasuringShowsTheBannerOnlyWhileScanning) {
  // The start screen's show and its removal on OnMeasure, then the measuring
  // screen's show when it opens and its removal 2 s after the first plane.
  BannerAds::showBanner(1);
  rt.RunFrames(1);
  EXPECT_EQ(bannerCount(), 1);
  BannerAds::destroyBanner();
  rt.RunFrames(1);
  EXPECT_EQ(bannerCount(), 0);
  BannerAds::showBanner(0);
  // Runs well past a single frame to show that the banner stays until destroyBanner is called.
  rt.RunFor(3.0f);
  EXPECT_EQ(bannerCount(), 1);
  BannerAds::destroyBanner();
  rt.RunFrames(1);
  EXPECT_EQ(bannerCount(), 0);

  const std::vector<std::string> expected = {"[Dovrena] showBanner", "[Dovrena] destroyBanner",
                                             "[Dovrena] showBanner", "[Dovrena] destroyBanner"};
  std::vector<std::string> ours;
  // Keeps the lines that begin with the tag, so messages from the engine or plug-in do not disturb
  // the comparison. Order and number must both match.
  for (const std::string& line : Lines())
    if (line.rfind("[Dovrena]", 0) == 0) ours.push_back(line);
  EXPECT_EQ(ours, expected);
  ExpectNoIdLogged();
}

TEST_F(BannerAdsTest, IdsComeFromTheSettings) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const fs::path data = fs::temp_directory_path() / ("halvorn-bannerads-" + std::to_string(::getpid()));
  fs::create_directories(data);
  struct Case {
    const char* name;
    std::string file;  // settings.json, empty: no file
    device::Environment env;
    bool shown;
    bool rejected;  // the plug-in refuses the ids
  };
  // Three outcomes are told apart. Complete ids of the right form show a banner, ids of the wrong
  // form make the plug-in throw, and a missing id gives neither a banner nor an exception, just a
  // log line. In the third case the file holds ids of one digit, so a banner can appear only if
  // the environment wins.
  const Case cases[] = {
      {"settings file", R"({"adAppId": "3141592653", "adBannerId": "2718281828459045"})",
       device::Environment::FromMap({}), true, false},
      {"environment", "",
       device::Environment::FromMap({{"HALVORN_AD_APP_ID", kAppId}, {"HALVORN_AD_BANNER_ID", kBannerId}}), true,
       false},
      {"environment over a wrong file", R"({"adAppId": "1", "adBannerId": "2"})",
       device::Environment::FromMap({{"HALVORN_AD_APP_ID", kAppId}, {"HALVORN_AD_BANNER_ID", kBannerId}}), true,
       false},
      {"placement id of 15 digits", R"({"adAppId": "3141592653", "adBannerId": "271828182845904"})",
       device::Environment::FromMap({}), false, true},
      {"nothing configured", "", device::Environment::FromMap({}), false, false},
      {"banner id missing", R"({"adAppId": "3141592653"})", device::Environment::FromMap({}), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the file of the case before, so that a case without one really has none. Removing a
    // file that does not exist is not an error.
    fs::remove(data / "settings.json");
    if (!c.file.empty()) std::ofstream(data / "settings.json") << c.file;
    engine::Log::ClearLines();
    // The environment is a map from the case, so variables set on the machine running the test
    // have no influence.
    BannerAds::UseSettings(device::Settings::Load(data, c.env));
    if (c.rejected) {
      EXPECT_THROW(BannerAds::showBanner(0), bridge::JavaException);
    } else {
      EXPECT_NO_THROW(BannerAds::showBanner(0));
    }
    rt.RunFrames(1);
    EXPECT_EQ(bannerCount(), c.shown ? 1 : 0);
    // The message is expected exactly when nothing is shown and nothing refused: for "banner id
    // missing" both flags are false, so it must be there, while for the 15-digit id it must not.
    EXPECT_EQ(engine::Log::Contains("no ad app id or banner placement id configured"), !c.shown && !c.rejected);
    ExpectNoIdLogged();
    // Called even when no banner was shown, so each case starts from an empty screen.
    BannerAds::destroyBanner();
    rt.RunFrames(1);
  }
  fs::remove_all(data);
}

TEST_F(BannerAdsTest, BridgeFailuresReachTheCaller) {
  // Undoes the registration made in SetUp, so creating the plug-in object fails with a class that
  // cannot be found.
  bridge::Registry::Default().Unregister(kAdsClass);
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*call)();
    const char* logLine;   // written before the failure, or null
  };
  const Case cases[] = {
      {"show: creating comes first", [] { BannerAds::showBanner(0); }, nullptr},
      {"destroy: the log line comes first", [] { BannerAds::destroyBanner(); }, "[Dovrena] destroyBanner"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Log::ClearLines();
    try {
      c.call();
      ADD_FAILURE() << "no failure";
    } catch (const bridge::JavaException& e) {
      EXPECT_NE(std::string(e.what()).find("java.lang.ClassNotFoundException: com.nimbrel.ads.BannerAd"),
                std::string::npos)
          << e.what();
    }
    // A failed creation must leave obj empty; otherwise the next call would take it for a usable
    // instance. The show at the end of the test relies on this.
    EXPECT_FALSE(BannerAds::obj.valid());
    // With a null logLine no tagged line may appear at all, which shows that the failure came
    // before the logging.
    EXPECT_EQ(engine::Log::Contains("[Dovrena]"), c.logLine != nullptr);
    if (c.logLine) {
      EXPECT_TRUE(engine::Log::Contains(c.logLine));
    }
  }

  // Once the plug-in is there, the next call makes the instance.
  ads::RegisterAdsPlugin(bridge::Registry::Default());
  BannerAds::showBanner(1);
  rt.RunFrames(1);
  EXPECT_EQ(bannerCount(), 1);
}

TEST_F(BannerAdsTest, PlugInRejectionOfAGravityReachesTheCaller) {
  // The other tests use gravities 0 and 1. A value of 2 is handed on to the plug-in, whose
  // exception comes back unchanged in type and leaves no banner behind.
  EXPECT_THROW(BannerAds::showBanner(2), bridge::JavaException);
  rt.RunFrames(1);
  EXPECT_EQ(bannerCount(), 0);
}

}  // namespace

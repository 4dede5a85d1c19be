#pragma once
// Scene Start as the app runs it: a simulated phone whose data folder is a
// fresh temporary folder, the real banner-ad and 2D plan renderer plug-ins
// registered with the process-wide bridge, advert ids configured so that the
// banner really shows, scene "Start" built by scenes::BuildStartScene and a
// small stand-in for scene "Main" that counts its builds. Finger taps go
// through the event system. The process-wide state these tests touch
// (shared collection, flags, plug-in instances, opened segments) is put back
// before and after each test.

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "ads/AdsPlugin.h"
#include "bridge/JavaObject.h"
#include "bridge/Registry.h"
#include "device/BannerAds.h"
#include "device/Settings.h"
#include "device/SimulatedPhone.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "layout/LayoutDraw2D.h"
#include "layout2d/Layout2dPlugin.h"
#include "model/Global.h"
#include "model/Line.h"
#include "model/SegmentScope.h"
#include "scenes/StartScene.h"
#include "start/Item.h"
#include "start/StartPanel.h"
#include "storage/LayoutWriter.h"
#include "ui/RectTransform.h"

namespace starttest {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vector3;
using Halvorn::Global;

constexpr const char* kAdsClass = "com.nimbrel.ads.BannerAd";
constexpr const char* kRendererClass = "com.nimbrel.layout2d.LayoutDraw2D";

// A fresh, empty folder, removed with its contents when the object goes away.
class TempDir {
 public:
  explicit TempDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    path_ = fs::path(testing::TempDir()) /
            ("halvorn-start-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline void WriteBytes(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

struct Segment {
  std::string tool;
  int group;
  Vector3 start, end;
};

struct SavedLayout {
  std::string name, address;
  LocalDateTime now;
  float angle = 0.0f, longitude = 114.40957f, latitude = 30.460993f;
  std::vector<Segment> segments;
};

// Writes one layout file with the app's own writer, leaving the shared
// collection empty again. Returns the file's full path.
inline fs::path WriteLayout(const fs::path& folder, const SavedLayout& l) {
  std::deque<Line> lines;
  const Halvorn::SegmentScope collection;
  for (const Segment& s : l.segments) {
    Line& line = lines.emplace_back();
    line.toolName = s.tool;
    line.groupID = s.group;
    line.SetStart(s.start);
    line.SetEnd(s.end);
    line.bEnd = true;
    Global::linesManager.Add(&line);
  }
  const LayoutWriter::Result r = LayoutWriter::SaveDataToLocal(folder, l.name, l.address, l.now, l.angle,
                                                               l.longitude, l.latitude, Global::linesManager);
  EXPECT_EQ(r, LayoutWriter::Result::kWritten) << l.name;
  return folder / LayoutWriter::FileName(l.now);
}

// The phone, its plug-ins and the two scenes.
struct App {
  engine::Runtime rt;
  device::SimulatedPhone phone{rt};
  TempDir album{"album"};
  int mainBuilds = 0;

  // `data` empty: the phone has no data folder set.
  explicit App(const fs::path& data, int loadFrames = engine::SceneLoader::kDefaultLoadFrames) {
    phone.SetPersistentDataPath(data);
    bridge::Registry& registry = bridge::Registry::Default();
    registry.Unregister(kAdsClass);
    registry.Unregister(kRendererClass);
    ads::RegisterAdsPlugin(registry);
    layout2d::RegisterLayout2dPlugin(registry, album.path());
    rt.scenes().SetLoadFrames(loadFrames);
    rt.scenes().Register("Start", [] { scenes::BuildStartScene(); });
    rt.scenes().Register("Main", [this] {
      ++mainBuilds;
      rt.CreateObject("MeasuringScreen");
    });
  }
  ~App() {
    // The scene first, while the plug-ins it calls on destruction are there.
    while (!rt.roots().empty()) rt.DestroyImmediate(rt.roots().back());
  }

  // Loads scene Start and runs its first frame (the start panel's start-up).
  void Open() {
    ASSERT_TRUE(rt.scenes().Load("Start"));
    rt.RunFrames(1);
  }

  StartPanel* panel() const { return rt.FindObjectOfType<StartPanel>(); }
  GameObject* mask() const {
    StartPanel* p = panel();
    return p ? p->maskPanel : nullptr;
  }
  std::vector<Item*> entries() const {
    std::vector<Item*> out;
    StartPanel* p = panel();
    if (!p || !p->content) return out;
    for (engine::Transform* t : p->content->transform()->children())
      if (!t->gameObject()->isDestroyed()) out.push_back(t->gameObject()->GetComponent<Item>());
    return out;
  }
  // Live objects named `name` anywhere in the scene, hidden ones included.
  int CountNamed(const std::string& name) const {
    int n = 0;
    for (GameObject* root : rt.roots()) n += CountBelow(root, name);
    return n;
  }
  int bannerCount() const { return CountNamed("BannerAd Canvas"); }
  GameObject* banner() const { return rt.Find("BannerAd"); }

  // A finger down in one frame and up in the next.
  void Tap(engine::Vector2 at) {
    rt.input().InjectTouchDown(0, at);
    rt.input().InjectTouchUp(0);
    rt.RunFrames(2);
  }
  void Tap(GameObject* g) {
    ASSERT_NE(g, nullptr);
    Tap(ui::RectTransform::Of(g)->screenRect().center());
  }
  // Taps the live object found by path under a named live object.
  void TapPath(const std::string& root, const std::string& path) {
    GameObject* r = rt.Find(root);
    ASSERT_NE(r, nullptr) << root;
    engine::Transform* t = path.empty() ? r->transform() : r->transform()->Find(path);
    ASSERT_NE(t, nullptr) << root << "/" << path;
    Tap(t->gameObject());
  }

 private:
  static int CountBelow(GameObject* g, const std::string& name) {
    if (g->isDestroyed()) return 0;
    int n = g->name() == name ? 1 : 0;
    for (engine::Transform* t : g->transform()->children()) n += CountBelow(t->gameObject(), name);
    return n;
  }
};

class StartScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    Reset();
    device::Settings ads;
    ads.adAppId = "3141592653";
    ads.adBannerId = "2718281828459045";
    BannerAds::UseSettings(ads);
  }
  void TearDown() override {
    Reset();
    BannerAds::UseSettings(device::Settings{});
    bridge::Registry::Default().Unregister(kAdsClass);
    bridge::Registry::Default().Unregister(kRendererClass);
  }

  static void Reset() {
    Global::Reset();
    StartPanel::openedLines.clear();
    BannerAds::obj = bridge::JavaObject();
    LayoutDraw2D::obj = bridge::JavaObject();
    engine::Log::ClearLines();
  }

  // Log lines, in order.
  static std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (const engine::LogLine& l : engine::Log::Lines()) out.push_back(l.text);
    return out;
  }
  // Index of the first line containing `fragment` at or after `from`, or -1.
  static int LineIndex(const std::string& fragment, int from = 0) {
    const auto& lines = engine::Log::Lines();
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
      if (lines[i].text.find(fragment) != std::string::npos) return i;
    return -1;
  }
  static int LinesWith(const std::string& fragment) {
    int n = 0;
    for (const engine::LogLine& l : engine::Log::Lines())
      if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
  }

  // A segment in the shared collection before the start screen runs, so
  // that emptying it is visible.
  void LeaveOldSegmentBehind() {
    Line& l = leftover_.emplace_back();
    l.toolName = "墙";
    l.groupID = 0;
    l.SetStart({0, 0, 0});
    l.SetEnd({1, 0, 0});
    l.bEnd = true;
    Global::linesManager.Add(&l);
  }

 private:
  std::deque<Line> leftover_;
};

}  // namespace starttest

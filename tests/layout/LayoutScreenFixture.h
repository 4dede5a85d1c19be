#pragma once
#include <optional>
// The layout screen opened from its real template over a phone-sized
// canvas, detached segments in the shared collection, the wall clock and
// zone fixed, and the shared state put back after each test.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "device/LocalClock.h"
#include "engine/GameObject.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Transform.h"
#include "layout/Layout.h"
#include "layout/LayoutDraw3D.h"
#include "model/Global.h"
#include "model/SegmentScope.h"
#include "model/Line.h"
#include "scenes/LayoutTemplate.h"
#include "support/UiScreenFixture.h"

namespace layouttest {

using engine::GameObject;
using engine::Vector3;

// 2019-06-21 12:00 in Wuhan (UTC+8 all year).
inline std::chrono::system_clock::time_point SummerNoonWuhan() {
  using namespace std::chrono;
  return sys_days{year{2019} / 6 / 21} + hours{4};
}

class LayoutScreen : public uitest::Screen {
 protected:
  std::deque<Line> store;
  GameObject* root = nullptr;
  Layout* screen = nullptr;
  LayoutDraw3D* builder = nullptr;
  std::optional<Halvorn::SegmentScope> collection_;  // the test's use of the shared collection

  void SetUp() override {
    uitest::Screen::SetUp();
    collection_.emplace();
    Halvorn::Global::northAngle = 0.0f;
    device::LocalClock::SetFixedNow(SummerNoonWuhan());
    ASSERT_TRUE(device::LocalClock::SetFixedZone("Asia/Shanghai"));
  }
  void TearDown() override {
    collection_.reset();
    Halvorn::Global::northAngle = 0.0f;
    device::LocalClock::SetFixedNow(std::nullopt);
    device::LocalClock::SetFixedZone(std::nullopt);
    uitest::Screen::TearDown();
  }

  // Opens the screen and runs its start-up frame.
  void OpenScreen() {
    root = Open(scenes::LayoutTemplate());
    ASSERT_NE(root, nullptr);
    screen = root->GetComponent<Layout>();
    ASSERT_NE(screen, nullptr);
    builder = screen->layoutDraw3D;
    ASSERT_NE(builder, nullptr);
    rt.RunFrames(1);
  }
  // Opens the screen and shows the 3D view, which builds the model.
  void OpenIn3D() {
    OpenScreen();
    screen->On3D();
  }

  // A finished detached segment, appended to the collection with its group.
  Line* Add(const std::string& tool, Vector3 a, Vector3 b, int group = 0) {
    Line& l = store.emplace_back();
    l.toolName = tool;
    l.SetStart(a);
    l.SetEnd(b);
    l.bEnd = true;
    l.groupID = group;
    Halvorn::Global::linesManager.Add(&l);
    return &l;
  }
  // A run through the corners in order (closed when the last equals the first).
  void AddRun(const std::string& tool, const std::vector<Vector3>& corners, int group = 0) {
    for (size_t i = 0; i + 1 < corners.size(); ++i) Add(tool, corners[i], corners[i + 1], group);
  }

  engine::Transform* ModelRoot() const { return builder->parent; }
  std::vector<GameObject*> ModelChildren(const std::string& name) const {
    std::vector<GameObject*> out;
    for (engine::Transform* t : ModelRoot()->children())
      if (t->gameObject()->name() == name) out.push_back(t->gameObject());
    return out;
  }
  GameObject* ModelChild(const std::string& name) const {
    auto all = ModelChildren(name);
    return all.size() == 1 ? all.front() : nullptr;
  }
};

// "Cube", "Cylinder" or "Floor" for a piece, "" for an object without a mesh.
inline std::string MeshKind(GameObject* g) {
  auto* filter = g->GetComponent<engine::MeshFilter>();
  return filter && filter->mesh ? filter->mesh->name : "";
}

inline const engine::Material* MaterialOf(GameObject* g) {
  auto* renderer = g->GetComponent<engine::MeshRenderer>();
  return renderer ? renderer->sharedMaterial.get() : nullptr;
}

}  // namespace layouttest

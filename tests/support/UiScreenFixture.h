#pragma once
// A portrait phone screen (1080 x 2340) with a canvas and an event system,
// finger input injected through engine::Input, and the process-wide state
// these tests touch put back after each test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "model/Global.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/RectTransform.h"
#include "ui/UIAnimation.h"

namespace uitest {

class Screen : public ::testing::Test {
 protected:
  engine::Runtime rt;
  engine::GameObject* canvas = nullptr;

  void SetUp() override {
    Halvorn::Global::tool.reset();
    ui::UIAnimation::SetPlayOnStart(true);
    engine::Log::ClearLines();
    canvas = ui::CreateCanvas("Canvas");
    rt.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
  }
  void TearDown() override {
    Halvorn::Global::tool.reset();
    ui::UIAnimation::SetPlayOnStart(true);
    engine::Resources::ResetRoot();
  }

  // Opens a template under the canvas, filling its anchors.
  engine::GameObject* Open(const engine::Template& t) {
    return ui::OpenScreen(t, *canvas->GetComponent<ui::Canvas>());
  }

  static engine::Vector2 CentreOf(engine::GameObject* g) {
    return ui::RectTransform::Of(g)->screenRect().center();
  }
  // A finger down in one frame and up in the next, at the element's centre.
  void Tap(engine::GameObject* g) { Tap(CentreOf(g)); }
  void Tap(engine::Vector2 at) {
    rt.input().InjectTouchDown(0, at);
    rt.input().InjectTouchUp(0);
    rt.RunFrames(2);
  }

  // Log lines written since the index `from`.
  static std::vector<std::string> LinesSince(size_t from) {
    std::vector<std::string> out;
    const auto& lines = engine::Log::Lines();
    for (size_t i = from; i < lines.size(); ++i) out.push_back(lines[i].text);
    return out;
  }
};

}  // namespace uitest

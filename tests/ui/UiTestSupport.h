#pragma once
// Small scene-building helpers shared by the UI tests.

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "ui/Canvas.h"
#include "ui/EventHandlers.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

namespace uitest {

// Places an element by its screen rectangle, for a parent whose lower-left
// corner is at screen (px, py): anchored lower left, pivot lower left.
inline ui::RectTransform* Place(engine::GameObject* g, ui::Rect r, float px = 0, float py = 0) {
  ui::RectTransform* rt = ui::RectTransform::Of(g);
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetOffsetMin({r.x - px, r.y - py});
  rt->SetOffsetMax({r.xMax() - px, r.yMax() - py});
  return rt;
}

// An element with an Image (a pointer target) at a screen rectangle.
inline engine::GameObject* Box(std::string name, engine::Transform* parent, ui::Rect r) {
  engine::GameObject* g = ui::CreateUIObject(std::move(name), parent);
  g->AddComponent<ui::Image>();
  Place(g, r);
  return g;
}

// Records every pointer event it receives as "kind:object".
class Recorder : public engine::Component,
                 public ui::IPointerDownHandler,
                 public ui::IPointerUpHandler,
                 public ui::IPointerClickHandler,
                 public ui::IPointerEnterHandler,
                 public ui::IPointerExitHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(const ui::PointerEventData&) override { Note("down"); }
  void OnPointerUp(const ui::PointerEventData&) override { Note("up"); }
  void OnPointerClick(const ui::PointerEventData&) override { Note("click"); }
  void OnPointerEnter(const ui::PointerEventData&) override { Note("enter"); }
  void OnPointerExit(const ui::PointerEventData&) override { Note("exit"); }

 private:
  void Note(const char* kind) { log->push_back(std::string(kind) + ":" + gameObject()->name()); }
};

inline Recorder* Record(engine::GameObject* g, std::vector<std::string>& log) {
  auto* r = g->AddComponent<Recorder>();
  r->log = &log;
  return r;
}

// A 1000 x 2000 screen with a canvas and an event system.
struct UiScene {
  engine::Runtime rt;
  engine::GameObject* canvas = nullptr;
  ui::EventSystem* events = nullptr;

  UiScene() {
    rt.screen().width = 1000;
    rt.screen().height = 2000;
    canvas = ui::CreateCanvas("Canvas");
    events = rt.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
  }
  engine::Transform* root() { return canvas->transform(); }

  // A finger down in one frame and up in the next.
  void Tap(engine::Vector2 at, int finger = 0) {
    rt.input().InjectTouchDown(finger, at);
    rt.input().InjectTouchUp(finger);
    rt.RunFrames(2);
  }
};

}  // namespace uitest

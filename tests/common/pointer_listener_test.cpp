/*
 * Sends taps and touches through the real input path and checks which listener callbacks run, on
 * which object and in what order. Each callback made by Note adds a line to a journal, and
 * comparing whole journals catches missing, extra and misplaced events alike. Both listener types
 * are obtained through Get, which returns the listener already on the object if there is one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/UiScreenFixture.h"
#include "common/EventTriggerListener.h"
#include "common/PointerClickListener.h"
#include "ui/Image.h"
#include "ui/ScrollRect.h"

namespace {

using Journal = std::vector<std::string>;

class ListenerTest : public uitest::Screen {
 protected:
  // A 400 x 200 image at (100, 100), with a text-less child covering its left half.
  engine::GameObject* Item(const char* name = "Item") {
    engine::GameObject* g = ui::CreateUIObject(name, canvas->transform());
    ui::RectTransform* r = ui::RectTransform::Of(g);
    // With anchors and pivot at (0, 0), the offsets are plain positions from that corner of the
    // canvas, so the rectangle runs from (100, 100) to (500, 300).
    r->SetAnchors({0, 0}, {0, 0});
    r->SetPivot({0, 0});
    r->SetOffsetMin({100, 100});
    r->SetOffsetMax({500, 300});
    g->AddComponent<ui::Image>();
    return g;
  }
  // The callback holds the journal by reference, so the journal must outlive every frame in which
  // the event can fire. An entry reads like "click:Item", with the name of the object passed in.
  static auto Note(Journal& j, const char* what) {
    return [&j, what](engine::GameObject* go) { j.push_back(std::string(what) + ":" + go->name()); };
  }
};

TEST_F(ListenerTest, GetReturnsTheSameListenerSoEveryCallerIsHeard) {
  engine::GameObject* item = Item();
  PointerClickListener* first = PointerClickListener::Get(item);
  PointerClickListener* second = PointerClickListener::Get(item);
  EXPECT_EQ(first, second);
  EXPECT_EQ(item->GetComponents<PointerClickListener>().size(), 1u);

  Journal j;
  first->onClick.Add(Note(j, "list"));
  second->onClick.Add(Note(j, "menu"));
  second->onClickDown.Add(Note(j, "down"));
  second->onClickUp.Add(Note(j, "up"));
  Tap(engine::Vector2{300, 200});
  // Press and release come before the click, and the two click callbacks run in the order they
  // were added.
  EXPECT_EQ(j, (Journal{"down:Item", "up:Item", "list:Item", "menu:Item"}));
}

TEST_F(ListenerTest, ChildrenWithoutHandlersPassPressesUp) {
  engine::GameObject* item = Item();
  engine::GameObject* icon = ui::CreateUIObject("Icon", item->transform());
  // The icon covers the whole item, so the tap at (150, 150) lands on the icon first and has to
  // pass up to its parent.
  ui::RectTransform::Of(icon)->Stretch();
  icon->AddComponent<ui::Image>();
  Journal j;
  PointerClickListener::Get(item)->onClick.Add(Note(j, "click"));
  Tap(engine::Vector2{150, 150});
  EXPECT_EQ(j, (Journal{"click:Item"})) << "the listener's own object, not the icon hit";
}

TEST_F(ListenerTest, AScrollDragReleasesThePressWithoutAClick) {
  engine::GameObject* list = ui::CreateUIObject("List", canvas->transform());
  ui::RectTransform::Of(list)->Stretch();
  list->AddComponent<ui::Image>();
  engine::GameObject* content = ui::CreateUIObject("Content", list->transform());
  ui::RectTransform::Of(content)->Stretch();
  auto* scroll = list->AddComponent<ui::ScrollRect>();
  scroll->content = ui::RectTransform::Of(content);
  engine::GameObject* item = Item();
  // List and content both fill the canvas, so under its new parent the item keeps its place and
  // (300, 200) still hits it.
  item->transform()->SetParent(content->transform(), false);
  Journal j;
  PointerClickListener* l = PointerClickListener::Get(item);
  l->onClickDown.Add(Note(j, "down"));
  l->onClickUp.Add(Note(j, "up"));
  l->onClick.Add(Note(j, "click"));
  rt.input().InjectTouchDown(0, {300, 200});
  // The finger moves 100 to the right in two steps, still inside the item, so the missing click is
  // due to the drag and not to leaving the rectangle.
  rt.input().InjectTouchMove(0, {340, 200});
  rt.input().InjectTouchMove(0, {400, 200});
  rt.input().InjectTouchUp(0);
  rt.RunFrames(5);
  // The press still gets its release, so code that highlights an item on down can rely on up to
  // clear it.
  EXPECT_EQ(j, (Journal{"down:Item", "up:Item"}));
}

TEST_F(ListenerTest, EventTriggerListenerMapsEachEventToItsCallback) {
  engine::GameObject* item = Item();
  EventTriggerListener* l = EventTriggerListener::Get(item);
  EXPECT_EQ(EventTriggerListener::Get(item), l);
  Journal j;
  l->onClick.Add(Note(j, "click"));
  l->onDown.Add(Note(j, "down"));
  l->onEnter.Add(Note(j, "enter"));
  l->onExit.Add(Note(j, "exit"));
  l->onUp.Add(Note(j, "up"));
  l->onSelect.Add(Note(j, "select"));
  l->onUpdateSelect.Add(Note(j, "update"));
  rt.input().InjectTouchDown(0, {300, 200});
  // A frame between down and up keeps the press and the release apart, as with a real finger.
  rt.RunFrames(1);
  rt.input().InjectTouchUp(0);
  rt.RunFrames(1);
  // The update after the exit shows that the item stays selected once the finger has gone.
  EXPECT_EQ(j, (Journal{"enter:Item", "select:Item", "down:Item", "update:Item", "up:Item", "click:Item",
                        "exit:Item", "update:Item"}));
}

}  // namespace

/*
 * Feeds scripted touches and key presses into small UI scenes and compares what the handlers saw
 * with expected logs, counts and positions. Input is injected first and takes effect as frames
 * run, so a step injects, runs enough frames to use up the queue, and then asserts. The frame
 * counts assume that a finger's queued events are taken one per frame: a down, two moves and an up
 * need four. Recorders, button callbacks and the helper structs write into objects on the test's
 * stack through pointers or references, so those objects must stay in place while frames run.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiTestSupport.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/InputField.h"
#include "ui/ScreenKeyboard.h"
#include "ui/ScrollRect.h"
#include "ui/Text.h"

using engine::GameObject;
using engine::Vector2;
using Log = std::vector<std::string>;
using uitest::Box;
using uitest::Record;
using uitest::UiScene;

// Back (0,0)-(500,500) and Front (250,250)-(750,750): Front is the later
// sibling, so it is drawn over Back where they overlap.
TEST(EventSystem, PressGoesToTheTopMostTargetAndNotToWhatItCovers) {
  struct Case {
    // Changes the default scene for one case; left empty, the scene is tapped as built.
    const char* name;
    std::function<void(UiScene&, GameObject* back, GameObject* front)> setup;
    Vector2 tap;
    Log expected;
  };
  // The tap point picks the situation: (300,300) lies in both boxes, (100,100) in Back alone, and
  // (900,900) in neither, since Front ends at 750. The logs are compared whole, so a stray event
  // on the covered box fails a case just as a missing one does.
  const Case cases[] = {
      {"overlap: the front one", {}, {300, 300}, {"enter:Front", "down:Front", "up:Front", "click:Front", "exit:Front"}},
      {"back only", {}, {100, 100}, {"enter:Back", "down:Back", "up:Back", "click:Back", "exit:Back"}},
      {"outside both", {}, {900, 900}, {}},
      {"front not a raycast target",
       [](UiScene&, GameObject*, GameObject* f) { f->GetComponent<ui::Image>()->raycastTarget = false; },
       {300, 300}, {"enter:Back", "down:Back", "up:Back", "click:Back", "exit:Back"}},
      {"front inactive", [](UiScene&, GameObject*, GameObject* f) { f->SetActive(false); }, {300, 300},
       {"enter:Back", "down:Back", "up:Back", "click:Back", "exit:Back"}},
      {"front image disabled",
       [](UiScene&, GameObject*, GameObject* f) { f->GetComponent<ui::Image>()->SetEnabled(false); },
       {300, 300}, {"enter:Back", "down:Back", "up:Back", "click:Back", "exit:Back"}},
      {"front under a group that lets pointers through",
       [](UiScene&, GameObject*, GameObject* f) { f->AddComponent<ui::CanvasGroup>()->blocksRaycasts = false; },
       {300, 300}, {"enter:Back", "down:Back", "up:Back", "click:Back", "exit:Back"}},
      {"front moved before back in sibling order",
       [](UiScene&, GameObject*, GameObject* f) { f->transform()->SetSiblingIndex(0); },
       {300, 300}, {"enter:Back", "down:Back", "up:Back", "click:Back", "exit:Back"}},
      {"back on a canvas with a higher sorting order",
       [](UiScene& s, GameObject* b, GameObject*) {
         // Sibling order cannot decide between boxes on different canvases, so here sortingOrder
         // has to. Back was the covered box and must now win at (300,300).
         GameObject* top = ui::CreateCanvas("Overlay");
         top->GetComponent<ui::Canvas>()->sortingOrder = 5;
         b->transform()->SetParent(top->transform(), false);
         (void)s;
       },
       {300, 300}, {"enter:Back", "down:Back", "up:Back", "click:Back", "exit:Back"}},
  };
  for (const Case& c : cases) {
    // A new scene and log for each case keep one case's changes, such as a hidden Front, out of
    // the next.
    UiScene s;
    Log log;
    GameObject* back = Box("Back", s.root(), {0, 0, 500, 500});
    GameObject* front = Box("Front", s.root(), {250, 250, 500, 500});
    Record(back, log);
    Record(front, log);
    // Runs after the recorders are attached and before the tap, so the change is in place when the
    // down event looks for its target. Calling an empty std::function would throw, hence the
    // check.
    if (c.setup) c.setup(s, back, front);
    s.Tap(c.tap);
    EXPECT_EQ(log, c.expected) << c.name;
  }
}

TEST(EventSystem, ClickNeedsDownAndUpOnTheSameObject) {
  struct Case {
    const char* name;
    std::vector<Vector2> path;  // down at the first point, moves, up at the last
    Log clicks;
  };
  // A spans x 0 to 300 and B spans 600 to 900, both 300 high, so (400,900) hits neither. The last
  // path lifts at (120,110), not where it went down: the object has to match, not the exact point.
  const Case cases[] = {
      {"down and up on A", {{100, 100}}, {"click:A"}},
      {"down on A, up on B", {{100, 100}, {700, 100}}, {}},
      {"down on A, up on nothing", {{100, 100}, {400, 900}}, {}},
      {"down on nothing, up on A", {{400, 900}, {100, 100}}, {}},
      {"off A and back again", {{100, 100}, {400, 900}, {120, 110}}, {"click:A"}},
  };
  for (const Case& c : cases) {
    UiScene s;
    Log log;
    Record(Box("A", s.root(), {0, 0, 300, 300}), log);
    Record(Box("B", s.root(), {600, 0, 300, 300}), log);
    s.rt.input().InjectTouchDown(3, c.path.front());
    // Starts at 1 because the down event already used point 0. A path of one point sends no moves
    // and lifts where it pressed.
    for (size_t i = 1; i < c.path.size(); ++i) s.rt.input().InjectTouchMove(3, c.path[i]);
    s.rt.input().InjectTouchUp(3);
    // A path of n points makes n + 1 events: the down, n - 1 moves and the up. Three points give
    // four events and five frames, one to spare.
    s.rt.RunFrames(static_cast<int>(c.path.size()) + 2);
    // Enter, exit, down and up entries are dropped, as they differ with the path; rfind with
    // position 0 matches a prefix only.
    Log clicks;
    for (const std::string& e : log)
      if (e.rfind("click:", 0) == 0) clicks.push_back(e);
    EXPECT_EQ(clicks, c.clicks) << c.name;
  }
}

TEST(EventSystem, EnterAndExitFollowTheFingerThroughNestedElements) {
  UiScene s;
  Log log;
  GameObject* panel = Box("Panel", s.root(), {0, 0, 600, 600});
  // Box places a child as if its parent's lower-left corner were at screen (0,0). That holds for
  // Panel, so Item really covers (100,100)-(200,200); under a parent placed elsewhere the
  // rectangle would be shifted.
  GameObject* item = Box("Item", panel->transform(), {100, 100, 100, 100});
  GameObject* other = Box("Other", s.root(), {700, 0, 200, 200});
  Record(panel, log);
  Record(item, log);
  Record(other, log);

  s.rt.input().InjectTouchDown(0, {150, 150});  // Item, inside Panel
  s.rt.input().InjectTouchMove(0, {400, 400});  // Panel only
  s.rt.input().InjectTouchMove(0, {800, 100});  // Other
  s.rt.input().InjectTouchUp(0);
  // Four events are queued; the fifth frame would show up any late extra event in the log.
  s.rt.RunFrames(5);
  const Log expected = {
      "enter:Item", "enter:Panel", "down:Item",  // entering goes from the target up
      "exit:Item",                                // still over Panel: no exit there
      "exit:Panel", "enter:Other",
      "up:Item",                                  // up goes to what took the down
      "exit:Other",
  };
  // One ordered comparison also fixes the order within a frame: Item is entered before it gets the
  // down, and Panel is left before Other is entered.
  EXPECT_EQ(log, expected);
}

TEST(EventSystem, EventsBubbleToTheNearestAncestorWithAHandler) {
  UiScene s;
  Log log;
  GameObject* outer = Box("Outer", s.root(), {0, 0, 800, 800});
  GameObject* dialog = Box("Dialog", outer->transform(), {0, 0, 800, 800});
  GameObject* row = Box("Row", dialog->transform(), {0, 0, 400, 400});
  GameObject* label = ui::CreateUIObject("Label", row->transform());
  label->AddComponent<ui::Text>()->text = "Name";
  // Covers (10,10)-(110,60), so the tap at (20,20) lands on the label, three levels below the
  // nearest recorder's parent chain end at Outer.
  uitest::Place(label, {10, 10, 100, 50});
  Record(outer, log);
  Record(dialog, log);
  GameObject* ok = Box("Ok", dialog->transform(), {500, 0, 200, 100});
  auto* button = ok->AddComponent<ui::Button>();
  int okClicks = 0;
  button->onClick.Add([&] { ++okClicks; });

  s.Tap({20, 20});  // on the label: Row and Label have no handlers
  // Hover events go to ancestors as well, so they are filtered out here. What remains must name
  // Dialog alone: Outer records too, but the event stops at the first handler on the way up.
  Log pointer;
  for (const std::string& e : log)
    if (e.rfind("enter:", 0) != 0 && e.rfind("exit:", 0) != 0) pointer.push_back(e);
  EXPECT_EQ(pointer, (Log{"down:Dialog", "up:Dialog", "click:Dialog"}));

  // Without this the first tap's entries for Dialog would fail the loop below.
  log.clear();
  s.Tap({600, 50});  // the button takes its own press and click
  EXPECT_EQ(okClicks, 1);
  // Dialog and Outer may still see the finger enter and leave, but a down, up or click in the log
  // would mean the button's press had also reached an ancestor.
  for (const std::string& e : log) EXPECT_TRUE(e.rfind("enter:", 0) == 0 || e.rfind("exit:", 0) == 0) << e;
}

namespace {
// Asks the event system in its own Update, registered before the event system.
class Probe : public engine::Component {
 public:
  // Finger ids to ask about; answers holds the results in the same order.
  std::vector<int> fingers;
  std::vector<bool> answers;
  void Update() override {
    // Cleared on each Update, so after RunFrames the answers are those of the last frame run.
    answers.clear();
    // current() is dereferenced unchecked, so an event system has to exist before the first frame
    // that updates this component.
    for (int f : fingers) answers.push_back(ui::EventSystem::current()->IsPointerOverGameObject(f));
  }
};
}  // namespace

TEST(EventSystem, IsPointerOverGameObjectAnswersForEachFingerInAnyOrder) {
  engine::Runtime rt;
  rt.screen().width = 1000;
  rt.screen().height = 2000;
  // Created before the EventSystem object on purpose: its Update asks about touches that the event
  // system has not yet handled in that frame. Swapping the two would no longer test this.
  auto* probe = rt.CreateObject("Controller")->AddComponent<Probe>();
  // Finger 7 never touches the screen. The expected answer for -1 is the same as for finger 0 in
  // all three checks.
  probe->fingers = {0, 1, 7, -1};
  GameObject* canvas = ui::CreateCanvas();
  // Covers the top 200 px, y 1800 to 2000, so (500,1900) is on it while (500,900) and (500,1000)
  // are not.
  Box("Toolbar", canvas->transform(), {0, 1800, 1000, 200});
  rt.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();

  rt.RunFrames(1);
  EXPECT_EQ(probe->answers, (std::vector<bool>{false, false, false, false})) << "no touches";

  rt.input().InjectTouchDown(0, {500, 1900});  // on the toolbar
  rt.input().InjectTouchDown(1, {500, 900});   // on the AR view
  rt.RunFrames(1);
  // The answers must be right in the very frame the touches begin, one frame after they were all
  // false.
  EXPECT_EQ(probe->answers, (std::vector<bool>{true, false, false, true})) << "the frame the touches begin";

  // Finger 1 stays down at (500,900), off the UI, so after this move no finger is over an element.
  rt.input().InjectTouchMove(0, {500, 1000});  // slides off the toolbar
  rt.RunFrames(1);
  EXPECT_EQ(probe->answers, (std::vector<bool>{false, false, false, false}));
}

TEST(Button, ClicksOnlyWhileInteractable) {
  struct Case {
    const char* name;
    std::function<void(ui::Button*, GameObject* panel)> setup;
    int clicks;
  };
  // Each case but the first switches off one thing, so a failure points to the one check that was
  // missed.
  const Case cases[] = {
      {"interactable", {}, 1},
      {"not interactable", [](ui::Button* b, GameObject*) { b->interactable = false; }, 0},
      {"under a non-interactable group",
       [](ui::Button*, GameObject* p) { p->AddComponent<ui::CanvasGroup>()->interactable = false; }, 0},
      {"component disabled", [](ui::Button* b, GameObject*) { b->SetEnabled(false); }, 0},
  };
  for (const Case& c : cases) {
    UiScene s;
    GameObject* panel = Box("Panel", s.root(), {0, 0, 1000, 1000});
    // The button covers (100,100)-(400,220) and the tap at (200,150) is inside it, so position
    // cannot be why a case counts no click.
    auto* button = Box("Button", panel->transform(), {100, 100, 300, 120})->AddComponent<ui::Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    if (c.setup) c.setup(button, panel);
    s.Tap({200, 150});
    EXPECT_EQ(clicks, c.clicks) << c.name;
  }
}

namespace {
// Viewport (100,800)-(500,1100) over a content column of ten 100 px rows.
struct ToolList {
  ui::ScrollRect* scroll = nullptr;
  // One counter per row; the size must match the number of rows built below, since row i's
  // callback indexes it unchecked.
  std::vector<int> clicks = std::vector<int>(10, 0);

  explicit ToolList(UiScene& s) {
    GameObject* view = Box("ScrollView", s.root(), {100, 800, 400, 300});
    scroll = view->AddComponent<ui::ScrollRect>();
    scroll->horizontal = false;
    GameObject* content = ui::CreateUIObject("Content", view->transform());
    ui::RectTransform* c = content->GetComponent<ui::RectTransform>();
    // Content hangs from the viewport's top edge and takes its width. At 1000 px tall against 300
    // px shown, it has 700 px to scroll, the divisor in the position checks.
    c->SetAnchors({0, 1}, {1, 1});
    c->SetPivot({0.5f, 1});
    c->SetSizeDelta({0, 1000});
    scroll->content = c;
    for (int i = 0; i < 10; ++i) {
      GameObject* row = ui::CreateUIObject("Tool" + std::to_string(i), content->transform());
      row->AddComponent<ui::Image>();
      ui::RectTransform* r = row->GetComponent<ui::RectTransform>();
      r->SetAnchors({0, 1}, {1, 1});
      r->SetPivot({0.5f, 1});
      // Row i starts 100 * i below the content's top. Unscrolled, that top is at screen y 1100, so
      // Tool2 covers 800 to 900 and Tool3 lies just below the viewport.
      r->SetAnchoredPosition({0, -100.0f * i});
      r->SetSizeDelta({0, 100});
      // Captures this, so a ToolList must not be copied or moved once built; i is captured by
      // value to give each row its own index.
      row->AddComponent<ui::Button>()->onClick.Add([this, i] { ++clicks[static_cast<size_t>(i)]; });
    }
  }
  // Queues the whole gesture for finger 0, then runs one frame for each event: two moves plus the
  // down and the up make four.
  void Drag(UiScene& s, Vector2 from, std::vector<Vector2> moves) {
    s.rt.input().InjectTouchDown(0, from);
    for (Vector2 m : moves) s.rt.input().InjectTouchMove(0, m);
    s.rt.input().InjectTouchUp(0);
    s.rt.RunFrames(static_cast<int>(moves.size()) + 2);
  }
};

// Asks the raycast directly, without a touch, so looking up a name sends no pointer events. An
// empty result means nothing was hit.
std::string NameAt(UiScene& s, Vector2 p) {
  GameObject* g = ui::EventSystem::Raycast(s.rt, p);
  return g ? g->name() : "";
}
}  // namespace

TEST(ScrollRect, RowsOutsideTheViewportTakeNoTaps) {
  UiScene s;
  ToolList list(s);
  s.rt.RunFrames(1);
  // y 850 is 250 below the content's top at 1100, which falls in the row from 200 to 300, Tool2.
  EXPECT_EQ(NameAt(s, {300, 850}), "Tool2");
  EXPECT_EQ(NameAt(s, {300, 750}), "") << "Tool3 lies there, but is clipped away";
  // The same point is tapped as well, so clipping is checked for real touches and not just for the
  // direct raycast.
  s.Tap({300, 750});
  EXPECT_EQ(list.clicks[3], 0);
  s.Tap({300, 1050});
  EXPECT_EQ(list.clicks[0], 1);
}

TEST(ScrollRect, DraggingScrollsTheContentAndCancelsTheClick) {
  UiScene s;
  ToolList list(s);
  s.rt.RunFrames(1);
  // 1 is the top of the content and 0 the bottom.
  EXPECT_FLOAT_EQ(list.scroll->verticalNormalizedPosition(), 1.0f);

  // The content follows the finger from where it went down: 150 px up.
  list.Drag(s, {300, 850}, {{300, 870}, {300, 1000}});
  EXPECT_EQ(list.clicks[2], 0) << "the row under the finger was dragged, not tapped";
  // The finger went from y 850 to 1000, so 150 of the 700 px are used up: 1 - 150/700, about
  // 0.786.
  EXPECT_NEAR(list.scroll->verticalNormalizedPosition(), 1.0f - 150.0f / 700.0f, 1e-4f);
  // The content's top is now at 1250, so y 900 is 350 below it, in Tool3.
  EXPECT_EQ(NameAt(s, {300, 900}), "Tool3");

  // Asks for 1050 px more when only 550 are left, so the drag runs far past the end.
  list.Drag(s, {300, 850}, {{300, 870}, {300, 1900}});
  EXPECT_FLOAT_EQ(list.scroll->verticalNormalizedPosition(), 0.0f) << "clamped at the bottom";
  // Fully scrolled, the content's top is at 1800; y 850 is 950 below it, in the last row.
  EXPECT_EQ(NameAt(s, {300, 850}), "Tool9");

  // Back to the top for the next drag. The raycast that follows runs without a frame in between,
  // so the new position must count at once.
  list.scroll->SetVerticalNormalizedPosition(1.0f);
  EXPECT_EQ(NameAt(s, {300, 1050}), "Tool0");
  // Horizontal scrolling is off: a sideways drag leaves the content alone.
  list.Drag(s, {300, 850}, {{320, 850}, {480, 850}});
  EXPECT_FLOAT_EQ(list.scroll->verticalNormalizedPosition(), 1.0f);
  EXPECT_EQ(NameAt(s, {300, 1050}), "Tool0");
}

TEST(ScrollRect, OnAScaledScreenTheContentKeepsToTheFinger) {
  UiScene s;
  // 360 x 780 points at 2 pixels a point: the UI is drawn at 2/3 of its pixels.
  s.rt.screen().width = 720;
  // The scene's constructor has already set 1000 x 2000 and made its canvas, so this changes the
  // screen under an existing canvas.
  s.rt.screen().height = 1560;
  s.rt.screen().pixelsPerPoint = 2.0f;
  const float k = ui::Canvas::ScaleFactor(s.rt.screen());
  // An ASSERT, because the touch points and the expected scroll below are all worked out from k.
  ASSERT_NEAR(k, 2.0f / 3.0f, 1e-6f);
  ToolList list(s);
  s.rt.RunFrames(1);
  // Layout units times k give screen pixels: (300,850) in the layout is about (200,566.7) on the
  // screen.
  const Vector2 tool2{300 * k, 850 * k};
  ASSERT_EQ(NameAt(s, tool2), "Tool2");
  list.Drag(s, tool2, {{tool2.x, tool2.y + 20}, {tool2.x, tool2.y + 120}});
  EXPECT_EQ(NameAt(s, {tool2.x, tool2.y + 120}), "Tool2") << "the row stays under the finger";
  // The finger moves 120 screen pixels, which is 120 / (2/3) = 180 layout units, so the position
  // becomes 1 - 180/700, about 0.743. Leaving out the division by k would let the row slip from
  // under the finger.
  EXPECT_NEAR(list.scroll->verticalNormalizedPosition(), 1.0f - (120.0f / k) / 700.0f, 1e-4f);
}

namespace {
// An input field with its two texts, plus logs of what its events reported. The callbacks capture
// this, so a Field must stay where it was built.
struct Field {
  ui::InputField* field = nullptr;
  ui::Text* label = nullptr;
  ui::Text* placeholder = nullptr;
  Log changes, ends;

  Field(UiScene& s, Vector2 at) {
    GameObject* g = Box("NameField", s.root(), {at.x, at.y, 600, 100});
    field = g->AddComponent<ui::InputField>();
    GameObject* text = ui::CreateUIObject("Text", g->transform());
    label = text->AddComponent<ui::Text>();
    GameObject* hint = ui::CreateUIObject("Placeholder", g->transform());
    placeholder = hint->AddComponent<ui::Text>();
    placeholder->text = "Room name";
    field->textComponent = label;
    field->placeholder = placeholder;
    field->onValueChanged.Add([this](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.Add([this](const std::string& t) { ends.push_back(t); });
  }
};
}  // namespace

TEST(InputField, TapFocusesTypingChangesReturnEndsTheEdit) {
  UiScene s;
  Field f(s, {100, 100});
  s.rt.RunFrames(1);
  // An empty field without focus shows its placeholder.
  EXPECT_TRUE(f.placeholder->enabled());
  f.field->Type("x");
  EXPECT_TRUE(f.changes.empty()) << "typing without focus does nothing";

  // The field covers (100,100)-(700,200), so this tap is inside it.
  s.Tap({200, 150});
  ASSERT_TRUE(f.field->isFocused());
  f.field->Type("客厅");
  f.field->Type("1");
  f.field->Backspace();
  // One entry for each call, holding the whole text after it: a two-character string typed in one
  // call is one change, and Backspace counts as a change too.
  EXPECT_EQ(f.changes, (Log{"客厅", "客厅1", "客厅"}));
  EXPECT_EQ(f.label->text, "客厅");
  EXPECT_FALSE(f.placeholder->enabled());

  // The key press is queued like a touch and ends the edit once frames run.
  s.rt.input().InjectKeyPress(engine::KeyCode::Return);
  s.rt.RunFrames(2);
  EXPECT_FALSE(f.field->isFocused());
  EXPECT_EQ(f.ends, (Log{"客厅"}));
}

TEST(InputField, TappingElsewhereEndsTheEditAndReadOnlyFieldsDoNotFocus) {
  UiScene s;
  Field f(s, {100, 100});
  s.Tap({200, 150});
  f.field->Type("Kitchen");
  s.Tap({900, 1900});  // empty screen
  EXPECT_FALSE(f.field->isFocused());
  EXPECT_EQ(f.ends, (Log{"Kitchen"}));
  // The field must lose the selection too, not just its own focus.
  EXPECT_EQ(s.events->currentSelectedGameObject(), nullptr);

  f.field->readOnly = true;
  s.Tap({200, 150});
  EXPECT_FALSE(f.field->isFocused());
  // Undone before interactable is cleared, so that each flag is shown to block focus by itself.
  f.field->readOnly = false;
  f.field->interactable = false;
  s.Tap({200, 150});
  EXPECT_FALSE(f.field->isFocused());
  f.field->SetText("Hall");  // code may still set it
  EXPECT_EQ(f.label->text, "Hall");
  // Setting the text from code reports a change as typing does, even on a field that cannot be
  // focused.
  EXPECT_EQ(f.changes.back(), "Hall");
}

namespace {
// The host's keyboard: records what the fields ask of it.
class KeyboardLog : public ui::ScreenKeyboard {
 public:
  Log calls;
  // The field the keyboard is open for, or null when it is closed.
  ui::InputField* open = nullptr;
  // Registers itself as the current keyboard for its lifetime. The destructor clears that slot
  // whatever it holds, so two of these must not overlap.
  KeyboardLog() { ui::ScreenKeyboard::SetCurrent(this); }
  ~KeyboardLog() override { ui::ScreenKeyboard::SetCurrent(nullptr); }
  void Open(ui::InputField& f) override {
    open = &f;
    calls.push_back("open:" + f.text());
  }
  void Close(ui::InputField& f) override {
    // Closing for a field other than the open one gets its own text, so the mix-up shows in the
    // compared list.
    calls.push_back(open == &f ? "close" : "close of another field");
    open = nullptr;
  }
};
}  // namespace

// The keyboard opens with the focus and closes with it, whichever way the
// edit ends: the done key, a tap elsewhere, the screen going away (the
// host must not keep a field that is destroyed). Its whole text replaces
// the field's, cut to the limit in characters, not bytes.
TEST(InputField, TheScreenKeyboardFollowsTheFocusAndItsTextIsCutToTheLimit) {
  UiScene s;
  // Declared after the scene, so it is destroyed first and has unregistered itself by the time the
  // scene is torn down.
  KeyboardLog keyboard;
  Field f(s, {100, 100});
  f.field->SetText("客");
  f.field->characterLimit = 4;
  // SetText has just reported a change, which would otherwise be the first entry in the list
  // checked below.
  f.changes.clear();
  s.Tap({200, 150});
  ASSERT_EQ(keyboard.open, f.field);
  f.field->ReplaceText("客厅 12");
  // The five characters are cut to four. In UTF-8 the first two take three bytes each, so a limit
  // of four bytes would have split the second one.
  EXPECT_EQ(f.field->text(), "客厅 1");
  f.field->ReplaceText("客厅 1");  // unchanged: no change event
  EXPECT_EQ(f.changes, (Log{"客厅 1"}));
  f.field->Submit();
  EXPECT_EQ(f.ends, (Log{"客厅 1"}));
  f.field->ReplaceText("after the edit");
  EXPECT_EQ(f.field->text(), "客厅 1") << "a closed keyboard's text is ignored";

  s.Tap({200, 150});
  s.Tap({900, 1900});
  s.Tap({200, 150});
  // Destroys the field while it has the focus, the third way an edit ends here. f.field must not
  // be used after this.
  s.rt.Destroy(f.field->gameObject());
  s.rt.RunFrames(1);
  // Three open and close pairs: ended by Submit, by the tap on empty screen, and by the
  // destruction. The text in each open entry is what the field held at that moment.
  EXPECT_EQ(keyboard.calls, (Log{"open:客", "close", "open:客厅 1", "close", "open:客厅 1", "close"}));
  EXPECT_EQ(keyboard.open, nullptr);

  Field readOnly(s, {100, 400});
  readOnly.field->readOnly = true;
  s.Tap({200, 450});
  // Still the six calls from before, so the tap on the read-only field added neither an open nor a
  // close.
  EXPECT_EQ(keyboard.calls.size(), 6u) << "a read-only field opens no keyboard";
}

namespace {
class SelectCounter : public engine::Component, public ui::ISelectHandler, public ui::IUpdateSelectedHandler {
 public:
  int selects = 0, updates = 0;
  void OnSelect(const ui::BaseEventData&) override { ++selects; }
  void OnUpdateSelected(const ui::BaseEventData&) override { ++updates; }
};
}  // namespace

TEST(EventSystem, TheSelectedObjectGetsUpdateSelectedEveryFrame) {
  UiScene s;
  GameObject* g = Box("Selectable", s.root(), {0, 0, 200, 200});
  auto* counter = g->AddComponent<SelectCounter>();
  s.Tap({100, 100});  // selected in the down frame
  EXPECT_EQ(counter->selects, 1);
  EXPECT_EQ(s.events->currentSelectedGameObject(), g);
  // Taken after the tap's own frames, whose updates are not part of the count.
  int before = counter->updates;
  s.rt.RunFrames(5);
  EXPECT_EQ(counter->updates, before + 5);
  s.Tap({900, 1900});
  // Read again because the object may still get updates in the frames of the tap that deselects
  // it.
  before = counter->updates;
  s.rt.RunFrames(3);
  EXPECT_EQ(counter->updates, before);
}

namespace {
class DestroyOnClick : public engine::Component, public ui::IPointerClickHandler {
 public:
  // Destroys the object while its own click is still being delivered, so the event system has to
  // cope with a target that goes away in mid-dispatch.
  void OnPointerClick(const ui::PointerEventData&) override { engine::Destroy(gameObject()); }
};
}  // namespace

TEST(EventSystem, ObjectsDestroyedUnderTheFingerAreDroppedSafely) {
  UiScene s;
  Log log;
  // Destroyed between down and up: no up, no click, no crash.
  GameObject* doomed = Box("Doomed", s.root(), {0, 0, 300, 300});
  Record(doomed, log);
  s.rt.input().InjectTouchDown(0, {100, 100});
  // Runs the down alone, so the finger is still pressed on the object when it is destroyed.
  s.rt.RunFrames(1);
  EXPECT_EQ(log, (Log{"enter:Doomed", "down:Doomed"}));
  engine::Destroy(doomed);
  // Lets the destruction take effect before the up event is queued.
  s.rt.RunFrames(1);
  s.rt.input().InjectTouchUp(0);
  s.rt.RunFrames(2);
  EXPECT_EQ(log, (Log{"enter:Doomed", "down:Doomed"}));

  // A handler that destroys its own object; afterwards the spot is empty.
  GameObject* self = Box("SelfDestruct", s.root(), {0, 0, 300, 300});
  self->AddComponent<DestroyOnClick>();
  s.Tap({100, 100});
  s.rt.RunFrames(1);
  // Both Doomed and SelfDestruct covered this point, so a hit here would mean one of them is still
  // a target.
  EXPECT_EQ(ui::EventSystem::Raycast(s.rt, {100, 100}), nullptr);

  // Nothing the event system kept track of stays behind on live objects.
  GameObject* kept = Box("Kept", s.root(), {0, 0, 300, 300});
  // Counted before the first touch, so a component added to track the object and left there would
  // raise the later count.
  size_t components = kept->components().size();
  s.Tap({100, 100});
  s.rt.RunFrames(1);
  EXPECT_EQ(kept->components().size(), components);
}

TEST(EventSystem, OutlivedByTheObjectsItWasTracking) {
  UiScene s;
  GameObject* box = Box("Box", s.root(), {0, 0, 300, 300});
  s.rt.input().InjectTouchDown(0, {100, 100});
  s.rt.RunFrames(1);
  // The finger is still down on the box, so the event system goes away in the middle of a press.
  engine::Destroy(s.events->gameObject());
  s.rt.RunFrames(1);
  engine::Destroy(box);  // its bookkeeping must not call the dead event system
  // An up event with no event system left to take it must do no harm either.
  s.rt.input().InjectTouchUp(0);
  s.rt.RunFrames(2);
  EXPECT_EQ(ui::EventSystem::current(), nullptr);
}

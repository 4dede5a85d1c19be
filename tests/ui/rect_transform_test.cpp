/*
 * Checks how UI rectangles follow from anchors, pivot, offsets and scale, how a screen opens under
 * its canvas, and how a raw image takes its texture's size. A fresh UiScene with a canvas of 1000
 * x 2000, y growing upwards, holds the objects of a test case, and their screen rectangles are
 * compared with numbers worked out by hand. Layout is read straight after a setter, with no frame
 * run in between, so the results have to be current at once.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/Texture2D.h"
#include "ui/RawImage.h"

using engine::Vector2;
using ui::Rect;
using ui::RectTransform;
using uitest::UiScene;

namespace {

// Compares the four fields one by one, so a failure shows which edge or extent is off, and `what`
// tells which table row it came from. The tolerance of 1e-3 absorbs float rounding.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

void ExpectVec(Vector2 actual, Vector2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Offsets are distances from the anchors: offsetMin from the lower-left one, offsetMax from the
// upper-right one. An inset from a stretched top or right edge is therefore negative.
struct Layout {
  Vector2 anchorMin, anchorMax, pivot, offsetMin, offsetMax;
  float scale = 1.0f;
};

// Sets edge offsets only, so that anchoredPosition and sizeDelta stay derived values which the
// caller can check. The anchors go first because the offsets are measured from them.
RectTransform* Apply(engine::GameObject* g, const Layout& l) {
  RectTransform* rt = RectTransform::Of(g);
  rt->SetAnchors(l.anchorMin, l.anchorMax);
  rt->SetPivot(l.pivot);
  rt->SetOffsetMin(l.offsetMin);
  rt->SetOffsetMax(l.offsetMax);
  g->transform()->SetLocalScale({l.scale, l.scale, 1});
  return rt;
}

}  // namespace

// Canvas (1000 x 2000) > Parent > Child, each laid out by anchors, pivot,
// edge offsets and a scale about the pivot.
TEST(RectTransform, NestedRectanglesFollowAnchorsPivotOffsetsAndScale) {
  struct Case {
    const char* name;
    Layout parent, child;
    Rect parentScreen, childScreen;
    Vector2 childSize;  // child's own rect size (before scaling)
    Vector2 childAnchoredPosition, childSizeDelta;
  };
  // Second row: the parent's anchor box is 1000 x 1000 and its offsets leave 1000 - 10 - 30 = 960
  // by 1000 - 20 - 40 = 940; the child hangs from the top left at (10, 960), so its lower edge is
  // at 960 - 105 = 855. Third row: the parent is 200 x 200 before its scale of 0.5, so the child
  // measures 200 - 20 = 180 and shows as 90. Fourth row: the 120 x 60 badge doubles about (1000,
  // 2000), which puts its lower left at (760, 1880).
  const Case cases[] = {
      {"centred box in a full-screen panel",
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -25}, {50, 25}},
       {0, 0, 1000, 2000}, {450, 975, 100, 50}, {100, 50}, {0, 0}, {100, 50}},
      {"top-left corner box in an inset bottom half",
       {{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {10, 20}, {-30, -40}},
       {{0, 1}, {0, 1}, {0.5f, 0.5f}, {5, -105}, {105, -5}},
       {10, 20, 960, 940}, {15, 855, 100, 100}, {100, 100}, {55, -55}, {100, 100}},
      {"inset stretch child of a half-scale parent pivoted at its lower left",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 200}, {300, 400}, 0.5f},
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 10}, {-10, -10}},
       {600, 1200, 100, 100}, {605, 1205, 90, 90}, {180, 180}, {0, 0}, {-20, -20}},
      {"top-right badge pivoted at its top right, scaled about that corner",
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
       {{1, 1}, {1, 1}, {1, 1}, {-120, -60}, {0, 0}, 2.0f},
       {0, 0, 1000, 2000}, {760, 1880, 240, 120}, {120, 60}, {0, 0}, {120, 60}},
      {"horizontal strip across a right-anchored column",
       {{1, 0}, {1, 1}, {1, 0.5f}, {-200, 100}, {0, -100}},
       {{0, 0.75f}, {1, 0.75f}, {0.5f, 0.5f}, {0, -20}, {0, 20}},
       {800, 100, 200, 1800}, {800, 1430, 200, 40}, {200, 40}, {0, 0}, {0, 40}},
  };
  for (const Case& c : cases) {
    UiScene s;
    engine::GameObject* parent = ui::CreateUIObject("Parent", s.root());
    engine::GameObject* child = ui::CreateUIObject("Child", parent->transform());
    RectTransform* p = Apply(parent, c.parent);
    RectTransform* k = Apply(child, c.child);
    ExpectRect(p->screenRect(), c.parentScreen, std::string(c.name) + ": parent");
    ExpectRect(k->screenRect(), c.childScreen, std::string(c.name) + ": child");
    // The element's own size leaves out scaling: in the half-scale row it is 180 while the screen
    // shows 90.
    ExpectVec(k->rect().size(), c.childSize, std::string(c.name) + ": child size");
    ExpectVec(k->anchoredPosition(), c.childAnchoredPosition, std::string(c.name) + ": anchoredPosition");
    ExpectVec(k->sizeDelta(), c.childSizeDelta, std::string(c.name) + ": sizeDelta");
    // The world position of an element is its pivot on the screen.
    Rect r = k->screenRect();
    // For the badge this gives 760 + 240 * 1 = 1000 and 1880 + 120 * 1 = 2000: scaling leaves the
    // pivot in place.
    Vector2 pivotOnScreen{r.x + r.width * c.child.pivot.x, r.y + r.height * c.child.pivot.y};
    ExpectVec({child->transform()->position().x, child->transform()->position().y}, pivotOnScreen,
              std::string(c.name) + ": world position");
  }
}

TEST(RectTransform, OffsetsAndAnchoredViewsDescribeTheSameRectangle) {
  UiScene s;
  RectTransform* rt = RectTransform::Of(ui::CreateUIObject("Box", s.root()));
  rt->SetAnchors({0.2f, 0.1f}, {0.6f, 0.3f});
  // With a pivot off the centre and anchors that stretch on both axes, a setter that moved the
  // wrong edge or took the pivot for the centre would shift the rectangle.
  rt->SetPivot({0.25f, 1.0f});
  rt->SetAnchoredPosition({30, -40});
  rt->SetSizeDelta({50, 60});
  Rect before = rt->screenRect();
  // Writing back the offsets read must change nothing.
  Vector2 lo = rt->offsetMin(), hi = rt->offsetMax();
  rt->SetOffsetMin(lo);
  rt->SetOffsetMax(hi);
  ExpectRect(rt->screenRect(), before, "offsets written back");
  // Each offset moves one edge only.
  rt->SetOffsetMin(lo + Vector2{-7, 3});
  Rect moved = rt->screenRect();
  EXPECT_NEAR(moved.xMin(), before.xMin() - 7, 1e-3f);
  EXPECT_NEAR(moved.yMin(), before.yMin() + 3, 1e-3f);
  EXPECT_NEAR(moved.xMax(), before.xMax(), 1e-3f);
  EXPECT_NEAR(moved.yMax(), before.yMax(), 1e-3f);
  // Anchor box 400 x 400 plus sizeDelta.
  EXPECT_NEAR(before.width, 0.4f * 1000 + 50, 1e-3f);
  EXPECT_NEAR(before.height, 0.2f * 2000 + 60, 1e-3f);
}

TEST(RectTransform, FollowsTheScreenAndAParentThatChangesSize) {
  UiScene s;
  engine::GameObject* panel = ui::CreateUIObject("Panel", s.root());
  RectTransform* p = RectTransform::Of(panel);
  p->SetAnchors({0, 1}, {1, 1});  // top strip
  p->SetPivot({0.5f, 1});
  p->SetSizeDelta({0, 300});
  RectTransform* corner = RectTransform::Of(ui::CreateUIObject("Corner", panel->transform()));
  corner->SetAnchors({1, 0}, {1, 0});  // lower-right corner of the strip
  corner->SetPivot({1, 0});
  corner->SetSizeDelta({80, 80});
  // The strip covers y 1700 to 2000. The box is pinned by its own lower-right corner, so it starts
  // at x 1000 - 80 = 920.
  ExpectRect(corner->screenRect(), {920, 1700, 80, 80}, "initial");

  // Only the screen changes here, no setter is called on either element: the strip must move to
  // 1200 - 300 = 900 and the corner to 600 - 80 = 520.
  s.rt.screen().width = 600;
  s.rt.screen().height = 1200;
  ExpectRect(p->screenRect(), {0, 900, 600, 300}, "strip after rotation");
  ExpectRect(corner->screenRect(), {520, 900, 80, 80}, "corner after rotation");

  // The pivot at the top holds the upper edge, so the strip grows downwards to 1200 - 500 = 700
  // and takes the corner with it.
  p->SetSizeDelta({0, 500});
  ExpectRect(corner->screenRect(), {520, 700, 80, 80}, "corner after the strip grew");
}

TEST(RectTransform, MovingTheTransformDirectlyBecomesTheAnchoredPosition) {
  UiScene s;
  engine::GameObject* parent = ui::CreateUIObject("Parent", s.root());
  RectTransform* p = RectTransform::Of(parent);
  p->Stretch();
  engine::GameObject* g = ui::CreateUIObject("Box", parent->transform());
  RectTransform* rt = RectTransform::Of(g);
  rt->SetAnchors({0, 1}, {0, 1});
  rt->SetAnchoredPosition({100, -100});
  // The local position is not the same number as the anchored position, so the move is made as a
  // difference: 30 up has to turn -100 into -70.
  engine::Vector3 lp = g->transform()->localPosition();
  g->transform()->SetLocalPosition({lp.x, lp.y + 30, lp.z});  // as a tween would
  ExpectVec(rt->anchoredPosition(), {100, -70}, "adopted move");
  // The adopted place is kept relative to the anchors when the parent changes.
  p->SetOffsetMax({0, -500});
  // The parent's top is now at 2000 - 500 = 1500. The pivot stays 70 below it, and the last 50 is
  // half the height of the box, whose 100 x 100 size and centre pivot are defaults not set here.
  ExpectRect(rt->screenRect(), {50, 1500 - 70 - 50, 100, 100}, "after the parent shrank");
}

namespace {
// A screen template as a scene builder would write it, with leftovers an
// opener must override: an inset, a scale, a stray local position.
engine::Template ScreenTemplate(Vector2 anchorMin, Vector2 anchorMax) {
  // The function may run after ScreenTemplate has returned, so it captures the anchors by value.
  return {"Dialog", [anchorMin, anchorMax](engine::GameObject& root) {
            RectTransform* rt = root.AddComponent<RectTransform>();
            rt->SetAnchors(anchorMin, anchorMax);
            rt->SetOffsetMin({40, 50});
            rt->SetOffsetMax({-60, -70});
            root.transform()->SetLocalScale({3, 3, 3});
            ui::CreateUIObject("Title", root.transform());
          }};
}
}  // namespace

TEST(OpenScreen, FillsItsAnchorsUnderTheOpenersCanvas) {
  struct Case {
    Vector2 anchorMin, anchorMax;
    Rect expected;
  };
  // In the last row both y anchors are 0.5, so without offsets the height is 0, while the width is
  // (0.75 - 0.25) * 1000 = 500.
  const Case cases[] = {
      {{0, 0}, {1, 1}, {0, 0, 1000, 2000}},
      {{0, 0}, {1, 0.5f}, {0, 0, 1000, 1000}},
      {{0.25f, 0.5f}, {0.75f, 0.5f}, {250, 1000, 500, 0}},
  };
  for (const Case& c : cases) {
    UiScene s;
    // The opener sits deep in the tree; the screen still goes to the canvas.
    engine::GameObject* menu = ui::CreateUIObject("Menu", s.root());
    uitest::Place(menu, {100, 100, 200, 200});
    engine::GameObject* button = ui::CreateUIObject("Button", menu->transform());
    auto* opener = button->AddComponent<ui::Image>();

    engine::GameObject* screen = ui::OpenScreen(ScreenTemplate(c.anchorMin, c.anchorMax), *opener);
    // An assertion that ends the test, since the lines below dereference the screen.
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->transform()->parent(), s.root());
    EXPECT_EQ(screen->transform()->localScale(), engine::Vector3::one());
    // The template's anchors are kept while its inset and scale are dropped, which makes the
    // screen rectangle equal to the anchor box.
    RectTransform* rt = screen->GetComponent<RectTransform>();
    ExpectVec(rt->offsetMin(), {0, 0}, "offsetMin");
    ExpectVec(rt->offsetMax(), {0, 0}, "offsetMax");
    ExpectRect(rt->screenRect(), c.expected, "screen rectangle");
    EXPECT_NE(screen->transform()->Find("Title"), nullptr);
  }
}

TEST(OpenScreen, RefusesAnOpenerOutsideAnyCanvas) {
  UiScene s;
  // The log is shared across tests; without clearing it, a message left by an earlier one could
  // satisfy the check below.
  engine::Log::ClearLines();
  // Created by the runtime directly and not below s.root(), so there is no canvas among its
  // ancestors.
  auto* loose = s.rt.CreateObject("Loose")->AddComponent<ui::Image>();
  EXPECT_EQ(ui::OpenScreen(ScreenTemplate({0, 0}, {1, 1}), *loose), nullptr);
  EXPECT_TRUE(engine::Log::Contains("under no canvas"));
}

TEST(RawImage, SetTextureTakesTheTexturesSize) {
  UiScene s;
  engine::GameObject* g = ui::CreateUIObject("Plan", s.root());
  auto* raw = g->AddComponent<ui::RawImage>();
  raw->SetTexture(std::make_shared<engine::Texture2D>(320, 240, std::vector<uint8_t>(320 * 240 * 4)));
  ExpectVec(g->GetComponent<RectTransform>()->rect().size(), {320, 240}, "point-anchored");

  // Under stretched anchors the size, not the sizeDelta, becomes the texture's.
  RectTransform* rt = g->GetComponent<RectTransform>();
  // The anchors now span 1000 units of width, so a width of 64 needs a sizeDelta.x of 64 - 1000 =
  // -936; storing 64 there would give 1064.
  rt->SetAnchors({0, 0}, {1, 0});
  raw->SetTexture(std::make_shared<engine::Texture2D>(64, 32, std::vector<uint8_t>(64 * 32 * 4)));
  ExpectVec(rt->rect().size(), {64, 32}, "stretched");

  raw->SetTexture(nullptr);
  EXPECT_EQ(raw->texture(), nullptr);
  ExpectVec(rt->rect().size(), {64, 32}, "cleared keeps the size");
}

// The UI pass: images in their rectangles, text inside its rectangle and
// clipped by masks, group alpha, button states, a focused field's caret,
// sorting of canvases.

#include <gtest/gtest.h>

#include <functional>

#include "RenderFixture.h"

#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/RawImage.h"
#include "ui/RectMask2D.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "render/PangoTextRasterizer.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using render_test::Near;
using render_test::PixelAt;
using render_test::Rgb;
using render_test::ToString;

namespace {

// A screen of 200 x 100 with a black camera background and one canvas.
struct UiScene {
  engine::Runtime rt;
  GameObject* canvas;
  UiScene() {
    // The camera clears to black and the captures are read back by pixel, so the tests count on
    // one canvas unit covering one screen pixel. At full scale, a box placed at 20, 10 starts at
    // pixel 20, 10.
    rt.screen().width = 200;
    rt.screen().height = 100;
    auto* camera = rt.CreateObject("Camera")->AddComponent<engine::Camera>();
    camera->backgroundColor = Color::black();
    canvas = ui::CreateCanvas();
  }
  // An element at a fixed screen rectangle (x, y lower left; w, h).
  GameObject* Element(const char* name, GameObject* parent, float x, float y, float w, float h) {
    GameObject* g = ui::CreateUIObject(name, parent->transform());
    auto* rt = g->GetComponent<ui::RectTransform>();
    // Both anchors sit on one point, the parent's lower left corner, so sizeDelta is the element's
    // whole size and not an addition to a stretched one. With the pivot in the same corner,
    // anchoredPosition places the lower left corner instead of the centre.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({x, y});
    rt->SetSizeDelta({w, h});
    return g;
  }
  ui::Image* Box(GameObject* parent, float x, float y, float w, float h, Color color) {
    auto* image = Element("Box", parent, x, y, w, h)->AddComponent<ui::Image>();
    image->color = color;
    return image;
  }
};

// Pixels in [x0, x1) x [y0, y1) that pass `test`.
int Count(const engine::Texture2D& image, int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) {
  // The upper bounds are exclusive, so neighbouring regions such as 0 to 66 and 66 to 132 share no
  // pixel, and an empty range gives 0.
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += test(PixelAt(image, x, y)) ? 1 : 0;
  return n;
}

// The three channels are summed, so soft glyph edges count as ink too: a grey of 67 gives 201 and
// passes, a grey of 66 gives 198 and does not.
bool Bright(Rgb c) { return c.r + c.g + c.b > 200; }

TEST(UiRender, ImagesFillTheirRectanglesInHierarchyOrder) {
  REQUIRE_RENDERER(r);
  UiScene s;
  s.Box(s.canvas, 20, 10, 60, 40, {1, 0, 0});
  s.Box(s.canvas, 50, 30, 60, 40, {0, 1, 0});  // a later sibling: on top where they overlap
  const auto image = r->Capture(s.rt);
  // The red box covers x 20 to 80 and y 10 to 50, the green one x 50 to 110 and y 30 to 70. The
  // probe at 75, 45 lies in both and must be green. The next one lies in green alone, and the
  // three black ones lie outside both, 85, 15 being right of red and below green.
  struct Probe {
    int x, y;
    Rgb expected;
  } probes[] = {{25, 15, {255, 0, 0}}, {75, 45, {0, 255, 0}}, {105, 65, {0, 255, 0}},
                {15, 15, {0, 0, 0}},   {85, 15, {0, 0, 0}},   {150, 80, {0, 0, 0}}};
  for (const Probe& p : probes)
    EXPECT_TRUE(Near(PixelAt(*image, p.x, p.y), p.expected)) << p.x << "," << p.y << ": "
                                                             << ToString(PixelAt(*image, p.x, p.y));
}

TEST(UiRender, HalfSizeViewportShowsTheSameLayout) {
  REQUIRE_RENDERER(r);
  UiScene s;
  // The box fills the upper right quarter of the screen. At half scale it should cover x 50 to 100
  // and y 25 to 50 of the picture, so the probe at 75, 37 is near its middle and 25, 12 is near
  // the middle of the empty lower left quarter.
  s.Box(s.canvas, 100, 50, 100, 50, {1, 1, 1});
  const auto image = r->Capture(s.rt, 0.5f);
  // A picture of another width would make the pixel positions below meaningless, so the test stops
  // here.
  ASSERT_EQ(image->width(), 100);
  EXPECT_TRUE(Near(PixelAt(*image, 75, 37), {255, 255, 255}));
  EXPECT_TRUE(Near(PixelAt(*image, 25, 12), {0, 0, 0}));
}

TEST(UiRender, CanvasGroupAlphaFadesEverythingBelow) {
  REQUIRE_RENDERER(r);
  for (float alpha : {1.0f, 0.5f, 0.0f}) {
    UiScene s;
    GameObject* panel = s.Element("Panel", s.canvas, 0, 0, 200, 100);
    panel->AddComponent<ui::CanvasGroup>()->alpha = alpha;
    // The group sits on the panel, which has no image of its own, so the alpha can reach the
    // picture only through this child. White over black then leaves 255 times alpha: about 127 for
    // 0.5 and 0 for 0.
    s.Box(panel, 10, 10, 50, 50, Color::white());
    const Rgb c = PixelAt(*r->Capture(s.rt), 30, 30);
    EXPECT_NEAR(c.r, 255 * alpha, 6) << "alpha " << alpha;
  }
}

TEST(UiRender, ButtonColoursFollowItsState) {
  REQUIRE_RENDERER(r);
  struct Case {
    bool interactable;
    int expectedRed;  // white image
  } cases[] = {{true, 255}, {false, 99}};  // disabled: 0.78 grey at half alpha over black
  for (const Case& c : cases) {
    UiScene s;
    ui::Image* image = s.Box(s.canvas, 10, 10, 80, 40, Color::white());
    image->gameObject()->AddComponent<ui::Button>()->interactable = c.interactable;
    // The background is black, so what is read is tint times alpha: 255 * 0.78 * 0.5 is about 99
    // for the disabled button, while the enabled one keeps the image's full white.
    const Rgb p = PixelAt(*r->Capture(s.rt), 50, 30);
    EXPECT_NEAR(p.r, c.expectedRed, 8) << "interactable " << c.interactable;
  }
}

TEST(UiRender, TextStaysInsideItsRectangleAndMasksClipIt) {
  REQUIRE_RENDERER(r);
  struct Case {
    const char* text;
    ui::TextAlignment alignment;
    bool masked;  // a mask over the left half of the text's rectangle
  } cases[] = {
      {"Halvorn", ui::TextAlignment::MiddleCenter, false},
      {"客厅 4.00m", ui::TextAlignment::UpperLeft, false},
      {"wraps in a box", ui::TextAlignment::UpperLeft, false},  // two lines
      {"Halvorn 测量", ui::TextAlignment::MiddleCenter, true},
  };
  for (const Case& c : cases) {
    UiScene s;
    GameObject* parent = s.canvas;
    if (c.masked) {
      parent = s.Element("Mask", s.canvas, 40, 20, 60, 60);
      parent->AddComponent<ui::RectMask2D>();
    }
    GameObject* g = s.Element("Label", parent, 40, 20, 120, 60);
    auto* text = g->AddComponent<ui::Text>();
    text->text = c.text;
    text->fontSize = 18;
    text->alignment = c.alignment;
    const auto image = r->Capture(s.rt);
    // The label's allowed area is x 40 to 160. Under the mask it ends at x 100, the mask's right
    // edge, so glyphs drawn past that edge are counted as outside.
    const int inside = Count(*image, 40, 20, c.masked ? 100 : 160, 80, Bright);
    const int outside = Count(*image, 0, 0, 200, 100, Bright) - inside;
    // Without this lower bound, a picture with no text at all would satisfy the check for ink
    // outside.
    EXPECT_GT(inside, 40) << c.text;
    EXPECT_EQ(outside, 0) << c.text;
  }
}

// Rows of the image with bright ink.
int InkRows(const engine::Texture2D& image) {
  int rows = 0;
  for (int y = 0; y < image.height(); ++y) rows += Count(image, 0, y, image.width(), y + 1, Bright) > 0 ? 1 : 0;
  return rows;
}

// The ink height of `glyphs` at `fontSize` on a 360 x 640 screen with
// `pixelsPerPoint` (0: laid out in plain pixels), in the lower part of the screen.
int InkHeight(render::OffscreenRenderer& r, float pixelsPerPoint, int fontSize, const char* glyphs) {
  UiScene s;
  s.rt.screen().width = 360;
  s.rt.screen().height = 640;
  s.rt.screen().pixelsPerPoint = pixelsPerPoint;
  const float units = 1.0f / ui::Canvas::ScaleFactor(s.rt.screen());  // UI pixels a screen pixel
  auto* text = s.Element("Label", s.canvas, 0, 0, 360 * units, 120 * units)->AddComponent<ui::Text>();
  text->text = glyphs;
  text->fontSize = fontSize;
  text->alignment = ui::TextAlignment::MiddleCenter;
  return InkRows(*r.Capture(s.rt));
}

TEST(UiRender, NoTextIsDrawnBelow12PointsOnAScreenThatGivesItsPixelsPerPoint) {
  REQUIRE_RENDERER(r);
  // 360 x 640 points at one pixel a point: shorter than the reference
  // phone, so the UI shrinks to about 0.27 screen pixels a UI pixel.
  struct Case {
    int fontSize;      // UI pixels
    int plainPixels;   // the same ink drawn in plain pixels
  } cases[] = {{20, 12}, {36, 12}, {80, 22}};
  for (const Case& c : cases) {
    EXPECT_NEAR(InkHeight(*r, 1.0f, c.fontSize, "工H"), InkHeight(*r, 0.0f, c.plainPixels, "工H"), 1)
        << "font size " << c.fontSize;
  }
  // In plain pixels a small text stays small.
  EXPECT_LT(InkHeight(*r, 0.0f, 6, "工H"), InkHeight(*r, 0.0f, 12, "工H"));
}

TEST(UiRender, TextAlignmentMovesTheInk) {
  REQUIRE_RENDERER(r);
  // Where the ink sits in a wide box: left, centre or right third.
  struct Case {
    ui::TextAlignment alignment;
    int third;
  } cases[] = {{ui::TextAlignment::MiddleLeft, 0}, {ui::TextAlignment::MiddleCenter, 1}, {ui::TextAlignment::LowerRight, 2}};
  for (const Case& c : cases) {
    UiScene s;
    // A width of 198 divides into three thirds of 66 pixels, and two letters at size 20 are narrow
    // enough to fit within one of them.
    auto* text = s.Element("Label", s.canvas, 0, 0, 198, 100)->AddComponent<ui::Text>();
    text->text = "ab";
    text->fontSize = 20;
    text->alignment = c.alignment;
    const auto image = r->Capture(s.rt);
    for (int third = 0; third < 3; ++third) {
      // The full height is counted, so the vertical part of the alignment does not matter and
      // LowerRight can stand for the right third.
      const int ink = Count(*image, third * 66, 0, third * 66 + 66, 100, Bright);
      if (third == c.third) EXPECT_GT(ink, 20) << "third " << third;
      else EXPECT_EQ(ink, 0) << "third " << third << " for alignment " << static_cast<int>(c.alignment);
    }
  }
}

TEST(UiRender, RawImageShowsItsTexture) {
  REQUIRE_RENDERER(r);
  UiScene s;
  auto* raw = s.Element("Plan", s.canvas, 0, 0, 200, 100)->AddComponent<ui::RawImage>();
  // 2 x 1: left red, right green.
  raw->SetTexture(std::make_shared<engine::Texture2D>(2, 1, std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255}));
  raw->gameObject()->GetComponent<ui::RectTransform>()->SetSizeDelta({200, 100});
  const auto image = r->Capture(s.rt);
  // The two texels are stretched to 100 pixels each, with their centres at x 50 and x 150.
  // Blending between them happens in the middle, so the probes stay near the outer edges and allow
  // a tolerance of 20.
  EXPECT_TRUE(Near(PixelAt(*image, 20, 50), {255, 0, 0}, 20)) << ToString(PixelAt(*image, 20, 50));
  EXPECT_TRUE(Near(PixelAt(*image, 180, 50), {0, 255, 0}, 20)) << ToString(PixelAt(*image, 180, 50));
}

TEST(UiRender, FocusedInputFieldShowsACaretAfterItsText) {
  REQUIRE_RENDERER(r);
  // The unfocused run is the baseline: it shows that the letters leave no bright pixel from x 30
  // to 60, so whatever is counted there in the focused run comes from the caret.
  for (bool focused : {false, true}) {
    UiScene s;
    s.rt.CreateObject("EventSystem");
    GameObject* field = s.Element("Field", s.canvas, 10, 30, 180, 40);
    auto* input = field->AddComponent<ui::InputField>();
    GameObject* label = s.Element("Text", field, 10, 30, 180, 40);
    auto* text = label->AddComponent<ui::Text>();
    text->fontSize = 20;
    text->alignment = ui::TextAlignment::MiddleLeft;
    input->textComponent = text;
    input->SetText("ab");
    if (focused) input->ActivateInputField();
    const auto image = r->Capture(s.rt);
    // The text ends well before x = 60; a caret is a thin bright column after it.
    const int caret = Count(*image, 30, 30, 60, 70, Bright);
    const int ink = Count(*image, 0, 0, 30, 100, Bright);
    EXPECT_GT(ink, 20);
    if (focused) EXPECT_GT(caret, 8);
    else EXPECT_EQ(caret, 0);
  }
}

TEST(UiRender, HigherSortingOrderDrawsOnTop) {
  REQUIRE_RENDERER(r);
  UiScene s;
  GameObject* top = ui::CreateCanvas("Top");
  top->GetComponent<ui::Canvas>()->sortingOrder = 5;
  s.Box(top, 0, 0, 100, 100, {0, 1, 0});
  s.Box(s.canvas, 0, 0, 100, 100, {1, 0, 0});  // made later, but on the lower canvas
  // Both boxes cover the same square, so this one pixel tells which canvas was painted last.
  EXPECT_TRUE(Near(PixelAt(*r->Capture(s.rt), 50, 50), {0, 255, 0}));
}

}  // namespace

namespace {

TEST(TextRasterizer, AnOutlineIsADarkEdgeAroundWhiteGlyphs) {
  // The rasterizer's bitmaps are examined directly, so no renderer is required here. One request
  // is used twice with only the outline flag changed, which makes the two bitmaps comparable.
  render::PangoTextRasterizer text;
  render::TextRequest request;
  request.text = "墙-4.00m";
  request.fontSize = 20;
  const render::TextBitmap plain = text.Rasterize(request);
  request.outline = true;
  const render::TextBitmap outlined = text.Rasterize(request);
  // Counts pixels that are more than half opaque, four bytes at a time, judging dark or white by
  // the first channel alone. Values from 80 to 200, where edge and glyph blend, count as neither.
  const auto count = [](const render::TextBitmap& b, bool dark) {
    int n = 0;
    for (size_t i = 0; i < b.rgba.size(); i += 4)
      n += b.rgba[i + 3] > 128 && (dark ? b.rgba[i] < 80 : b.rgba[i] > 200);
    return n;
  };
  // Plain text has no dark pixels, so the dark ones in the outlined bitmap can be put down to the
  // outline.
  EXPECT_EQ(count(plain, true), 0);
  EXPECT_GT(count(outlined, true), count(plain, false) / 2) << "the edge surrounds every glyph";
  EXPECT_GT(count(outlined, false), count(plain, false) / 2) << "the glyphs stay white inside";
  EXPECT_GT(outlined.width, plain.width);
  EXPECT_GT(outlined.height, plain.height);
  // The box grows evenly: the text's centre stays where it was.
  EXPECT_NEAR(outlined.x + outlined.drawnWidth / 2, plain.x + plain.drawnWidth / 2, 0.5f);
}

}  // namespace

namespace {

TEST(UiRender, WhatALaterOpaqueImageWhollyCoversIsNotDrawn) {
  REQUIRE_RENDERER(r);
  struct Case {
    const char* what;
    float x, y, w, h;  // the image on top
    std::vector<uint8_t> texture;  // 1 x 1; empty: a plain rectangle
    float alpha;
    int drawCalls;
    Rgb underShows;  // at (5, 5), inside the box below, when the top leaves it
  } cases[] = {
      {"an opaque rectangle over all of it", 0, 0, 200, 100, {}, 1, 1, {0, 0, 255}},
      {"an opaque texture over all of it", 0, 0, 200, 100, {0, 0, 255, 255}, 1, 1, {0, 0, 255}},
      {"a texture with see-through pixels", 0, 0, 200, 100, {0, 0, 255, 128}, 1, 2, {128, 0, 127}},
      {"a see-through colour", 0, 0, 200, 100, {}, 0.5f, 2, {128, 0, 127}},
      {"not all of it", 20, 0, 180, 100, {}, 1, 2, {255, 0, 0}},
  };
  for (const Case& c : cases) {
    UiScene s;
    s.Box(s.canvas, 0, 0, 200, 100, {1, 0, 0, 1});
    GameObject* top = s.Element("Top", s.canvas, c.x, c.y, c.w, c.h);
    if (c.texture.empty()) {
      top->AddComponent<ui::Image>()->color = {0, 0, 1, c.alpha};
    } else {
      auto* raw = top->AddComponent<ui::RawImage>();
      raw->SetTexture(std::make_shared<engine::Texture2D>(1, 1, c.texture));
      top->GetComponent<ui::RectTransform>()->SetSizeDelta({c.w, c.h});  // SetTexture took the texture's size
    }
    const auto image = r->Capture(s.rt);
    EXPECT_EQ(r->renderer().lastFrame().drawCalls, c.drawCalls) << c.what;
    EXPECT_TRUE(Near(PixelAt(*image, 5, 5), c.underShows, 3)) << c.what << ": " << ToString(PixelAt(*image, 5, 5));
  }
}

}  // namespace

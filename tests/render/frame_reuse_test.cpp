// Work kept between frames: surfaces that stay put merged into batches, a
// camera's picture kept while nothing it shows changes, and the shadow map
// kept while the light and its casters stay. Each must give way at once
// when something changes, or the picture shows the past.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "RenderFixture.h"

#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/Quaternion.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RawImage.h"
#include "ui/RectTransform.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using render_test::Near;
using render_test::PixelAt;
using render_test::Rgb;
using render_test::SmallScene;
using render_test::ToString;

namespace {

// A row of small red cubes along x, unlit (no light), on a blue background.
std::vector<engine::GameObject*> Row(SmallScene& s, int n) {
  std::vector<engine::GameObject*> cubes;
  for (int i = 0; i < n; ++i)
    cubes.push_back(s.Cube({-1.8f + 0.4f * static_cast<float>(i), 0, 0}, {0.2f, 0.2f, 0.2f}, {1, 0, 0}));
  return cubes;
}

TEST(FrameReuse, SurfacesThatStayPutAreMergedAndAChangedOneLeavesItsBatch) {
  REQUIRE_RENDERER(r);
  enum class Change { Move, Recolour, Destroy, Remesh };
  struct Case {
    Change change;
    int drawsAfter;   // the batch, and the changed cube on its own if it still shows
    Rgb atOldPlace;   // where the changed cube stood
  } cases[] = {
      {Change::Move, 2, {0, 0, 255}},
      {Change::Recolour, 2, {0, 255, 0}},
      {Change::Destroy, 1, {0, 0, 255}},
      {Change::Remesh, 2, {0, 0, 255}},  // its mesh now sits a metre higher
  };
  for (const Case& c : cases) {
    SmallScene s(320, 120, {0, 0, -4}, {0, 0, 0});
    std::vector<engine::GameObject*> cubes = Row(s, 10);
    // The changed cube has a mesh of its own (the others share the primitive's).
    auto& ownMesh = cubes[4]->GetComponent<engine::MeshFilter>()->mesh;
    ownMesh = std::make_shared<engine::Mesh>(*ownMesh);
    for (int frame = 0; frame < 3; ++frame) r->Draw(s.rt);
    EXPECT_EQ(r->renderer().lastFrame().drawCalls, 1) << "ten settled cubes, one draw";
    auto image = r->Capture(s.rt);
    for (engine::GameObject* cube : cubes)
      EXPECT_TRUE(Near(PixelAt(*image, s.camera->WorldToScreenPoint(cube->transform()->position())), {255, 0, 0}));

    engine::GameObject* changed = cubes[4];
    const Vector3 old = changed->transform()->position();
    switch (c.change) {
      case Change::Move: changed->transform()->SetPosition(old + Vector3{0, 0.8f, 0}); break;
      case Change::Recolour:
        changed->GetComponent<engine::MeshRenderer>()->material().color = {0, 1, 0, 1};
        break;
      case Change::Destroy: s.rt.DestroyImmediate(changed); break;
      case Change::Remesh: {
        auto& mesh = *changed->GetComponent<engine::MeshFilter>()->mesh;
        for (Vector3& v : mesh.vertices) v.y += 1.0f;
        mesh.MarkChanged();
        break;
      }
    }
    image = r->Capture(s.rt);
    SCOPED_TRACE(static_cast<int>(c.change));
    EXPECT_EQ(r->renderer().lastFrame().drawCalls, c.drawsAfter);
    EXPECT_TRUE(Near(PixelAt(*image, s.camera->WorldToScreenPoint(old)), c.atOldPlace))
        << ToString(PixelAt(*image, s.camera->WorldToScreenPoint(old)));
    EXPECT_TRUE(Near(PixelAt(*image, s.camera->WorldToScreenPoint(cubes[3]->transform()->position())), {255, 0, 0}))
        << "its neighbours stay";
    // Settled again: back into one batch, the picture unchanged.
    for (int frame = 0; frame < 3; ++frame) r->Draw(s.rt);
    // A green cube has a look of its own, so a batch of its own.
    EXPECT_EQ(r->renderer().lastFrame().drawCalls, c.change == Change::Recolour ? 2 : 1);
    const auto settled = r->Capture(s.rt);
    EXPECT_TRUE(Near(PixelAt(*settled, s.camera->WorldToScreenPoint(old)), c.atOldPlace));
  }
}

TEST(FrameReuse, APictureIsKeptWhileStillAndDrawnAgainWhenAnythingInItChanges) {
  REQUIRE_RENDERER(r);
  enum class Change { Nothing, MoveCube, TurnCamera, TurnSun, Background };
  struct Case {
    Change change;
    bool redrawn;
  } cases[] = {{Change::Nothing, false}, {Change::MoveCube, true}, {Change::TurnCamera, true},
               {Change::TurnSun, true}, {Change::Background, true}};
  for (const Case& c : cases) {
    SmallScene s(160, 120);
    s.camera->cullingMask = 1 << 0;
    engine::GameObject* cube = s.Cube({0, 0.3f, 0}, {0.6f, 0.6f, 0.6f}, {0.9f, 0.9f, 0.9f}, 5);
    s.Cube({0, -0.05f, 0}, {6, 0.1f, 6}, {0.8f, 0.8f, 0.8f}, 5);
    engine::Light* sun = s.Sun({50, -90, 0}, true);
    auto picture = std::make_shared<engine::Texture2D>(0, 0, std::vector<uint8_t>{});
    engine::GameObject* g = s.rt.CreateObject("PictureCamera");
    auto* camera = g->AddComponent<engine::Camera>();
    camera->cullingMask = 1 << 5;
    camera->backgroundColor = {0, 1, 0, 1};
    camera->targetTexture = picture;
    g->transform()->SetPosition(s.camera->transform()->position());
    g->transform()->SetRotation(s.camera->transform()->rotation());
    engine::GameObject* canvas = ui::CreateCanvas();
    engine::GameObject* e = ui::CreateUIObject("Picture", canvas->transform());
    e->AddComponent<ui::RawImage>()->SetTexture(picture);
    auto* rect = e->GetComponent<ui::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});

    for (int frame = 0; frame < 4; ++frame) r->Draw(s.rt);  // settled, batched, in the texture
    r->Draw(s.rt);
    const int uiOnly = 1;  // the RawImage
    EXPECT_EQ(r->renderer().lastFrame().drawCalls, uiOnly) << "a still picture is not drawn again";

    switch (c.change) {
      case Change::Nothing: break;
      case Change::MoveCube: cube->transform()->SetPosition({0.8f, 0.3f, 0}); break;
      case Change::TurnCamera: g->transform()->SetRotation(engine::Quaternion::Euler(0, 10, 0) * g->transform()->rotation()); break;
      case Change::TurnSun: sun->transform()->SetEulerAngles(sun->transform()->eulerAngles() + Vector3{0, 40, 0}); break;
      case Change::Background: camera->backgroundColor = {1, 0, 1, 1}; break;
    }
    const auto image = r->Capture(s.rt);
    SCOPED_TRACE(static_cast<int>(c.change));
    EXPECT_EQ(r->renderer().lastFrame().drawCalls > uiOnly, c.redrawn);
    if (c.change == Change::MoveCube) {
      const Rgb there = PixelAt(*image, camera->WorldToScreenPoint({0.8f, 0.6f, 0}));
      EXPECT_GT(there.r, 150) << "the cube shows at its new place: " << ToString(there);
    }
    if (c.change == Change::Background)
      EXPECT_TRUE(Near(PixelAt(*image, 3, 117), {255, 0, 255})) << ToString(PixelAt(*image, 3, 117));
    // Kept again on the frame after, or once a moved surface is back in its
    // batch (a change of its own, a few frames on).
    r->Draw(s.rt);
    if (c.change != Change::MoveCube) EXPECT_EQ(r->renderer().lastFrame().drawCalls, uiOnly);
    for (int frame = 0; frame < 3; ++frame) r->Draw(s.rt);
    EXPECT_EQ(r->renderer().lastFrame().drawCalls, uiOnly);
  }
}

// Pixels of two frames that differ by more than `tolerance` in some channel.
int DifferentPixels(const engine::Texture2D& a, const engine::Texture2D& b, int tolerance = 2) {
  if (a.width() != b.width() || a.height() != b.height()) return a.width() * a.height() + 1;
  int count = 0;
  const auto& pa = a.pixels();
  const auto& pb = b.pixels();
  for (size_t i = 0; i + 3 < pa.size(); i += 4)
    for (size_t k = 0; k < 3; ++k)
      if (std::abs(pa[i + k] - pb[i + k]) > tolerance) {
        ++count;
        break;
      }
  return count;
}

TEST(FrameReuse, ATurningPictureShownOverTheWholeFrameGoesStraightOntoItAndLooksAsItsCopy) {
  REQUIRE_RENDERER(r);
  // How the UI shows the picture; only the plain full-frame way lets it go
  // onto the frame, where it must look exactly as the UI's copy of it.
  enum class Shown { Whole, Tinted, Inset, PartOfIt, Twice, Mirrored, SeeThroughClear };
  const struct Case {
    Shown shown;
    bool onFrame;
  } cases[] = {{Shown::Whole, true},     {Shown::Tinted, false},  {Shown::Inset, false},
               {Shown::PartOfIt, false}, {Shown::Twice, false},   {Shown::Mirrored, false},
               {Shown::SeeThroughClear, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.shown));
    SmallScene s(160, 120);
    // The screen's own camera shows a magenta wall over everything, as the
    // measuring screen's camera goes on drawing under the layout screen.
    s.camera->cullingMask = 1 << 0;
    s.camera->depth = 5;
    s.Cube({0, 0, -2}, {20, 20, 0.1f}, {1, 0, 1});
    s.Cube({0, 0.3f, 0}, {0.6f, 0.6f, 0.6f}, {0.9f, 0.9f, 0.9f}, 5);
    s.Cube({0, -0.05f, 0}, {6, 0.1f, 6}, {0.8f, 0.8f, 0.8f}, 5);
    s.Sun({50, -90, 0}, true);
    auto picture = std::make_shared<engine::Texture2D>(0, 0, std::vector<uint8_t>{});
    engine::GameObject* g = s.rt.CreateObject("PictureCamera");
    auto* camera = g->AddComponent<engine::Camera>();
    camera->cullingMask = 1 << 5;
    camera->backgroundColor = {0, 1, 0, c.shown == Shown::SeeThroughClear ? 0.0f : 1.0f};
    camera->targetTexture = picture;
    g->transform()->SetPosition(s.camera->transform()->position());
    g->transform()->SetRotation(s.camera->transform()->rotation());

    engine::GameObject* canvas = ui::CreateCanvas();
    // Stretched over the screen, inset by the offsets.
    const auto place = [](engine::GameObject* e, Vector2 min, Vector2 max) {
      auto* rect = e->GetComponent<ui::RectTransform>();
      rect->SetAnchors({0, 0}, {1, 1});
      rect->SetOffsetMin(min);
      rect->SetOffsetMax(max);
    };
    engine::GameObject* background = ui::CreateUIObject("Background", canvas->transform());
    background->AddComponent<ui::Image>()->color = {1, 0, 0, 1};
    place(background, {0, 0}, {0, 0});
    engine::GameObject* shownOn = ui::CreateUIObject("Picture", canvas->transform());
    auto* raw = shownOn->AddComponent<ui::RawImage>();
    raw->SetTexture(picture);
    place(shownOn, {c.shown == Shown::Inset ? 8.0f : 0.0f, 0}, {0, 0});
    if (c.shown == Shown::Tinted) raw->color = {1, 1, 1, 0.8f};
    if (c.shown == Shown::PartOfIt) raw->uvRect = {0.25f, 0.25f, 0.5f, 0.5f};
    if (c.shown == Shown::Mirrored) shownOn->transform()->SetLocalScale({-1, 1, 1});
    if (c.shown == Shown::Twice) {
      engine::GameObject* thumbnail = ui::CreateUIObject("Thumbnail", canvas->transform());
      thumbnail->AddComponent<ui::RawImage>()->SetTexture(picture);
      place(thumbnail, {100, 80}, {-10, -10});
    }
    engine::GameObject* button = ui::CreateUIObject("Button", canvas->transform());
    button->AddComponent<ui::Image>()->color = {0, 0, 1, 1};
    place(button, {10, 10}, {-130, -90});

    for (int frame = 0; frame < 4; ++frame) r->Draw(s.rt);
    const auto turn = [&] { g->transform()->SetRotation(engine::Quaternion::Euler(0, 3, 0) * g->transform()->rotation()); };
    turn();
    r->Draw(s.rt);
    EXPECT_FALSE(r->renderer().lastFrame().pictureOnFrame) << "one change goes into the texture";
    turn();
    const auto turning = r->Capture(s.rt);
    EXPECT_EQ(r->renderer().lastFrame().pictureOnFrame, c.onFrame) << "the second one running goes onto the frame";
    const auto firstStill = r->Capture(s.rt);
    EXPECT_FALSE(r->renderer().lastFrame().pictureOnFrame) << "a still picture goes into its texture";
    const auto kept = r->Capture(s.rt);

    EXPECT_EQ(DifferentPixels(*turning, *kept), 0);
    EXPECT_EQ(DifferentPixels(*firstStill, *kept), 0);
    EXPECT_TRUE(Near(PixelAt(*turning, 20, 20), {0, 0, 255})) << "the UI over the picture: " << ToString(PixelAt(*turning, 20, 20));
    if (c.shown == Shown::Whole) {
      EXPECT_TRUE(Near(PixelAt(*turning, 150, 110), {0, 255, 0})) << "the picture's sky: " << ToString(PixelAt(*turning, 150, 110));
      EXPECT_GT(PixelAt(*turning, 80, 60).r, 150) << "the lit cube: " << ToString(PixelAt(*turning, 80, 60));
    }
  }
}

TEST(FrameReuse, TheShadowMapIsDrawnAgainOnlyWhenTheLightOrACasterMoves) {
  REQUIRE_RENDERER(r);
  SmallScene s(200, 150, {0, 5, -5}, {0, 0, 0});
  s.Cube({0, -0.05f, 0}, {8, 0.1f, 8}, {0.8f, 0.8f, 0.8f});
  engine::GameObject* box = s.Cube({0, 0.5f, 0}, {1, 1, 1}, {0.9f, 0.2f, 0.2f});
  engine::Light* sun = s.Sun({45, -90, 0}, true);  // from +X: the shadow falls on -X
  for (int frame = 0; frame < 4; ++frame) r->Draw(s.rt);
  EXPECT_EQ(r->renderer().lastFrame().drawCalls, 2) << "the settled ground and box; the map is kept";
  const auto brightness = [&](const engine::Texture2D& image, Vector3 world) {
    const Vector3 p = s.camera->WorldToScreenPoint(world);
    return render_test::Brightness(image, static_cast<int>(p.x), static_cast<int>(p.y));
  };
  auto image = r->Capture(s.rt);
  EXPECT_LT(brightness(*image, {-1.2f, 0, 0}), brightness(*image, {1.6f, 0, 0}) * 0.7f);

  sun->transform()->SetRotation(engine::Quaternion::Euler(45, 90, 0));  // now from -X
  image = r->Capture(s.rt);
  EXPECT_GT(r->renderer().lastFrame().drawCalls, 2) << "the map is drawn again";
  EXPECT_LT(brightness(*image, {1.2f, 0, 0}), brightness(*image, {-1.6f, 0, 0}) * 0.7f) << "the shadow turned with it";

  box->transform()->SetPosition({0, 0.5f, 2.5f});
  image = r->Capture(s.rt);
  EXPECT_GT(brightness(*image, {1.2f, 0, 0}), brightness(*image, {-1.6f, 0, 0}) * 0.9f) << "the box's old shadow is gone";
  EXPECT_LT(brightness(*image, {1.2f, 0, 2.5f}), brightness(*image, {-1.6f, 0, 2.5f}) * 0.7f);
}

}  // namespace

// The 3D pass: where things land, which camera sees what, blending, light
// and shadow, textures, and GPU copies made and released. Small scenes,
// pixels compared with tolerances.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "RenderFixture.h"

#include "engine/Layers.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/Resources.h"
#include "engine/TextMesh.h"
#include "render/PngFile.h"
#include "ui/Canvas.h"
#include "ui/RawImage.h"
#include "ui/RectTransform.h"

using engine::Color;
using engine::Vector3;
using render_test::Brightness;
using render_test::Near;
using render_test::PixelAt;
using render_test::Rgb;
using render_test::SmallScene;
using render_test::ToString;

namespace {

constexpr Rgb kBlue{0, 0, 255};  // the test camera's background

TEST(SceneRender, CubeLandsWhereTheCameraProjectsIt) {
  REQUIRE_RENDERER(r);
  struct Case {
    Vector3 position;
    Vector3 eye;
  } cases[] = {
      {{0, 0, 0}, {0, 1.5f, -4}},     {{1.2f, 0.3f, 0}, {0, 1.5f, -4}}, {{-1.3f, -0.4f, 1}, {0, 1.5f, -4}},
      {{0, 0, 0}, {3, 2, 3}},         {{0.5f, 0, -0.5f}, {-2, 0.5f, 3}},
  };
  for (const Case& c : cases) {
    SmallScene s(160, 120, c.eye, {0, 0, 0});
    s.Cube(c.position, {0.4f, 0.4f, 0.4f}, {1, 0, 0});
    const auto image = r->Capture(s.rt);
    const Vector3 centre = s.camera->WorldToScreenPoint(c.position);
    ASSERT_GT(centre.z, 0.0f);
    EXPECT_TRUE(Near(PixelAt(*image, centre), {255, 0, 0})) << "cube at " << c.position.x << "," << c.position.y << ","
                                                       << c.position.z << " shows " << ToString(PixelAt(*image, centre));
    // Well beside the cube: the background.
    const Vector3 beside = s.camera->WorldToScreenPoint(c.position + s.camera->transform()->right() * 0.6f);
    EXPECT_TRUE(Near(PixelAt(*image, beside), kBlue)) << ToString(PixelAt(*image, beside));
  }
}

TEST(SceneRender, ObjectsOutsideTheViewAreNotDrawnButStillCastShadows) {
  REQUIRE_RENDERER(r);
  struct Case {
    Vector3 position;
    bool sun;      // a shadowing sun: off-screen casters still go into the shadow map
    int drawCalls;
  } cases[] = {
      {{0, 0, 0}, false, 1},   {{0, 0, -8}, false, 0},  // behind the camera
      {{30, 0, 0}, false, 0},  {{0, 0, 2000}, false, 0},  // far to the side, beyond the far plane
      {{0, 0, -8}, true, 0},   // nothing in view takes its shadow: no shadow pass
      {{0, 0, 0}, true, 2},    // the shadow map, then the cube
  };
  for (const Case& c : cases) {
    SmallScene s;
    s.Cube(c.position, {0.5f, 0.5f, 0.5f}, {1, 0, 0});
    if (c.sun) s.Sun({45, -90, 0}, true);
    r->Draw(s.rt);
    EXPECT_EQ(r->renderer().lastFrame().drawCalls, c.drawCalls)
        << c.position.x << "," << c.position.y << "," << c.position.z << " sun " << c.sun;
  }
  // A box high above the view still shades the ground in it; one beside the
  // light's path to the ground does not go into the map at all.
  struct Above {
    Vector3 box;
    bool shades;
    int drawCalls;  // shadow map (ground, box), then the ground
  } above[] = {{{4, 5.5f, 0}, true, 3}, {{-8, 5.5f, 0}, false, 2}};
  for (const Above& c : above) {
    SmallScene s(200, 150, {0, 5, -5}, {0, 0, 0});
    s.Cube({0, -0.05f, 0}, {8, 0.1f, 8}, {0.8f, 0.8f, 0.8f});
    // Receiving no shadow itself: the ground is all the map has to cover.
    s.Cube(c.box, {1, 1, 1}, {0.9f, 0.2f, 0.2f})->GetComponent<engine::MeshRenderer>()->receiveShadows = false;
    s.Sun({45, -90, 0}, true);  // from +X, 45 degrees up
    const auto image = r->Capture(s.rt);
    EXPECT_EQ(r->renderer().lastFrame().drawCalls, c.drawCalls) << "box at x " << c.box.x;
    const Vector3 shaded = s.camera->WorldToScreenPoint({-1.5f, 0, 0});
    const Vector3 open = s.camera->WorldToScreenPoint({1.6f, 0, 0});
    const Vector3 boxOnScreen = s.camera->WorldToScreenPoint(c.box);
    ASSERT_FALSE(boxOnScreen.x >= 0 && boxOnScreen.x < 200 && boxOnScreen.y >= 0 && boxOnScreen.y < 150)
        << "the box must be out of view";
    const float dark = Brightness(*image, static_cast<int>(shaded.x), static_cast<int>(shaded.y));
    const float light = Brightness(*image, static_cast<int>(open.x), static_cast<int>(open.y));
    if (c.shades)
      EXPECT_LT(dark, light * 0.7f) << "the box above the view shades the ground";
    else
      EXPECT_NEAR(dark, light, 8.0f);
  }
}

TEST(SceneRender, CullingMasksAndCameraDepthOrder) {
  REQUIRE_RENDERER(r);
  const int model = engine::LayerMask::Model;
  struct Case {
    int firstMask, secondMask;
    float firstDepth, secondDepth;
    Rgb expected;  // at the middle: what the camera drawn last shows there
  } cases[] = {
      {1 << 0, 1 << model, 0, 1, {0, 255, 0}},  // the second camera draws later, its green cube on top
      {1 << 0, 1 << model, 1, 0, {255, 0, 0}},  // depths swapped: red drawn last
      {1 << model, 1 << model, 0, 1, {0, 255, 0}},
      {0, 1 << 0, 0, 1, {255, 0, 0}},           // only the red cube's layer is seen by anyone
      {0, 0, 0, 1, kBlue},
  };
  for (const Case& c : cases) {
    SmallScene s;
    s.camera->cullingMask = c.firstMask;
    s.camera->depth = c.firstDepth;
    engine::GameObject* second = s.rt.CreateObject("Second");
    second->transform()->SetPosition(s.camera->transform()->position());
    second->transform()->SetRotation(s.camera->transform()->rotation());
    auto* camera = second->AddComponent<engine::Camera>();
    camera->cullingMask = c.secondMask;
    camera->depth = c.secondDepth;
    camera->backgroundColor = Color::clear();  // see-through: keeps what the first drew
    // The red cube is in front of the green one; only the draw order decides.
    s.Cube({0, 0, -0.5f}, {0.6f, 0.6f, 0.6f}, {1, 0, 0}, 0);
    s.Cube({0, 0, 0.5f}, {1.2f, 1.2f, 1.2f}, {0, 1, 0}, model);
    if (c.firstDepth > c.secondDepth) s.camera->backgroundColor = Color::clear();
    const auto image = r->Capture(s.rt);
    const Rgb mid = PixelAt(*image, 80, static_cast<int>(s.camera->WorldToScreenPoint({0, 0, -0.5f}).y));
    EXPECT_TRUE(Near(mid, c.expected)) << "masks " << c.firstMask << "/" << c.secondMask << ": " << ToString(mid);
  }
}

TEST(SceneRender, GlassBlendsBackToFront) {
  REQUIRE_RENDERER(r);
  // Two panes, red at z = -0.5 and green at z = +0.5, both half see-through,
  // over a white wall; no light, so colours are exact. Seen from either
  // side the nearer pane dominates, whatever order the scene lists them in.
  struct Case {
    Vector3 eye;
    Rgb expected;
  } cases[] = {
      // Each pane is a thin box, so light crosses two half see-through faces
      // of it: white, twice green, then twice red.
      {{0, 0, -4}, {207, 64, 16}},
  };
  for (const Case& c : cases) {
    for (bool greenFirst : {false, true}) {
      SmallScene s(160, 120, c.eye, {0, 0, 0});
      s.camera->backgroundColor = Color::white();
      if (greenFirst) s.Cube({0, 0, 0.5f}, {2, 2, 0.02f}, {0, 1, 0, 0.5f});
      s.Cube({0, 0, -0.5f}, {2, 2, 0.02f}, {1, 0, 0, 0.5f});
      if (!greenFirst) s.Cube({0, 0, 0.5f}, {2, 2, 0.02f}, {0, 1, 0, 0.5f});
      const auto image = r->Capture(s.rt);
      const Rgb mid = PixelAt(*image, 80, 60);
      EXPECT_TRUE(Near(mid, c.expected, 14)) << "green listed first " << greenFirst << ": " << ToString(mid);
    }
  }
  // From the other side the green pane is nearer.
  SmallScene s(160, 120, {0, 0, 4}, {0, 0, 0});
  s.camera->backgroundColor = Color::white();
  s.Cube({0, 0, -0.5f}, {2, 2, 0.02f}, {1, 0, 0, 0.5f});
  s.Cube({0, 0, 0.5f}, {2, 2, 0.02f}, {0, 1, 0, 0.5f});
  const Rgb mid = PixelAt(*r->Capture(s.rt), 80, 60);
  EXPECT_TRUE(Near(mid, {64, 207, 16}, 14)) << ToString(mid);
}

TEST(SceneRender, DirectionalLightDarkensFacesTurnedAway) {
  REQUIRE_RENDERER(r);
  // A grey wall facing the camera (its front towards -Z), lit from in front
  // or from behind; behind leaves only the ambient term, which is not black.
  float front = 0, behind = 0;
  for (bool fromFront : {true, false}) {
    SmallScene s(160, 120, {0, 0, -4}, {0, 0, 0});
    s.Cube({0, 0, 0}, {3, 3, 0.1f}, {0.8f, 0.8f, 0.8f});
    s.Sun(fromFront ? Vector3{0, 0, 0} : Vector3{0, 180, 0}, false);
    (fromFront ? front : behind) = Brightness(*r->Capture(s.rt), 80, 60);
  }
  EXPECT_GT(front, 180.0f);
  EXPECT_LT(behind, front - 60.0f);
  EXPECT_GT(behind, 30.0f) << "faces away from the light keep a soft ambient light";
}

TEST(SceneRender, BoxCastsAShadowGlassDoesNot) {
  REQUIRE_RENDERER(r);
  // Sun from +X, 45 degrees up: a unit box at the origin shades the ground
  // on its -X side. The same box as glass lets the light through, and so
  // does a box that casts no shadow, or a ground that receives none.
  struct Case {
    float alpha;
    bool castShadows;
    bool receiveShadows;
    bool shadowExpected;
  } cases[] = {
      {1.0f, true, true, true}, {0.4f, true, true, false}, {1.0f, false, true, false}, {1.0f, true, false, false}};
  for (const Case& c : cases) {
    SmallScene s(200, 150, {0, 5, -5}, {0, 0, 0});
    engine::GameObject* ground = s.Cube({0, -0.05f, 0}, {8, 0.1f, 8}, {0.8f, 0.8f, 0.8f});
    ground->GetComponent<engine::MeshRenderer>()->receiveShadows = c.receiveShadows;
    engine::GameObject* box = s.Cube({0, 0.5f, 0}, {1, 1, 1}, {0.9f, 0.2f, 0.2f, c.alpha});
    box->GetComponent<engine::MeshRenderer>()->castShadows = c.castShadows;
    s.Sun({45, -90, 0}, true);
    const auto image = r->Capture(s.rt);
    const Vector3 shaded = s.camera->WorldToScreenPoint({-1.2f, 0, 0});
    const Vector3 open = s.camera->WorldToScreenPoint({1.6f, 0, 0});
    const float dark = Brightness(*image, static_cast<int>(shaded.x), static_cast<int>(shaded.y));
    const float light = Brightness(*image, static_cast<int>(open.x), static_cast<int>(open.y));
    SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << " castShadows " << c.castShadows << " receiveShadows "
                                    << c.receiveShadows);
    if (c.shadowExpected)
      EXPECT_LT(dark, light * 0.7f);
    else
      EXPECT_NEAR(dark, light, 8.0f);
  }
}

TEST(SceneRender, MaterialTextureByResourcePath) {
  REQUIRE_RENDERER(r);
  // A 2 x 2 checker texture, red and green, on a wall facing the camera.
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "halvorn-render-texture-test";
  std::filesystem::create_directories(root / "Walls");
  engine::Texture2D texture(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 255, 0, 0, 255});
  std::string error;
  ASSERT_TRUE(render::WritePng(texture, (root / "Walls" / "halves.png").string(), error)) << error;
  engine::Resources::SetRoot(root);
  SmallScene s(160, 120, {0, 0, -4}, {0, 0, 0});
  engine::GameObject* wall = s.Cube({0, 0, 0}, {3, 2, 0.1f}, Color::white());
  wall->GetComponent<engine::MeshRenderer>()->material().texture = "Walls/halves";
  const auto image = r->Capture(s.rt);
  engine::Resources::ResetRoot();
  std::filesystem::remove_all(root);
  // Which way the face's u and v run is the mesh's business; the checker
  // shows in the corners whichever way they run.
  const Rgb lowerLeft = PixelAt(*image, 50, 45), lowerRight = PixelAt(*image, 110, 45);
  const Rgb upperLeft = PixelAt(*image, 50, 75), upperRight = PixelAt(*image, 110, 75);
  for (Rgb corner : {lowerLeft, lowerRight, upperLeft, upperRight})
    EXPECT_TRUE(Near(corner, {255, 0, 0}, 20) || Near(corner, {0, 255, 0}, 20)) << ToString(corner);
  EXPECT_TRUE(Near(lowerLeft, upperRight, 20));
  EXPECT_TRUE(Near(lowerRight, upperLeft, 20));
  EXPECT_FALSE(Near(lowerLeft, lowerRight, 60)) << ToString(lowerLeft) << " " << ToString(lowerRight);
}

TEST(SceneRender, TextLabelsShowTheirTextInTheWorld) {
  REQUIRE_RENDERER(r);
  SmallScene s(320, 240, {0, 0, -1}, {0, 0, 0});
  s.camera->backgroundColor = Color::black();
  engine::GameObject* label = engine::MakeText3D("1.25m");
  label->GetComponent<engine::TextMesh>()->color = {1, 1, 0};
  const auto image = r->Capture(s.rt);
  // Yellow pixels just above the label's origin (anchor lower centre), none below it.
  const Vector3 origin = s.camera->WorldToScreenPoint({0, 0, 0});
  int above = 0, below = 0;
  for (int y = 0; y < image->height(); ++y)
    for (int x = 0; x < image->width(); ++x) {
      const Rgb p = PixelAt(*image, x, y);
      if (p.r > 120 && p.g > 120 && p.b < 60) (y >= origin.y - 1 ? above : below)++;
    }
  EXPECT_GT(above, 30);  // glyph cores; their dark outline is not counted
  EXPECT_EQ(below, 0);
}

TEST(SceneRender, ACameraWithATargetTextureDrawsIntoItForARawImage) {
  REQUIRE_RENDERER(r);
  size_t liveBefore = 0;
  {
    SmallScene s(160, 120);
    s.camera->cullingMask = 1 << 0;
    s.Cube({0, 0, 0}, {0.6f, 0.6f, 0.6f}, {1, 0, 0}, 5);  // only the picture camera sees it
    auto picture = std::make_shared<engine::Texture2D>(0, 0, std::vector<uint8_t>{});
    engine::GameObject* g = s.rt.CreateObject("PictureCamera");
    auto* camera = g->AddComponent<engine::Camera>();
    camera->cullingMask = 1 << 5;
    camera->depth = 10;  // above the main camera: drawn onto the screen it would cover it
    camera->backgroundColor = {0, 1, 0, 1};
    camera->targetTexture = picture;
    g->transform()->SetPosition(s.camera->transform()->position());
    g->transform()->SetRotation(s.camera->transform()->rotation());
    // The picture squeezed into the right half of the screen.
    engine::GameObject* canvas = ui::CreateCanvas();
    engine::GameObject* e = ui::CreateUIObject("Picture", canvas->transform());
    auto* raw = e->AddComponent<ui::RawImage>();
    raw->SetTexture(picture);
    auto* rect = e->GetComponent<ui::RectTransform>();
    rect->SetAnchors({0.5f, 0}, {1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});

    const auto image = r->Capture(s.rt);
    const Vector3 centre = s.camera->WorldToScreenPoint({0, 0, 0});
    const Rgb left = PixelAt(*image, centre + Vector3{-40, 0, 0});
    const Rgb cube = PixelAt(*image, 80 + static_cast<int>(centre.x) / 2, static_cast<int>(centre.y));
    const Rgb background = PixelAt(*image, 85, 5);
    EXPECT_TRUE(Near(left, kBlue)) << "the left half is the main camera's: " << ToString(left);
    EXPECT_TRUE(Near(cube, {255, 0, 0})) << "the cube in the picture: " << ToString(cube);
    EXPECT_TRUE(Near(background, {0, 255, 0})) << "the picture's background: " << ToString(background);
    liveBefore = r->renderer().lastFrame().liveGpuObjects;
    EXPECT_GE(liveBefore, 2u);  // the cube and the picture
    g->SetActive(false);
    canvas->SetActive(false);
    r->Draw(s.rt);
    EXPECT_LT(r->renderer().lastFrame().liveGpuObjects, liveBefore) << "the picture goes with its camera";
  }
}

TEST(SceneRender, GpuCopiesFollowTheSceneAndItsChanges) {
  REQUIRE_RENDERER(r);
  {
    SmallScene s;
    engine::GameObject* cube = s.Cube({0, 0, 0}, {1, 1, 1}, {1, 0, 0});
    engine::MakeText3D("label");
    r->Draw(s.rt);
    const size_t live = r->renderer().lastFrame().liveGpuObjects;
    EXPECT_GE(live, 2u);  // cube mesh, the label atlas page
    const long uploads = r->renderer().lastFrame().uploads;
    r->Draw(s.rt);
    EXPECT_EQ(r->renderer().lastFrame().uploads, uploads) << "an unchanged frame uploads nothing";
    auto& mesh = *cube->GetComponent<engine::MeshFilter>()->mesh;
    mesh.vertices[0].x += 0.01f;
    mesh.MarkChanged();
    r->Draw(s.rt);
    EXPECT_EQ(r->renderer().lastFrame().uploads, uploads + 1) << "one changed mesh, one upload";
    while (!s.rt.roots().empty()) s.rt.DestroyImmediate(s.rt.roots().back());
    r->Draw(s.rt);
    EXPECT_EQ(r->renderer().lastFrame().liveGpuObjects, 0u);
  }
}

}  // namespace

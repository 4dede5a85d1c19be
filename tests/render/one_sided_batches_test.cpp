// Settled surfaces are drawn without their back faces only where those
// cannot show: closed surfaces and ones open by holes too small to look
// into. What the holes measure, and pictures of settled surfaces from the
// side a wrong choice would lose.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "RenderFixture.h"

#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "render/MeshHoles.h"
#include "render/StaticBatches.h"

using engine::Vector3;
using render_test::Near;
using render_test::PixelAt;
using render_test::Rgb;
using render_test::SmallScene;
using render_test::ToString;
using render_test::Tube;

namespace {

constexpr float kOpen = std::numeric_limits<float>::infinity();

std::shared_ptr<engine::Mesh> Square(float side) {
  auto m = std::make_shared<engine::Mesh>();
  const float h = side / 2;
  m->vertices = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
  m->triangles = {0, 1, 2, 0, 2, 3};
  m->RecalculateNormals();
  m->RecalculateBounds();
  return m;
}

TEST(MeshHoles, WhatTheHolesMeasure) {
  const auto cube = engine::Primitives::CreateMesh(engine::PrimitiveType::Cube);  // split corners
  auto turned = engine::Primitives::CreateMesh(engine::PrimitiveType::Cube);
  std::swap(turned->triangles[0], turned->triangles[1]);  // one triangle wound against its neighbours
  auto empty = std::make_shared<engine::Mesh>();
  struct Case {
    const char* what;
    std::shared_ptr<engine::Mesh> mesh;
    float hole;
  } cases[] = {
      {"closed cube", cube, 0.0f},
      {"closed cylinder", engine::Primitives::CreateMesh(engine::PrimitiveType::Cylinder), 0.0f},
      {"tube open at its ends: its width", Tube(0.004f, 0.5f), 0.008f},
      {"flat square: the square itself", Square(0.02f), 0.02f},
      {"a triangle wound the wrong way", turned, kOpen},
      {"no triangles", empty, kOpen},
  };
  for (const Case& c : cases) {
    const float hole = render::LargestHole(*c.mesh);
    if (std::isinf(c.hole))
      EXPECT_TRUE(std::isinf(hole)) << c.what << ": " << hole;
    else
      EXPECT_NEAR(hole, c.hole, 1e-4f) << c.what;
  }
}

engine::GameObject* Shape(std::shared_ptr<engine::Mesh> mesh, Vector3 position, Vector3 scale, engine::Color color) {
  engine::GameObject* g = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube);
  g->GetComponent<engine::MeshFilter>()->mesh = std::move(mesh);
  g->transform()->SetPosition(position);
  g->transform()->SetLocalScale(scale);
  g->GetComponent<engine::MeshRenderer>()->material().color = color;
  return g;
}

// Frames enough for every surface to settle into its batch, then the picture.
std::shared_ptr<engine::Texture2D> Settled(render::OffscreenRenderer& r, SmallScene& s) {
  for (int i = 0; i <= render::StaticBatches::kSettleFrames + 1; ++i) r.Draw(s.rt);
  return r.Capture(s.rt);
}

TEST(SceneRender, SettledSurfacesShowFromEverySideTheyCanBeSeenFrom) {
  REQUIRE_RENDERER(r);
  // A square is all hole: seen from behind it still shows.
  for (float eyeZ : {-4.0f, 4.0f}) {
    SmallScene s(160, 120, {0, 0, eyeZ}, {0, 0, 0});
    Shape(Square(1.0f), {0, 0, 0}, {1, 1, 1}, {1, 0, 0});
    const auto image = Settled(*r, s);
    EXPECT_TRUE(Near(PixelAt(*image, 80, 60), {255, 0, 0}))
        << "square seen from z " << eyeZ << ": " << ToString(PixelAt(*image, 80, 60));
  }
  // Closed or thin, plain or mirrored: the near side shows and hides a green
  // core inside (it would show through if the near side were left out).
  struct Case {
    const char* what;
    std::shared_ptr<engine::Mesh> mesh;
    Vector3 scale, eye, core;
    bool acrossTheView = false;  // a tube along x, through the origin
  } cases[] = {
      {"cube", engine::Primitives::CreateMesh(engine::PrimitiveType::Cube), {1.5f, 1.5f, 1.5f}, {0, 0.5f, -4}, {0.5f, 0.5f, 0.5f}},
      {"mirrored cube", engine::Primitives::CreateMesh(engine::PrimitiveType::Cube), {-1.5f, 1.5f, 1.5f}, {0, 0.5f, -4},
       {0.5f, 0.5f, 0.5f}},
      {"segment's tube from beside", Tube(0.004f, 1.0f), {1, 1, 1}, {0, 0, -0.05f}, {1.2f, 0.003f, 0.003f}, true},
      {"segment's tube from above", Tube(0.004f, 1.0f), {1, 1, 1}, {0, 0.05f, 0.0001f}, {1.2f, 0.003f, 0.003f}, true},
      {"mirrored tube", Tube(0.004f, 1.0f), {1, -1, 1}, {0, 0.05f, 0.0001f}, {1.2f, 0.003f, 0.003f}, true},
  };
  for (const Case& c : cases) {
    SmallScene s(160, 120, c.eye, {0, 0, 0});
    s.camera->nearClipPlane = 0.01f;
    engine::GameObject* shape = Shape(c.mesh, c.acrossTheView ? Vector3{-0.5f, 0, 0} : Vector3{}, c.scale, {1, 0, 0});
    if (c.acrossTheView) shape->transform()->SetEulerAngles({0, 90, 0});
    Shape(engine::Primitives::CreateMesh(engine::PrimitiveType::Cube), {0, 0, 0}, c.core, {0, 1, 0});
    const auto image = Settled(*r, s);
    const Rgb centre = PixelAt(*image, 80, 60);
    EXPECT_TRUE(centre.r > 120 && centre.g < 60) << c.what << " shows " << ToString(centre);
  }
}

}  // namespace

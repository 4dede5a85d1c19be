// Thin open tubes (the measuring screen's segments) are drawn, once
// settled, as ribbons turned to the camera: which meshes count as such
// tubes, which settled surfaces become ribbons, and pictures of a tube
// drawn as a ribbon against the same tube drawn as its mesh.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "RenderFixture.h"

#include "engine/Matrix4x4.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/Quaternion.h"
#include "render/OpenTube.h"
#include "render/StaticBatches.h"

using engine::Vector3;
using render_test::PixelAt;
using render_test::Rgb;
using render_test::SmallScene;
using render_test::ToString;
using render_test::Tube;

namespace {

// Follows a tube from mesh to ribbon in stages. OpenTubeAxis must find the centre line and radius
// from vertices and triangles, PlacedTube must carry them through a model matrix or refuse, and
// StaticBatches must choose a shape from mesh, matrix and look together. The last test runs the
// whole renderer and compares the picture of a fresh tube with the one after it has settled. Tests
// that need OpenGL ES are skipped where no renderer can be made.
bool Close(Vector3 a, Vector3 b, float tolerance = 1e-5f) { return Vector3::Distance(a, b) <= tolerance; }

// The tube turned to lie along +X: the same vertices with x and z swapped.
std::shared_ptr<engine::Mesh> AlongX(std::shared_ptr<engine::Mesh> m) {
  // Changes the mesh it is given rather than a copy, so pass one that nothing else uses.
  for (Vector3& v : m->vertices) std::swap(v.x, v.z);
  // Swapping two axes mirrors the mesh and reverses the winding of its triangles; exchanging two
  // corners of each restores which side is the front.
  for (size_t t = 0; t < m->triangles.size(); t += 3) std::swap(m->triangles[t + 1], m->triangles[t + 2]);
  m->RecalculateNormals();
  return m;
}

TEST(OpenTube, WhichMeshesAreTheSideOfAnOpenTube) {
  auto gap = Tube(0.004f, 0.5f);
  gap->triangles.resize(gap->triangles.size() - 6);  // one side quad left out
  auto dented = Tube(0.004f, 0.5f);
  dented->vertices[4] = dented->vertices[4] * 0.9f;  // a corner pulled in towards the axis
  auto capped = Tube(0.004f, 0.5f);
  // The vertices stay those of an accepted tube, so only the triangle list can give this one away.
  capped->triangles.insert(capped->triangles.end(), {0, 2, 4});  // one triangle across an end
  struct Case {
    const char* what;
    std::shared_ptr<engine::Mesh> mesh;
    // Empty where the mesh must be refused.
    std::optional<render::TubeAxis> tube;
  } cases[] = {
      {"a segment's tube", Tube(0.004f, 0.5f), render::TubeAxis{{0, 0, 0}, {0, 0, 0.5f}, 0.004f}},
      {"eight sides", Tube(0.01f, 0.2f, 8), render::TubeAxis{{0, 0, 0}, {0, 0, 0.2f}, 0.01f}},
      {"along x", AlongX(Tube(0.004f, 0.3f)), render::TubeAxis{{0, 0, 0}, {0.3f, 0, 0}, 0.004f}},
      {"six sides: not round", Tube(0.004f, 0.5f, 6), std::nullopt},
      {"shorter than thick: no clear axis", Tube(0.004f, 0.005f), std::nullopt},
      {"a side missing", gap, std::nullopt},
      {"a corner off the round", dented, std::nullopt},
      {"a triangle across an end", capped, std::nullopt},
      {"a closed cylinder", engine::Primitives::CreateMesh(engine::PrimitiveType::Cylinder), std::nullopt},
      {"a cube", engine::Primitives::CreateMesh(engine::PrimitiveType::Cube), std::nullopt},
      {"no triangles", std::make_shared<engine::Mesh>(), std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<render::TubeAxis> tube = render::OpenTubeAxis(*c.mesh);
    // Stops the test on a mismatch, so past this line both are present or both empty, and checking
    // tube alone is enough before c.tube is read.
    ASSERT_EQ(tube.has_value(), c.tube.has_value()) << c.what;
    if (!tube) continue;
    // The ends are compared in order: an axis found running from 0.5 back to 0 would fail.
    EXPECT_TRUE(Close(tube->from, c.tube->from)) << c.what;
    EXPECT_TRUE(Close(tube->to, c.tube->to)) << c.what;
    EXPECT_NEAR(tube->radius, c.tube->radius, 1e-6f) << c.what;
  }
}

TEST(OpenTube, APlacedTubeStaysRoundOrIsRefused) {
  const render::TubeAxis tube{{0, 0, 0}, {0, 0, 1}, 0.004f};
  const engine::Quaternion quarter = engine::Quaternion::Euler(0, 90, 0);  // +Z turns to +X
  struct Case {
    const char* what;
    engine::Matrix4x4 model;
    // A turn takes the end (0,0,1) to (1,0,0), and the move then puts it at (2,2,3). Scaling y by
    // 3 but x by 1 would make the radius 0.012 one way and 0.004 the other, which no single radius
    // describes, hence the refusal.
    std::optional<render::TubeAxis> placed;
  } cases[] = {
      {"moved and turned", engine::Matrix4x4::TRS({1, 2, 3}, quarter, {1, 1, 1}),
       render::TubeAxis{{1, 2, 3}, {2, 2, 3}, 0.004f}},
      {"stretched along its axis", engine::Matrix4x4::Scale({1, 1, 3}), render::TubeAxis{{0, 0, 0}, {0, 0, 3}, 0.004f}},
      {"scaled alike across", engine::Matrix4x4::Scale({2, 2, 1}), render::TubeAxis{{0, 0, 0}, {0, 0, 1}, 0.008f}},
      {"mirrored across", engine::Matrix4x4::Scale({1, -1, 1}), render::TubeAxis{{0, 0, 0}, {0, 0, 1}, 0.004f}},
      {"squashed across: an oval", engine::Matrix4x4::Scale({1, 3, 1}), std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<render::TubeAxis> placed = render::PlacedTube(tube, c.model);
    ASSERT_EQ(placed.has_value(), c.placed.has_value()) << c.what;
    if (!placed) continue;
    EXPECT_TRUE(Close(placed->from, c.placed->from, 1e-4f)) << c.what;
    EXPECT_TRUE(Close(placed->to, c.placed->to, 1e-4f)) << c.what;
    EXPECT_NEAR(placed->radius, c.placed->radius, 1e-6f) << c.what;
  }
}

TEST(StaticBatches, OnlyThinUnshadowedUntexturedTubesBecomeRibbons) {
  std::string why_;
  if (!render_test::SharedRenderer(why_)) GTEST_SKIP() << "no headless OpenGL ES: " << why_;
  using Shape = render::StaticBatches::Shape;
  const render::StaticBatches::Look overlay{{1, 0, 0, 1}, 0, false, false, 0};
  // Each variant differs from the plain look in one field, so a changed shape can be put down to
  // that field.
  render::StaticBatches::Look casting = overlay, receiving = overlay, textured = overlay;
  casting.castShadows = true;
  receiving.receiveShadows = true;
  textured.texture = 1;
  struct Case {
    const char* what;
    std::shared_ptr<engine::Mesh> mesh;
    engine::Matrix4x4 model;
    render::StaticBatches::Look look;
    // A tube refused as a ribbon can still lose its back faces if its ends are narrow: the oval is
    // 0.0096 across at its widest and does, the one scaled tenfold is 0.08 across and keeps them.
    Shape shape;
    // A ribbon is two triangles, 6 indices; the full mesh is 12 side quads of 6, so 72.
    int indices;
  } cases[] = {
      {"a segment's tube", Tube(0.004f, 0.5f), engine::Matrix4x4::identity(), overlay, Shape::Tubes, 6},
      {"a tube casting shadows", Tube(0.004f, 0.5f), engine::Matrix4x4::identity(), casting, Shape::OneSided, 72},
      {"a tube taking shadows", Tube(0.004f, 0.5f), engine::Matrix4x4::identity(), receiving, Shape::OneSided, 72},
      {"a textured tube", Tube(0.004f, 0.5f), engine::Matrix4x4::identity(), textured, Shape::OneSided, 72},
      {"a thick tube", Tube(0.004f, 0.5f), engine::Matrix4x4::Scale({10, 10, 1}), overlay, Shape::TwoSided, 72},
      {"an oval tube", Tube(0.004f, 0.5f), engine::Matrix4x4::Scale({1, 1.2f, 1}), overlay, Shape::OneSided, 72},
  };
  for (const Case& c : cases) {
    // New for each case, so no earlier surface shares the batch, and declared outside the frame
    // loop because batch is read after it.
    render::StaticBatches batches;
    const render::StaticBatches::Batch* batch = nullptr;
    for (int frame = 0; frame <= render::StaticBatches::kSettleFrames; ++frame) {
      // Nothing offered changes from frame to frame; a different model or look would be a
      // different surface to settle.
      const bool settled = batches.Offer({&c, &c.mesh, c.model, c.look});
      const auto& drawn = batches.Finish();
      if (settled && !drawn.empty()) batch = drawn.front();
    }
    ASSERT_NE(batch, nullptr) << c.what << " never settled";
    EXPECT_EQ(static_cast<int>(batch->shape), static_cast<int>(c.shape)) << c.what;
    EXPECT_EQ(batch->gpu.indexCount, c.indices) << c.what;
  }
}

// What a picture shows of a red tube: how many pixels, and their mean colour.
struct RedPart {
  int pixels = 0;
  // Sums while the picture is scanned, means once Red returns.
  float r = 0, g = 0, b = 0;
};
RedPart Red(const engine::Texture2D& image) {
  RedPart part;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const Rgb c = PixelAt(image, x, y);
      // Red must reach 60 and be at least twice green and twice blue. A grey floor pixel such as
      // (150,150,150) fails, since 150 is less than 300.
      if (c.r < 60 || c.r < 2 * c.g || c.r < 2 * c.b) continue;
      ++part.pixels;
      part.r += static_cast<float>(c.r);
      part.g += static_cast<float>(c.g);
      part.b += static_cast<float>(c.b);
    }
  // With no red pixels the means stay 0 instead of becoming NaN.
  if (part.pixels > 0) {
    part.r /= static_cast<float>(part.pixels);
    part.g /= static_cast<float>(part.pixels);
    part.b /= static_cast<float>(part.pixels);
  }
  return part;
}

TEST(SceneRender, ASettledTubeLooksAsItsMeshDid) {
  REQUIRE_RENDERER(r);
  // A segment's tube lying on a grey floor (its lower half under it), with
  // a green core inside, seen from beside, from above at a slant, and
  // along it at a slant; first drawn alone as its mesh, then settled.
  struct Case {
    const char* what;
    Vector3 eye;
  } cases[] = {
      {"from beside", {0, 0.004f, -0.06f}},
      {"from above at a slant", {0.01f, 0.05f, -0.04f}},
      {"along it at a slant", {0.09f, 0.03f, -0.015f}},
  };
  for (const Case& c : cases) {
    SmallScene s(160, 120, c.eye, {0, 0, 0});
    // The eye comes within about 0.03 of the tube, so a near plane further out than that would cut
    // it away.
    s.camera->nearClipPlane = 0.005f;
    s.Sun({50, 30, 0}, false);
    // The top is at -0.05 + 0.05 = 0, level with the tube's axis.
    s.Cube({0, -0.05f, 0}, {1, 0.1f, 1}, {0.6f, 0.6f, 0.6f});
    // Its corners are about 0.0035 from the axis, within the radius of 0.004, and it ends at x =
    // 0.09 where the tube ends at 0.1.
    s.Cube({0, 0, 0}, {0.18f, 0.005f, 0.005f}, {0, 1, 0});  // inside the tube, short of its ends
    engine::GameObject* tube = s.Cube({-0.1f, 0, 0}, {1, 1, 1}, {1, 0, 0});
    tube->GetComponent<engine::MeshFilter>()->mesh = Tube(0.004f, 0.2f);
    tube->transform()->SetEulerAngles({0, 90, 0});
    auto* renderer = tube->GetComponent<engine::MeshRenderer>();
    // Both shadow flags must be off, or the tube would settle as a one-sided mesh and the test
    // would compare mesh with mesh.
    renderer->castShadows = false;
    renderer->receiveShadows = false;

    // Has to be the first picture of this scene, taken before the tube can settle.
    const RedPart mesh = Red(*r->Capture(s.rt));
    for (int i = 0; i < render::StaticBatches::kSettleFrames; ++i) r->Draw(s.rt);
    const auto settledImage = r->Capture(s.rt);
    const RedPart ribbon = Red(*settledImage);
    // Without this, two pictures showing no tube at all would agree and pass.
    ASSERT_GT(mesh.pixels, 200) << c.what;
    EXPECT_NEAR(ribbon.pixels, mesh.pixels, mesh.pixels * 0.1) << c.what;
    EXPECT_NEAR(ribbon.r, mesh.r, 8) << c.what;
    EXPECT_NEAR(ribbon.g, mesh.g, 8) << c.what;
    EXPECT_NEAR(ribbon.b, mesh.b, 8) << c.what;
    int green = 0;
    for (int y = 0; y < settledImage->height(); ++y)
      for (int x = 0; x < settledImage->width(); ++x) {
        const Rgb p = PixelAt(*settledImage, x, y);
        // Adds 1 for each clearly green pixel. A flat strip through the axis would lie behind the
        // core's near side, so this also checks the depth the ribbon is drawn at.
        green += p.g > 120 && p.r < 80 && p.b < 80;
      }
    EXPECT_EQ(green, 0) << c.what << ": the core shows through the tube";
  }
}

}  // namespace

// The floor mesh built on the floor object: corners kept as measured, the
// triangles of the (x, z) outline facing up, the renderer and mesh holder
// found or added once and reused, the mesh replaced on every Draw().

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/Vector2.h"
#include "layout/PolygonDrawer.h"
#include "layout/Triangulator.h"

using engine::GameObject;
using engine::Mesh;
using engine::MeshFilter;
using engine::MeshRenderer;
using engine::Vector2;
using engine::Vector3;

namespace {

// A closed run measured clockwise seen from above: an L-shaped room with
// the corner heights the tracking gave (not exactly flat).
const std::vector<Vector3> kRun = {{0, 0.01f, 0}, {0, 0, 4},    {3, 0.02f, 4},
                                   {3, 0, 2},     {5, 0, 2},    {5, -0.01f, 0}};

// SetUp() gives the object a drawer but neither renderer nor mesh holder, so in the tests that use
// this object Draw() has to add both itself.
struct FloorMesh : ::testing::Test {
  engine::Runtime rt;
  std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>();
  GameObject* object = nullptr;
  PolygonDrawer* drawer = nullptr;

  void SetUp() override {
    material->name = "Floor";
    object = rt.CreateObject("地板");
    drawer = object->AddComponent<PolygonDrawer>();
    drawer->material = material;
  }
  // Reads the mesh from the object and not through the drawer's own pointer, so it sees what the
  // object really holds. Null means either no holder or a holder without a mesh.
  std::shared_ptr<Mesh> ShownMesh() const {
    MeshFilter* filter = object->GetComponent<MeshFilter>();
    return filter ? filter->mesh : nullptr;
  }
};

TEST_F(FloorMesh, ClosedRunBecomesAnUpFacingMeshOfTheMeasuredCorners) {
  drawer->vertices = kRun;
  drawer->Draw();

  const std::shared_ptr<Mesh> mesh = ShownMesh();
  ASSERT_TRUE(mesh);
  // Same corners in the same order with their uneven heights, which is what lets the triangle
  // indices be compared with those of the flat outline below.
  EXPECT_EQ(mesh->vertices, kRun);
  std::vector<Vector2> plan;
  // The plan takes x and z, so z plays the part of y and the height is dropped.
  for (const Vector3& v : kRun) plan.emplace_back(v.x, v.z);
  EXPECT_EQ(mesh->triangles, Triangulator(plan).Triangulate());
  // Six corners give 6 - 2 = 4 triangles, three indices each.
  ASSERT_EQ(mesh->triangles.size(), 12u);
  EXPECT_TRUE(mesh->IsValid());
  EXPECT_TRUE(mesh->normals.empty());
  EXPECT_TRUE(mesh->uv.empty());

  // The engine's front face: (b - a) x (c - a) points out of it.
  float area = 0.0f;
  for (size_t t = 0; t < mesh->triangles.size(); t += 3) {
    const Vector3 a = mesh->vertices[mesh->triangles[t]];
    // For corners (0, 0, 0), (0, 0, 4), (3, 0, 4) the y part is 4 * 3 = 12: positive, so the
    // triangle faces up, and half of it, 6, is its area. Using y alone measures the area seen from
    // above, so the small height differences do not change the sum.
    const Vector3 n = Vector3::Cross(mesh->vertices[mesh->triangles[t + 1]] - a,
                                     mesh->vertices[mesh->triangles[t + 2]] - a);
    EXPECT_GT(n.y, 0.0f) << "triangle " << t / 3 << " faces down";
    area += n.y * 0.5f;
  }
  EXPECT_NEAR(area, 3 * 4 + 2 * 2, 1e-3f);  // the room's floor area, notch left out

  MeshRenderer* renderer = object->GetComponent<MeshRenderer>();
  ASSERT_TRUE(renderer);
  EXPECT_EQ(drawer->mRenderer, renderer);
  EXPECT_EQ(drawer->mFilter, object->GetComponent<MeshFilter>());
  EXPECT_EQ(renderer->sharedMaterial, material);
}

TEST_F(FloorMesh, RepeatedCornersOfZeroLengthSegmentsStillGiveTheWholeFloor) {
  // The first corner tapped again closes the run with a zero-length segment;
  // a corner measured twice does the same in the middle.
  const std::vector<Vector3> kSquare = {{0, 0, 0}, {0, 0, 3}, {4, 0, 3}, {4, 0, 0}};
  // Four distinct corners in each run, repeated at the close, in the middle, and in the last run
  // at the start as well. There 4.00001 lies just beside the corner at x = 4, so nearly equal
  // corners must merge too, not only identical ones.
  const std::vector<std::vector<Vector3>> runs = {
      {kSquare[0], kSquare[1], kSquare[2], kSquare[3], kSquare[0]},
      {kSquare[0], kSquare[1], kSquare[1], kSquare[2], kSquare[3]},
      {kSquare[0], kSquare[0], kSquare[1], kSquare[2], {4.00001f, 0, 3}, kSquare[3], kSquare[0]},
  };
  for (const auto& run : runs) {
    drawer->vertices = run;
    drawer->Draw();
    const std::shared_ptr<Mesh> mesh = ShownMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->vertices.size(), 4u);
    float area = 0.0f;
    // The index count is not asserted in this test, so the bound t + 2 keeps an incomplete triple
    // from being read; missing triangles show up in the area instead.
    for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
      const Vector3 a = mesh->vertices[mesh->triangles[t]];
      const Vector3 n = Vector3::Cross(mesh->vertices[mesh->triangles[t + 1]] - a,
                                       mesh->vertices[mesh->triangles[t + 2]] - a);
      EXPECT_GT(n.y, 0.0f);
      area += n.y * 0.5f;
    }
    EXPECT_NEAR(area, 12.0f, 1e-3f) << run.size() << " corners";
  }
}

TEST_F(FloorMesh, DrawingAgainReplacesTheMeshAndReusesTheComponents) {
  drawer->vertices = kRun;
  drawer->Draw();
  // Holding the first mesh keeps it alive after it is replaced, so the second cannot reuse its
  // address and the first one's corners can still be compared at the end.
  const std::shared_ptr<Mesh> first = ShownMesh();
  MeshRenderer* renderer = drawer->mRenderer;
  MeshFilter* filter = drawer->mFilter;

  // Goes through SetPoints() where the first drawing assigned vertices directly. The unit square
  // gives four corners and two triangles, hence six indices.
  drawer->SetPoints({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
  drawer->Draw();

  EXPECT_EQ(drawer->mRenderer, renderer);
  EXPECT_EQ(drawer->mFilter, filter);
  // Counted on the object, because a stray second component would not show in the drawer's
  // pointers.
  EXPECT_EQ(object->GetComponents<MeshRenderer>().size(), 1u);
  EXPECT_EQ(object->GetComponents<MeshFilter>().size(), 1u);
  const std::shared_ptr<Mesh> second = ShownMesh();
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->vertices.size(), 4u);
  EXPECT_EQ(second->triangles.size(), 6u);
  EXPECT_EQ(first->vertices, kRun) << "the earlier mesh must not be edited in place";
}

TEST_F(FloorMesh, UsesTheRendererAndHolderTheTemplateBrought) {
  // The template brings holder and renderer along with the drawer, so Draw() must take these and
  // add none. The lambda captures the fixture for its material, so the template must not outlive
  // the test.
  engine::Template floorTemplate{"Floor", [this](GameObject& root) {
                                   root.AddComponent<MeshFilter>();
                                   root.AddComponent<MeshRenderer>();
                                   root.AddComponent<PolygonDrawer>()->material = material;
                                 }};
  GameObject* floor = engine::Instantiate(floorTemplate);
  ASSERT_TRUE(floor);
  auto* d = floor->GetComponent<PolygonDrawer>();
  d->vertices = kRun;
  d->Draw();
  EXPECT_EQ(floor->GetComponents<MeshRenderer>().size(), 1u);
  EXPECT_EQ(floor->GetComponents<MeshFilter>().size(), 1u);
  EXPECT_EQ(d->mRenderer, floor->GetComponent<MeshRenderer>());
  EXPECT_EQ(d->mRenderer->sharedMaterial, material);
  ASSERT_TRUE(floor->GetComponent<MeshFilter>()->mesh);
  EXPECT_EQ(floor->GetComponent<MeshFilter>()->mesh->triangles.size(), 12u);
}

TEST_F(FloorMesh, TooFewCornersGiveAMeshWithoutTriangles) {
  // None, one and two corners: too few for a triangle, yet each Draw() must still show a mesh that
  // holds the given corners. The drawer is the same throughout, so a mesh left from the previous
  // round would fail the corner comparison.
  for (const std::vector<Vector3>& corners :
       {std::vector<Vector3>{}, std::vector<Vector3>{{1, 0, 1}}, std::vector<Vector3>{{1, 0, 1}, {2, 0, 1}}}) {
    drawer->vertices = corners;
    drawer->Draw();
    ASSERT_TRUE(ShownMesh());
    EXPECT_EQ(ShownMesh()->vertices, corners);
    EXPECT_TRUE(ShownMesh()->triangles.empty());
  }
}

}  // namespace

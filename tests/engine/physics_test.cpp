/*
 * Builds small scenes in a fresh Runtime, sends rays or segments through them and checks which
 * collider is met, at what point and distance, and with which outward normal. The static Physics
 * queries take no Runtime argument yet see the objects just created, so a table case that needs an
 * empty world constructs its own Runtime. Mesh colliders are also queried directly, which tests
 * one shape without its neighbours or layers. The later tests play two descriptions of one surface
 * against each other: hull against triangles, and primitive collider against primitive mesh.
 */
#include <gtest/gtest.h>

#include "support/VectorAsserts.h"

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/CylinderCollider.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/MeshCollider.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Physics.h"
#include "engine/Primitives.h"
#include "engine/Runtime.h"

using testing_support::ExpectNear;
using engine::BoxCollider;
using engine::CylinderCollider;
using engine::GameObject;
using engine::LayerMask;
using engine::Mesh;
using engine::MeshCollider;
using engine::Physics;
using engine::PrimitiveType;
using engine::Primitives;
using engine::Quaternion;
using engine::Ray;
using engine::RaycastHit;
using engine::Runtime;
using engine::Vector3;

namespace {

// At scale one the faces lie half a unit from the position, so a box at z = 4 is met at z = 3.5 by
// a ray along +Z. The expected distances in the tests below rest on this.
GameObject* Box(Runtime& rt, const char* name, Vector3 position, Vector3 scale = Vector3::one()) {
  GameObject* g = rt.CreateObject(name);
  g->transform()->SetPosition(position);
  g->transform()->SetLocalScale(scale);
  g->AddComponent<BoxCollider>();
  return g;
}

// The measured segment's tube: 12 sides, 24 vertices, open at both ends,
// running along +Z from 0 to length.
std::shared_ptr<Mesh> OpenTube(float length, float radius) {
  auto m = std::make_shared<Mesh>();
  // Each step adds a vertex at z = 0 and then its partner at z = length, so even indices form the
  // near ring and odd ones the far ring. MeshEditedAndSetAgainIsRebuilt relies on that layout to
  // stretch the tube.
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * 6.2831855f / 12.0f;
    const Vector3 r{std::cos(a) * radius, std::sin(a) * radius, 0.0f};
    m->vertices.push_back(r);
    m->vertices.push_back(Vector3{0, 0, length} + r);
    const int n = static_cast<int>(m->vertices.size());
    // n is the size after this step's pair was added, so the quad joins the next two pairs, which
    // may not exist yet. The remainder closes the ring: at i = 10, n is 22 and the indices 24 and
    // 25 become 0 and 1. The indices are valid only once the loop has finished.
    for (int k : {n, n + 2, n + 1, n + 2, n + 3, n + 1}) m->triangles.push_back(k % 24);
  }
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> UvSphere(int rings, int sectors, float radius) {
  auto m = std::make_shared<Mesh>();
  // Both loops include their end value, so 16 rings and 25 sectors give 17 * 26 = 442 vertices.
  // The last column repeats the first, and each pole row gathers at one point, which gives the
  // hull builder many duplicates to cope with.
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s <= sectors; ++s) {
      const float polar = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
      const float azimuth = 6.2831853f * static_cast<float>(s) / static_cast<float>(sectors);
      m->vertices.push_back(Vector3{std::sin(polar) * std::cos(azimuth), std::cos(polar),
                                    std::sin(polar) * std::sin(azimuth)} * radius);
    }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < sectors; ++s) {
      // a lies in row r and b directly below it in the next row; a row holds sectors + 1 vertices.
      // Beside a pole one of the two triangles has practically no area, because two of its corners
      // coincide.
      const int a = r * (sectors + 1) + s, b = a + sectors + 1;
      for (int k : {a, b, a + 1, a + 1, b, b + 1}) m->triangles.push_back(k);
    }
  return m;
}

// The object keeps its initial placement, so mesh coordinates are also world coordinates until a
// test moves it. The caller does not free the returned collider and uses it only while rt is
// alive. A null mesh may be passed, as the broken mesh test does.
MeshCollider* MeshObject(Runtime& rt, std::shared_ptr<Mesh> mesh, bool convex) {
  auto* c = rt.CreateObject(convex ? "convex" : "triangles")->AddComponent<MeshCollider>();
  c->convex = convex;
  c->SetSharedMesh(std::move(mesh));
  return c;
}

}  // namespace

TEST(Physics, RaycastReportsTheNearestOfSeveralColliders) {
  Runtime rt;
  // The nearest box is created neither first nor last, so an answer based on creation order would
  // fail. The box called aside is closer still but lies off the ray.
  Box(rt, "far", {0, 0, 10});
  GameObject* nearest = Box(rt, "near", {0, 0, 4});
  Box(rt, "middle", {0, 0, 7});
  Box(rt, "aside", {3, 0, 1});

  RaycastHit hit;
  // The direction has length 2, yet the expected distance is 3.5: distances are in world units,
  // not in multiples of the given vector.
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 2}}, hit));
  EXPECT_EQ(hit.collider, nearest->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.transform(), nearest->transform());
  ExpectNear(hit.point, {0, 0, 3.5f});
  ExpectNear(hit.normal, {0, 0, -1});
  EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);

  // From beyond the far box, looking back, the far one is the nearest.
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 20}, {0, 0, -1}}, hit));
  EXPECT_EQ(hit.transform()->gameObject()->name(), "far");
  ExpectNear(hit.normal, {0, 0, 1});

  // Nothing behind the origin, and a miss leaves an empty hit.
  EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, -1}}, hit));
  // The hit still held the far box from the previous cast, so this shows that a miss clears old
  // results.
  EXPECT_EQ(hit.collider, nullptr);
  EXPECT_EQ(hit.transform(), nullptr);
}

TEST(Physics, LayerMaskDecidesWhichObjectsCount) {
  Runtime rt;
  GameObject* ignored = Box(rt, "ignored", {0, 0, 2});
  ignored->SetLayer(LayerMask::IgnoreRaycast);
  GameObject* model = Box(rt, "model", {0, 0, 5});
  model->SetLayer(LayerMask::Model);
  Box(rt, "default", {0, 0, 8});

  struct Case {
    const char* what;
    int mask;
    const char* expected;  // nullptr: nothing hit
  };
  // The boxes stand along the ray as ignored, model, default. Taking a layer out of the mask
  // therefore exposes the next box: with the first two layers removed, the one at z = 8 is met.
  const Case cases[] = {
      {"default mask skips Ignore Raycast", LayerMask::kDefaultRaycastLayers, "model"},
      {"all layers", LayerMask::kAllLayers, "ignored"},
      {"only Ignore Raycast", LayerMask::GetMask({"Ignore Raycast"}), "ignored"},
      {"mask without the nearest's layer", ~LayerMask::GetMask({"Ignore Raycast", "Model"}), "default"},
      {"only Model", LayerMask::GetMask({"Model"}), "model"},
      {"empty mask", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    const bool found = Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, Physics::kInfinity, c.mask);
    ASSERT_EQ(found, c.expected != nullptr);
    if (found) {
      EXPECT_EQ(hit.transform()->gameObject()->name(), c.expected);
    }
  }
  // Linecast takes the same default.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 20}, hit));
  EXPECT_EQ(hit.transform()->gameObject()->name(), "model");
}

TEST(Physics, InactiveDisabledAndDestroyedCollidersAreIgnored) {
  struct Case {
    const char* what;
    std::function<void(Runtime&, GameObject*)> hide;
    std::function<void(GameObject*)> restore;  // empty: cannot come back
  };
  // Destroying without running a frame covers the time in which an object is only marked; the last
  // case runs a frame so that the removal has happened too. Deactivating the parent leaves the
  // child's own flag alone, so the query has to respect the whole chain of parents.
  const Case cases[] = {
      {"object deactivated", [](Runtime&, GameObject* g) { g->SetActive(false); },
       [](GameObject* g) { g->SetActive(true); }},
      {"parent deactivated", [](Runtime&, GameObject* g) { g->transform()->parent()->gameObject()->SetActive(false); },
       [](GameObject* g) { g->transform()->parent()->gameObject()->SetActive(true); }},
      {"collider disabled", [](Runtime&, GameObject* g) { g->GetComponent<BoxCollider>()->SetEnabled(false); },
       [](GameObject* g) { g->GetComponent<BoxCollider>()->SetEnabled(true); }},
      {"object marked for destruction", [](Runtime& rt, GameObject* g) { rt.Destroy(g); }, nullptr},
      {"collider marked for destruction",
       [](Runtime& rt, GameObject* g) { rt.Destroy(g->GetComponent<BoxCollider>()); }, nullptr},
      {"object destroyed and gone", [](Runtime& rt, GameObject* g) { rt.Destroy(g); rt.RunFrames(1); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime rt;
    GameObject* parent = rt.CreateObject("parent");
    GameObject* nearBox = rt.CreateObject("near", parent->transform());
    nearBox->transform()->SetPosition({0, 0, 2});
    nearBox->AddComponent<BoxCollider>();
    Box(rt, "far", {0, 0, 6});

    RaycastHit hit;
    // This first cast proves that the near box was in the way, so the later change of result can
    // only come from hide.
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.transform()->gameObject()->name(), "near");
    c.hide(rt, nearBox);
    // No frame runs between hiding and casting in the marked cases: the change must count at the
    // very next query.
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.transform()->gameObject()->name(), "far");
    // An empty std::function tests as false; calling it would throw std::bad_function_call.
    if (c.restore) {
      c.restore(nearBox);
      ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
      EXPECT_EQ(hit.transform()->gameObject()->name(), "near");
    }
  }
}

TEST(Physics, ColliderAddedToAnInactiveObjectCountsOnceActivated) {
  Runtime rt;
  GameObject* g = rt.CreateObject("late");
  // Deactivating before the collider is added is the point here: the collider starts life on an
  // inactive object and has to become visible to queries through the later activation alone, with
  // no frame run.
  g->SetActive(false);
  g->transform()->SetPosition({0, 0, 3});
  g->AddComponent<BoxCollider>();
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
  g->SetActive(true);
  EXPECT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
}

TEST(Physics, MaxDistanceLimitsTheRay) {
  Runtime rt;
  Box(rt, "near", {0, 0, 5.5f});  // front face at 5
  Box(rt, "far", {0, 0, 10.5f});  // front face at 10
  struct Case {
    float maxDistance;
    const char* expected;
  };
  // 4.99 and 5.01 straddle the front face at 5 without depending on exact equality. Zero, negative
  // and NaN limits find nothing. NaN needs care because each ordered comparison with it is false,
  // so a test that only rejects distances greater than the limit would let the hit through.
  const Case cases[] = {
      {4.99f, nullptr}, {5.01f, "near"}, {Physics::kInfinity, "near"}, {0.0f, nullptr}, {-1.0f, nullptr},
      {std::nanf(""), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxDistance);
    RaycastHit hit;
    const bool found = Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, c.maxDistance);
    ASSERT_EQ(found, c.expected != nullptr);
    if (found) {
      EXPECT_EQ(hit.transform()->gameObject()->name(), c.expected);
    }
  }
  // With the near box out of the way, the far one lies beyond 7.
  rt.Destroy(rt.Find("near"));
  RaycastHit hit;
  // The far box's front face is at 10, so a limit of 7 falls short of it and 10.5 reaches it.
  EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 7.0f));
  EXPECT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 10.5f));
}

TEST(Physics, LinecastHitsOnlyBetweenItsEnds) {
  Runtime rt;
  Box(rt, "box", {0, 0, 5});       // faces at z = 4.5 and 5.5
  Box(rt, "beyond", {0, 0, 12});   // faces at z = 11.5 and 12.5
  struct Case {
    const char* what;
    Vector3 start, end;
    const char* expected;
    Vector3 point, normal;
    float distance;
  };
  // Distance is measured from the start: going backwards from z = 10, the face at 5.5 is 4.5 away.
  // A segment that starts inside a box does not meet that box on its way out, so from z = 5 the
  // first hit is the next box at 11.5, which is 6.5 away. A segment of zero length has no
  // direction and hits nothing, even when it lies on a face.
  const Case cases[] = {
      {"through the box", {0, 0, 0}, {0, 0, 10}, "box", {0, 0, 4.5f}, {0, 0, -1}, 4.5f},
      {"backwards", {0, 0, 10}, {0, 0, 0}, "box", {0, 0, 5.5f}, {0, 0, 1}, 4.5f},
      {"ends just inside", {0, 0, 0}, {0, 0, 4.51f}, "box", {0, 0, 4.5f}, {0, 0, -1}, 4.5f},
      {"ends short", {0, 0, 0}, {0, 0, 4.4f}, nullptr, {}, {}, 0},
      {"passes beside", {1, 0, 0}, {1, 0, 10}, nullptr, {}, {}, 0},
      {"starts inside: the box is not hit, what lies beyond is", {0, 0, 5}, {0, 0, 20}, "beyond",
       {0, 0, 11.5f}, {0, 0, -1}, 6.5f},
      {"zero length", {0, 0, 4.5f}, {0, 0, 4.5f}, nullptr, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    const bool found = Physics::Linecast(c.start, c.end, hit);
    ASSERT_EQ(found, c.expected != nullptr);
    // On a miss the expected point, normal and distance are only fillers.
    if (!found) continue;
    EXPECT_EQ(hit.transform()->gameObject()->name(), c.expected);
    ExpectNear(hit.point, c.point);
    ExpectNear(hit.normal, c.normal);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  }
}

TEST(Physics, ShapesFollowTranslationRotationAndNonUniformScale) {
  enum class Shape { Box, Cylinder };
  struct Case {
    const char* what;
    Shape shape;
    Vector3 parentScale;  // a rotated child under a non-uniform parent is sheared
    Vector3 position, euler, scale;
    Vector3 origin, direction;
    bool hits;
    Vector3 point, normal;
    float distance;
  };
  // Sine and cosine of 45 degrees, and also half the diagonal of a unit square.
  const float r2 = std::sqrt(2.0f) / 2.0f;
  // Sheared box: the unit square turned 45 degrees, then stretched 2x along
  // X, is a rhombus with corners (+-2 r2, 0) and (0, +-r2).
  const float shearX = -2 * r2 + 2 * r2 * (0.2f / r2);
  // The edge runs along (2 r2, r2) in X and Z, and its dot product with (-r2, 2 r2) is zero.
  // Stretching the unsheared normal (-r2, r2) like a point would give (-2 r2, r2), which is not
  // perpendicular. Normals therefore need the inverse transpose of the matrix, followed by
  // normalizing.
  const Vector3 shearNormal = Vector3{-r2, 0, 2 * r2}.normalized();
  // An unscaled cylinder has radius 0.5 and half height 1. Scaled by {0.2, 1.35, 0.2} and centred
  // at y = 1.35, the post has radius 0.1 and spans y = 0 to 2.7. The ray that is inside the
  // bounding box but outside the round passes 0.09 from the axis in both X and Z, which is 0.127
  // away and so beyond the radius. The diagonal ray starts sqrt(2) from the axis and stops 0.1
  // before it.
  const Case cases[] = {
      {"long box turned to run along Z, end face", Shape::Box, {1, 1, 1}, {0, 0, 0}, {0, 90, 0}, {4, 1, 1},
       {0, 0, -10}, {0, 0, 1}, true, {0, 0, -2}, {0, 0, -1}, 8},
      {"long box turned to run along Z, side face", Shape::Box, {1, 1, 1}, {0, 0, 0}, {0, 90, 0}, {4, 1, 1},
       {-10, 0, 1.5f}, {1, 0, 0}, true, {-0.5f, 0, 1.5f}, {-1, 0, 0}, 9.5f},
      {"long box turned to run along Z, past its end", Shape::Box, {1, 1, 1}, {0, 0, 0}, {0, 90, 0},
       {4, 1, 1}, {-10, 0, 2.5f}, {1, 0, 0}, false, {}, {}, 0},
      {"moved tall box from above", Shape::Box, {1, 1, 1}, {3, 2, 1}, {0, 0, 0}, {1, 2, 1},
       {3, 10, 1}, {0, -1, 0}, true, {3, 3, 1}, {0, 1, 0}, 7},
      {"box turned 45 degrees about Z", Shape::Box, {1, 1, 1}, {0, 0, 0}, {0, 0, 45}, {1, 1, 1},
       {-5, 0.2f, 0}, {1, 0, 0}, true, {-r2 + 0.2f, 0.2f, 0}, {-r2, r2, 0}, 5 - r2 + 0.2f},
      {"sheared box keeps its normals perpendicular", Shape::Box, {2, 1, 1}, {0, 0, 0}, {0, 45, 0},
       {1, 1, 1}, {-10, 0, 0.2f}, {1, 0, 0}, true, {shearX, 0, 0.2f}, shearNormal, 10 + shearX},
      {"2.7 m post, side near the top", Shape::Cylinder, {1, 1, 1}, {1, 1.35f, 2}, {0, 0, 0},
       {0.2f, 1.35f, 0.2f}, {-5, 2.6f, 2}, {1, 0, 0}, true, {0.9f, 2.6f, 2}, {-1, 0, 0}, 5.9f},
      {"2.7 m post, above its top", Shape::Cylinder, {1, 1, 1}, {1, 1.35f, 2}, {0, 0, 0},
       {0.2f, 1.35f, 0.2f}, {-5, 2.8f, 2}, {1, 0, 0}, false, {}, {}, 0},
      {"2.7 m post, top cap", Shape::Cylinder, {1, 1, 1}, {1, 1.35f, 2}, {0, 0, 0}, {0.2f, 1.35f, 0.2f},
       {1.09f, 10, 2}, {0, -1, 0}, true, {1.09f, 2.7f, 2}, {0, 1, 0}, 7.3f},
      {"2.7 m post, bottom cap", Shape::Cylinder, {1, 1, 1}, {1, 1.35f, 2}, {0, 0, 0}, {0.2f, 1.35f, 0.2f},
       {1, -3, 2}, {0, 1, 0}, true, {1, 0, 2}, {0, -1, 0}, 3},
      {"2.7 m post, inside its bounding box but outside the round", Shape::Cylinder, {1, 1, 1},
       {1, 1.35f, 2}, {0, 0, 0}, {0.2f, 1.35f, 0.2f}, {1.09f, 10, 2.09f}, {0, -1, 0}, false, {}, {}, 0},
      {"2.7 m post, diagonal into the side", Shape::Cylinder, {1, 1, 1}, {1, 1.35f, 2}, {0, 0, 0},
       {0.2f, 1.35f, 0.2f}, {0, 1, 1}, {1, 0, 1}, true, {1 - 0.1f * r2, 1, 2 - 0.1f * r2}, {-r2, 0, -r2},
       std::sqrt(2.0f) - 0.1f},
      {"2.7 m post, ray from inside", Shape::Cylinder, {1, 1, 1}, {1, 1.35f, 2}, {0, 0, 0},
       {0.2f, 1.35f, 0.2f}, {1, 1, 2}, {1, 0, 0}, false, {}, {}, 0},
      {"cylinder lying along X, side", Shape::Cylinder, {1, 1, 1}, {0, 0, 0}, {0, 0, 90}, {1, 1, 1},
       {0, 5, 0}, {0, -1, 0}, true, {0, 0.5f, 0}, {0, 1, 0}, 4.5f},
      {"cylinder lying along X, cap", Shape::Cylinder, {1, 1, 1}, {0, 0, 0}, {0, 0, 90}, {1, 1, 1},
       {-5, 0.1f, 0.1f}, {1, 0, 0}, true, {-1, 0.1f, 0.1f}, {-1, 0, 0}, 4},
      {"cylinder lying along X, beside", Shape::Cylinder, {1, 1, 1}, {0, 0, 0}, {0, 0, 90}, {1, 1, 1},
       {0, 5, 0.6f}, {0, -1, 0}, false, {}, {}, 0},
      {"flattened cylinder under a stretched parent", Shape::Cylinder, {3, 1, 1}, {0, 0, 0}, {0, 0, 0},
       {1, 1, 1}, {-5, 0, 0}, {1, 0, 0}, true, {-1.5f, 0, 0}, {-1, 0, 0}, 3.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime rt;
    GameObject* parent = rt.CreateObject("parent");
    parent->transform()->SetLocalScale(c.parentScale);
    GameObject* g = rt.CreateObject("shape", parent->transform());
    // Local values are set so that the parent's scale acts after the child's rotation, and that
    // order is what produces the shear.
    g->transform()->SetLocalPosition(c.position);
    g->transform()->SetLocalEulerAngles(c.euler);
    g->transform()->SetLocalScale(c.scale);
    if (c.shape == Shape::Box) {
      g->AddComponent<BoxCollider>();
    } else {
      g->AddComponent<CylinderCollider>();
    }
    RaycastHit hit;
    const Ray ray{c.origin, c.direction};
    ASSERT_EQ(Physics::Raycast(ray, hit), c.hits);
    if (!c.hits) continue;
    ExpectNear(hit.point, c.point);
    ExpectNear(hit.normal, c.normal);
    // A normal carried through a scale loses its unit length unless it is normalized again.
    EXPECT_NEAR(hit.normal.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // The diagonal case passes the direction (1, 0, 1), so point and distance agree here only if
    // GetPoint also measures along the unit direction.
    ExpectNear(ray.GetPoint(hit.distance), hit.point);
  }
}

TEST(MeshCollider, ConvexOpenTubeIsASolidButItsTrianglesAreOpenAtTheEnds) {
  Runtime rt;
  const float radius = 0.004f;
  auto tube = OpenTube(2.0f, radius);
  ASSERT_EQ(tube->vertices.size(), 24u);
  MeshCollider* convex = MeshObject(rt, tube, true);
  MeshCollider* open = MeshObject(rt, tube, false);
  open->transform()->SetPosition({0, 1, 0});  // a second tube, one metre up

  // Along the axis, into the open end.
  RaycastHit hit;
  // The hull closes the end that the mesh leaves open, so the ray stops at a cap for which no
  // triangle exists.
  ASSERT_TRUE(convex->Raycast(Ray{{0, 0, -1}, {0, 0, 1}}, 10, hit));
  ExpectNear(hit.point, {0, 0, 0});
  ExpectNear(hit.normal, {0, 0, -1});
  EXPECT_NEAR(hit.distance, 1.0f, 1e-5f);
  EXPECT_EQ(hit.collider, convex);
  ASSERT_TRUE(convex->Raycast(Ray{{0, 0, 3}, {0, 0, -1}}, 10, hit));
  ExpectNear(hit.point, {0, 0, 2});
  ExpectNear(hit.normal, {0, 0, 1});
  // The same ray runs down the bore and out of the other end without meeting a triangle.
  EXPECT_FALSE(open->Raycast(Ray{{0, 1, -1}, {0, 0, 1}}, 10, hit));

  // From above, off the axis, both meet the same facet between the vertices at 60 and 90 degrees.
  const float c60 = std::cos(1.0471976f) * radius, s60 = std::sin(1.0471976f) * radius;
  const float x = 0.001f;
  // Straight interpolation along the facet: c60 is 0.002, so x = 0.001 is half way and y is about
  // 0.003732. A true circle would give about 0.003873, and the tolerance of 1e-6 below tells the
  // two apart.
  const float y = radius + (s60 - radius) * (x / c60);
  for (MeshCollider* c : {convex, open}) {
    SCOPED_TRACE(c == convex ? "convex" : "triangles");
    const Vector3 base = c->transform()->position();
    ASSERT_TRUE(c->Raycast(Ray{base + Vector3{x, 0.5f, 1.0f}, {0, -1, 0}}, 10, hit));
    ExpectNear(hit.point, base + Vector3{x, y, 1.0f}, 1e-6f);
    // The facet faces 75 degrees, so its normal is about (0.26, 0.97, 0).
    EXPECT_GT(hit.normal.y, 0.9f);
    EXPECT_GT(hit.normal.x, 0.0f);
  }

  // The flag is read at the next query, whenever it changes.
  convex->convex = false;
  EXPECT_FALSE(convex->Raycast(Ray{{0, 0, -1}, {0, 0, 1}}, 10, hit));
  convex->convex = true;
  EXPECT_TRUE(convex->Raycast(Ray{{0, 0, -1}, {0, 0, 1}}, 10, hit));
}

TEST(MeshCollider, TubePlacedLikeAMeasuredSegment) {
  // The tube object starts at a and turns its +Z towards b.
  Runtime rt;
  // b - a is (3, 0, 4), whose length of 5 matches the tube built below; otherwise its far end
  // would miss b.
  const Vector3 a{1, 0.5f, 2}, b{4, 0.5f, 6};  // 5 m apart
  MeshCollider* c = MeshObject(rt, OpenTube(5.0f, 0.004f), true);
  c->transform()->SetPosition(a);
  c->transform()->SetRotation(Quaternion::LookRotation(b - a, Vector3::up()));
  const Vector3 along = (b - a).normalized();

  RaycastHit hit;
  // The ray starts one metre before a and looks along the tube, so it meets the near cap.
  ASSERT_TRUE(Physics::Raycast(Ray{a - along, along}, hit));
  ExpectNear(hit.point, a);
  ExpectNear(hit.normal, -along);
  ASSERT_TRUE(Physics::Raycast(Ray{b + along * 2.0f, -along}, hit));
  ExpectNear(hit.point, b);
  EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
  // A tap from above on its middle, as in the choice mode.
  const Vector3 middle = (a + b) * 0.5f;
  ASSERT_TRUE(Physics::Raycast(Ray{middle + Vector3{0, 3, 0}, {0, -1, 0}}, hit));
  // The segment is level, so the tube's vertices at 90 degrees face straight up, one radius above
  // the axis: 0.5 + 0.004.
  EXPECT_NEAR(hit.point.y, 0.504f, 1e-4f);
  // The axis runs along (0.6, 0, 0.8), so a shift of 0.01 in X moves the ray 0.008 sideways, twice
  // the radius.
  EXPECT_FALSE(Physics::Raycast(Ray{middle + Vector3{0.01f, 3, 0}, {0, -1, 0}}, hit));
}

TEST(MeshCollider, ConvexHullMatchesTheClosedConvexMeshItCameFrom) {
  // On a closed convex mesh the hull and the triangles are the same surface,
  // so every ray from outside meets both at the same place.
  struct Case {
    const char* what;
    std::shared_ptr<Mesh> mesh;
  };
  const Case cases[] = {
      {"cube primitive (duplicated corners)", Primitives::CreateMesh(PrimitiveType::Cube)},
      {"cylinder primitive (coplanar caps, doubled seam)", Primitives::CreateMesh(PrimitiveType::Cylinder)},
      {"sphere of 442 vertices", UvSphere(16, 25, 0.7f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime rt;
    MeshCollider* hull = MeshObject(rt, c.mesh, true);
    MeshCollider* tris = MeshObject(rt, c.mesh, false);
    // Without planes there would be no hull to compare, and the loop below would pass without
    // checking anything.
    ASSERT_FALSE(hull->hullPlanes().empty());
    // A plane holds the points where the dot product with (nx, ny, nz) equals d.
    for (const MeshCollider::Plane& p : hull->hullPlanes()) {
      // A facet, not merely a supporting plane: it touches three distinct vertices.
      std::vector<Vector3> touching;
      for (const Vector3& v : c.mesh->vertices) {
        if (std::fabs(p.nx * v.x + p.ny * v.y + p.nz * v.z - p.d) > 1e-5) continue;
        // Copies of one position count once. A cube corner occurs three times in the mesh, once
        // for each face that meets there, and would otherwise pass for three touching vertices by
        // itself.
        bool seen = false;
        for (const Vector3& t : touching) seen = seen || Vector3::Distance(t, v) < 1e-5f;
        if (!seen) touching.push_back(v);
      }
      EXPECT_GE(touching.size(), 3u) << "plane " << p.nx << " " << p.ny << " " << p.nz << " " << p.d;
    }

    // The fixed seed repeats the same rays from run to run, so the number of a failing ray can be
    // used to find it again.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
      // Starts lie on a sphere of radius 4, outside all three meshes; the farthest point of the
      // cylinder is about 1.12 from its centre. Targets come from a cube of half side 0.6, which
      // reaches past the shapes, so misses are compared as well.
      const Vector3 from = Vector3{u(rng), u(rng), u(rng)}.normalized() * 4.0f;
      const Vector3 to = Vector3{u(rng), u(rng), u(rng)} * 0.6f;
      const Ray ray{from, to - from};
      RaycastHit a, b;
      const bool hitHull = hull->Raycast(ray, 100, a);
      ASSERT_EQ(hitHull, tris->Raycast(ray, 100, b)) << "ray " << i;
      if (!hitHull) continue;
      ++hits;
      EXPECT_NEAR(a.distance, b.distance, 1e-4f) << "ray " << i;
      // A cosine of 0.999 allows about 2.5 degrees between the normals.
      EXPECT_GT(Vector3::Dot(a.normal, b.normal), 0.999f) << "ray " << i;
    }
    EXPECT_GT(hits, 100);  // the rays aim at the mesh; most must meet it
  }
}

TEST(MeshCollider, ConvexHullOfAPointCloudIsTight) {
  Runtime rt;
  std::mt19937 rng(11);
  std::normal_distribution<float> n(0.0f, 1.0f);
  auto cloud = std::make_shared<Mesh>();
  for (int i = 0; i < 300; ++i) cloud->vertices.push_back(Vector3{n(rng), n(rng) * 0.5f, n(rng) * 2.0f});
  // One triangle is enough to make the mesh usable, since a mesh without triangles is never hit.
  // The hull must still enclose all 300 vertices, not just these three.
  cloud->triangles = {0, 1, 2};
  MeshCollider* c = MeshObject(rt, cloud, true);
  const auto& planes = c->hullPlanes();
  ASSERT_FALSE(planes.empty());

  // A point is outside as soon as it lies beyond one plane. The slack of 1e-6 absorbs rounding for
  // vertices that lie on the hull itself.
  auto outside = [&](Vector3 q) {
    for (const MeshCollider::Plane& p : planes)
      if (p.nx * q.x + p.ny * q.y + p.nz * q.z > p.d + 1e-6) return true;
    return false;
  };
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  for (int i = 0; i < 200; ++i) {
    // The vertex farthest along a direction is on the hull: just past it is outside.
    const Vector3 dir = Vector3{u(rng), u(rng), u(rng)}.normalized();
    Vector3 best = cloud->vertices.front();
    for (const Vector3& v : cloud->vertices)
      if (Vector3::Dot(v, dir) > Vector3::Dot(best, dir)) best = v;
    EXPECT_FALSE(outside(best)) << i;
    // No vertex reaches farther along dir than best, so a further step along dir leaves the true
    // hull. A hull that is too loose would still contain the moved point, while the check above
    // catches one that is too small.
    EXPECT_TRUE(outside(best + dir * 1e-3f)) << i;
  }
  for (const Vector3& v : cloud->vertices) EXPECT_FALSE(outside(v));
}

TEST(MeshCollider, BrokenOrEmptyMeshesAreNeverHit) {
  // A valid square in the plane z = 0, facing a ray along +Z, then broken.
  auto square = [] {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    m->triangles = {0, 1, 2, 0, 2, 3};
    return m;
  };
  struct Case {
    const char* what;
    // Takes the pointer itself by reference, so that a case can remove the mesh as well as alter
    // it.
    std::function<void(std::shared_ptr<Mesh>&)> spoil;
    bool hits;
  };
  // The ray at (0.2, 0.3) goes through the first triangle, which stays intact in the cases with a
  // bad index, a stray index or a non-finite vertex. Expecting a miss there means that one bad
  // entry makes the whole mesh unusable, instead of just dropping the triangle it belongs to.
  const Case cases[] = {
      {"valid square", [](std::shared_ptr<Mesh>&) {}, true},
      {"no mesh", [](std::shared_ptr<Mesh>& m) { m.reset(); }, false},
      {"cleared mesh", [](std::shared_ptr<Mesh>& m) { m->Clear(); }, false},
      {"vertices but no triangles", [](std::shared_ptr<Mesh>& m) { m->triangles.clear(); }, false},
      {"index past the vertices", [](std::shared_ptr<Mesh>& m) { m->triangles.insert(m->triangles.end(), {0, 2, 9}); }, false},
      {"negative index", [](std::shared_ptr<Mesh>& m) { m->triangles[4] = -1; }, false},
      {"index count not a multiple of three", [](std::shared_ptr<Mesh>& m) { m->triangles.push_back(1); }, false},
      {"non-finite vertex", [](std::shared_ptr<Mesh>& m) { m->vertices[3].x = std::nanf(""); }, false},
  };
  for (const Case& c : cases)
    for (bool convex : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (convex ? ", convex" : ", triangles"));
      Runtime rt;
      auto mesh = square();
      c.spoil(mesh);
      MeshObject(rt, mesh, convex);
      RaycastHit hit;
      ASSERT_EQ(Physics::Raycast(Ray{{0.2f, 0.3f, -2}, {0, 0, 1}}, hit), c.hits);
      if (c.hits) {
        ExpectNear(hit.point, {0.2f, 0.3f, 0});  // a flat convex set is tested through its triangles
        ExpectNear(hit.normal, {0, 0, -1});
      }
    }
}

TEST(MeshCollider, MeshEditedAndSetAgainIsRebuilt) {
  Runtime rt;
  auto tube = OpenTube(1.0f, 0.1f);
  MeshCollider* c = MeshObject(rt, tube, true);
  RaycastHit hit;
  ASSERT_TRUE(c->Raycast(Ray{{0, 0, 5}, {0, 0, -1}}, 10, hit));
  EXPECT_NEAR(hit.point.z, 1.0f, 1e-5f);
  // Odd indices are the far ring, so this moves only the end at z = 1 and leaves the ring at z = 0
  // in place.
  for (size_t i = 1; i < tube->vertices.size(); i += 2) tube->vertices[i].z = 3.0f;  // stretch in place
  // The pointer is the same as before, so treating an unchanged pointer as nothing to do would
  // keep the old hull and report z = 1.
  c->SetSharedMesh(tube);
  ASSERT_TRUE(c->Raycast(Ray{{0, 0, 5}, {0, 0, -1}}, 10, hit));
  EXPECT_NEAR(hit.point.z, 3.0f, 1e-5f);
  // Replaced by a different mesh.
  c->SetSharedMesh(OpenTube(0.5f, 0.1f));
  ASSERT_TRUE(c->Raycast(Ray{{0, 0, 5}, {0, 0, -1}}, 10, hit));
  EXPECT_NEAR(hit.point.z, 0.5f, 1e-5f);
}

TEST(Primitives, CubeAndCylinderCarryMeshRendererAndMatchingCollider) {
  struct Case {
    PrimitiveType type;
    const char* name;
    size_t vertexCount;  // 0: not fixed
    Vector3 extents;
    float minNormalCosine;
  };
  // The cube needs 24 vertices, four for each of its six faces, because corners with different
  // normals cannot be shared. The cylinder is two units high, hence the extent of 1 in Y.
  const Case cases[] = {
      {PrimitiveType::Cube, "Cube", 24, {0.5f, 0.5f, 0.5f}, 1.0f},
      {PrimitiveType::Cylinder, "Cylinder", 0, {0.5f, 1.0f, 0.5f}, std::cos(3.14159265f / 24.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime rt;
    GameObject* g = Primitives::CreatePrimitive(c.type);
    GameObject* other = Primitives::CreatePrimitive(c.type);
    EXPECT_EQ(g->name(), c.name);
    auto* filter = g->GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->mesh, nullptr);
    const Mesh& m = *filter->mesh;
    EXPECT_EQ(m.name, c.name);
    if (c.vertexCount) {
      EXPECT_EQ(m.vertices.size(), c.vertexCount);
    }
    EXPECT_TRUE(m.IsValid());
    // Sizes are asserted before the loop below uses vertex indices to read the normals.
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    EXPECT_EQ(m.uv.size(), m.vertices.size());
    ExpectNear(m.bounds().center, {0, 0, 0});
    ExpectNear(m.bounds().extents, c.extents);

    // Every triangle faces out of the solid, and each of its vertex normals
    // leans from the face normal by no more than the shape's own curvature
    // allows: none on the cube, half a side's angle (7.5 degrees) on the cylinder.
    for (size_t i = 0; i < m.triangles.size(); i += 3) {
      SCOPED_TRACE(::testing::Message() << "triangle " << i / 3);
      const size_t ia = static_cast<size_t>(m.triangles[i]), ib = static_cast<size_t>(m.triangles[i + 1]),
                   ic = static_cast<size_t>(m.triangles[i + 2]);
      const Vector3 a = m.vertices[ia], b = m.vertices[ib], d = m.vertices[ic];
      const Vector3 face = Vector3::Cross(b - a, d - a).normalized();
      // The solid is convex and centred on the origin, so an outward face normal has a positive
      // dot product with the triangle's centre.
      EXPECT_GT(Vector3::Dot(face, (a + b + d) / 3.0f), 0.0f);
      for (size_t k : {ia, ib, ic}) {
        EXPECT_NEAR(m.normals[k].magnitude(), 1.0f, 1e-5f);
        EXPECT_GE(Vector3::Dot(m.normals[k], face), c.minNormalCosine - 1e-5f);
      }
    }

    auto* renderer = g->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->sharedMaterial, nullptr);
    EXPECT_EQ(renderer->sharedMaterial->color, engine::Color::white());
    // One mesh and one default material for all; writing one primitive's
    // material gives it its own copy and leaves the others' alone.
    auto* otherRenderer = other->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(filter->mesh, other->GetComponent<engine::MeshFilter>()->mesh);
    EXPECT_EQ(renderer->sharedMaterial, otherRenderer->sharedMaterial);
    // Calling material() is what separates this renderer from the shared default, so the sharing
    // check has to come before it. The checks after it prove that neither the other primitive nor
    // the default turned red.
    renderer->material().color = engine::Color::red();
    EXPECT_NE(renderer->sharedMaterial, otherRenderer->sharedMaterial);
    EXPECT_EQ(renderer->sharedMaterial->color, engine::Color::red());
    EXPECT_EQ(otherRenderer->sharedMaterial->color, engine::Color::white());
    EXPECT_EQ(engine::Material::Default()->color, engine::Color::white());
    if (c.type == PrimitiveType::Cube) {
      EXPECT_NE(g->GetComponent<BoxCollider>(), nullptr);
    } else {
      EXPECT_NE(g->GetComponent<CylinderCollider>(), nullptr);
    }
  }
}

TEST(Primitives, CollidersHaveTheShapeOfTheMesh) {
  // Rays at the mesh from all around. The cube's collider meets them where
  // the mesh does. The cylinder mesh is a 24-sided prism inside its round
  // collider: the collider is met first, at a point of the round shape, and
  // the mesh is met inside it, no nearer to the axis than the prism's sides.
  const float inner = 0.5f * std::cos(3.14159265f / 24.0f);
  for (PrimitiveType type : {PrimitiveType::Cube, PrimitiveType::Cylinder}) {
    SCOPED_TRACE(type == PrimitiveType::Cube ? "Cube" : "Cylinder");
    Runtime rt;
    GameObject* g = Primitives::CreatePrimitive(type);
    MeshCollider* surface = MeshObject(rt, g->GetComponent<engine::MeshFilter>()->mesh, false);
    // The extra mesh collider occupies the same space as the primitive. Its own layer lets the
    // scene query leave it out, while the direct query on it takes no mask.
    surface->gameObject()->SetLayer(LayerMask::Model);
    const int primitiveOnly = ~LayerMask::GetMask({"Model"});
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int i = 0; i < 200; ++i) {
      SCOPED_TRACE(i);
      const Vector3 from = Vector3{u(rng), u(rng), u(rng)}.normalized() * 5.0f;
      // Targets stay within 0.3 of the centre on each axis, at most 0.424 from the cylinder's
      // axis, so they lie inside both shapes and each ray has to hit.
      const Ray ray{from, Vector3{u(rng), u(rng), u(rng)} * 0.3f - from};
      RaycastHit onMesh, onCollider;
      ASSERT_TRUE(surface->Raycast(ray, 100, onMesh));
      ASSERT_TRUE(Physics::Raycast(ray, onCollider, Physics::kInfinity, primitiveOnly));
      EXPECT_EQ(onCollider.transform(), g->transform());
      if (type == PrimitiveType::Cube) {
        ExpectNear(onCollider.point, onMesh.point);
        ExpectNear(onCollider.normal, onMesh.normal);
        // The checks below describe a round shape and do not apply to the cube, where both
        // surfaces are the same.
        continue;
      }
      // The collider encloses the prism, so a ray from outside reaches it no later than the mesh.
      EXPECT_LE(onCollider.distance, onMesh.distance + 1e-5f);
      auto radial = [](Vector3 p) { return std::sqrt(p.x * p.x + p.z * p.z); };
      const Vector3 c = onCollider.point, m = onMesh.point;
      const bool onCap = std::fabs(std::fabs(c.y) - 1.0f) < 1e-4f;
      // A hit on a cap may lie anywhere within the radius, while a hit on the side must lie at the
      // radius and between the caps.
      EXPECT_TRUE(onCap ? radial(c) <= 0.5f + 1e-4f : std::fabs(radial(c) - 0.5f) < 1e-4f && std::fabs(c.y) <= 1.0f);
      EXPECT_LE(radial(m), 0.5f + 1e-4f);
      EXPECT_LE(std::fabs(m.y), 1.0f + 1e-4f);
      // Away from the caps, a point on the mesh lies between the middle of a side and a corner, so
      // its radius runs from about 0.4957 to 0.5.
      EXPECT_TRUE(std::fabs(std::fabs(m.y) - 1.0f) < 1e-4f || radial(m) >= inner - 1e-4f);
    }
  }
}

#include <gtest/gtest.h>

#include "support/VectorAsserts.h"

#include <cmath>
#include <functional>

#include "engine/MeshCollider.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Physics.h"
#include "engine/Runtime.h"
#include "engine/TextMesh.h"
#include "model/Line.h"
#include "scenes/SegmentTemplate.h"

using testing_support::ExpectNear;
using engine::Vector3;

namespace {

struct SegmentFixture : ::testing::Test {
  engine::Runtime rt;
  Line* Make(const std::string& tool = "墙") {
    engine::GameObject* go = engine::Instantiate(scenes::SegmentTemplate(), nullptr);
    Line* line = go->GetComponent<Line>();
    line->toolName = tool;
    return line;
  }
  static std::string LabelOf(const Line* line) {
    return line->text3D ? line->text3D->GetComponent<engine::TextMesh>()->text : "";
  }
};

}  // namespace

TEST(LineLabel, MetresAboveOneDecimetreElseCentimetres) {
  struct Case { const char* tool; float d; const char* text; };
  const Case cases[] = {
      {"墙", 3.456f, "墙-3.46m"},
      {"墙", 0.085f, "墙-8.50cm"},
      {"", 0.1f, "-0.10m"},            // the float 0.1 is above the double 0.1
      {"", 0.099999994f, "-10.00cm"},
      {"", 0.05f, "-5.00cm"},
      {"", 2.0f, "-2.00m"},
      {"窗", 2.675f, "窗-2.68m"},       // halves away from zero on the printed digits
      {"窗", 0.125f, "窗-0.13m"},
      {"门", 0.0f, "门-0.00cm"},
      {"门", 12.994999f, "门-13.00m"},  // prints as 12.99500 first
      {"门", 123.456f, "门-123.46m"},
  };
  for (const Case& c : cases) EXPECT_EQ(Line::LabelText(c.tool, c.d), c.text) << c.d;
}

TEST(LineTube, TwelveSidedOpenTubeAlongZ) {
  auto mesh = Line::getCylinderMesh(2.0f, 1.0f);
  EXPECT_EQ(mesh->name, "Cylinder");
  ASSERT_EQ(mesh->vertices.size(), 24u);
  ASSERT_EQ(mesh->triangles.size(), 72u);
  EXPECT_TRUE(mesh->IsValid());
  for (size_t i = 0; i < 24; i += 2) {
    const Vector3 a = mesh->vertices[i], b = mesh->vertices[i + 1];
    EXPECT_NEAR(std::hypot(a.x, a.y), 0.004f, 1e-6);
    EXPECT_FLOAT_EQ(a.z, 0.0f);
    EXPECT_FLOAT_EQ(b.z, 2.0f);
  }
  // Every side quad is used: each vertex appears in exactly 3 triangles.
  std::vector<int> uses(24, 0);
  for (int i : mesh->triangles) ++uses[static_cast<size_t>(i)];
  for (int u : uses) EXPECT_EQ(u, 3);
  ExpectNear(mesh->bounds().size(), {0.008f, 0.008f, 2.0f}, 1e-5f);
  ExpectNear(mesh->bounds().center, {0, 0, 1.0f}, 1e-5f);
  auto scaled = Line::getCylinderMesh(1.0f, 2.0f);
  EXPECT_NEAR(scaled->vertices[0].x, 0.008f, 1e-6);
  EXPECT_NEAR(scaled->vertices[1].z, 2.0f, 1e-6);
}

TEST_F(SegmentFixture, SetTapsFixStartThenEndThenNothing) {
  Line* l = Make();
  EXPECT_FALSE(l->Set({0, 0, 0}));
  EXPECT_TRUE(l->bStart);
  EXPECT_FALSE(l->bEnd);
  EXPECT_TRUE(l->Set({2, 0, 0}));
  EXPECT_TRUE(l->bEnd);
  EXPECT_TRUE(l->Set({5, 0, 5}));  // finished again, points untouched
  ExpectNear(l->GetStart(), {0, 0, 0});
  ExpectNear(l->GetEnd(), {2, 0, 0});
  EXPECT_FLOAT_EQ(l->Length(), 2.0f);
  EXPECT_EQ(LabelOf(l), "墙-2.00m");
  ExpectNear(l->text3D->transform()->position(), {1, 0, 0});  // label at the midpoint
}

TEST_F(SegmentFixture, ANewSegmentsEndStartsAtItsStart) {
  // Until the end is moved (the reticle may lose the plane right after the
  // tap), the open tube and label span nothing rather than reach the origin.
  Line* l = Make();
  l->Set({3, 0.5f, 2});
  rt.Step(0.02f);
  ExpectNear(l->GetEnd(), {3, 0.5f, 2});
  EXPECT_EQ(LabelOf(l), "墙-0.00cm");
  EXPECT_NEAR(l->cylinder->GetComponent<engine::MeshFilter>()->mesh->bounds().max().z, 0.0f, 1e-6);
}

TEST_F(SegmentFixture, OkFinishesOnlyAnOpenSegment) {
  Line* fresh = Make();
  fresh->Ok();
  EXPECT_FALSE(fresh->bEnd);
  EXPECT_EQ(fresh->text3D, nullptr);

  Line* open = Make();
  open->Set({0, 0, 0});
  open->SetEnd({0, 0, 1.5f});
  open->Ok();
  EXPECT_TRUE(open->bEnd);
  EXPECT_EQ(LabelOf(open), "墙-1.50m");
  engine::GameObject* label = open->text3D;
  open->Ok();  // finished: nothing happens
  EXPECT_EQ(open->text3D, label);
}

TEST_F(SegmentFixture, OpenSegmentFollowsItsEndEveryFrameAndKeepsOneLabel) {
  Line* l = Make("窗");
  l->Set({1, 0, 1});
  rt.Step(0.02f);
  const size_t objects = rt.objectCount();
  for (float x : {1.5f, 2.0f, 3.25f}) {
    l->SetEnd({x, 0, 1});
    rt.Step(0.02f);
    EXPECT_EQ(LabelOf(l), Line::LabelText("窗", x - 1));
    EXPECT_EQ(rt.objectCount(), objects) << "the previous label is destroyed";
    EXPECT_EQ(l->text3D->transform()->parent(), l->transform());
    ExpectNear(l->text3D->transform()->position(), {x, 0, 1});
  }
  // The tube starts at the start point and runs towards the end point.
  engine::Transform* tube = l->cylinder->transform();
  ExpectNear(tube->position(), {1, 0, 1});
  ExpectNear(tube->forward(), {1, 0, 0});
  auto* filter = l->cylinder->GetComponent<engine::MeshFilter>();
  ASSERT_NE(filter->mesh, nullptr);
  EXPECT_NEAR(filter->mesh->bounds().max().z, 2.25f, 1e-4);
  // The label of a horizontal segment lies flat.
  EXPECT_NEAR(l->text3D->transform()->eulerAngles().x, 90.0f, 1e-3);
}

TEST_F(SegmentFixture, TubeAlongMinusZIsPlacedCorrectly) {
  // Looking along -Z is a half turn, where the single-branch conversion divides by zero.
  Line* l = Make();
  l->Set({0, 0, 0});
  l->Set({0, 0, -3});
  engine::Transform* tube = l->cylinder->transform();
  const engine::Quaternion q = tube->rotation();
  EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
  ExpectNear(tube->forward(), {0, 0, -1});
  ExpectNear(tube->localScale(), {1, 1, 1});
}

TEST_F(SegmentFixture, TubeFarEndLandsOnTheEndForEveryDirectionNearMinusZ) {
  // Just off -Z the trace of the rotation is close to -1, where the plain
  // w-first conversion loses its precision; every direction must still put
  // the tube's far end on the segment's end.
  const Vector3 a{0.5f, 0.0f, 0.25f};
  for (float yaw = -3.0f; yaw <= 3.0f; yaw += 0.05f) {
    for (float pitch : {0.0f, -0.4f, 0.7f}) {
      const float y = yaw * 3.1415927f / 180.0f, p = pitch * 3.1415927f / 180.0f;
      const Vector3 b = a + Vector3{std::sin(y) * std::cos(p), std::sin(p), -std::cos(y) * std::cos(p)} * 4.0f;
      Line* l = Make();
      l->Set(a);
      l->Set(b);
      engine::Transform* tube = l->cylinder->transform();
      const engine::Quaternion q = tube->rotation();
      const float norm = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
      EXPECT_NEAR(norm, 1.0f, 1e-5f) << "yaw " << yaw << " pitch " << pitch;
      const Vector3 farEnd = tube->position() + q * Vector3{0, 0, l->Length()};
      EXPECT_LT(Vector3::Distance(farEnd, b), 0.001f) << "yaw " << yaw << " pitch " << pitch;
      rt.DestroyImmediate(l->gameObject());
    }
  }
}

TEST_F(SegmentFixture, FinishedTubeCanBePickedAndRecoloured) {
  Line* l = Make();
  l->Set({0, 0, 0});
  l->Set({2, 0, 0});
  rt.Step(0.02f);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({1, 1, 0}, {0, -1, 0}), hit));
  EXPECT_EQ(hit.collider->gameObject(), l->cylinder);
  EXPECT_EQ(hit.collider->gameObject()->transform()->parent()->gameObject(), l->gameObject());
  auto* renderer = l->cylinder->GetComponent<engine::MeshRenderer>();
  l->Selected(true);
  EXPECT_EQ(renderer->sharedMaterial->color, engine::Color::cyan());
  l->Selected(false);
  EXPECT_EQ(renderer->sharedMaterial->color, engine::Color::red());
  // Another segment from the same template keeps its own colour.
  Line* other = Make();
  other->Selected(true);
  EXPECT_EQ(renderer->sharedMaterial->color, engine::Color::red());
}

TEST(LineCross, ClassifiesAndSnaps) {
  Line l;  // detached: its stored points are the ends
  l.SetStart({0, 0, 0});
  l.SetEnd({2, 0, 0});
  struct Case { Vector3 p; Line::CrossPointType type; Vector3 snapped; };
  const Case cases[] = {
      {{0.04f, 0, 0}, Line::eStart, {0, 0, 0}},
      {{1.97f, 0, 0.01f}, Line::eEnd, {2, 0, 0}},
      {{1, 0, 0.04f}, Line::eMiddle, {1, 0, 0}},
      {{1, 0.03f, 0.03f}, Line::eMiddle, {1, 0, 0}},
      {{2.2f, 0, 0}, Line::eNone, {2.2f, 0, 0}},   // on the extension
      {{1, 0, 0.06f}, Line::eNone, {1, 0, 0.06f}},
      {{-0.049f, 0, 0.0f}, Line::eStart, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(l.JudgeCross(c.p), c.type) << c.p.x << "," << c.p.y << "," << c.p.z;
    Vector3 p = c.p;
    EXPECT_EQ(l.JudgeCross(std::ref(p)), c.type);
    ExpectNear(p, c.snapped, 1e-6f);
  }
  // Near both ends of a very short segment: the start wins.
  Line tiny;
  tiny.SetStart({0, 0, 0});
  tiny.SetEnd({0.03f, 0, 0});
  EXPECT_EQ(tiny.JudgeCross(Vector3{0.015f, 0, 0}), Line::eStart);
  // A zero-length segment only answers its ends.
  Line dot;
  dot.SetStart({1, 0, 1});
  dot.SetEnd({1, 0, 1});
  EXPECT_EQ(dot.JudgeCross(Vector3{3, 0, 3}), Line::eNone);
}

TEST(LineDetached, ReportsStoredPointsAndNeverDraws) {
  Line l;
  l.toolName = "墙";
  EXPECT_EQ(l.groupID, -1);
  l.SetStart({1, 0, 1});
  l.SetEnd({4, 0, 5});
  ExpectNear(l.GetStart(), {1, 0, 1});
  ExpectNear(l.GetEnd(), {4, 0, 5});
  EXPECT_FLOAT_EQ(l.Length(), 5.0f);
  ExpectNear(l.Dir(), {3, 0, 4});
  l.Ok();  // finishes the record; no label or tube exists to draw
  EXPECT_TRUE(l.bEnd);
  l.Finished();
  l.Selected(true);
  EXPECT_EQ(l.text3D, nullptr);
  Line back;
  back.SetStart({4, 0, 5});
  back.SetEnd({1, 0, 1});
  EXPECT_FALSE(l.isCommonDirection(back));
  EXPECT_TRUE(l.isCommonDirection(l));
}

// Every element kind the 3D builder makes for a tool name, piece by piece:
// shape, name, size, centre and material in the element's own frame, in
// the order built. One segment along +x from the origin, so the element's
// frame has no turn and the group sits on the model root's origin.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutScreenFixture.h"
#include "engine/Layers.h"
#include "engine/Quaternion.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Builds a model from one segment at a time and compares the resulting scene objects with tables
// of expected values. Each case opens a screen, adds its segment, calls On3D and then looks up the
// element under the model root by its tool name. Materials are compared by pointer with those held
// by the builder, and the enum below lets the static tables name them before a builder exists. The
// segment list is global and separate from the screen, so each case ends by destroying the root
// and clearing the list. The last test covers segment direction, which the others leave fixed at
// +x.
enum class Mat { Default, Wall, Glass, SingleDoor, NegGlassSingleDoor, DoubleDoor, GlassDoubleDoor, SidingDoor,
                 GlassSidingDoor, RollingDoor };

// One expected child of an element's group. The size is compared with the local scale, so for a
// cylinder its y is half the height: 0.75 centred at 0.75 reaches from 0 to 1.5.
struct Piece {
  const char* shape;  // "Cube" or "Cylinder"
  const char* name;   // nullptr: the primitive's own name
  Vector3 size;
  Vector3 centre;
  Mat material;
};

// One row for EachToolNameBuildsItsPieces. The pieces stand in child order, because the test pairs
// them with the group's children by index.
struct Case {
  const char* tool;
  float length;
  float height;     // storey height given to the builder
  // Nonzero only for the door opening, whose group origin is the centre of its one box. At a
  // storey height of 2.7 the box fills 2.0 to 2.7, so the origin is at 2 + 0.7 / 2 = 2.35; at 3.0
  // it is 2 + 1.0 / 2 = 2.5.
  float groupLift;  // height of the group's origin above the floor line
  std::vector<Piece> pieces;
};

constexpr float T3 = 0.2f / 3.0f;  // a third of the wall thickness
// Half of T3. Moving a T3-thick bar inward by T6 puts its outer face flush with the edge of the
// opening, as in 1.5 - T6 for a bar whose top is at 1.5.
constexpr float T6 = 0.2f / 6.0f;

// Pieces of a one-leaf door, valid only for a length of 1 and a storey height of 2.7: the leaf
// fills 0 to 2 and the wall box above it 2 to 2.7. Other sizes need their pieces written out, as
// the 3.0 high row does.
std::vector<Piece> LintelDoor(Mat leaf) {
  return {{"Cube", nullptr, {1, 0.7f, 0.2f}, {0, 2.35f, 0}, Mat::Wall},
          {"Cube", "Door", {1, 2, 0.1f}, {0, 1, 0}, leaf}};
}

// Valid for a length of 2 only. The posts are cylinders at x = -1 and 1, the ends of the segment,
// and the glass is 0.9 high around 0.75, so it spans 0.3 to 1.2.
const std::vector<Piece> kRailing = {
    {"Cube", "BoundT", {2, T3, 0.1f}, {0, 1.5f - T6, 0}, Mat::Default},
    {"Cube", "cubeB", {2, 0.1f, 0.2f}, {0, 0.05f, 0}, Mat::Default},
    {"Cylinder", "BoundL", {0.1f, 0.75f, 0.1f}, {-1, 0.75f, 0}, Mat::Default},
    {"Cylinder", "cubeL2", {0.2f, 0.05f, 0.2f}, {-1, 0.05f, 0}, Mat::Default},
    {"Cylinder", "BoundR", {0.1f, 0.75f, 0.1f}, {1, 0.75f, 0}, Mat::Default},
    {"Cylinder", "cubeR2", {0.2f, 0.05f, 0.2f}, {1, 0.05f, 0}, Mat::Default},
    {"Cube", "Glass", {2, 0.9f, 0.04f}, {0, 0.75f, 0}, Mat::Glass},
};

const std::vector<Piece> kWindow12 = {
    {"Cube", nullptr, {1.2f, 0.5f, 0.2f}, {0, 2.45f, 0}, Mat::Wall},
    {"Cube", nullptr, {1.2f, 0.9f, 0.2f}, {0, 0.45f, 0}, Mat::Wall},
    {"Cube", "BoundT", {1.2f, T3, T3}, {0, 0.9f + T6, 0}, Mat::Default},
    {"Cube", "BoundM", {1.2f, 0.05f, 0.05f}, {0, 1.275f, 0}, Mat::Default},
    {"Cube", "BoundB", {1.2f, T3, T3}, {0, 2.2f - T6, 0}, Mat::Default},
    {"Cube", "BoundL", {T3, 1.3f, T3}, {-0.6f + T6, 1.55f, 0}, Mat::Default},
    {"Cube", "BoundR", {T3, 1.3f, T3}, {0.6f - T6, 1.55f, 0}, Mat::Default},
    {"Cube", "cube_1", {0.05f, 0.9f, 0.05f}, {0, 1.75f, 0}, Mat::Default},
    {"Cube", nullptr, {1.2f, 1.3f, 0.02f}, {0, 1.55f, 0}, Mat::Glass},
};

const std::vector<Case> kCases = {
    {"玻璃隔断墙", 3, 2.7f, 0,
     {{"Cube", nullptr, {3, 0.1f, T3}, {0, 2.65f, 0}, Mat::Wall},
      {"Cube", nullptr, {3, 0.1f, T3}, {0, 0.05f, 0}, Mat::Wall},
      {"Cube", nullptr, {3, 2.7f, 0.02f}, {0, 1.35f, 0}, Mat::Glass}}},
    {"栏杆", 2, 2.7f, 0, kRailing},
    {"栏杆", 2, 3.5f, 0, kRailing},  // 1.5 m high whatever the storey height
    {"门洞", 1, 2.7f, 2.35f, {{"Cube", nullptr, {1, 0.7f, 0.2f}, {0, 0, 0}, Mat::Wall}}},
    {"门洞", 1, 3.0f, 2.5f, {{"Cube", nullptr, {1, 1.0f, 0.2f}, {0, 0, 0}, Mat::Wall}}},
    {"单开门", 1, 2.7f, 0, LintelDoor(Mat::SingleDoor)},
    {"双开门", 1, 2.7f, 0, LintelDoor(Mat::DoubleDoor)},
    {"玻璃双开门", 1, 2.7f, 0, LintelDoor(Mat::GlassDoubleDoor)},
    {"玻璃推拉门", 1, 2.7f, 0, LintelDoor(Mat::GlassSidingDoor)},  // one leaf, not two
    {"单开门", 1, 3.0f, 0,
     {{"Cube", nullptr, {1, 1.0f, 0.2f}, {0, 2.5f, 0}, Mat::Wall},
      {"Cube", "Door", {1, 2, 0.1f}, {0, 1, 0}, Mat::SingleDoor}}},
    {"玻璃单开门", 1.49f, 2.7f, 0,
     {{"Cube", nullptr, {1.49f, 0.3f, 0.2f}, {0, 2.55f, 0}, Mat::Wall},
      {"Cube", "BoundT", {1.49f, T3, T3}, {0, 2.4f - T6, 0}, Mat::Default},
      {"Cube", "BoundB", {1.49f, T3, T3}, {0, T6, 0}, Mat::Default},
      {"Cube", "BoundL", {T3, 2.4f, T3}, {-0.745f + T6, 1.2f, 0}, Mat::Default},
      {"Cube", "BoundR", {T3, 2.4f, T3}, {0.745f - T6, 1.2f, 0}, Mat::Default},
      {"Cube", "cubeM", {1.49f, T3, T3}, {0, 2, 0}, Mat::Default},
      {"Cube", nullptr, {1.49f, 0.4f, 0.02f}, {0, 2.2f, 0}, Mat::Glass},
      {"Cube", nullptr, {1.49f, 2, 0.02f}, {0, 1, 0}, Mat::NegGlassSingleDoor}}},
    {"玻璃单开门", 1.5f, 2.7f, 0,
     {{"Cube", nullptr, {1.5f, 0.3f, 0.2f}, {0, 2.55f, 0}, Mat::Wall},
      {"Cube", "BoundT", {1.5f, T3, T3}, {0, 2.4f - T6, 0}, Mat::Default},
      {"Cube", "BoundB", {1.5f, T3, T3}, {0, T6, 0}, Mat::Default},
      {"Cube", "BoundL", {T3, 2.4f, T3}, {-0.75f + T6, 1.2f, 0}, Mat::Default},
      {"Cube", "BoundR", {T3, 2.4f, T3}, {0.75f - T6, 1.2f, 0}, Mat::Default},
      {"Cube", nullptr, {0.9f, 0.4f, 0.02f}, {-0.3f, 2.2f, 0}, Mat::Glass},
      {"Cube", nullptr, {0.9f, 2, 0.02f}, {-0.3f, 1, 0}, Mat::NegGlassSingleDoor},
      {"Cube", "cubeF2", {T3, 2.4f, T3}, {0.15f - T6, 1.2f, 0}, Mat::Default},
      {"Cube", "glass2", {0.6f, 2.4f, 0.02f}, {0.45f, 1.2f, 0}, Mat::Glass}}},
    {"推拉门", 2, 2.7f, 0,
     {{"Cube", nullptr, {2, 0.7f, 0.2f}, {0, 2.35f, 0}, Mat::Wall},
      {"Cylinder", "Connect", {0.2f, 0.35f, 0.2f}, {-1, 2.35f, 0}, Mat::Wall},
      {"Cylinder", "Connect", {0.2f, 0.35f, 0.2f}, {1, 2.35f, 0}, Mat::Wall},
      {"Cube", "DoorL", {1, 2, 0.05f}, {-0.5f, 1, -0.025f}, Mat::SidingDoor},
      {"Cube", "DoorR", {1, 2, 0.05f}, {0.5f, 1, 0.025f}, Mat::SidingDoor}}},
    {"卷帘门", 2, 2.7f, 0,
     {{"Cube", nullptr, {2, 0.7f, 0.2f}, {0, 2.35f, 0}, Mat::Wall},
      {"Cylinder", "Connect", {0.2f, 0.35f, 0.2f}, {-1, 2.35f, 0}, Mat::Wall},
      {"Cylinder", "Connect", {0.2f, 0.35f, 0.2f}, {1, 2.35f, 0}, Mat::Wall},
      {"Cube", "Door", {2, 1.3333334f, 0.05f}, {0, 1.3333334f, 0}, Mat::RollingDoor}}},
    {"窗", 1.2f, 2.7f, 0, kWindow12},
    {"飘窗", 1.2f, 2.7f, 0, kWindow12},  // any other name with 窗 is a window
    {"落地窗", 1.5f, 2.7f, 0,
     {{"Cube", nullptr, {1.5f, 0.7f, 0.2f}, {0, 2.35f, 0}, Mat::Wall},
      {"Cube", "BoundT", {1.5f, T3, T3}, {0, 2 - T6, 0}, Mat::Default},
      {"Cube", "BoundM", {1.5f, T3, T3}, {0, 0.6f, 0}, Mat::Default},
      {"Cube", "BoundB", {1.5f, T3, T3}, {0, T6, 0}, Mat::Default},
      {"Cube", "BoundL", {T3, 2, T3}, {-0.75f + T6, 1, 0}, Mat::Default},
      {"Cube", "BoundR", {T3, 2, T3}, {0.75f - T6, 1, 0}, Mat::Default},
      {"Cube", "cube", {0.05f, 2, 0.05f}, {-0.25f, 1, 0}, Mat::Default},
      {"Cube", "cube", {0.05f, 2, 0.05f}, {0.25f, 1, 0}, Mat::Default},
      {"Cube", nullptr, {1.5f, 2, 0.02f}, {0, 1, 0}, Mat::Glass}}},
};

class ModelElements : public layouttest::LayoutScreen {
 protected:
  // Builds the model for one segment of `length` along +x.
  void Build(const std::string& tool, float length, float height = 2.7f) {
    // The height has to be set before On3D, because the model is built once and a later change
    // would not reach it.
    OpenScreen();
    builder->height = height;
    Add(tool, {0, 0, 0}, {length, 0, 0});
    screen->On3D();
    // A failed ASSERT returns from this helper only; the calling test carries on with its own
    // checks.
    ASSERT_TRUE(builder->bDraw);
  }

  // Returns the builder's own object, so comparing pointers shows that a piece uses that very
  // material and not a copy. Default gives null because the builder holds no such material; the
  // caller handles that case before calling.
  const engine::Material* Expected(Mat m) const {
    switch (m) {
      case Mat::Default: return nullptr;
      case Mat::Wall: return builder->wallMaterial.get();
      case Mat::Glass: return builder->glassMaterial.get();
      case Mat::SingleDoor: return builder->singleDoorMaterial.get();
      case Mat::NegGlassSingleDoor: return builder->negGlassSingleDoorMaterial.get();
      case Mat::DoubleDoor: return builder->doubleDoorMaterial.get();
      case Mat::GlassDoubleDoor: return builder->glassDoubleDoorMaterial.get();
      case Mat::SidingDoor: return builder->sidingDoorMaterial.get();
      case Mat::GlassSidingDoor: return builder->glassSidingDoorMaterial.get();
      case Mat::RollingDoor: return builder->rollingDoorMaterial.get();
    }
    // Reached only for a value outside the enum. Leaving out a default case lets the compiler warn
    // when a new enumerator is not handled.
    return nullptr;
  }
  // Used to show that a default piece took none of the builder's materials. A material added to
  // the builder must be listed here too, or a piece wrongly using it would not be caught by this
  // check.
  bool IsSceneMaterial(const engine::Material* m) const {
    for (const auto* own : {builder->wallMaterial.get(), builder->glassMaterial.get(),
                            builder->singleDoorMaterial.get(), builder->glassSingleDoorMaterial.get(),
                            builder->negGlassSingleDoorMaterial.get(), builder->doubleDoorMaterial.get(),
                            builder->glassDoubleDoorMaterial.get(), builder->sidingDoorMaterial.get(),
                            builder->glassSidingDoorMaterial.get(), builder->rollingDoorMaterial.get()})
      if (m == own) return true;
    return false;
  }
};

// Compares within a tolerance because sizes and centres come from float sums such as 2.4 - 0.2 /
// 6. The checks are non-fatal, so one call can report all three axes.
void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

TEST_F(ModelElements, EachToolNameBuildsItsPieces) {
  for (const Case& c : kCases) {
    const std::string label = std::string(c.tool) + " L=" + std::to_string(c.length) + " H=" +
                              std::to_string(c.height);
    SCOPED_TRACE(label);
    Build(c.tool, c.length, c.height);
    GameObject* group = ModelChild(c.tool);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->layer(), engine::LayerMask::Model);
    ExpectNear(group->transform()->localPosition(), {0, c.groupLift, 0}, "group origin");
    ExpectNear(group->transform()->localScale(), {1, 1, 1}, "group scale");
    // Must be fatal: the loop below indexes the children by the table's piece count.
    ASSERT_EQ(group->transform()->childCount(), static_cast<int>(c.pieces.size()));
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      const Piece& want = c.pieces[i];
      GameObject* got = group->transform()->GetChild(static_cast<int>(i))->gameObject();
      const std::string at = label + " piece " + std::to_string(i);
      EXPECT_EQ(layouttest::MeshKind(got), want.shape) << at;
      // A piece without a name of its own keeps that of its primitive, which equals the shape
      // string.
      EXPECT_EQ(got->name(), want.name ? want.name : want.shape) << at;
      ExpectNear(got->transform()->localScale(), want.size, at + " size");
      ExpectNear(got->transform()->localPosition(), want.centre, at + " centre");
      // Only the group carries the segment's angle; its pieces stay unturned inside it.
      EXPECT_EQ(got->transform()->localRotation(), engine::Quaternion::identity()) << at;
      EXPECT_EQ(got->layer(), engine::LayerMask::Model) << at;
      const engine::Material* m = layouttest::MaterialOf(got);
      ASSERT_NE(m, nullptr) << at;
      // Default pieces have no pointer to compare with, so they are recognised by the material's
      // name and by not being one of the builder's.
      if (want.material == Mat::Default) {
        EXPECT_FALSE(IsSceneMaterial(m)) << at;
        EXPECT_EQ(m->name, "Default-Material") << at;
      } else {
        EXPECT_EQ(m, Expected(want.material)) << at;
      }
    }
    rt.DestroyImmediate(root);
    Halvorn::Global::linesManager.Clear();
  }
}

// A plain wall is one box straight under the model root, standing on the
// floor line; every name containing 墙 but the glass partition wall is one.
TEST_F(ModelElements, WallIsOneFullHeightBox) {
  for (const char* tool : {"墙", "承重墙"}) {
    SCOPED_TRACE(tool);
    Build(tool, 3);
    GameObject* wall = ModelChild(tool);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(layouttest::MeshKind(wall), "Cube");
    // The wall object is itself the box, so its own scale holds the size, whereas a group keeps
    // scale 1 and leaves sizes to its children.
    EXPECT_EQ(wall->transform()->childCount(), 0);
    ExpectNear(wall->transform()->localScale(), {3, 2.7f, 0.2f}, "size");
    // x is 0 although the segment runs from 0 to 3, because the model is centred on the plan. The
    // y is half the 2.7 height.
    ExpectNear(wall->transform()->localPosition(), {0, 1.35f, 0}, "centre");
    EXPECT_EQ(layouttest::MaterialOf(wall), builder->wallMaterial.get());
    EXPECT_EQ(wall->layer(), engine::LayerMask::Model);
    rt.DestroyImmediate(root);
    Halvorn::Global::linesManager.Clear();
  }
}

// An unmatched name still counts as a successful build, with only the camera and pivot under the
// root. Containing 门 is not enough to make a door, and a single 地板 segment makes no floor because
// its run is not closed.
TEST_F(ModelElements, UnknownToolNamesBuildNothing) {
  for (const char* tool : {"地板", "门", "", "玻璃门"}) {
    SCOPED_TRACE(tool);
    Build(tool, 2);
    std::vector<std::string> names;
    for (engine::Transform* t : ModelRoot()->children()) names.push_back(t->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"LayoutCamera", "Pivot"}));
    rt.DestroyImmediate(root);
    Halvorn::Global::linesManager.Clear();
  }
}

// Mullions by width: their names and positions along the element.
TEST_F(ModelElements, MullionsFollowTheWidth) {
  struct Mullions {
    const char* tool;
    float length;
    std::vector<std::pair<std::string, float>> bars;  // name and x
    float barHeight;
  };
  // Up to 3.0, window bars stand 0.5 in from the ends: a length of 2.5 gives -1.25 + 0.5 = -0.75
  // and its mirror, while 1.5 and 2.0 get the left bar only. The wider windows and 落地窗 are split
  // into equal panes, their number being length / 0.6 + 0.5 rounded down. For 3.1 that is 5 panes
  // of 0.62, hence four bars from -0.93 to 0.93. For 0.29 it comes to 0 and for 0.3 to 1, and
  // neither has a bar.
  const Mullions cases[] = {
      {"窗", 1.2f, {{"cube_1", 0}}, 0.9f},
      {"窗", 1.5f, {{"cube_1", -0.25f}}, 1.3f},
      {"窗", 2.0f, {{"cube_1", -0.5f}}, 1.3f},
      {"窗", 2.5f, {{"cube_1", -0.75f}, {"cube_2", 0.75f}}, 1.3f},
      {"窗", 3.0f, {{"cube_1", -1}, {"cube_2", 1}}, 1.3f},
      {"窗", 3.6f, {{"cube", -1.2f}, {"cube", -0.6f}, {"cube", 0}, {"cube", 0.6f}, {"cube", 1.2f}}, 1.3f},
      {"窗", 3.1f, {{"cube", -0.93f}, {"cube", -0.31f}, {"cube", 0.31f}, {"cube", 0.93f}}, 1.3f},
      {"落地窗", 0.29f, {}, 2},
      {"落地窗", 0.3f, {}, 2},
      {"落地窗", 0.9f, {}, 2},  // 0.9 / 0.6 + 0.5 falls just below 2
      {"落地窗", 1.5f, {{"cube", -0.25f}, {"cube", 0.25f}}, 2},
      {"落地窗", 3.0f, {{"cube", -0.9f}, {"cube", -0.3f}, {"cube", 0.3f}, {"cube", 0.9f}}, 2},
  };
  for (const Mullions& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " L=" + std::to_string(c.length));
    Build(c.tool, c.length);
    GameObject* group = ModelChild(c.tool);
    ASSERT_NE(group, nullptr);
    std::vector<std::pair<std::string, float>> bars;
    for (engine::Transform* t : group->transform()->children()) {
      const std::string& name = t->gameObject()->name();
      // Tests for a prefix, and is case-sensitive: the mullions are named in lower case, while
      // unnamed boxes are called "Cube" and frame bars start with "Bound", so both are passed
      // over.
      if (name.rfind("cube", 0) != 0) continue;
      bars.emplace_back(name, t->localPosition().x);
      EXPECT_NEAR(t->localScale().y, c.barHeight, 1e-5f);
    }
    ASSERT_EQ(bars.size(), c.bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
      EXPECT_EQ(bars[i].first, c.bars[i].first);
      EXPECT_NEAR(bars[i].second, c.bars[i].second, 1e-5f);
    }
    rt.DestroyImmediate(root);
    Halvorn::Global::linesManager.Clear();
  }
}

// The group turns with the segment: a wide glass single door's leaf (at the
// group's -x end) stands at the end point for most directions and at the
// start point for a segment along +x or -z.
TEST_F(ModelElements, AsymmetricElementsMirrorWithTheMeasuringDirection) {
  struct Dir {
    Vector3 start, end;
    bool leafAtEnd;
  };
  // Opposite directions along an axis share one angle, 0 for x and 90 for z, so the group lies the
  // same way in the plan and the leaf changes from start to end when the segment is reversed. The
  // two diagonals get 135 and 315, half a turn apart, so there the leaf stays at the end point
  // both ways.
  const Dir cases[] = {
      {{0, 0, 0}, {2, 0, 0}, false},  // +x
      {{2, 0, 0}, {0, 0, 0}, true},   // -x
      {{0, 0, 2}, {0, 0, 0}, false},  // -z
      {{0, 0, 0}, {0, 0, 2}, true},   // +z
      {{0, 0, 0}, {1.5f, 0, 1.5f}, true},
      {{1.5f, 0, 1.5f}, {0, 0, 0}, true},
  };
  for (const Dir& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.start.x << "," << c.start.z << ")->(" << c.end.x << ","
                                    << c.end.z << ")");
    // Spelled out instead of calling Build, which can only lay a segment along +x from the origin.
    OpenScreen();
    Add("玻璃单开门", c.start, c.end);
    screen->On3D();
    GameObject* group = ModelChild("玻璃单开门");
    ASSERT_NE(group, nullptr);
    // Child 6 is the leaf only in the wide layout, after the wall box, four frame bars and the
    // upper glass. Both lengths used here, 2 and about 2.12, are above the 1.5 limit, and the
    // material check below confirms the index.
    GameObject* leaf = group->transform()->GetChild(6)->gameObject();
    ASSERT_EQ(layouttest::MaterialOf(leaf), builder->negGlassSingleDoorMaterial.get());
    // The leaf's centre 0.45 m in from the group's -x end, as a plan point.
    const Vector3 leafAt = leaf->transform()->position() - ModelRoot()->position() - builder->offset;
    // Starts at the leaf's end of the segment and goes half the 0.9 leaf width towards the other
    // end. For the -x case that is x = 0 + 0.45.
    const Vector3 expected = (c.leafAtEnd ? c.end : c.start) +
                             (c.leafAtEnd ? c.start - c.end : c.end - c.start).normalized() * 0.45f;
    // Only x and z are compared, since the leaf's centre is above the floor while the expected
    // point lies on it. Subtracting the root position and the offset gives plan coordinates only
    // while the model root itself is not turned.
    EXPECT_NEAR(leafAt.x, expected.x, 1e-4f);
    EXPECT_NEAR(leafAt.z, expected.z, 1e-4f);
    rt.DestroyImmediate(root);
    Halvorn::Global::linesManager.Clear();
  }
}

}  // namespace

/*
 * Checks rotation and matrix math by its effect on vectors: quaternions are built from Euler
 * angles, a look direction or a pair of vectors, then applied to axes or read back as angles, and
 * matrices are built from them, inverted and turned back into rotations. Comparing turned vectors
 * avoids a trap of comparing components, since q and -q are the same rotation. Checks that pass
 * through angle extraction get a wider tolerance.
 */
#include <gtest/gtest.h>

#include "support/VectorAsserts.h"

#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"

using testing_support::ExpectNear;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

TEST(Math, EulerAppliesZThenXThenY) {
  // z = 90 turns +X to +Y; x = 90 then turns +Y to +Z; y = 90 turns +Z to +X.
  Quaternion q = Quaternion::Euler(90, 90, 90);
  ExpectNear(q * Vector3::right(), Vector3::right());
  // The rightmost factor acts first, so this product also reads Z, X, Y. The uneven vector exposes
  // a wrong order that an axis could survive.
  Quaternion expected = Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 0, 90);
  ExpectNear(q * Vector3{0.3f, -0.7f, 0.2f}, expected * Vector3{0.3f, -0.7f, 0.2f});
}

TEST(Math, LeftHandedYawTurnsForwardToRight) {
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
}

TEST(Math, EulerAnglesRoundTripInto0To360) {
  struct Case { Vector3 in, out; };
  // Angles wrap into one turn: -10 reads back as 350 and 450 as 90. A yaw of 180 must not return
  // as its equal, (180, 0, 180).
  const Case cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{0, 450, 0}, {0, 90, 0}},
      {{0, 180, 0}, {0, 180, 0}},
      {{45, 0, 0}, {45, 0, 0}},
  };
  for (const Case& c : cases) {
    Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    ExpectNear(e, c.out, 2e-3f);
    for (float a : {e.x, e.y, e.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
  }
}

TEST(Math, LookRotationPointsZAtForwardWithUpHint) {
  Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-0.3f, 0.2f, 0.9f}};
  for (Vector3 d : dirs) {
    Quaternion q = Quaternion::LookRotation(d, Vector3::up());
    ExpectNear(q * Vector3::forward(), d.normalized());
    EXPECT_GT(Vector3::Dot(q * Vector3::up(), Vector3::up()), 0.0f);
  }
  // A forward parallel to up still aims forward.
  ExpectNear(Quaternion::LookRotation(Vector3::up(), Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(Math, FromToRotationIncludingOpposites) {
  // The second and third pairs are opposites: their cross product is zero, so it gives no turning
  // axis.
  Vector3 pairs[][2] = {{{-1, 0, 0}, {0, 0, 1}}, {{-1, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {0, -1, 0}},
                        {{1, 2, 3}, {-3, 0.5f, 1}}};
  for (auto& p : pairs) {
    Quaternion q = Quaternion::FromToRotation(p[0], p[1]);
    ExpectNear(q * p[0].normalized(), p[1].normalized());
  }
  // The half turn from -X to +X is about the vertical axis: it reads back as y = 180.
  ExpectNear(Quaternion::FromToRotation({-1, 0, 0}, {1, 0, 0}).eulerAngles(), {0, 180, 0}, 1e-3f);
}

TEST(Math, TrsMapsColumnVectorsWithTranslationInColumnThree) {
  Quaternion r = Quaternion::Euler(0, 90, 0);
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, r, {2, 2, 2});
  EXPECT_FLOAT_EQ(m(0, 3), 1);
  EXPECT_FLOAT_EQ(m(1, 3), 2);
  EXPECT_FLOAT_EQ(m(2, 3), 3);
  // Scale makes (0, 0, 2), the yaw turns that to (2, 0, 0), and the translation gives (3, 2, 3).
  ExpectNear(m.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3});
  ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({0.5f, -1, 4})), {0.5f, -1, 4});
}

TEST(Math, MatrixRotationRecoversEveryRotation) {
  // Half turns have w = 0, which breaks an extraction that divides by w.
  Vector3 eulers[] = {{0, 0, 0}, {0, 180, 0}, {180, 0, 0}, {0, 0, 180}, {30, 200, 10}, {90, 45, 0}};
  for (Vector3 e : eulers) {
    Quaternion q = Quaternion::Euler(e);
    Quaternion back = Matrix4x4::Rotate(q).rotation();
    EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
  }
}

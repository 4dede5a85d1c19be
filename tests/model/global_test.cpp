/*
 * Checks shared model helpers without opening a screen: global defaults, the unset-height rule,
 * splitting a matrix into its parts, a delayed callback and a walk over an object tree. The last
 * two need a runtime, for its clock and its objects.
 */
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "model/Global.h"
#include "model/SceneObjects.h"

using Halvorn::Global;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

// Reads process-wide state, so it holds only while no earlier test in the same process has changed
// these values.
TEST(Global, DefaultsAndHeightRule) {
  EXPECT_FLOAT_EQ(Global::INVALID_VALUE, -1024.0f);
  EXPECT_FLOAT_EQ(Global::DEFINE_Y_VALUE, Global::INVALID_VALUE);
  EXPECT_FALSE(Global::bShowLog);
  EXPECT_TRUE(Global::bARMode);
  EXPECT_FALSE(Global::bLoadFromLocal);
  EXPECT_FALSE(Global::tool.has_value());
  struct Case { float h; bool unset; };
  // The match has a tolerance: 0.05 either side of -1024 still counts as unset, 0.2 away is a real
  // height.
  for (Case c : {Case{-1024.0f, true}, Case{-1023.95f, true}, Case{-1024.05f, true},
                 Case{-1023.8f, false}, Case{0.0f, false}, Case{-1.2f, false}})
    EXPECT_EQ(Global::IsInvalid(c.h), c.unset) << c.h;
}

TEST(Global, MatrixHelpersTakeTrsApart) {
  const Vector3 t{1.5f, -2.25f, 7.0f};
  // The half turns matter most: there w is 0, and a conversion that divides by w would give
  // non-finite values.
  for (Vector3 e : {Vector3{0, 0, 0}, Vector3{10, 20, 30}, Vector3{0, 180, 0}, Vector3{90, 0, 0},
                    Vector3{180, 0, 0}, Vector3{0, 0, 180}, Vector3{33, 250, 71}}) {
    const Quaternion q = Quaternion::Euler(e);
    const Matrix4x4 m = Matrix4x4::TRS(t, q, Vector3::one());
    EXPECT_EQ(Global::GetPostion(m), t);
    const Vector3 s = Global::GetScale(m);
    EXPECT_NEAR(s.x, 1, 1e-5);
    EXPECT_NEAR(s.y, 1, 1e-5);
    EXPECT_NEAR(s.z, 1, 1e-5);
    const Quaternion r = Global::GetRotation(m);
    EXPECT_TRUE(std::isfinite(r.w) && std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z));
    // Compares the angle because q and -q are the same rotation with different components.
    EXPECT_LT(Quaternion::Angle(r, q), 0.05f) << e.x << "," << e.y << "," << e.z;
  }
  const Quaternion id = Global::GetRotation(Matrix4x4::identity());
  EXPECT_EQ(id, Quaternion(0, 0, 0, 1));
}

TEST(Global, DelayFuncRunsOnceAfterScaledDelay) {
  engine::Runtime rt;
  int calls = 0;
  rt.StartRoutine(Global::DelayFunc([&] { ++calls; }, 1.0f));
  // Steps of 0.1 reach 0.9 seconds here and 1.1 after the next run, either side of the delay.
  rt.RunFor(0.9f, 0.1f);
  EXPECT_EQ(calls, 0);
  rt.RunFor(0.2f, 0.1f);
  EXPECT_EQ(calls, 1);
  rt.RunFor(2.0f, 0.1f);
  EXPECT_EQ(calls, 1);
}

TEST(SceneObjects, GetOrAddEnablesAndWalkIsDepthFirst) {
  engine::Runtime rt;
  struct Thing : engine::Component {};
  engine::GameObject* root = rt.CreateObject("root");
  Thing* added = Halvorn::GetOrAddComponent<Thing>(root);
  ASSERT_NE(added, nullptr);
  added->SetEnabled(false);
  // An existing component is returned, not duplicated, and is enabled again unless the second
  // argument is false.
  EXPECT_EQ(Halvorn::GetOrAddComponent<Thing>(root), added);
  EXPECT_TRUE(added->enabled());
  added->SetEnabled(false);
  EXPECT_EQ(Halvorn::GetOrAddComponent<Thing>(added, false), added);
  EXPECT_FALSE(added->enabled());
  EXPECT_TRUE(Halvorn::GetOrAddComponent<Thing>(added, true)->enabled());

  engine::GameObject* a = rt.CreateObject("a", root->transform());
  rt.CreateObject("a1", a->transform());
  rt.CreateObject("b", root->transform());
  std::string order;
  Halvorn::ForEachInTree(root, [&](engine::GameObject* g) { order += g->name() + " "; });
  EXPECT_EQ(order, "root a a1 b ");
}

/*
 * Drives scene loading by hand: builder callbacks are registered under scene names, a load is
 * requested, and frames are stepped until it completes. The fixture loads Start before each test,
 * so a panel is already alive when the test body begins. Builders and the panel's component count
 * into fixture fields, which lets a test tell the moment a scene is built or torn down from the
 * moment it was asked for.
 */
#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace {

using engine::Runtime;

// The pointer starts null and is followed without a check, so it must be set before the object is
// destroyed.
struct DestroyCounter : engine::Component {
  int* count = nullptr;
  void OnDestroy() override { ++*count; }
};

class SceneLoaderTest : public ::testing::Test {
 protected:
  Runtime rt;
  int startBuilt = 0, mainBuilt = 0, destroyed = 0;

  void SetUp() override {
    rt.scenes().Register("Start", [this] {
      ++startBuilt;
      rt.CreateObject("StartPanel")->AddComponent<DestroyCounter>()->count = &destroyed;
    });
    rt.scenes().Register("Main", [this] {
      ++mainBuilt;
      rt.CreateObject("CanvasManager");
    });
    ASSERT_TRUE(rt.scenes().Load("Start"));
  }
};

TEST_F(SceneLoaderTest, HeldActivationWaitsAtNinetyPercentUntilAllowed) {
  auto op = rt.scenes().LoadAsync("Main");
  ASSERT_TRUE(op);
  // Set before the first step, so no frame runs with activation still allowed.
  op->allowSceneActivation = false;
  float last = 0.0f;
  for (int i = 0; i < 20; ++i) {
    rt.Step(1.0f / 60);
    EXPECT_GE(op->progress(), last);
    last = op->progress();
  }
  EXPECT_EQ(op->progress(), 0.9f);  // exactly: callers wait for progress >= 0.9
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(mainBuilt, 0);
  EXPECT_NE(rt.Find("StartPanel"), nullptr);

  op->allowSceneActivation = true;
  rt.Step(1.0f / 60);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(mainBuilt, 1);
  EXPECT_EQ(destroyed, 1);  // the old scene's components got OnDestroy
  EXPECT_EQ(rt.Find("StartPanel"), nullptr);
  EXPECT_NE(rt.Find("CanvasManager"), nullptr);
  EXPECT_EQ(rt.scenes().activeScene(), "Main");
}

TEST_F(SceneLoaderTest, KeptObjectsSurviveAndBadRequestsAreRefused) {
  engine::GameObject* keeper = rt.CreateObject("Keeper");
  rt.scenes().DontDestroyOnLoad(keeper);
  EXPECT_EQ(rt.scenes().LoadAsync("Nowhere"), nullptr);
  auto op = rt.scenes().LoadAsync("Main");
  EXPECT_EQ(rt.scenes().LoadAsync("Start"), nullptr);  // one load at a time
  rt.RunFrames(engine::SceneLoader::kDefaultLoadFrames + 1);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(rt.Find("Keeper"), keeper);
  EXPECT_FALSE(rt.scenes().Load("Nowhere"));
  EXPECT_EQ(rt.scenes().activeScene(), "Main");
}

}  // namespace

// The layout screen driven through its buttons as a finger presses them:
// which view is shown, the buttons' colours, the scene light, and the 3D
// model built on the first 3D press only.

#include <gtest/gtest.h>

#include "layout/RoamingCamera.h"

#include <string>
#include <utility>
#include <vector>

#include "LayoutScreenFixture.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "layout/CameraRotateAround.h"
#include "layout/RoamingCamera.h"
#include "ui/Image.h"
#include "ui/Text.h"

using engine::Color;
using engine::GameObject;

namespace {

// Names the one button expected to be golden; a single value makes the other two expected white.
enum class Active { TwoD, ThreeD, Roaming };

// Adds a scene light, button presses by name and a colour check to the shared screen fixture. The
// tests open the screen themselves, since some need a light or wall runs in place first.
class LayoutButtons : public layouttest::LayoutScreen {
 protected:
  // Stays null unless a test calls AddSceneLight, so tests without a light must not dereference
  // it.
  GameObject* lights = nullptr;

  // Call this before OpenScreen: the tests expect screen->mainLight to hold this object as soon as
  // the screen is open.
  void AddSceneLight() {
    lights = rt.CreateObject("Directional Light");
    lights->SetTag("Lights");
  }
  // Looks for the button under ButtonBar first and then by its bare name from the root, so callers
  // need not know where it sits. A failed ASSERT here leaves only this helper; the calling test
  // runs on.
  void Press(const char* name) {
    engine::Transform* t = root->transform()->Find(std::string("ButtonBar/") + name);
    if (!t) t = root->transform()->Find(name);
    ASSERT_NE(t, nullptr) << name;
    Tap(t->gameObject());
  }
  // Only the active button's icon and label are golden; the others white.
  void ExpectHighlighted(Active active, const std::string& after) {
    const Color gold{1.0f, 0.83f, 0.0f, 1.0f};
    // Icon and label are checked together, and the message carries the presses so far, so a
    // failure shows which button went wrong and when.
    auto expect = [&](ui::Image* icon, ui::Text* label, bool on, const char* which) {
      EXPECT_EQ(icon->color, on ? gold : Color::white()) << which << " after " << after;
      EXPECT_EQ(label->color, on ? gold : Color::white()) << which << " after " << after;
    };
    expect(screen->layout2d, screen->layout2dText, active == Active::TwoD, "2D");
    expect(screen->layout3d, screen->layout3dText, active == Active::ThreeD, "3D");
    expect(screen->roaming, screen->roamingText, active == Active::Roaming, "roaming");
  }
};

TEST_F(LayoutButtons, OpensOnThe2DView) {
  OpenScreen();
  EXPECT_TRUE(screen->layout2dGo->activeInHierarchy());
  EXPECT_FALSE(screen->layout3dGo->activeInHierarchy());
  ExpectHighlighted(Active::TwoD, "opening");
  EXPECT_EQ(screen->layoutDraw3D, screen->layout3dGo->GetComponent<LayoutDraw3D>());
  EXPECT_EQ(screen->layout2dText->text, "2D");
  EXPECT_EQ(screen->layout3dText->text, "3D");
  EXPECT_EQ(screen->roamingText->text, "漫游");
}

TEST_F(LayoutButtons, EachButtonShowsItsOwnIconThatItsColourTints) {
  // A drawn shape, not a blank square: clear background, some ink, and the
  // ink white, so that the button's white or golden colour is what shows.
  OpenScreen();
  std::vector<std::string> seen;
  for (const auto& [image, which] : {std::pair{screen->layout2d, "2D"}, std::pair{screen->layout3d, "3D"},
                                     std::pair{screen->roaming, "roaming"}}) {
    // Ends the test before a missing sprite or texture is dereferenced below.
    ASSERT_TRUE(image->sprite && image->sprite->texture) << which;
    const engine::Texture2D& t = *image->sprite->texture;
    // Pixels with alpha from 0.05 to 0.9 count as neither, so soft edges of the shape do not
    // affect the two shares.
    int clear = 0, ink = 0;
    double inkBrightness = 0.0;
    for (int y = 0; y < t.height(); ++y) {
      for (int x = 0; x < t.width(); ++x) {
        const Color c = t.GetPixel(x, y);
        if (c.a < 0.05f) ++clear;
        if (c.a > 0.9f) {
          ++ink;
          inkBrightness += (c.r + c.g + c.b) / 3.0;
        }
      }
    }
    // A double, so that the shares below are not cut to zero by integer division.
    const double pixels = double(t.width()) * t.height();
    EXPECT_GT(clear / pixels, 0.3) << which;
    EXPECT_GT(ink / pixels, 0.1) << which;
    // Mean of the ink pixels' channels, 1.0 for pure white. Without ink this is 0.0 / 0, a NaN,
    // and the comparison fails as it should.
    EXPECT_GT(inkBrightness / ink, 0.95) << which;
    seen.push_back(image->sprite->name);
  }
  // All three pairs are compared, because 2D differing from 3D and 3D from roaming would still let
  // 2D equal roaming.
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_NE(seen[1], seen[2]);
  EXPECT_NE(seen[0], seen[2]);
}

TEST_F(LayoutButtons, ButtonsSwitchViewsColoursAndTheSceneLight) {
  // One press and the state expected right after it. The walking view lies inside the 3D view, so
  // a roaming step has both view3d and walking true.
  struct Step {
    const char* button;
    Active active;
    bool view2d, view3d, light;
    bool walking = false;  // the walker's camera shows the model, not the orbit camera
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"3D", {{"Layout3DButton", Active::ThreeD, false, true, false}}},
      {"3D then roaming walks through the model with the light off",
       {{"Layout3DButton", Active::ThreeD, false, true, false},
        {"RoamingButton", Active::Roaming, false, true, false, true}}},
      {"roaming from 2D builds the model and walks through it",
       {{"RoamingButton", Active::Roaming, false, true, false, true}}},
      {"roaming then 3D is the orbit view again",
       {{"RoamingButton", Active::Roaming, false, true, false, true},
        {"Layout3DButton", Active::ThreeD, false, true, false}}},
      {"3D then 2D",
       {{"Layout3DButton", Active::ThreeD, false, true, false},
        {"Layout2DButton", Active::TwoD, true, false, true}}},
      {"roaming, 3D, 2D, 3D",
       {{"RoamingButton", Active::Roaming, false, true, false, true},
        {"Layout3DButton", Active::ThreeD, false, true, false},
        {"Layout2DButton", Active::TwoD, true, false, true},
        {"Layout3DButton", Active::ThreeD, false, true, false}}},
  };
  // The cases share one test and one runtime, so each pass builds its own light, run and screen
  // and removes them at the end.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddSceneLight();
    AddRun("墙", {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}, {0, 0, 0}});
    OpenScreen();
    ASSERT_EQ(screen->mainLight, lights);
    // Collects the presses of this case, for instance " RoamingButton Layout3DButton", to label
    // failures.
    std::string after;
    for (const Step& s : c.steps) {
      after += std::string(" ") + s.button;
      Press(s.button);
      ExpectHighlighted(s.active, after);
      EXPECT_EQ(screen->layout2dGo->activeInHierarchy(), s.view2d) << after;
      EXPECT_EQ(screen->layout3dGo->activeInHierarchy(), s.view3d) << after;
      EXPECT_EQ(lights->activeSelf(), s.light) << after;
      // Checked after each press, including those that never roam, because the next line
      // dereferences it.
      ASSERT_NE(screen->roamingCamera, nullptr);
      EXPECT_EQ(screen->roamingCamera->gameObject()->activeInHierarchy(), s.walking) << after;
      // The orbit camera may not exist, hence the guard. When it does, 3D gives true && !false, so
      // it is on; roaming gives true && !true and 2D gives false, so it is off.
      if (builder->localCamera)
        EXPECT_EQ(builder->localCamera->gameObject()->activeInHierarchy(), s.view3d && !s.walking) << after;
    }
    // The run list is global and would otherwise carry this case's walls into the next one, and
    // lights is overwritten by the next AddSceneLight.
    rt.DestroyImmediate(root);
    rt.DestroyImmediate(lights);
    Halvorn::Global::linesManager.Clear();
  }
}

TEST_F(LayoutButtons, BackSwitchesTheLightOnAndClosesEverything) {
  AddSceneLight();
  AddRun("墙", {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}, {0, 0, 0}});
  OpenScreen();
  Press("Layout3DButton");
  // The light must be off and the camera present before Back is pressed, or the checks after it
  // would prove nothing.
  ASSERT_FALSE(lights->activeSelf());
  ASSERT_NE(rt.Find("LayoutCamera"), nullptr);
  Press("BackButton");
  EXPECT_TRUE(lights->activeSelf());
  EXPECT_EQ(rt.Find("Layout"), nullptr);
  EXPECT_EQ(rt.Find("LayoutCamera"), nullptr);
  EXPECT_EQ(rt.Find("Model"), nullptr);
}

TEST_F(LayoutButtons, EveryButtonWorksWithoutASceneLight) {
  AddRun("墙", {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}, {0, 0, 0}});
  OpenScreen();
  EXPECT_EQ(screen->mainLight, nullptr);
  // Marks where the log stands after opening, so that only lines written by the presses are
  // judged.
  const size_t logFrom = engine::Log::Lines().size();
  // Covers leaving 2D, roaming, returning to 2D and entering 3D again, the changes at which a
  // present light would be switched.
  for (const char* b : {"Layout3DButton", "RoamingButton", "Layout2DButton", "Layout3DButton"}) Press(b);
  ExpectHighlighted(Active::ThreeD, "the sequence");
  EXPECT_TRUE(builder->bDraw);
  Press("BackButton");
  EXPECT_EQ(rt.Find("Layout"), nullptr);
  const auto& lines = engine::Log::Lines();
  for (size_t i = logFrom; i < lines.size(); ++i) EXPECT_LT(lines[i].level, engine::LogLevel::Warning) << lines[i].text;
}

TEST_F(LayoutButtons, ModelIsBuiltOnTheFirst3DPressOnly) {
  AddRun("墙", {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}, {0, 0, 0}});
  OpenScreen();
  EXPECT_EQ(builder->parent->childCount(), 0);  // nothing before the first 3D press
  Press("Layout3DButton");
  ASSERT_TRUE(builder->bDraw);
  // Object pointers are kept, not just a count: equal lists in equal order show that the second 3D
  // press kept the same objects.
  std::vector<GameObject*> built;
  for (engine::Transform* t : builder->parent->children()) built.push_back(t->gameObject());
  Press("Layout2DButton");
  Press("Layout3DButton");
  std::vector<GameObject*> again;
  for (engine::Transform* t : builder->parent->children()) again.push_back(t->gameObject());
  EXPECT_EQ(again, built);
  EXPECT_EQ(ModelChildren("LayoutCamera").size(), 1u);
}

TEST_F(LayoutButtons, EmptyCollectionIsBuiltOnALater3DPress) {
  OpenScreen();
  Press("Layout3DButton");
  // With no runs the press leaves bDraw false, so a later press can still build the model.
  EXPECT_FALSE(builder->bDraw);
  AddRun("墙", {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}, {0, 0, 0}});
  Press("Layout2DButton");
  Press("Layout3DButton");
  EXPECT_TRUE(builder->bDraw);
  // Four points joined in sequence make three wall segments.
  EXPECT_EQ(ModelChildren("墙").size(), 3u);
}

}  // namespace

/*
 * Checks scenario files from text to run: the parser must refuse a bad step with an exact message,
 * and the driver must carry out good steps against a running app and name the step that failed.
 * Most driver tests build a Stage, give its runtime to a ScenarioDriver, parse a short JSON flow
 * and look at the RunResult, the timeline or the state the flow left behind. The test of phone
 * movement uses a tracking service built from a world instead.
 */
#include <gtest/gtest.h>

#include "device/Device.h"
#include "engine/Runtime.h"
#include "scenario/Scenario.h"
#include "scenario/ScenarioDriver.h"
#include "tracking/SimulatedTrackingService.h"
#include "tracking/World.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

using scenario::Scenario;
using scenario::ScenarioDriver;

// Messages are compared whole, so the file name, the path to the field and the wording are all
// fixed here. Some rows differ in which check refuses them: 1e30 is a valid number refused for its
// range, while 1e400 does not fit a double and fails as JSON.
TEST(Scenario, BadFilesAreRefusedNamingTheStep) {
  struct Case { const char* text; const char* error; };
  const Case cases[] = {
      {"{", "t.json: (file): not well-formed JSON"},
      {"[]", "t.json: (file): expected an object"},
      {R"({"steps": 3})", "t.json: steps: expected a list"},
      {R"({})", "t.json: steps: missing"},
      {R"({"steps": [], "extra": 1})", "t.json: (file).extra: unknown field"},
      {R"({"steps": [{"wait": -1}]})", "t.json: steps[0].wait: must not be negative"},
      {R"({"steps": [{"wait": 1}, {"tap": [1]}]})", "t.json: steps[1].tap: expected [x, y]"},
      {R"({"steps": [{}]})", "t.json: steps[0]: no action (wait, move, look, tap, drag, tapPlan, dragPlan, press, type, back, pause, restart, expectText, waitGone, shot)"},
      {R"({"steps": [{"wait": 1, "tap": [1, 2]}]})", "t.json: steps[0]: more than one action"},
      {R"({"steps": [{"move": {"rotation": [0, 0, 0]}}]})", "t.json: steps[0].move.position: missing"},
      {R"({"steps": [{"press": ""}]})", "t.json: steps[0].press: must not be empty"},
      {R"({"steps": [{"type": {"into": "A"}}]})", "t.json: steps[0].type.text: missing"},
      {R"({"steps": [{"expectText": "x", "within": "soon"}]})", "t.json: steps[0].within: expected a number"},
      {R"({"steps": [{"wait": 1, "notes": "typo"}]})", "t.json: steps[0].notes: unknown field"},
      {R"({"steps": [{"press": "OkButton", "ifShown": "yes"}]})", "t.json: steps[0].ifShown: expected true or false"},
      {R"({"steps": [{"tap": [1, 2], "ifShown": true}]})", "t.json: steps[0].ifShown: unknown field"},
      {R"({"steps": [{"look": {"from": [0, 1, 0]}}]})", "t.json: steps[0].look.at: missing"},
      // A shot's name becomes a file name: one plain component, nothing that climbs out.
      {R"({"steps": [{"shot": "../x"}]})", "t.json: steps[0].shot: a picture name is letters, digits, '-' and '_' only"},
      {R"({"steps": [{"shot": "a/b"}]})", "t.json: steps[0].shot: a picture name is letters, digits, '-' and '_' only"},
      {R"({"steps": [{"shot": ""}]})", "t.json: steps[0].shot: must not be empty"},
      {R"({"steps": [{"look": {"from": [0, 1, 0], "at": [0, 1, 0]}}]})", "t.json: steps[0].look.at: must differ from \"from\""},
      {R"({"steps": [{"wait": 1e30}]})", "t.json: steps[0].wait: must be between 0 and 3600 seconds"},
      {R"({"steps": [{"wait": 1}, {"pause": 3600.5}]})", "t.json: steps[1].pause: must be between 0 and 3600 seconds"},
      {R"({"steps": [{"move": {"position": [0, 1, 0], "seconds": 1e7}}]})", "t.json: steps[0].move.seconds: must be between 0 and 3600 seconds"},
      {R"({"steps": [{"drag": {"from": [1, 1], "to": [2, 2], "seconds": 4000}}]})", "t.json: steps[0].drag.seconds: must be between 0 and 3600 seconds"},
      {R"({"steps": [{"tapPlan": [1]}]})", "t.json: steps[0].tapPlan: expected [x, z]"},
      {R"({"steps": [{"dragPlan": {"from": [1, 1]}}]})", "t.json: steps[0].dragPlan.to: missing"},
      {R"({"steps": [{"back": 1e9}]})", "t.json: steps[0].back: must be between 0 and 3600 seconds"},
      {R"({"steps": [{"waitGone": "x", "within": 7200}]})", "t.json: steps[0].within: must be between 0 and 3600 seconds"},
      {R"({"steps": [{"tap": [1e300, 5]}]})", "t.json: steps[0].tap[0]: is too large"},
      {R"({"steps": [{"wait": 1e400}]})", "t.json: (file): not well-formed JSON"},
  };
  for (const Case& c : cases) {
    auto r = Scenario::Parse(c.text, "t.json");
    EXPECT_FALSE(r) << c.text;
    EXPECT_EQ(r.error, c.error) << c.text;
  }
  // The good file sits on the edge of the refusals above: "note" is allowed where "notes" is not,
  // expectText may leave out "within", and a wait of exactly 3600 seconds is in range where a
  // pause of 3600.5 is not.
  auto ok = Scenario::Parse(R"({"steps": [{"wait": 0.5, "note": "n"}, {"press": "Ok"}, {"expectText": "done"}, {"wait": 3600}]})", "t");
  ASSERT_TRUE(ok) << ok.error;
  EXPECT_EQ(ok.scenario->steps.size(), 4u);
  // A path that cannot be opened must come back as a failed result, not as an exception.
  EXPECT_FALSE(Scenario::Load("/nonexistent/x.json"));
}

namespace {

// A screen with a button that, once pressed, shows "pressed" a second later,
// and an input field.
struct Stage {
  // Declared before the device, which is built on it and so must also be destroyed first.
  engine::Runtime rt;
  device::Device device{rt};
  ui::Text* status = nullptr;
  ui::InputField* field = nullptr;

  Stage() {
    engine::GameObject* canvas = ui::CreateCanvas("Canvas");
    rt.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
    engine::GameObject* button = ui::CreateUIObject("OkButton", canvas->transform());
    auto* rect = ui::RectTransform::Of(button);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta({300, 120});
    button->AddComponent<ui::Image>();
    auto* b = button->AddComponent<ui::Button>();
    engine::GameObject* label = ui::CreateUIObject("Status", canvas->transform());
    status = label->AddComponent<ui::Text>();
    status->raycastTarget = false;  // it covers the screen; taps go through
    // An empty component, there only so that the delayed call has something to run on.
    struct Later : engine::Component {};
    auto* host = label->AddComponent<Later>();
    // The delayed lambda keeps this, so the Stage must stay where it was built until the second
    // has passed; a copy would leave the lambda writing through the old address.
    b->onClick.Add([this, host] { host->Invoke("Show", 1.0f, [this] { status->text = "pressed"; }); });

    engine::GameObject* input = ui::CreateUIObject("NameInput", canvas->transform());
    auto* r2 = ui::RectTransform::Of(input);
    r2->SetAnchors({0.5f, 0.2f}, {0.5f, 0.2f});
    r2->SetSizeDelta({600, 120});
    input->AddComponent<ui::Image>();
    field = input->AddComponent<ui::InputField>();
  }
};

}  // namespace

TEST(ScenarioDriver, PressesTypesWaitsAndRecordsWhatWasShown) {
  Stage s;
  // No phone is passed, since none of these steps moves it; the device is there for the back step.
  ScenarioDriver driver(s.rt, nullptr, &s.device);
  // The press starts a one-second delay, so the expectText limit of 1.5 leaves half a second to
  // spare. The input field is named by its path from the canvas, the button by its name alone.
  auto loaded = Scenario::Parse(R"({"steps": [
      {"press": "OkButton"},
      {"expectText": "pressed", "within": 1.5},
      {"type": {"into": "Canvas/NameInput", "text": "客厅"}},
      {"back": 0.1}]})", "flow.json");
  ASSERT_TRUE(loaded) << loaded.error;
  scenario::RunResult r = driver.Run(*loaded.scenario);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(s.field->text(), "客厅");
  ASSERT_FALSE(driver.timeline().empty());
  // Timeline entries carry a time, a text and a shown flag; the first one that has "pressed"
  // coming into view gives the moment to check.
  const auto it = std::find_if(driver.timeline().begin(), driver.timeline().end(),
                               [](const scenario::TimelineEntry& e) { return e.text == "pressed" && e.shown; });
  ASSERT_NE(it, driver.timeline().end());
  // Accepts 1.0 to about 1.067 seconds: the delay plus up to four frames at 60 a second.
  EXPECT_NEAR(it->time, 1.0 + 2.0 / 60.0, 2.0 / 60.0);  // a second after the click
}

// One Stage and one driver serve all the rows, so what a flow leaves on screen is still there for
// the next. Only the last row presses OkButton; a row added after it would start with "pressed"
// already shown.
TEST(ScenarioDriver, FailuresNameTheStep) {
  Stage s;
  // With neither phone nor device, the move and back rows reach their own failures.
  ScenarioDriver driver(s.rt, nullptr, nullptr);
  // The handler reports failure by returning false, and the text it puts in problem becomes the
  // end of the driver's message.
  driver.SetShotHandler([](const std::string& name, std::string& problem) {
    if (name == "refused") problem = "the disk is full";
    return name != "refused";
  });
  struct Case { const char* steps; const char* error; };
  // 'Canvas/Status/OkButton' ends in the name of a real object but under the wrong parent, so a
  // path has to match as a whole. In the waitGone row the Stage never clears its text, so the 0.1
  // second limit must run out.
  const Case cases[] = {
      {R"([{"press": "Missing"}])", "f.json: steps[0] (press): no visible object named 'Missing'"},
      {R"([{"press": "Canvas/Status/OkButton"}])", "f.json: steps[0] (press): no visible object named 'Canvas/Status/OkButton'"},
      {R"([{"wait": 0.1}, {"expectText": "never", "within": 0.2}])", "f.json: steps[1] (expectText): the text 'never' did not show"},
      {R"([{"type": {"into": "OkButton", "text": "x"}}])", "f.json: steps[0] (type): 'OkButton' is not an input field"},
      {R"([{"move": {"position": [0, 1, 0]}}])", "f.json: steps[0] (move): no simulated phone to move"},
      {R"([{"back": 0.1}])", "f.json: steps[0] (back): no device for the back key"},
      {R"([{"restart": "Nowhere"}])", "f.json: steps[0] (restart): no scene named 'Nowhere'"},
      {R"([{"shot": "refused"}])", "f.json: steps[0] (shot): the disk is full"},
      {R"([{"press": "OkButton"}, {"expectText": "pressed", "within": 1.5}, {"waitGone": "pressed", "within": 0.1}])",
       "f.json: steps[2] (waitGone): the text 'pressed' was still shown"},
  };
  for (const Case& c : cases) {
    // Each row holds just the list, wrapped here into the object the parser expects. Parsing must
    // succeed, so that the failure tested is one of running, not of reading.
    auto loaded = Scenario::Parse(std::string(R"({"steps": )") + c.steps + "}", "f.json");
    ASSERT_TRUE(loaded) << loaded.error;
    scenario::RunResult r = driver.Run(*loaded.scenario);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error);
  }
}

TEST(ScenarioDriver, MovesThePhoneOverTime) {
  engine::Runtime rt;
  auto world = tracking::World::Parse(R"({"planes": [{"id": "floor", "kind": "floor", "discoveredAt": 0,
      "vertices": [[-2, 0, -2], [2, 0, -2], [2, 0, 2], [-2, 0, 2]]}]})", "w");
  ASSERT_TRUE(world) << world.error;
  tracking::SimulatedTrackingService phone(*world.world);
  ScenarioDriver driver(rt, &phone, nullptr);
  auto loaded = Scenario::Parse(R"({"steps": [
      {"move": {"position": [0, 1.4, 0], "rotation": [0, 0, 0]}},
      {"move": {"position": [1, 1.4, 0], "rotation": [0, 90, 0], "seconds": 1}},
      {"look": {"from": [1, 1.4, 0], "at": [3, 1.4, 0]}}]})", "m.json");
  ASSERT_TRUE(loaded) << loaded.error;
  EXPECT_TRUE(driver.Run(*loaded.scenario).ok);
  EXPECT_NEAR(phone.phonePose().position.x, 1.0f, 1e-5);
  // Only the second move has a duration. The 0.02 leaves room for about one frame of 1/60 second,
  // so the first move and the look must be immediate.
  EXPECT_NEAR(rt.clock().time, 1.0, 0.02);
  // From (1, 1.4, 0) to (3, 1.4, 0) the look direction is (2, 0, 0), which as a unit vector has x
  // = 1.
  const engine::Vector3 fwd = phone.phonePose().forward();
  EXPECT_NEAR(fwd.x, 1.0f, 1e-4);
}

TEST(ScenarioDriver, StopsWhenTheAppEnds) {
  Stage s;
  ScenarioDriver driver(s.rt, nullptr, &s.device);
  // Quitting before the run means the driver meets an ended app at its first step. The press names
  // an object that does not exist and would fail in a live app; here the run still counts as ok,
  // and appEnded tells it apart from a full one.
  s.device.Quit(0);
  auto loaded = Scenario::Parse(R"({"steps": [{"press": "Missing"}]})", "q.json");
  scenario::RunResult r = driver.Run(*loaded.scenario);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.appEnded);
}

TEST(ScenarioDriver, TextsAndButtonsOutOfViewDoNotCount) {
  Stage s;
  ScenarioDriver driver(s.rt, nullptr, &s.device);
  // Move the button and the status text below the screen's edge.
  engine::GameObject* button = s.rt.Find("OkButton");
  // Anchors are fractions of the parent with 0 at the bottom edge, so y = -1 is a whole canvas
  // height below the screen. The button keeps its name and stays active; only its place puts it
  // out of reach.
  ui::RectTransform::Of(button)->SetAnchors({0.5f, -1.0f}, {0.5f, -1.0f});
  s.status->text = "hidden below";
  ui::RectTransform::Of(s.status->gameObject())->SetAnchors({0, -2}, {1, -1});
  // A frame passes first, so that the texts are judged at their new places.
  driver.Frame();
  EXPECT_EQ(driver.VisibleTexts().count("hidden below"), 0u);
  auto loaded = Scenario::Parse(R"({"steps": [{"press": "OkButton"}]})", "v.json");
  scenario::RunResult r = driver.Run(*loaded.scenario);
  EXPECT_FALSE(r.ok);
  // The message differs from the one for a missing object, so a scrolled-away button can be told
  // from a misspelt name.
  EXPECT_EQ(r.error, "v.json: steps[0] (press): 'OkButton' is out of view (scrolled or clipped away)");
}

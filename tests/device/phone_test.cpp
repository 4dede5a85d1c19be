/*
 * Checks the parts of the simulated phone other than location: compass, network, application
 * events, back key, screen, flash and the choice of the current phone. Tests set a value through
 * SimulatedPhone and read it back through the interface that an application would use. For
 * application events a Scene adds a Journal component, which writes what it receives into a list
 * of strings that the test compares as a whole, so extra or missing events and a wrong order all
 * show up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/SimulatedPhone.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

using device::Device;
using device::NetworkReachability;

namespace {

// Records the application events and back-key frames it sees.
class Journal : public engine::Component {
 public:
  // Both pointers have to be set before the first Update, which follows them without a check;
  // Scene does so right after adding the component.
  std::vector<std::string>* out = nullptr;
  const Device* device = nullptr;
  void Update() override {
    // The frame number in the entry shows in which frame the key was seen, and one entry per frame
    // shows for how long.
    if (device->backKeyDown()) out->push_back("back down @" + std::to_string(engine::Time::frameCount()));
  }
  void OnApplicationPause(bool paused) override { out->push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { out->push_back("quit"); }
};

struct Scene {
  engine::Runtime rt;
  device::SimulatedPhone phone{rt};
  std::vector<std::string> journal;
  // The component keeps pointers to members of this object, so a Scene has to stay where it was
  // built. The frame at the end gets the component going before a test sends events.
  Scene() {
    auto* j = rt.CreateObject("Journal")->AddComponent<Journal>();
    j->out = &journal;
    j->device = &phone.device();
    rt.RunFrames(1);
  }
};

}  // namespace

TEST(Compass, ReadsItsHeadingsOnlyWhileEnabled) {
  struct Case {
    const char* name;
    float trueIn, magneticIn;
    float trueOut, magneticOut;
  };
  // Whole turns are added or taken away until the heading lies from 0 up to but not including 360:
  // -370 + 720 = 350, and 725 - 720 = 5.
  const Case cases[] = {
      {"in range", 100.0f, 95.5f, 100.0f, 95.5f},
      {"360 wraps to 0", 360.0f, 0.0f, 0.0f, 0.0f},
      {"negative wraps up", -10.0f, -370.0f, 350.0f, 350.0f},
      {"above a turn wraps down", 725.0f, 400.0f, 5.0f, 40.0f},
  };
  for (const Case& c : cases) {
    engine::Runtime rt;
    device::SimulatedPhone phone(rt);
    // Set while the compass is off: the values are kept, but both headings read 0 until it is
    // enabled.
    phone.SetCompassHeadings(c.trueIn, c.magneticIn);
    device::Compass& compass = phone.compass();
    EXPECT_FALSE(compass.enabled()) << c.name;
    EXPECT_EQ(compass.trueHeading(), 0.0f) << c.name << " (off)";
    EXPECT_EQ(compass.magneticHeading(), 0.0f) << c.name << " (off)";
    compass.SetEnabled(true);
    EXPECT_NEAR(compass.trueHeading(), c.trueOut, 1e-4f) << c.name;
    EXPECT_NEAR(compass.magneticHeading(), c.magneticOut, 1e-4f) << c.name;
    compass.SetEnabled(false);
    EXPECT_EQ(compass.trueHeading(), 0.0f) << c.name << " (off again)";
  }
}

TEST(Network, ReachabilitySwitch) {
  engine::Runtime rt;
  device::SimulatedPhone phone(rt);
  EXPECT_EQ(phone.network().reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  // The local network comes last because it is also the initial value; reaching it from another
  // one proves a real switch.
  for (NetworkReachability r : {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
                                NetworkReachability::ReachableViaLocalAreaNetwork}) {
    phone.SetReachability(r);
    EXPECT_EQ(phone.network().reachability(), r) << device::ToString(r);
  }
  EXPECT_STREQ(device::ToString(NetworkReachability::NotReachable), "NotReachable");
}

TEST(Device, QuitReachesEveryComponentOnceAndKeepsTheFirstExitCode) {
  Scene s;
  Device& d = s.phone.device();
  EXPECT_FALSE(d.quitRequested());
  d.Quit(3);
  // Has no effect at all: the first code stays, and the components get no second event.
  d.Quit(7);
  EXPECT_TRUE(d.quitRequested());
  EXPECT_TRUE(s.rt.quitRequested());
  EXPECT_EQ(d.exitCode(), 3);
  // No frame has run since Quit, so the event was delivered within the call itself.
  EXPECT_EQ(s.journal, (std::vector<std::string>{"quit"}));
}

TEST(Device, PauseAndResumeAreForwardedOncePerChange) {
  Scene s;
  Device& d = s.phone.device();
  d.Resume();  // not paused: nothing
  d.Pause();
  d.Pause();
  EXPECT_TRUE(d.paused());
  d.Resume();
  EXPECT_FALSE(d.paused());
  // Five calls leave two entries: a call that does not change the paused state is not passed on.
  EXPECT_EQ(s.journal, (std::vector<std::string>{"pause", "resume"}));
}

TEST(Device, BackKeyIsTheEscapeKeyDownForOneFrame) {
  Scene s;
  Device& d = s.phone.device();
  // The press shows up in the frame after the current one, hence + 1. Three frames are run so that
  // a key staying down for longer would leave more entries.
  const long first = engine::Time::frameCount() + 1;
  d.PressBackKey();
  s.rt.RunFrames(3);
  EXPECT_EQ(s.journal, (std::vector<std::string>{"back down @" + std::to_string(first)}));

  // The same key sent through the ordinary input: it counts as held from its down to its up event,
  // each seen after the next frame.
  s.rt.input().InjectKeyDown(engine::KeyCode::Escape);
  s.rt.RunFrames(1);
  EXPECT_TRUE(d.backKeyHeld());
  s.rt.input().InjectKeyUp(engine::KeyCode::Escape);
  s.rt.RunFrames(1);
  EXPECT_FALSE(d.backKeyHeld());
}

TEST(Device, ScreenSwitchesWriteTheRuntimeScreenAndRejectNonsense) {
  engine::Runtime rt;
  device::SimulatedPhone phone(rt);
  Device& d = phone.device();
  EXPECT_EQ(d.screenWidth(), 1080);
  EXPECT_EQ(d.screenHeight(), 2340);
  EXPECT_EQ(d.sleepTimeout(), Device::kSystemSetting);

  phone.SetScreenSize(2340, 1080);
  phone.SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  d.SetSleepTimeout(Device::kNeverSleep);
  // Set through the phone and read from the static Screen: both have to show the same state.
  EXPECT_EQ(engine::Screen::width(), 2340);
  EXPECT_EQ(engine::Screen::height(), 1080);
  EXPECT_EQ(rt.screen().orientation, engine::ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(rt.screen().sleepTimeout, -1);

  // The log is shared by the process, so it is emptied to make sure the line comes from the call
  // below.
  engine::Log::ClearLines();
  phone.SetScreenSize(0, 1080);
  // One side of 0 is enough to refuse the whole size, and the previous one stays.
  EXPECT_EQ(d.screenWidth(), 2340);
  EXPECT_TRUE(engine::Log::Contains("ignoring screen size 0 x 1080"));
}

TEST(CameraFlash, SwitchDefaultsToAFlash) {
  engine::Runtime rt;
  device::SimulatedPhone phone(rt);
  EXPECT_TRUE(phone.flash().hasFlash());
  phone.SetHasFlash(false);
  EXPECT_FALSE(phone.flash().hasFlash());
}

TEST(Phone, NewestLivePhoneIsCurrent) {
  engine::Runtime rt;
  device::SimulatedPhone outer(rt);
  outer.SetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(&device::Phone::Current(), &outer);
  {
    device::SimulatedPhone inner(rt);
    EXPECT_EQ(&device::Phone::Current(), &inner);
    // The inner phone starts with its own defaults and takes nothing over from the outer one.
    EXPECT_EQ(device::Phone::Current().network().reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  // The end of the inner phone makes the outer one current again, with its setting unchanged.
  EXPECT_EQ(&device::Phone::Current(), &outer);
  EXPECT_EQ(device::Phone::Current().network().reachability(), NetworkReachability::NotReachable);
}

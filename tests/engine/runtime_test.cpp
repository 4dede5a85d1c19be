/*
 * Drives the engine runtime by hand: each test builds objects, advances frames with chosen time
 * steps and then looks at what ran. Lifecycle tests write calls to a journal and compare order or
 * counts; others use counters or flags inside small local components. Time is passed in as an
 * argument, so delays and waits are checked without sleeping. Some engine functions take no
 * runtime argument and work on the current one, so a runtime has to be alive when they are called.
 * Journals are declared before the runtime, because components still write to them while it is
 * torn down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Template.h"

using engine::Component;
using engine::GameObject;
using engine::Runtime;

namespace {

// Records every lifecycle call into a shared journal as "name:Step".
struct Journal {
  std::vector<std::string> entries;
  // Puts one space between entries and none at the ends, so an empty journal gives an empty text.
  std::string Joined() const {
    std::string s;
    for (const auto& e : entries) s += (s.empty() ? "" : " ") + e;
    return s;
  }
  // Compares whole entries, tag included: "a:Start" does not count "b:Start".
  int CountOf(const std::string& e) const {
    return static_cast<int>(std::count(entries.begin(), entries.end(), e));
  }
};

struct Recorder : Component {
  // Stays null until AddRecorder sets it, and steps that run before then are dropped without a
  // trace.
  Journal* journal = nullptr;
  std::string tag = "r";
  void Log(const char* step) {
    if (journal) journal->entries.push_back(tag + ":" + step);
  }
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void FixedUpdate() override { Log("Fixed"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("Late"); }
  void OnGUI() override { Log("GUI"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
};

// On an active object Awake and OnEnable run inside AddComponent, before the journal is set, and
// go unrecorded. On an inactive object they run at activation and are recorded. The journal is
// kept by address and has to outlive the component.
Recorder* AddRecorder(GameObject* go, Journal& j, std::string tag) {
  auto* r = go->AddComponent<Recorder>();
  r->journal = &j;
  r->tag = std::move(tag);
  return r;
}

}  // namespace

TEST(Runtime, FrameRunsStepsInOrder) {
  Journal j;  // outlives the runtime, whose teardown still reports
  Runtime rt;
  GameObject* go = rt.CreateObject("a");
  AddRecorder(go, j, "a");  // Awake/OnEnable ran before journal was set
  // Exactly one fixed step long, so each step of the frame appears once.
  rt.Step(0.02f);
  EXPECT_EQ(j.Joined(), "a:Start a:Fixed a:Update a:Late a:GUI");
}

TEST(Runtime, PhysicsStepsFollowScaledTime) {
  Journal j;  // outlives the runtime, whose teardown still reports
  Runtime rt;
  AddRecorder(rt.CreateObject("a"), j, "a");
  rt.Step(0.05f);  // two fixed steps, 0.01 s carried over
  EXPECT_EQ(j.CountOf("a:Fixed"), 2);
  rt.Step(0.01f);  // carried 0.01 + 0.01 = one more
  EXPECT_EQ(j.CountOf("a:Fixed"), 3);
  // Scaled time stands still, so no fixed steps are added, but Update goes on: three frames, three
  // updates.
  rt.clock().timeScale = 0.0f;
  rt.Step(0.1f);
  EXPECT_EQ(j.CountOf("a:Fixed"), 3);
  EXPECT_EQ(j.CountOf("a:Update"), 3);
  // Scaled time is 0.05 + 0.01 = 0.06. The unscaled clock also counts the frozen frame: 0.06 + 0.1
  // = 0.16.
  EXPECT_NEAR(rt.clock().time, 0.06, 1e-6);
  EXPECT_NEAR(rt.clock().unscaledTime, 0.16, 1e-6);
}

TEST(Runtime, StartRunsOnceBeforeFirstUpdateAndWaitsForEnable) {
  Journal j;  // outlives the runtime, whose teardown still reports
  Runtime rt;
  GameObject* go = rt.CreateObject("a");
  Recorder* r = AddRecorder(go, j, "a");
  // Disabled before the first frame, so Start is still owed when the component is enabled again.
  r->SetEnabled(false);
  rt.Step(0.02f);
  EXPECT_EQ(j.CountOf("a:Start"), 0);
  r->SetEnabled(true);
  rt.Step(0.02f);
  rt.Step(0.02f);
  EXPECT_EQ(j.CountOf("a:Start"), 1);
  // Three frames ran, the first of them while disabled.
  EXPECT_EQ(j.CountOf("a:Update"), 2);
}

TEST(Runtime, InactiveObjectsAwakeOnFirstActivation) {
  Journal j;  // outlives the runtime, whose teardown still reports
  Runtime rt;
  GameObject* parent = rt.CreateObject("p");
  parent->SetActive(false);
  GameObject* child = rt.CreateObject("c", parent->transform());
  EXPECT_FALSE(child->activeInHierarchy());
  // The parent is inactive, so the child's Awake is held back and the journal is in place before
  // it runs.
  AddRecorder(child, j, "c");
  rt.Step(0.02f);
  EXPECT_EQ(j.Joined(), "");
  parent->SetActive(true);
  // No frame runs in between: activation wakes the child within the SetActive call, and Awake
  // comes before OnEnable.
  EXPECT_EQ(j.Joined(), "c:Awake c:OnEnable");
  parent->SetActive(false);
  EXPECT_EQ(j.entries.back(), "c:OnDisable");
}

TEST(Runtime, DestroyIsDeferredToFrameEndAndTakesChildren) {
  Journal j;  // outlives the runtime, whose teardown still reports
  Runtime rt;
  GameObject* parent = rt.CreateObject("p");
  GameObject* child = rt.CreateObject("c", parent->transform());
  AddRecorder(parent, j, "p");
  AddRecorder(child, j, "c");
  rt.Step(0.02f);
  // Drops the entries of the first frame, so only what the destruction causes is left to read.
  j.entries.clear();

  struct Killer : Component {
    GameObject* victim = nullptr;
    bool sawVictim = false;
    void Update() override {
      if (!victim) return;
      // Only asks for the destruction. The object stays intact until the frame ends, which the
      // next line depends on.
      runtime().Destroy(victim);
      sawVictim = victim->name() == "p";  // still readable in this frame
      // Cleared so that a later Update does not touch the freed object.
      victim = nullptr;
    }
  };
  // Lives on an object outside the doomed tree, so its result can still be read after the frame.
  auto* killer = rt.CreateObject("k")->AddComponent<Killer>();
  killer->victim = parent;
  rt.Step(0.02f);  // killer starts this frame and destroys during Update
  EXPECT_TRUE(killer->sawVictim);
  EXPECT_EQ(rt.Find("p"), nullptr);
  EXPECT_EQ(rt.Find("c"), nullptr);
  // Only "k" is left; the child went with its parent.
  EXPECT_EQ(rt.objectCount(), 1u);
  // Summed on purpose: both objects must report once, in whichever order.
  EXPECT_EQ(j.CountOf("p:OnDisable") + j.CountOf("c:OnDisable"), 2);
  EXPECT_EQ(j.CountOf("p:OnDestroy") + j.CountOf("c:OnDestroy"), 2);
}

TEST(Runtime, ObjectsCreatedDuringUpdateStartNextFrame) {
  Journal j;  // outlives the runtime, whose teardown still reports
  Runtime rt;
  struct Spawner : Component {
    Journal* j = nullptr;
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      // The free function creates the object in the current runtime, in the middle of that
      // runtime's Update pass.
      AddRecorder(engine::CreateObject("spawned"), *j, "s");
    }
  };
  // The journal is assigned after AddComponent but before the first frame, so Update never finds
  // it null.
  rt.CreateObject("sp")->AddComponent<Spawner>()->j = &j;
  rt.Step(0.02f);
  EXPECT_EQ(j.CountOf("s:Update"), 0);
  rt.Step(0.02f);
  EXPECT_EQ(j.CountOf("s:Start"), 1);
  EXPECT_EQ(j.CountOf("s:Update"), 1);
}

TEST(Runtime, TemplateWakesComponentsAfterTheTreeIsBuilt) {
  Runtime rt;
  struct NeedsChild : Component {
    GameObject* child = nullptr;
    bool childSetAtAwake = false;
    void Awake() override { childSetAtAwake = child != nullptr; }
  };
  // The component is added before its child exists. If it woke inside AddComponent, Awake would
  // see a null child, so Instantiate has to hold Awake back until this function returns.
  engine::Template t{"thing", [](GameObject& root) {
                       auto* c = root.AddComponent<NeedsChild>();
                       c->child = engine::CreateObject("marker", root.transform());
                     }};
  GameObject* parent = rt.CreateObject("parent");
  parent->transform()->SetLocalPosition({1, 0, 0});
  GameObject* inst = engine::Instantiate(t, parent->transform());
  ASSERT_NE(inst, nullptr);
  EXPECT_TRUE(inst->GetComponent<NeedsChild>()->childSetAtAwake);
  EXPECT_EQ(inst->transform()->parent(), parent->transform());
  EXPECT_EQ(inst->transform()->Find("marker")->gameObject()->name(), "marker");
  // A template without a build function gives null instead of an empty object.
  EXPECT_EQ(engine::Instantiate(engine::Template{"empty", {}}, nullptr), nullptr);
}

TEST(Transform, WorldValuesThroughParents) {
  Runtime rt;
  GameObject* p = rt.CreateObject("p");
  p->transform()->SetLocalPosition({1, 0, 0});
  p->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
  p->transform()->SetLocalScale({2, 2, 2});
  GameObject* c = rt.CreateObject("c", p->transform());
  c->transform()->SetLocalPosition({0, 0, 1});
  // The local point (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0),
  // and moved by the parent's position to (3, 0, 0).
  engine::Vector3 w = c->transform()->position();
  EXPECT_NEAR(w.x, 3, 1e-5);
  EXPECT_NEAR(w.z, 0, 1e-5);
  EXPECT_NEAR(c->transform()->lossyScale().x, 2, 1e-6);

  // Takes world coordinates, so the local position has to be worked back through the parent's
  // rotation and scale.
  c->transform()->SetPosition({1, 5, 1});
  EXPECT_NEAR(c->transform()->position().y, 5, 1e-5);
  EXPECT_NEAR(c->transform()->position().z, 1, 1e-5);

  // Reparent keeping world values, then to the root.
  GameObject* q = rt.CreateObject("q");
  q->transform()->SetLocalPosition({0, 1, 0});
  c->transform()->SetParent(q->transform());
  // The new parent sits at y = 1, so the local y has to become 4 to keep the child at world height
  // 5.
  EXPECT_NEAR(c->transform()->position().y, 5, 1e-5);
  EXPECT_NEAR(c->transform()->lossyScale().x, 2, 1e-5);
  EXPECT_EQ(p->transform()->childCount(), 0);
  EXPECT_EQ(q->transform()->GetChild(0), c->transform());
  // A parent cannot become a child of its own descendant.
  q->transform()->SetParent(c->transform());
  // The request is ignored and q stays a root. Accepting it would close a loop of parents.
  EXPECT_EQ(q->transform()->parent(), nullptr);
}

TEST(DelayedCalls, RunWhenDueAndCancelOnDisableAndDestroy) {
  Runtime rt;
  struct Host : Component {};
  auto* a = rt.CreateObject("a")->AddComponent<Host>();
  auto* b = rt.CreateObject("b")->AddComponent<Host>();
  auto* c = rt.CreateObject("c")->AddComponent<Host>();
  int fa = 0, fb = 0, fc = 0, rep = 0;
  // All three calls are due at 2 s under the same name, which shows that names are kept apart per
  // component.
  a->Invoke("Next", 2.0f, [&] { ++fa; });
  b->Invoke("Next", 2.0f, [&] { ++fb; });
  c->Invoke("Next", 2.0f, [&] { ++fc; });
  a->InvokeRepeating("Tick", 0.0f, 0.15f, [&] { ++rep; });
  EXPECT_TRUE(a->IsInvoking("Next"));

  rt.RunFor(1.0f);
  b->SetEnabled(false);          // disabling cancels
  rt.Destroy(c->gameObject());   // destroying cancels
  // Now at 1.9 s, just short of the due time.
  rt.RunFor(0.9f);
  EXPECT_EQ(fa, 0);
  rt.RunFor(0.2f);  // now past 2 s
  EXPECT_EQ(fa, 1);
  EXPECT_EQ(fb, 0);
  EXPECT_EQ(fc, 0);
  EXPECT_FALSE(a->IsInvoking("Next"));
  // 2.1 s at 0.15 s intervals from 0: 0, 0.15, ..., 2.1 (15 calls, within a frame).
  EXPECT_GE(rep, 14);
  EXPECT_LE(rep, 15);
  a->CancelInvoke("Tick");
  // Another second would bring at least six more calls at this interval if the cancel had failed.
  int before = rep;
  rt.RunFor(1.0f);
  EXPECT_EQ(rep, before);
}

TEST(Routines, WaitSecondsFramesAndConditions) {
  Runtime rt;
  struct Host : Component {
    std::vector<std::string> log;
    bool flag = false;
    // Each entry marks the end of one wait, so the length of the log tells how far the routine has
    // come.
    engine::Routine Run() {
      log.push_back("begin@" + std::to_string(engine::Time::frameCount()));
      co_await engine::NextFrame{};
      log.push_back("frame@" + std::to_string(engine::Time::frameCount()));
      co_await engine::WaitSeconds{0.5f};
      log.push_back("half");
      co_await engine::WaitUntil{[this] { return flag; }};
      log.push_back("flag");
    }
  };
  auto* h = rt.CreateObject("h")->AddComponent<Host>();
  rt.Step(0.1f);  // frame 1
  int id = h->StartCoroutine(h->Run());
  ASSERT_EQ(h->log.size(), 1u);  // ran to its first wait at once
  EXPECT_EQ(h->log[0], "begin@1");
  rt.Step(0.1f);
  EXPECT_EQ(h->log.back(), "frame@2");
  // Frames are whole: 0.35 s in frames of 0.1 s takes four of them, 0.4 s in all and still short
  // of 0.5 s. The next frame completes the wait.
  rt.RunFor(0.35f, 0.1f);
  EXPECT_EQ(h->log.size(), 2u);
  rt.Step(0.1f);
  EXPECT_EQ(h->log.back(), "half");
  // The condition is still false, so the routine stays put however many frames pass.
  rt.RunFrames(3);
  EXPECT_EQ(h->log.size(), 3u);
  h->flag = true;
  rt.Step(0.1f);
  EXPECT_EQ(h->log.back(), "flag");
  // A routine that ran to its end no longer counts as running under its id.
  EXPECT_FALSE(rt.IsRoutineRunning(id));
}

TEST(Routines, StopWithDeactivationAndDestroyAndSurviveSelfStop) {
  Runtime rt;
  struct Host : Component {
    int ticks = 0;
    engine::Routine Loop() {
      for (;;) {
        ++ticks;
        co_await engine::NextFrame{};
      }
    }
    engine::Routine StopSelf() {
      co_await engine::NextFrame{};
      // The body carries on to its next wait, so the stopped routine can't be freed while it is
      // still executing.
      StopAllCoroutines();  // stops itself while running
      ++ticks;
      co_await engine::NextFrame{};
      ticks += 100;  // never reached
    }
    engine::Routine Throw() {
      // Waiting first moves the exception out of StartCoroutine and into a frame, where the
      // runtime has to catch it.
      co_await engine::NextFrame{};
      throw std::runtime_error("boom");
    }
  };
  auto* a = rt.CreateObject("a")->AddComponent<Host>();
  a->StartCoroutine(a->Loop());
  rt.RunFrames(2);
  // One tick at once when the routine starts, then one in each of the two frames.
  EXPECT_EQ(a->ticks, 3);
  // Deactivating ends the routine for good. Activating the object again does not resume it, so the
  // count stays at 3.
  a->gameObject()->SetActive(false);
  a->gameObject()->SetActive(true);
  rt.RunFrames(2);
  EXPECT_EQ(a->ticks, 3);

  auto* b = rt.CreateObject("b")->AddComponent<Host>();
  b->StartCoroutine(b->StopSelf());
  rt.RunFrames(3);
  // The line after the stop still ran once, but the wait that follows it was never resumed.
  EXPECT_EQ(b->ticks, 1);

  engine::Log::ClearLines();
  auto* c = rt.CreateObject("c")->AddComponent<Host>();
  int id = c->StartCoroutine(c->Throw());
  rt.RunFrames(2);
  EXPECT_FALSE(rt.IsRoutineRunning(id));
  EXPECT_TRUE(engine::Log::Contains("boom"));

  auto* d = rt.CreateObject("d")->AddComponent<Host>();
  d->StartCoroutine(d->Loop());
  rt.Destroy(d->gameObject());
  rt.RunFrames(2);  // the routine is gone with its owner: no use after free
  EXPECT_EQ(rt.Find("d"), nullptr);
}

TEST(Messages, SendUpwardsReachesNearestHandler) {
  Runtime rt;
  struct Receiver : Component {
    std::string got;
    void Awake() override {
      // The cast needs exactly a std::string. A sender that passes a bare literal would put a
      // const char* in the std::any, and the cast would throw.
      RegisterMessage("SetSelectedTool", [this](const std::any& a) { got = std::any_cast<std::string>(a); });
    }
  };
  struct Plain : Component {};
  GameObject* top = rt.CreateObject("top");
  auto* outer = top->AddComponent<Receiver>();
  GameObject* mid = rt.CreateObject("mid", top->transform());
  auto* inner = mid->AddComponent<Receiver>();
  GameObject* leaf = rt.CreateObject("leaf", mid->transform());
  // Has no handler of its own, so the search has to climb from leaf to mid. It stops there, and
  // the outer receiver gets nothing.
  auto* sender = leaf->AddComponent<Plain>();
  EXPECT_TRUE(sender->SendMessageUpwards("SetSelectedTool", std::string("墙")));
  EXPECT_EQ(inner->got, "墙");
  EXPECT_EQ(outer->got, "");
  // With no handler anywhere up to the top, the result is false.
  EXPECT_FALSE(sender->SendMessageUpwards("Unknown"));
}

TEST(Event, RemovalDuringInvokeIsSafe) {
  engine::Event<int> ev;
  std::vector<int> calls;
  // Declared ahead of the first handler, which captures it by reference and reads it only when
  // invoked. By then the second Add has filled it in.
  engine::Event<int>::Token second = 0;
  ev.Add([&](int v) {
    calls.push_back(v);
    ev.Remove(second);                       // remove a later handler
    ev.Add([&](int w) { calls.push_back(w * 100); });  // added: runs next time
  });
  second = ev.Add([&](int v) { calls.push_back(-v); });
  ev.Invoke(1);
  // The removed handler is skipped in the same round, or -1 would be here, and the added one does
  // not run yet, or 100 would be.
  EXPECT_EQ(calls, (std::vector<int>{1}));
  // The first handler and the one it added.
  EXPECT_EQ(ev.Count(), 2);
  calls.clear();
  ev.Invoke(2);
  // The first handler gives 2 and the one added last time gives 200. The handler added in this
  // round waits again, and removing the old token a second time does no harm.
  EXPECT_EQ(calls, (std::vector<int>{2, 200}));
}

TEST(Input, TapIsBeganThenEndedThenGone) {
  Runtime rt;
  engine::Input& in = rt.input();
  in.InjectTouchDown(0, {10, 20});
  // Down and up arrive before a single frame has run. They are spread over two frames, so a quick
  // tap still shows its Began phase.
  in.InjectTouchUp(0);
  rt.Step(0.02f);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, engine::TouchPhase::Began);
  rt.Step(0.02f);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, engine::TouchPhase::Ended);
  rt.Step(0.02f);
  EXPECT_EQ(in.touchCount(), 0);

  in.InjectTouchDown(3, {0, 0});
  rt.Step(0.02f);
  in.InjectTouchMove(3, {5, 5});
  rt.Step(0.02f);
  // The argument is a position in the list of touches, not the finger id: finger 3 is the only
  // touch and so has index 0.
  EXPECT_EQ(in.GetTouch(0).phase, engine::TouchPhase::Moved);
  EXPECT_EQ(in.GetTouch(0).deltaPosition, (engine::Vector2{5, 5}));
  rt.Step(0.02f);
  // No move came in before this frame, so the finger is held but still.
  EXPECT_EQ(in.GetTouch(0).phase, engine::TouchPhase::Stationary);

  // One press is played out over two frames: down in the first, up in the second.
  in.InjectKeyPress(engine::KeyCode::Escape);
  rt.Step(0.02f);
  EXPECT_TRUE(in.GetKeyDown(engine::KeyCode::Escape));
  rt.Step(0.02f);
  EXPECT_TRUE(in.GetKeyUp(engine::KeyCode::Escape));
  EXPECT_FALSE(in.GetKey(engine::KeyCode::Escape));
}

TEST(Runtime, CurrentIsTheNewestLiveRuntime) {
  // Held by pointers so the test can choose the order in which the runtimes end.
  auto a = std::make_unique<Runtime>();
  auto b = std::make_unique<Runtime>();
  EXPECT_EQ(&Runtime::Current(), b.get());
  // Ending the older runtime must leave the newer one current.
  a.reset();  // out of order
  EXPECT_EQ(&Runtime::Current(), b.get());
  b.reset();
  EXPECT_FALSE(Runtime::HasCurrent());
}

TEST(Runtime, DestroyImmediateForgetsPendingRequestsInTheTree) {
  Runtime rt;
  GameObject* parent = rt.CreateObject("p");
  GameObject* child = rt.CreateObject("c", parent->transform());
  struct Plain : Component {};
  // Sits on its own object, so that one pending request is for an object and the other for a
  // component.
  auto* comp = rt.CreateObject("c2", parent->transform())->AddComponent<Plain>();
  rt.Destroy(child);
  rt.Destroy(comp);
  // Frees the whole tree at once, while both requests still wait for the end of a frame.
  rt.DestroyImmediate(parent);
  rt.Step(0.02f);  // must not touch the freed child or component
  EXPECT_EQ(rt.objectCount(), 0u);
}

TEST(Transform, SiblingOrderForChildrenAndRoots) {
  Runtime rt;
  GameObject* a = rt.CreateObject("a");
  GameObject* b = rt.CreateObject("b");
  GameObject* c = rt.CreateObject("c", a->transform());
  GameObject* d = rt.CreateObject("d", a->transform());
  // Moves d ahead of c, which shifts c from index 0 to 1.
  d->transform()->SetSiblingIndex(0);
  EXPECT_EQ(a->transform()->GetChild(0), d->transform());
  EXPECT_EQ(c->transform()->GetSiblingIndex(), 1);
  // Objects without a parent are ordered among themselves in the same way.
  b->transform()->SetSiblingIndex(0);
  EXPECT_EQ(rt.roots().front(), b);
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
}

TEST(Runtime, AnExceptionInOneComponentIsLoggedAndTheFrameGoesOn) {
  // The log outlives each runtime, so old lines are removed before messages are searched for.
  engine::Log::ClearLines();
  Runtime rt;
  struct Thrower : Component {
    void Start() override { throw std::runtime_error("bad start"); }
    void Update() override { throw std::runtime_error("bad update"); }
  };
  struct Counter : Component {
    int updates = 0;
    void Update() override { ++updates; }
  };
  rt.CreateObject("thrower")->AddComponent<Thrower>();
  auto* counter = rt.CreateObject("counter")->AddComponent<Counter>();
  int delayed = 0;
  // Both calls are due at once, and the one that throws is queued first. The other has to run
  // regardless.
  counter->Invoke("Boom", 0.0f, [] { throw std::logic_error("bad call"); });
  counter->Invoke("After", 0.0f, [&] { ++delayed; });
  rt.RunFrames(3);
  // One update per frame: the exceptions thrown on the other object cost the counter nothing.
  EXPECT_EQ(counter->updates, 3);
  EXPECT_EQ(delayed, 1);
  EXPECT_TRUE(engine::Log::Contains("exception in Start of a component on 'thrower': bad start"));
  // Update is still called on a component whose Start threw.
  EXPECT_TRUE(engine::Log::Contains("exception in Update of a component on 'thrower': bad update"));
  EXPECT_TRUE(engine::Log::Contains("bad call"));
}

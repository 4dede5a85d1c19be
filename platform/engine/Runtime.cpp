/*
 * Step drives everything here: it advances the clock, starts waiting components, walks the
 * per-step lists, runs delayed calls and routines, then carries out destroys and scene loading. A
 * component enters through Register, which queues its Start and either wakes it or leaves that to
 * EndBuild. Destroy only marks and queues; ProcessDestroys and DestroyTree later call the handlers
 * and free the memory. The walks go by index while handlers change the lists, so removal writes
 * null into a slot, and CompactRegistries closes the holes as the last act of a frame.
 */
#include "Runtime.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>

#include "Component.h"
#include "Log.h"

namespace engine {
namespace {
// Live runtimes, newest last; the newest is current.
std::vector<Runtime*>& LiveRuntimes() {
  // Built on first use, so a Runtime constructed during static initialisation finds the list
  // ready.
  static std::vector<Runtime*> live;
  return live;
}
// Slack in seconds for comparing sums of float time steps, whose rounding would otherwise add or
// drop a whole step.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// scenes_ is declared last, so the loader receives a runtime whose other members already exist.
Runtime::Runtime() : scenes_(std::make_unique<SceneLoader>(*this)) { LiveRuntimes().push_back(this); }

Runtime::~Runtime() {
  // Tear the scene down as an unload would: OnDisable and OnDestroy on everything.
  while (!roots_.empty()) DestroyImmediate(roots_.back());
  // What remains are routines the teardown did not stop, such as those without an owner. The
  // entries hold bare handles, so the coroutine frames must be destroyed by hand.
  for (RoutineEntry& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  // Unlisted last, so handlers run by the teardown above still find a current runtime through the
  // static facades.
  std::erase(LiveRuntimes(), this);
}

Runtime& Runtime::Current() {
  assert(!LiveRuntimes().empty() && "no engine::Runtime exists");
  return *LiveRuntimes().back();
}

bool Runtime::HasCurrent() { return !LiveRuntimes().empty(); }

// ---------------------------------------------------------------- objects

GameObject* Runtime::CreateObject(std::string name, Transform* parent) {
  auto* object = new GameObject(this, std::move(name));
  // The size before the append is the slot the object is about to take; DestroyTree uses it to
  // remove the object without a search.
  object->registryIndex_ = objects_.size();
  objects_.emplace_back(object);
  if (parent) {
    object->transform_.parent_ = parent;
    parent->children_.push_back(&object->transform_);
    object->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
  } else {
    roots_.push_back(object);
  }
  return object;
}

void Runtime::Register(Component* c) {
  c->registryIndex_ = components_.size();
  components_.push_back(c);
  // Bit k of steps_ puts the component in list k, so a mask of binary 101 enters lists 0 and 2.
  // The remembered slot lets SetStep and Unregister clear the entry directly.
  for (unsigned k = 0; k < kStepKinds; ++k) {
    if (!(c->steps_ & (1u << k))) continue;
    c->stepIndex_[k] = stepLists_[k].size();
    stepLists_[k].push_back(c);
  }
  // Queued before Wake, so components added by this one's Awake come after it in Start order, and
  // Wake sees the flag and does not queue it twice.
  c->awaitingStart_ = true;
  pendingStart_.push_back(c);
  if (buildDepth_ > 0) {
    pendingAwake_.push_back(c);
  } else {
    Wake(c);
  }
}

void Runtime::EndBuild() {
  assert(buildDepth_ > 0);
  // Builds nest: with two open, the first EndBuild lowers the depth to 1 and wakes nothing.
  if (--buildDepth_ > 0) return;
  // The list is taken out first, because an Awake may open another build that appends to
  // pendingAwake_ during this loop.
  std::vector<Component*> pending;
  pending.swap(pendingAwake_);
  for (Component* c : pending) Wake(c);
}

// Returns without effect for an inactive object; RefreshActive calls it again on activation.
// awoken_ and onEnableCalled_ are set before their handlers, so a nested Wake cannot repeat them.
void Runtime::Wake(Component* c) {
  if (c->destroyRequested_ || !c->gameObject_->activeInHierarchy()) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    Guarded("Awake", c, [c] { c->Awake(); });
  }
  // All conditions are read again, since Awake may have disabled or destroyed the component or
  // deactivated its object.
  if (c->enabled_ && !c->onEnableCalled_ && !c->destroyRequested_ &&
      c->gameObject_->activeInHierarchy()) {
    c->onEnableCalled_ = true;
    Guarded("OnEnable", c, [c] { c->OnEnable(); });
    if (!c->started_ && !c->awaitingStart_) {
      c->awaitingStart_ = true;
      pendingStart_.push_back(c);
    }
  }
}

void Runtime::Disable(Component* c, bool objectDeactivated) {
  if (c->onEnableCalled_) {
    c->onEnableCalled_ = false;
    Guarded("OnDisable", c, [c] { c->OnDisable(); });
  }
  // Delayed calls end with either kind of disabling, but routines keep running when just the
  // component is disabled.
  CancelDelayedCalls(c);
  if (objectDeactivated) StopRoutinesOf(c);
}

void Runtime::RefreshActive(GameObject* object) {
  const Transform* parent = object->transform_.parent();
  bool now = object->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy());
  // An unchanged state ends the descent: the children's state depends on this one, so nothing
  // below can change either.
  if (now == object->activeInHierarchy_) return;
  object->activeInHierarchy_ = now;
  // Index loops: handlers may add components or children.
  for (size_t i = 0; i < object->components_.size(); ++i) {
    Component* c = object->components_[i].get();
    if (now) {
      if (buildDepth_ == 0) Wake(c);
    } else {
      Disable(c, true);
    }
  }
  // Copied because handlers run during the descent may change the child list.
  std::vector<Transform*> children = object->transform_.children();
  for (Transform* child : children) RefreshActive(child->gameObject());
}

// Marks the whole subtree but queues just its top. Everything stays allocated until
// ProcessDestroys, so pointers to it hold for the rest of the frame, and a second request does
// nothing.
void Runtime::Destroy(GameObject* object) {
  if (!object || object->destroyRequested_) return;
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->destroyRequested_ = true;
    for (auto& c : g->components_) c->destroyRequested_ = true;
    for (Transform* child : g->transform_.children()) stack.push_back(child->gameObject());
  }
  destroyObjects_.push_back(object);
}

void Runtime::Destroy(Component* component) {
  if (!component || component->destroyRequested_) return;
  component->destroyRequested_ = true;
  destroyComponents_.push_back(component);
}

void Runtime::DestroyImmediate(GameObject* object) {
  if (!object) return;
  Destroy(object);
  // The request just queued, or an earlier one, is withdrawn; otherwise ProcessDestroys would
  // later visit a deleted object.
  std::erase(destroyObjects_, object);
  DestroyTree(object);
}

void Runtime::ProcessDestroys() {
  // Handlers may destroy more; loop until nothing is pending.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<Component*> comps;
    comps.swap(destroyComponents_);
    for (Component* c : comps) {
      GameObject* g = c->gameObject_;
      if (g->destroyRequested_) continue;  // goes with its object below
      if (c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        Guarded("OnDisable", c, [c] { c->OnDisable(); });
      }
      if (c->awoken_) Guarded("OnDestroy", c, [c] { c->OnDestroy(); });
      CancelDelayedCalls(c);
      StopRoutinesOf(c);
      Unregister(c);
      // The queue must forget the component before the next line, which frees it.
      std::erase(pendingStart_, c);
      std::erase_if(g->components_, [c](const auto& p) { return p.get() == c; });
    }

    std::vector<GameObject*> objects;
    objects.swap(destroyObjects_);
    // If a child and then its parent were destroyed, both are queued. The child's parent is
    // marked, so only the parent is kept as a top and the child is freed once, with its tree.
    std::vector<GameObject*> tops;
    for (GameObject* g : objects) {
      const Transform* p = g->transform_.parent();
      if (!(p && p->gameObject()->destroyRequested_)) tops.push_back(g);
    }
    for (GameObject* g : tops) DestroyTree(g);
  }
}

// Works in passes: OnDisable across the tree, then OnDestroy across the tree, then deletion.
// Handlers can therefore still reach any object of the tree.
void Runtime::DestroyTree(GameObject* top) {
  std::vector<GameObject*> tree;
  std::vector<GameObject*> stack{top};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    tree.push_back(g);
    const auto& kids = g->transform_.children();
    // Pushed in reverse so the stack yields siblings in order: with children A and B, B goes in
    // first and A comes out first.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
  }
  // Forget pending requests for anything in the tree (DestroyImmediate path).
  if (!destroyObjects_.empty())
    std::erase_if(destroyObjects_, [top](GameObject* g) { return g->transform_.IsChildOf(&top->transform_); });
  if (!destroyComponents_.empty())
    std::erase_if(destroyComponents_,
                  [top](Component* c) { return c->gameObject_->transform_.IsChildOf(&top->transform_); });
  for (GameObject* g : tree) {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      // Repeats the mark for components added after Destroy went over the tree.
      c->destroyRequested_ = true;
      if (c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        Guarded("OnDisable", c, [c] { c->OnDisable(); });
      }
    }
  }
  for (GameObject* g : tree) {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->awoken_) Guarded("OnDestroy", c, [c] { c->OnDestroy(); });
      CancelDelayedCalls(c);
      StopRoutinesOf(c);
      Unregister(c);
      if (c->awaitingStart_) std::erase(pendingStart_, c);
      if (!pendingAwake_.empty()) std::erase(pendingAwake_, c);
    }
  }
  top->transform_.DetachFromParent();
  for (GameObject* g : tree) {
    size_t idx = g->registryIndex_;
    // The last object fills the gap: removing slot 1 of 4 moves slot 3 into 1 and renumbers it.
    // Renumbering comes before the pop because the removed object may itself be last, and its slot
    // would then be gone.
    objects_[idx].swap(objects_.back());
    objects_[idx]->registryIndex_ = idx;
    objects_.pop_back();  // deletes g
  }
}

void Runtime::RemoveRoot(GameObject* object) {
  // Search from the back: the root most often moved is the one just made.
  auto it = std::find(roots_.rbegin(), roots_.rend(), object);
  // A reverse iterator's base lies one past its element, so it is advanced once first: for the
  // last of three roots this gives index 2, not the end.
  if (it != roots_.rend()) roots_.erase(std::next(it).base());
}

// Asking for the state already held does nothing. Switching a step off and on again gives the
// component a new slot at the end of the walk.
void Runtime::SetStep(Component* c, StepKind step, bool on) {
  const unsigned bit = 1u << step;
  if (on == ((c->steps_ & bit) != 0) || c->destroyRequested_) return;
  auto& list = stepLists_[step];
  if (on) {
    c->steps_ |= bit;
    c->stepIndex_[step] = list.size();
    list.push_back(c);
  } else {
    c->steps_ &= ~bit;
    // Cleared, not erased, as ForEachLive may be walking this list and relies on its length and
    // positions.
    list[c->stepIndex_[step]] = nullptr;
    ++removedSteps_[step];
  }
}

void Runtime::Unregister(Component* c) {
  components_[c->registryIndex_] = nullptr;
  ++removedComponents_;
  for (unsigned k = 0; k < kStepKinds; ++k) {
    if (!(c->steps_ & (1u << k))) continue;
    stepLists_[k][c->stepIndex_[k]] = nullptr;
    ++removedSteps_[k];
  }
}

void Runtime::CompactRegistries() {
  // Compacting only once a list is a quarter holes keeps per-frame cost flat
  // when a few components come and go every frame.
  if (removedComponents_ * 4 > components_.size()) {
    std::erase(components_, nullptr);
    // Erasing keeps the order but shifts positions; a stale index would make a later Unregister
    // clear another component's slot.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
    removedComponents_ = 0;
  }
  for (unsigned k = 0; k < kStepKinds; ++k) {
    auto& list = stepLists_[k];
    // With 100 entries, 25 holes are left alone and 26 trigger compaction.
    if (removedSteps_[k] * 4 <= list.size()) continue;
    std::erase(list, nullptr);
    for (size_t i = 0; i < list.size(); ++i) list[i]->stepIndex_[k] = i;
    removedSteps_[k] = 0;
  }
}

GameObject* Runtime::Find(std::string_view name) const {
  std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    // Skipping an object skips its children as well, since they are never pushed.
    if (!g->activeInHierarchy() || g->destroyRequested_) continue;
    if (g->name() == name) return g;
    const auto& kids = g->transform()->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
  }
  return nullptr;
}

std::vector<GameObject*> Runtime::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    if (!g->activeInHierarchy() || g->destroyRequested_) continue;
    if (g->tag() == tag) out.push_back(g);
    const auto& kids = g->transform()->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
  }
  return out;
}

GameObject* Runtime::FindWithTag(std::string_view tag) const {
  // Gathers every match before taking the first, so it costs a full walk of the active objects.
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

// ---------------------------------------------------------------- frames

template <class F>
void Runtime::ForEachLive(StepKind step, F&& fn) {
  auto& list = stepLists_[step];
  const size_t n = list.size();  // components added during the walk wait
  for (size_t i = 0; i < n; ++i) {
    // Read by index each time, as a handler may grow the list and move its storage. State is
    // checked at the visit, so a component disabled by an earlier handler is passed over in the
    // same walk.
    Component* c = list[i];
    if (c && c->started_ && c->isActiveAndEnabled()) fn(c);
  }
}

void Runtime::Step(float dt) {
  clock_.frameCount += 1;
  clock_.unscaledDeltaTime = dt;
  // At a timeScale of 0 the scaled clock and the fixed steps stand still, while Update still runs.
  clock_.deltaTime = dt * clock_.timeScale;
  clock_.unscaledTime += dt;
  clock_.time += clock_.deltaTime;
  // Cleared here and not at the end, so the labels of a frame can be read until the next one
  // begins.
  guiLabels_.clear();

  input_.BeginFrame();
  RunStarts();
  RunFixedSteps();
  ForEachLive(kUpdateStep, [](Component* c) { Guarded("Update", c, [c] { c->Update(); }); });
  RunDelayedCalls();
  RunRoutines();
  ForEachLive(kLateStep, [](Component* c) { Guarded("LateUpdate", c, [c] { c->LateUpdate(); }); });
  ForEachLive(kGuiStep, [](Component* c) { Guarded("OnGUI", c, [c] { c->OnGUI(); }); });
  ProcessDestroys();
  scenes_->AdvanceAtFrameEnd();
  CompactRegistries();
}

void Runtime::RunFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

void Runtime::RunFor(float seconds, float dt) {
  double elapsed = 0.0;
  // With dt 0.01f, 100 frames sum to slightly under 1, and without the slack a request for 1
  // second would run 101. dt must be above zero for the loop to end.
  while (elapsed < seconds - kTimeEpsilon) {
    Step(dt);
    elapsed += dt;
  }
}

void Runtime::RunStarts() {
  std::vector<Component*> waiting;
  // Index loop: a Start may add components, which start in this frame too.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    c->awaitingStart_ = false;
    if (c->started_ || c->destroyRequested_) continue;
    if (!c->isActiveAndEnabled()) {
      c->awaitingStart_ = true;  // starts once enabled and active
      waiting.push_back(c);
      continue;
    }
    // Set before the call, so a Start that throws is not tried again.
    c->started_ = true;
    Guarded("Start", c, [c] { c->Start(); });
  }
  // The queue now holds just the components that are still disabled or inactive, in their old
  // order.
  pendingStart_.swap(waiting);
}

void Runtime::RunFixedSteps() {
  fixedAccumulator_ += clock_.deltaTime;
  float frameDelta = clock_.deltaTime;
  inFixedStep_ = true;
  // With a fixed step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over; the next such
  // frame starts from 0.06 and runs three.
  while (fixedAccumulator_ + kTimeEpsilon >= clock_.fixedDeltaTime) {
    fixedAccumulator_ -= clock_.fixedDeltaTime;
    clock_.fixedTime += clock_.fixedDeltaTime;
    // FixedUpdate handlers reading Time::deltaTime get the fixed step; the frame's own value is
    // put back after the loop.
    clock_.deltaTime = clock_.fixedDeltaTime;
    ForEachLive(kFixedStep, [](Component* c) { Guarded("FixedUpdate", c, [c] { c->FixedUpdate(); }); });
  }
  inFixedStep_ = false;
  clock_.deltaTime = frameDelta;
}

// ---------------------------------------------------------------- application events

void Runtime::SetPaused(bool paused) {
  // Components added by a handler are not told. Disabled ones are, since only Awake having run is
  // required.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = components_[i]; c && c->awoken_ && !c->destroyRequested_) Guarded("OnApplicationPause", c, [c, paused] { c->OnApplicationPause(paused); });
}

void Runtime::Quit() {
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = components_[i]; c && c->awoken_ && !c->destroyRequested_) Guarded("OnApplicationQuit", c, [c] { c->OnApplicationQuit(); });
  // Only recorded, and only after the handlers, which still read false during a first Quit.
  quitRequested_ = true;
}

// ---------------------------------------------------------------- facades

void LogEscapedException(const char* step, const Component* c) {
  std::string where = std::string(step) + " of a component";
  if (c && c->gameObject()) where += " on '" + c->gameObject()->name() + "'";
  try {
    // Rethrows the exception being handled, so this must be called from inside a catch block, as
    // Guarded does; elsewhere the bare throw terminates the program.
    throw;
  } catch (const std::exception& e) {
    Log::Error("exception in " + where + ": " + e.what());
  } catch (...) {
    Log::Error("unknown exception in " + where);
  }
}

GameObject* CreateObject(std::string name, Transform* parent) {
  return Runtime::Current().CreateObject(std::move(name), parent);
}
void Destroy(GameObject* object) { Runtime::Current().Destroy(object); }
void Destroy(Component* component) { Runtime::Current().Destroy(component); }

float Time::deltaTime() { return Runtime::Current().clock().deltaTime; }
float Time::unscaledDeltaTime() { return Runtime::Current().clock().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(Runtime::Current().clock().time); }
float Time::unscaledTime() { return static_cast<float>(Runtime::Current().clock().unscaledTime); }
// The sum of the dt values given to Step, not a wall clock, so it stands still within a frame.
float Time::realtimeSinceStartup() { return static_cast<float>(Runtime::Current().clock().unscaledTime); }
float Time::fixedDeltaTime() { return Runtime::Current().clock().fixedDeltaTime; }
float Time::timeScale() { return Runtime::Current().clock().timeScale; }
// Negative scales become 0, so scaled time never runs backwards through this setter.
void Time::SetTimeScale(float scale) { Runtime::Current().clock().timeScale = scale < 0 ? 0 : scale; }
long Time::frameCount() { return Runtime::Current().clock().frameCount; }

int Screen::width() { return Runtime::Current().screen().width; }
int Screen::height() { return Runtime::Current().screen().height; }
ScreenState& Screen::state() { return Runtime::Current().screen(); }

}  // namespace engine

#pragma once
// The runtime: owns every scene object, the clock, input and the schedules
// of delayed calls and routines, and runs one frame at a time:
//
//   input -> Start of new components -> physics steps (FixedUpdate, fixed
//   0.02 s, as many as the scaled time calls for) -> Update -> routines and
//   due delayed calls -> LateUpdate -> OnGUI -> end-of-frame destroys ->
//   a background scene load's progress or switch (SceneLoader).
//
// One Runtime is current per process (the newest still alive); the static
// facades (Time, Screen, CreateObject, Destroy ...) use it. Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Color.h"
#include "GameObject.h"
#include "Input.h"
#include "Routine.h"
#include "SceneLoader.h"
#include "Screen.h"
#include "Time.h"

namespace engine {

class Component;

// A text drawn by the immediate-mode GUI pass this frame (diagnostics), in
// screen pixels from the top left, without background.
struct GuiLabel {
  float x, y, width, height;
  std::string text;
  Color color = Color::white();
  int fontSize = 14;
};

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static bool HasCurrent();

  // --- objects
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Marks the object (and so its children) for destruction at the end of the frame.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Destroys at once; for teardown paths outside a frame.
  void DestroyImmediate(GameObject* object);
  const std::vector<GameObject*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }
  // Depth-first over roots in order; active objects only (as a scene search would).
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const {
    for (GameObject* root : roots_)
      if (T* t = root->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  // Every live component of type T on an active object, in registration order.
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (c && c->isActiveAndEnabled())
        if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }

  // --- clock and frames
  // Runs one frame of dt real seconds.
  void Step(float dt);
  void RunFrames(int frames, float dt = 1.0f / 60.0f);
  // Runs frames of dt until at least `seconds` of real time have passed.
  void RunFor(float seconds, float dt = 1.0f / 60.0f);
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  bool inFixedStep() const { return inFixedStep_; }

  Input& input() { return input_; }
  SceneLoader& scenes() { return *scenes_; }
  ScreenState& screen() { return screen_; }
  const std::vector<GuiLabel>& guiLabels() const { return guiLabels_; }
  void AddGuiLabel(GuiLabel label) { guiLabels_.push_back(std::move(label)); }

  // --- application events
  void SetPaused(bool paused);
  // Calls OnApplicationQuit on every awake component and records the request.
  void Quit();
  bool quitRequested() const { return quitRequested_; }

  // --- scheduling (Component uses these; owner may be null for free routines)
  int StartRoutine(Routine routine, Component* owner = nullptr);
  void StopRoutine(int id);
  bool IsRoutineRunning(int id) const;
  void AddDelayedCall(Component* owner, std::string name, float delay, float repeat,
                      std::function<void()> fn);
  void CancelDelayedCalls(const Component* owner, std::string_view name);
  void CancelDelayedCalls(const Component* owner);
  void StopRoutinesOf(const Component* owner);
  bool HasDelayedCall(const Component* owner, std::string_view name) const;

  // Adds the component to, or takes it out of, the walk of one step.
  void SetStep(Component* component, StepKind step, bool on);

  // Template instantiation defers Awake until the whole tree is built.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  struct RoutineEntry {
    int id;
    Component* owner;
    Routine::Handle handle;
    double resumeAt;   // scaled or real time, by wait kind
    long resumeFrame;  // for NextFrame
  };
  struct DelayedCall {
    Component* owner;
    std::string name;
    double due;
    float repeat;  // < 0: once
    std::function<void()> fn;
    bool cancelled;
  };

  void Register(Component* component);
  void Wake(Component* component);  // Awake (once) and OnEnable when due
  void RefreshActive(GameObject* object);
  void Disable(Component* component, bool objectDeactivated);
  void RunStarts();
  void RunFixedSteps();
  void RunRoutines();
  void RunDelayedCalls();
  void ResumeRoutine(RoutineEntry& entry);
  bool ScheduleRoutine(RoutineEntry& entry);  // false when finished
  void ProcessDestroys();
  void DestroyTree(GameObject* object);
  void RemoveRoot(GameObject* object);
  void Unregister(Component* component);
  void CompactRegistries();
  template <class F>
  void ForEachLive(StepKind step, F&& fn);

  Clock clock_;
  double fixedAccumulator_ = 0.0;
  bool inFixedStep_ = false;
  Input input_;
  ScreenState screen_;
  std::vector<GuiLabel> guiLabels_;
  bool quitRequested_ = false;

  std::vector<std::unique_ptr<GameObject>> objects_;  // unordered; GameObject knows its index
  std::vector<GameObject*> roots_;                    // hierarchy order
  // Registration order; null marks a removed entry until the next compaction.
  std::vector<Component*> components_;
  size_t removedComponents_ = 0;
  std::vector<Component*> stepLists_[kStepKinds];  // components overriding each step
  size_t removedSteps_[kStepKinds] = {};
  std::vector<Component*> pendingAwake_;
  std::vector<Component*> pendingStart_;
  int buildDepth_ = 0;

  std::vector<GameObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;

  std::vector<RoutineEntry> routines_;
  int lastRoutineId_ = 0;
  int runningRoutineId_ = 0;      // routine being resumed right now
  bool stopRunningRoutine_ = false;  // it asked to be stopped while running
  std::vector<DelayedCall> delayedCalls_;
  std::unique_ptr<SceneLoader> scenes_;
};

// Runs one handler; an exception escaping it is logged with the step's name
// and the object's, and the frame goes on, as a crash in one component must
// not end the app.
template <class F>
void Guarded(const char* step, const Component* c, F&& fn);

// Free facades over the current runtime.
GameObject* CreateObject(std::string name, Transform* parent = nullptr);
void Destroy(GameObject* object);
void Destroy(Component* component);

void LogEscapedException(const char* step, const Component* c);

template <class F>
void Guarded(const char* step, const Component* c, F&& fn) {
  try {
    fn();
  } catch (...) {
    LogEscapedException(step, c);
  }
}

}  // namespace engine

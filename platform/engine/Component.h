#pragma once
// Base class of everything attached to a scene object.
//
// Lifecycle contract (what the runtime calls, and when):
//  - Awake: once, when the component first has an active object: at once on
//    AddComponent to an active object, after the whole tree is built for an
//    object made by Instantiate, or at the object's first activation. Runs
//    also for a disabled component.
//  - OnEnable / OnDisable: each time the component becomes, or stops being,
//    enabled on an active object (SetEnabled, SetActive, reparenting).
//    OnDisable cancels the component's delayed and repeating calls.
//  - Start: once, before the component's first FixedUpdate or Update,
//    at the start of the next frame, and only while active and enabled.
//  - FixedUpdate: every physics step (fixed 0.02 s of scaled time, zero or
//    more times a frame, before Update).
//  - Update: once a frame. Then routines resume and due delayed calls run.
//  - LateUpdate: once a frame, after every Update and routine.
//  - OnGUI: once a frame, after LateUpdate (immediate-mode diagnostics).
//  - OnDestroy: once, at the end of the frame in which the component or its
//    object was destroyed (after OnDisable), and only if Awake ran: a
//    component that never had an active object gets no OnDestroy (release
//    resources in the destructor). Its routines stop then.
//  - OnApplicationPause(paused) / OnApplicationQuit: on every awake component.
// The order of two components within one step is registration order, but
// nothing may rely on it. Steps are skipped for inactive or disabled
// components and for those already marked for destruction.
//
// Include "GameObject.h" to use GetComponent.

#include <any>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Routine.h"

namespace engine {

class GameObject;
class Transform;
class Runtime;

// The per-frame steps a component class can take part in. Only classes that
// override a step are walked for it, so the frame cost follows the number of
// components that do work, not the number of objects in the scene.
enum StepKind : unsigned { kFixedStep = 0, kUpdateStep = 1, kLateStep = 2, kGuiStep = 3, kStepKinds = 4 };

class Component {
 public:
  using MessageHandler = std::function<void(const std::any&)>;

  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  Runtime& runtime() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled, on an active object, and not marked for destruction.
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return destroyRequested_; }
  // Takes this component out of (or back into) the per-frame Update walk,
  // for components whose Update has nothing left to do. Only meaningful for
  // classes that override Update.
  void SetUpdateStep(bool on);

  template <class T>
  T* GetComponent() const;

  // Delayed calls, named so that they can be cancelled by name.
  void Invoke(std::string name, float delaySeconds, std::function<void()> fn);
  void InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds,
                       std::function<void()> fn);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

  // Routines owned by this component; see Routine.h. Returns an id for StopCoroutine.
  int StartCoroutine(Routine routine);
  void StopCoroutine(int id);
  void StopAllCoroutines();

  // Messages by name: SendMessageUpwards delivers to the first component,
  // on this object or an ancestor (nearest first), that registered the name.
  void RegisterMessage(std::string name, MessageHandler handler);
  bool SendMessageUpwards(std::string_view name, const std::any& argument = {}) const;
  const MessageHandler* FindMessageHandler(std::string_view name) const;

 private:
  friend class GameObject;
  friend class Runtime;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool destroyRequested_ = false;
  bool awaitingStart_ = false;   // queued for Start
  size_t registryIndex_ = 0;     // position in the runtime's component list
  unsigned steps_ = 0;           // which step methods the class overrides (StepKind bits)
  size_t stepIndex_[4] = {};     // position in each step list
  std::vector<std::pair<std::string, MessageHandler>> messages_;
};

}  // namespace engine

namespace engine {
// Bit mask of the steps that class T overrides (1 << StepKind).
template <class T>
constexpr unsigned StepMaskOf() {
  using Plain = void (Component::*)();
  unsigned mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Plain>) mask |= 1u << kFixedStep;
  if constexpr (!std::is_same_v<decltype(&T::Update), Plain>) mask |= 1u << kUpdateStep;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Plain>) mask |= 1u << kLateStep;
  if constexpr (!std::is_same_v<decltype(&T::OnGUI), Plain>) mask |= 1u << kGuiStep;
  return mask;
}
}  // namespace engine

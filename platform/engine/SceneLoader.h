#pragma once
// Scenes by name, and loading them in the background with held activation.
//
// A scene is a builder function registered under a name; loading a scene
// destroys every root object (except those kept with DontDestroyOnLoad) and
// then runs the builder. LoadAsync simulates a background load that takes
// `loadFrames` frames: progress climbs to 0.9 and stays there while
// allowSceneActivation is false; once allowed, the switch happens at the end
// of that frame (after the frame's destroys), progress becomes 1 and isDone
// true. Only one load runs at a time; a second request while one is pending
// is refused (null) with a log line.
//
// Owned by the Runtime (Runtime::scenes()); main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>

namespace engine {

class GameObject;
class Runtime;

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class SceneLoader;
  float progress_ = 0.0f;
  bool done_ = false;
  int framesLoaded_ = 0;
};

class SceneLoader {
 public:
  using Builder = std::function<void()>;
  static constexpr int kDefaultLoadFrames = 3;
  // Progress of a loaded scene whose activation is held back.
  static constexpr float kLoadedProgress = 0.9f;

  explicit SceneLoader(Runtime& runtime) : runtime_(runtime) {}

  void Register(const std::string& name, Builder builder);
  bool Has(const std::string& name) const { return builders_.count(name) != 0; }
  // Switches at once. Returns false (and logs) for an unknown name.
  bool Load(const std::string& name);
  // Null (and a log line) for an unknown name or while another load is pending.
  std::shared_ptr<AsyncOperation> LoadAsync(const std::string& name);
  const std::string& activeScene() const { return active_; }
  // Frames a background load takes before it reaches 0.9 (at least 1).
  void SetLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }

  // The object (a root) survives scene switches until destroyed.
  void DontDestroyOnLoad(GameObject* object);

  // Called by the Runtime at the end of every frame.
  void AdvanceAtFrameEnd();

 private:
  void Switch(const std::string& name);

  Runtime& runtime_;
  std::map<std::string, Builder> builders_;
  std::string active_;
  std::string pendingName_;
  std::shared_ptr<AsyncOperation> pending_;
  int loadFrames_ = kDefaultLoadFrames;
  std::unordered_set<const GameObject*> kept_;
};

}  // namespace engine

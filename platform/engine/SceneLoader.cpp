/*
 * Replaces one scene with another, either at once or through a pending operation that is advanced
 * once per frame end. Both paths check the name first and finish in Switch, which clears the old
 * roots and runs the new builder synchronously. The caller and the loader share the operation
 * object, which is how progress and permission to activate pass between them.
 */
#include "SceneLoader.h"

#include <vector>

#include "GameObject.h"
#include "Log.h"
#include "Runtime.h"

namespace engine {

void SceneLoader::Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

bool SceneLoader::Load(const std::string& name) {
  if (!Has(name)) {
    Log::Error("Scene '" + name + "' is not registered");
    return false;
  }
  Switch(name);
  return true;
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadAsync(const std::string& name) {
  if (!Has(name)) {
    Log::Error("Scene '" + name + "' is not registered");
    return nullptr;
  }
  if (pending_) {
    Log::Warning("Scene '" + name + "' not loaded: '" + pendingName_ + "' is still loading");
    return nullptr;
  }
  pending_ = std::make_shared<AsyncOperation>();
  pending_->allowSceneActivation = true;
  pendingName_ = name;
  return pending_;
}

void SceneLoader::DontDestroyOnLoad(GameObject* object) {
  if (object) kept_.insert(object);
}

void SceneLoader::AdvanceAtFrameEnd() {
  if (!pending_) return;
  AsyncOperation& op = *pending_;
  if (op.framesLoaded_ < loadFrames_) {
    // With 3 load frames progress reads 0.3, 0.6, 0.9, and the fourth call is the earliest that
    // can switch.
    ++op.framesLoaded_;
    // Exactly 0.9 once loaded, so that a caller waiting for 0.9 sees it.
    op.progress_ = op.framesLoaded_ == loadFrames_
                       ? kLoadedProgress
                       : kLoadedProgress * static_cast<float>(op.framesLoaded_) / static_cast<float>(loadFrames_);
    return;  // loading takes this frame
  }
  if (!op.allowSceneActivation) return;
  // The pending slot is emptied before the switch, so a builder may itself call LoadAsync; the
  // local pointer keeps the operation alive until it is marked done.
  std::shared_ptr<AsyncOperation> finished = std::move(pending_);
  const std::string name = std::move(pendingName_);
  pending_.reset();
  pendingName_.clear();
  Switch(name);
  finished->progress_ = 1.0f;
  finished->done_ = true;
}

void SceneLoader::Switch(const std::string& name) {
  // Copy first: destroying changes the root list. Kept objects that are
  // gone (destroyed since) leave the kept set here.
  const std::vector<GameObject*> roots = runtime_.roots();
  std::unordered_set<const GameObject*> stillKept;
  std::vector<GameObject*> doomed;
  for (GameObject* root : roots) {
    if (kept_.count(root)) stillKept.insert(root);
    else doomed.push_back(root);
  }
  kept_ = std::move(stillKept);
  for (GameObject* root : doomed) runtime_.DestroyImmediate(root);
  // Set before the builder runs, so code in it already sees the new name.
  active_ = name;
  builders_.at(name)();
}

}  // namespace engine

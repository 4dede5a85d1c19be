/*
 * Keeps the parent and child links of scene objects and derives world values from local ones.
 * Objects without a parent are listed in the Runtime's roots instead of a child list, so methods
 * that reorder or relink handle both cases. Changes mark the subtree dirty, and the next world
 * read calls Refresh, which pulls clean values from the parent. World setters convert into the
 * parent's space and store local values.
 */
#include "Transform.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "GameObject.h"
#include "Log.h"
#include "Runtime.h"

namespace engine {

Transform* Transform::GetChild(int index) const {
  assert(index >= 0 && index < childCount());
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  // Declared outside the branch because list may point at it until the search below is done.
  std::vector<Transform*> rootTransforms;
  if (parent_) {
    list = &parent_->children_;
  } else {
    for (GameObject* g : owner_->runtime().roots()) rootTransforms.push_back(g->transform());
    list = &rootTransforms;
  }
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? -1 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
  auto move = [index](auto& list, auto item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the erase: with 4 entries, 3 remain, so index 9 becomes 3 and the item goes
    // last.
    const int at = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + at, item);
  };
  if (parent_) {
    move(parent_->children_, this);
  } else {
    move(owner_->runtime().roots_, owner_);
  }
}

// Walks one name per level, taking the first child that matches. An empty path returns this
// transform itself.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* c : at->children_)
      if (c->owner_->name() == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

// Starts at this transform, so it counts as its own child; SetParent relies on that to refuse
// parenting an object to itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

// Leaves the object in neither a child list nor the roots, so a caller that keeps it must link it
// again.
void Transform::DetachFromParent() {
  if (parent_) {
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    parent_ = nullptr;
  } else {
    owner_->runtime().RemoveRoot(owner_);
  }
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (p == parent_) return;
  if (p && p->IsChildOf(this)) {
    Log::Error("Transform::SetParent: '" + owner_->name() + "' cannot become a child of its own descendant");
    return;
  }
  // Read before detaching, while the old parent chain still defines them.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = p;
  if (p) {
    p->children_.push_back(this);
  } else {
    owner_->runtime().roots_.push_back(owner_);
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = p ? p->lossyScale() : Vector3::one();
    // Undoes the new parent's scale: world 6 under a parent of 2 becomes local 3. A zero parent
    // scale has no inverse, so the world value is used as it is.
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }
  dirty_ = false;  // force the walk: the whole subtree has a new parent chain
  MarkDirty();
  // Comes after relinking because the new ancestors decide whether the object is active in the
  // hierarchy.
  owner_->runtime().RefreshActive(owner_);
}

void Transform::MarkDirty() {
  if (dirty_) return;  // its descendants are dirty already
  dirty_ = true;
  for (Transform* child : children_) child->MarkDirty();
}

// Reading the parent's rotation and scale refreshes a dirty parent first, so an object becomes
// clean only once its ancestors are. MarkDirty's early return depends on this.
void Transform::Refresh() const {
  if (parent_) {
    worldPosition_ = parent_->TransformPoint(localPosition_);
    worldRotation_ = parent_->rotation() * localRotation_;
    worldScale_ = Vector3::Scale(parent_->lossyScale(), localScale_);
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
  // Same as localToWorldMatrix() * p, without building the matrices.
  Vector3 q = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
  return parent_ ? parent_->TransformPoint(q) : q;
}

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(p) : p);
}

void Transform::SetRotation(Quaternion q) {
  // The inverse goes on the left because Refresh computes parent rotation * local rotation; the
  // product then gives back q.
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
  Vector3 dir = target - position();
  // A target closer than about 1e-6 gives no usable direction, so the rotation is left alone.
  if (dir.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace engine

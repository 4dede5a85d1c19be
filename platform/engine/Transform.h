#pragma once
// Position, rotation and scale of a scene object, and its place in the
// hierarchy. Local values are stored; world position, rotation and scale are
// derived through the parents and cached until this object or an ancestor
// changes (a dirty object always has dirty descendants). A Transform lives
// inside its GameObject.

#include <string_view>
#include <vector>

#include "Matrix4x4.h"
#include "Quaternion.h"
#include "Vector3.h"

namespace engine {

class GameObject;

class Transform {
 public:
  GameObject* gameObject() const { return owner_; }

  Transform* parent() const { return parent_; }
  // Moves this object under p (nullptr: to the root). With worldPositionStays
  // the world position, rotation and (approximately) scale are kept;
  // otherwise the local values are kept. Appends as the last child.
  void SetParent(Transform* p, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  // Child by name, or a path of names separated by '/'; nullptr when missing.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
  }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) {
    localRotation_ = q;
    MarkDirty();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 position() const {
    if (dirty_) Refresh();
    return worldPosition_;
  }
  void SetPosition(Vector3 p);
  Quaternion rotation() const {
    if (dirty_) Refresh();
    return worldRotation_;
  }
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  // World scale as the product of the local scales up the chain.
  Vector3 lossyScale() const {
    if (dirty_) Refresh();
    return worldScale_;
  }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  // Turns +Z towards the world point target.
  void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());

 private:
  friend class GameObject;
  friend class Runtime;
  explicit Transform(GameObject* owner) : owner_(owner) {}
  void DetachFromParent();
  void MarkDirty();
  void Refresh() const;  // recomputes the world cache from the parent

  // The world cache comes first: loops over many objects read only it.
  mutable bool dirty_ = true;
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  mutable Vector3 worldScale_{1, 1, 1};

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
};

}  // namespace engine

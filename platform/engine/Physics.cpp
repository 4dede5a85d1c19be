/*
 * Keeps one list of colliders per Runtime and answers ray queries by scanning the current
 * Runtime's list for the nearest hit. Registration stores each collider's index in the collider
 * itself, so removal needs no search. Linecast turns a segment into a Raycast limited to the
 * segment's length.
 */
#include "Physics.h"

#include <utility>
#include <vector>

#include "Collider.h"
#include "GameObject.h"
#include "Runtime.h"

namespace engine {
namespace {

// The colliders of one Runtime, unordered (removal swaps the last one into
// the gap, and each collider remembers its slot). A Runtime's list empties as
// its scene is torn down, and the empty list is dropped then, so a later
// Runtime at the same address starts clean.
struct ColliderList {
  const Runtime* runtime;
  std::vector<Collider*> colliders;
};

std::vector<ColliderList>& Lists() {
  static std::vector<ColliderList> lists;
  return lists;
}

ColliderList* FindList(const Runtime* runtime) {
  for (ColliderList& l : Lists())
    if (l.runtime == runtime) return &l;
  return nullptr;
}

bool LayerInMask(int layer, int layerMask) {
  // The range test comes first because shifting by a negative or too large amount is undefined.
  // The unsigned cast lets layer 31, the sign bit of an int, shift down like the others; a mask of
  // 4 admits layer 2 alone.
  if (layer < 0 || layer > 31) return false;
  return (static_cast<unsigned>(layerMask) >> layer) & 1u;
}

}  // namespace

void Physics::Register(Collider* collider) {
  if (collider->physicsSlot_ != Collider::kNotListed) return;
  const Runtime* runtime = &collider->runtime();
  ColliderList* list = FindList(runtime);
  if (!list) list = &Lists().emplace_back(ColliderList{runtime, {}});
  // Read before push_back, while the size still equals the index the collider is about to get.
  collider->physicsSlot_ = list->colliders.size();
  list->colliders.push_back(collider);
}

void Physics::Unregister(Collider* collider) {
  const size_t slot = collider->physicsSlot_;
  if (slot == Collider::kNotListed) return;
  collider->physicsSlot_ = Collider::kNotListed;
  ColliderList* list = FindList(&collider->runtime());
  if (!list || slot >= list->colliders.size() || list->colliders[slot] != collider) return;
  Collider* last = list->colliders.back();
  list->colliders[slot] = last;
  last->physicsSlot_ = slot;
  list->colliders.pop_back();
  if (list->colliders.empty()) {
    auto& lists = Lists();
    if (list != &lists.back()) *list = std::move(lists.back());
    lists.pop_back();
  }
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  hit = RaycastHit{};
  const ColliderList* list = FindList(&Runtime::Current());
  // Written as a negated comparison so that a NaN distance is refused too; zero is allowed.
  if (!list || !(maxDistance >= 0.0f)) return false;
  bool found = false;
  float best = maxDistance;
  RaycastHit candidate;
  for (const Collider* c : list->colliders) {
    if (!c->isActiveAndEnabled() || !LayerInMask(c->gameObject()->layer(), layerMask)) continue;
    // Passing best as the limit shortens the ray after every hit. The strict comparison keeps the
    // earlier collider of two at equal distance, and !found lets a first hit at exactly
    // maxDistance count.
    if (c->Raycast(ray, best, candidate) && (!found || candidate.distance < best)) {
      hit = candidate;
      best = candidate.distance;
      found = true;
    }
  }
  return found;
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask) {
  const Vector3 along = end - start;
  const float length = along.magnitude();
  // Also catches a NaN length, and keeps the division below from dividing by zero.
  if (!(length > 0.0f)) {
    hit = RaycastHit{};
    return false;
  }
  return Raycast(Ray{start, along / length}, hit, length, layerMask);
}

}  // namespace engine

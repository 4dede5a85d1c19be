/*
 * Queues touch and key events and turns them into per-frame state. The Inject methods only append
 * to one shared queue, so readers see no change until BeginFrame runs. BeginFrame first retires
 * what the previous frame reported, then drains the queue in order, carrying over events that must
 * wait.
 */
#include "Input.h"

#include <algorithm>
#include <cassert>
#include <set>

namespace engine {

const Touch& Input::GetTouch(int index) const {
  assert(index >= 0 && index < touchCount());
  return touches_[static_cast<size_t>(index)];
}

void Input::InjectTouchDown(int fingerId, Vector2 position) {
  // The key is filler: touch events are applied without reading it, just as key events carry an
  // unread finger id of -1.
  queue_.push_back({EventKind::Down, fingerId, position, KeyCode::Escape});
}
void Input::InjectTouchMove(int fingerId, Vector2 position) {
  queue_.push_back({EventKind::Move, fingerId, position, KeyCode::Escape});
}
void Input::InjectTouchUp(int fingerId) { queue_.push_back({EventKind::Up, fingerId, {}, KeyCode::Escape}); }
void Input::InjectTouchCancel(int fingerId) {
  queue_.push_back({EventKind::Cancel, fingerId, {}, KeyCode::Escape});
}
void Input::InjectKeyDown(KeyCode key) { queue_.push_back({EventKind::KeyDown, -1, {}, key}); }
void Input::InjectKeyUp(KeyCode key) { queue_.push_back({EventKind::KeyUp, -1, {}, key}); }
void Input::InjectKeyPress(KeyCode key) {
  InjectKeyDown(key);
  InjectKeyUp(key);
}

// The pointer aims into touches_, so adding or erasing a touch can invalidate it.
Touch* Input::FindTouch(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void Input::BeginFrame() {
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // Only the edge sets are reset; held_ persists until a KeyUp is applied.
  down_.clear();
  up_.clear();
  walkingKeysClaimed_ = false;

  // Apply queued events in order; a finger or key that already changed phase
  // this frame keeps its later events for the next frame.
  std::set<int> changedFingers;
  std::set<KeyCode> changedKeys;
  std::deque<Event> later;
  while (!queue_.empty()) {
    Event e = queue_.front();
    queue_.pop_front();
    bool isKey = e.kind == EventKind::KeyDown || e.kind == EventKind::KeyUp;
    bool blocked = isKey ? changedKeys.count(e.key) != 0 : changedFingers.count(e.fingerId) != 0;
    // A move after a down in the same frame only updates the position.
    if (blocked && e.kind == EventKind::Move) {
      // Moves merge only into a touch already in phase Moved, so deltas add up: from x = 10, moves
      // to 15 and 18 give 5 + 3 = 8.
      if (Touch* t = FindTouch(e.fingerId); t && t->phase == TouchPhase::Moved) {
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        continue;
      }
    }
    // Once one event is deferred, later ones queue behind it even for other fingers or keys, which
    // preserves injection order across frames.
    if (blocked || !later.empty()) {
      later.push_back(e);
      continue;
    }
    switch (e.kind) {
      case EventKind::Down:
        // The duplicate is dropped, not deferred, and does not mark the finger as changed.
        if (FindTouch(e.fingerId)) continue;  // already down: ignore
        touches_.push_back({e.fingerId, e.position, {}, TouchPhase::Began});
        changedFingers.insert(e.fingerId);
        break;
      case EventKind::Move:
        if (Touch* t = FindTouch(e.fingerId)) {
          t->deltaPosition = e.position - t->position;
          t->position = e.position;
          t->phase = TouchPhase::Moved;
          changedFingers.insert(e.fingerId);
        }
        break;
      case EventKind::Up:
      case EventKind::Cancel:
        if (Touch* t = FindTouch(e.fingerId)) {
          t->phase = e.kind == EventKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
          changedFingers.insert(e.fingerId);
        }
        break;
      case EventKind::KeyDown:
        held_.insert(e.key);
        down_.insert(e.key);
        changedKeys.insert(e.key);
        break;
      case EventKind::KeyUp:
        held_.erase(e.key);
        // Recorded even if the key was not held.
        up_.insert(e.key);
        changedKeys.insert(e.key);
        break;
    }
  }
  queue_ = std::move(later);
}

}  // namespace engine

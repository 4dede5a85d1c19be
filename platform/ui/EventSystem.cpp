/*
 * Turns each frame's touches into calls on handler components. Update runs Process, which raycasts
 * for each finger, passes its entry in pointers_ through UpdateHover, Press, Move or Release, and
 * then tells the selected object. Handlers run in the middle of this and may disable the system,
 * so a reset asked for meanwhile waits until the touches are done. Entries hold raw object
 * pointers from frame to frame; SyncWatches therefore puts a watch on the objects still referred
 * to, and a watch's destructor leads to Forget.
 */
#include "ui/EventSystem.h"

#include <algorithm>
#include <optional>
#include <set>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/EventHandlers.h"
#include "ui/Graphic.h"
#include "ui/RectMask2D.h"
#include "ui/RectTransform.h"
#include "ui/Selectable.h"

namespace ui {

// Put on every object an event system refers to across frames; its
// destructor (the object or the component going away) tells the system.
class EventSystemWatch final : public engine::Component {
 public:
  ~EventSystemWatch() override {
    // system is set to null before a watch is removed on purpose, so only a real loss of the
    // object or its component is reported.
    if (system) system->ObjectGone(object);
  }
  EventSystem* system = nullptr;
  engine::GameObject* object = nullptr;
};

namespace {
using engine::GameObject;
using engine::Vector2;

EventSystem* g_current = nullptr;

bool Live(const GameObject* g) { return g && g->activeInHierarchy() && !g->isDestroyed(); }

// The components on `object` that implement I and may receive events.
template <class I>
std::vector<I*> HandlersOn(const GameObject* object) {
  std::vector<I*> out;
  if (!object || object->isDestroyed()) return out;
  for (const auto& c : object->components())
    if (c->isActiveAndEnabled())
      if (I* i = dynamic_cast<I*>(c.get())) out.push_back(i);
  return out;
}

// Calls fn on each live handler of I on the object; true when there was one.
template <class I, class F>
bool Execute(GameObject* object, F&& fn) {
  // The list is taken before the first call, so handlers may add or remove components while it is
  // walked. Each one is checked again just before its call, because an earlier handler may have
  // disabled it.
  std::vector<I*> handlers = HandlersOn<I>(object);
  for (I* h : handlers)
    if (dynamic_cast<engine::Component*>(h)->isActiveAndEnabled()) fn(*h);
  return !handlers.empty();
}

// Nearest object, from start up, with a live handler of I.
template <class I>
GameObject* GetEventHandler(GameObject* start) {
  // An object whose matching components are all disabled is passed over, so the event bubbles on
  // to an ancestor.
  for (engine::Transform* t = start ? start->transform() : nullptr; t; t = t->parent())
    if (!HandlersOn<I>(t->gameObject()).empty()) return t->gameObject();
  return nullptr;
}

// Sends to the nearest handler of I from start up; returns the object.
template <class I, class F>
GameObject* ExecuteHierarchy(GameObject* start, F&& fn) {
  GameObject* target = GetEventHandler<I>(start);
  if (target) Execute<I>(target, fn);
  return target;
}

bool TakesPointer(const GameObject& g) {
  for (const auto& c : g.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* graphic = dynamic_cast<const Graphic*>(c.get()); graphic && graphic->raycastTarget) return true;
    if (dynamic_cast<const Selectable*>(c.get())) return true;
  }
  return false;
}

// Appends in draw order, parent before children. clip is the intersection of the enabled masks met
// so far; it is passed by value, so a mask affects its own object and subtree but not its
// siblings. A child lying outside its parent's rectangle is still visited, since only masks cut it
// off.
void CollectHits(GameObject* g, Vector2 p, std::optional<Rect> clip, std::vector<GameObject*>& hits) {
  if (!Live(g)) return;
  const RectTransform* rt = g->GetComponent<RectTransform>();
  if (rt) {
    if (RectMask2D* mask = g->GetComponent<RectMask2D>(); mask && mask->enabled()) {
      Rect r = rt->screenRect();
      clip = clip ? clip->Intersect(r) : r;
    }
    // The mask is tested with the point itself, so the enlarged touch area of a small button ends
    // at the mask's edge.
    if (TakesPointer(*g) && (!clip || clip->Contains(p)) && EventSystem::TouchRect(*rt).Contains(p) &&
        CanvasGroup::BlocksRaycastsAt(*g))
      hits.push_back(g);
  }
  std::vector<engine::Transform*> children = g->transform()->children();
  for (engine::Transform* child : children) CollectHits(child->gameObject(), p, clip, hits);
}

void FindCanvases(GameObject* g, std::vector<Canvas*>& out) {
  if (!Live(g)) return;
  if (Canvas* c = g->GetComponent<Canvas>()) {
    // A disabled canvas ends the descent too, so nothing below it is hit, not even an enabled
    // canvas nested in it.
    if (c->enabled()) out.push_back(c);
    return;  // canvases nested in it draw with it
  }
  for (engine::Transform* child : g->transform()->children()) FindCanvases(child->gameObject(), out);
}

}  // namespace

EventSystem* EventSystem::current() { return g_current; }

Rect EventSystem::TouchRect(const RectTransform& rect) {
  Rect r = rect.screenRect();
  const float ppp = rect.gameObject()->runtime().screen().pixelsPerPoint;
  // Written as a negation so that a NaN is turned away along with zero and negative values.
  if (!(ppp > 0.0f) || !rect.GetComponent<Selectable>()) return r;
  // At 3 pixels a point the least side is 44 * 3 = 132 pixels: a 60 x 200 button centred at (100,
  // 100) is hit on 132 x 200 with its lower left at (34, 0).
  const float least = kMinTouchPoints * ppp;
  const engine::Vector2 c = r.center();
  const float w = std::max(r.width, least), h = std::max(r.height, least);
  return {c.x - w / 2.0f, c.y - h / 2.0f, w, h};
}

EventSystem::~EventSystem() {
  // The watches sit on other objects and can outlive this system; without this their destructors
  // would call into a dead object.
  for (auto& [object, watch] : watches_) watch->system = nullptr;
  if (g_current == this) g_current = nullptr;
}

void EventSystem::OnEnable() {
  if (g_current && g_current != this) {
    engine::Log::Warning("EventSystem on '" + gameObject()->name() + "' stays idle: '" +
                         g_current->gameObject()->name() + "' already routes the touches");
    return;
  }
  // Only OnEnable makes a system current, so an idle one takes over only when it is enabled again
  // after the current one has gone.
  g_current = this;
}

void EventSystem::OnDisable() {
  if (g_current == this) g_current = nullptr;
  // A handler that hides the event system's own object: finish the walk first.
  if (processing_) {
    // Reset would clear pointers_ while Press, Move or Release further up the stack still holds a
    // reference to an entry.
    resetPending_ = true;
    return;
  }
  Reset();
}

// Drops the state silently: no pointer up, exit, end drag or deselect is sent for what was in
// progress.
void EventSystem::Reset() {
  pointers_.clear();
  selected_ = nullptr;
  resetPending_ = false;
  ReleaseWatches();
}

std::vector<GameObject*> EventSystem::RaycastAll(engine::Runtime& runtime, Vector2 screenPoint) {
  std::vector<Canvas*> canvases;
  std::vector<GameObject*> roots = runtime.roots();
  for (GameObject* root : roots) FindCanvases(root, canvases);
  // The stable sort keeps hierarchy order among equal sortingOrders. Canvases A (0), B (5), C (0)
  // become A, C, B, and the final reversal puts hits in B first, then C, then A.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<GameObject*> hits;  // draw order
  for (Canvas* c : canvases) CollectHits(c->gameObject(), screenPoint, std::nullopt, hits);
  std::reverse(hits.begin(), hits.end());
  return hits;
}

GameObject* EventSystem::Raycast(engine::Runtime& runtime, Vector2 screenPoint) {
  std::vector<GameObject*> hits = RaycastAll(runtime, screenPoint);
  return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
  for (const engine::Touch& t : runtime().input().touches())
    if ((fingerId < 0 || t.fingerId == fingerId) && Raycast(runtime(), t.position)) return true;
  return false;
}

// The result points into pointers_, so it must not be kept past the finger's release or a reset.
const PointerEventData* EventSystem::pointer(int fingerId) const {
  auto it = pointers_.find(fingerId);
  return it == pointers_.end() ? nullptr : &it->second.data;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  if (selecting_) {
    engine::Log::Error("EventSystem: a select or deselect handler tried to change the selection; ignored");
    return;
  }
  if (object == selected_) return;
  // selected_ changes before either handler runs, so a deselect handler already sees the new
  // selection, and both receive the new object in their data. The flag refuses nested changes,
  // which would otherwise deliver select and deselect out of order.
  selecting_ = true;
  GameObject* old = selected_;
  selected_ = object;
  BaseEventData e{this, object};
  if (old) Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(e); });
  if (object) Execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.OnSelect(e); });
  selecting_ = false;
}

void EventSystem::Update() {
  if (g_current != this) return;
  Process();
}

void EventSystem::Process() {
  processing_ = true;
  ProcessTouches();
  processing_ = false;
  // No Pointer reference is in use any more, so the reset put off by OnDisable can run now.
  if (resetPending_) {
    Reset();
    return;
  }
  if (selected_ && !selected_->isDestroyed()) {
    BaseEventData e{this, selected_};
    Execute<IUpdateSelectedHandler>(selected_, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(e); });
  }
  SyncWatches();
}

void EventSystem::ProcessTouches() {
  const std::vector<engine::Touch> touches = runtime().input().touches();
  std::set<int> seen;
  for (const engine::Touch& t : touches) {
    if (resetPending_) return;
    seen.insert(t.fingerId);
    // An existing finger keeps its entry. References into a std::map stay valid while other
    // entries come and go, so p holds through the handlers.
    auto [it, isNew] = pointers_.try_emplace(t.fingerId);
    Pointer& p = it->second;
    PointerEventData& d = p.data;
    if (isNew) {
      d.fingerId = t.fingerId;
      d.eventSystem = this;
    }
    d.position = t.position;
    d.delta = t.deltaPosition;
    d.selectedObject = selected_;
    d.pointerCurrentRaycast = Raycast(runtime(), t.position);
    switch (t.phase) {
      case engine::TouchPhase::Began:
        UpdateHover(p, d.pointerCurrentRaycast);
        Press(p);
        break;
      case engine::TouchPhase::Moved:
      case engine::TouchPhase::Stationary:
        UpdateHover(p, d.pointerCurrentRaycast);
        Move(p);
        break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled:
        // Release comes before the exits because it needs the hover target for the click test;
        // handlers thus get up and click first, then exit.
        Release(p, t.phase == engine::TouchPhase::Canceled);
        UpdateHover(p, nullptr);
        pointers_.erase(t.fingerId);
        break;
    }
  }
  // Fingers that vanished without an end (should not happen): cancel them.
  for (auto it = pointers_.begin(); it != pointers_.end() && !resetPending_;) {
    if (seen.count(it->first)) {
      ++it;
      continue;
    }
    Release(it->second, true);
    UpdateHover(it->second, nullptr);
    it = pointers_.erase(it);
  }
}

void EventSystem::Press(Pointer& p) {
  PointerEventData& d = p.data;
  GameObject* hit = d.pointerCurrentRaycast;
  d.pressPosition = d.position;
  d.delta = {};
  d.eligibleForClick = true;
  d.dragging = false;
  d.rawPointerPress = hit;
  d.pointerPress = nullptr;
  d.pointerDrag = nullptr;

  // The selection moves before pointer down is sent, so a down handler sees the new selection and
  // may still change it.
  GameObject* selectable = hit ? GetEventHandler<ISelectHandler>(hit) : nullptr;
  if (selectable != selected_) SetSelectedGameObject(selectable);
  d.selectedObject = selected_;
  if (!hit) return;

  GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  // Without a down handler the click handler's object counts as pressed, so that Release can match
  // it and a component with only OnPointerClick still gets its click.
  if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(hit);
  d.pointerPress = pressed;
  d.pointerDrag = GetEventHandler<IDragHandler>(d.rawPointerPress);
}

void EventSystem::Move(Pointer& p) {
  PointerEventData& d = p.data;
  // With nothing to drag, the press survives any distance, and lifting over the same click handler
  // still clicks.
  if (!d.pointerDrag) return;
  if (!d.dragging) {
    // Measured from where the finger went down, not per frame: with a threshold of 10, two steps
    // of 6 in one direction start the drag on the second, at 12. Exactly 10 also starts it.
    if (Vector2::Distance(d.position, d.pressPosition) < pixelDragThreshold) return;
    d.dragging = true;
    Execute<IBeginDragHandler>(d.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    // The drag takes the finger: whatever was pressed is let go, unclicked.
    if (d.pointerPress && d.pointerPress != d.pointerDrag) {
      Execute<IPointerUpHandler>(d.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
      d.pointerPress = nullptr;
      d.rawPointerPress = nullptr;
    }
    // An object that is both pressed and dragged keeps pointerPress and gets its up in Release,
    // but no click.
    d.eligibleForClick = false;
  }
  if (d.pointerDrag && (d.delta.x != 0.0f || d.delta.y != 0.0f))
    Execute<IDragHandler>(d.pointerDrag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(Pointer& p, bool canceled) {
  PointerEventData& d = p.data;
  if (d.pointerPress) Execute<IPointerUpHandler>(d.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // Looked up after the up handlers have run, so a click handler they disabled is no longer found.
  GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(d.pointerCurrentRaycast);
  if (!canceled && d.eligibleForClick && d.pointerPress && d.pointerPress == clickHandler)
    Execute<IPointerClickHandler>(d.pointerPress, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  if (d.pointerDrag && d.dragging)
    Execute<IEndDragHandler>(d.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  // Cleared before the caller sends the exits, so exit handlers see no press or drag.
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  d.pointerDrag = nullptr;
  d.dragging = false;
  d.eligibleForClick = false;
}

void EventSystem::UpdateHover(Pointer& p, GameObject* target) {
  PointerEventData& d = p.data;
  // A null target with objects still hovered must go on: Forget may have cleared pointerEnter for
  // a deleted object whose ancestors have yet to get their exit.
  if (target == d.pointerEnter && (target || p.hovered.empty())) return;
  std::vector<GameObject*> chain;
  for (engine::Transform* t = target ? target->transform() : nullptr; t; t = t->parent())
    chain.push_back(t->gameObject());
  auto contains = [](const std::vector<GameObject*>& v, const GameObject* g) {
    return std::find(v.begin(), v.end(), g) != v.end();
  };
  // Only the differences are told. Moving from a button to an icon in the same panel exits the
  // button and enters the icon; the shared panel and canvas hear nothing.
  std::vector<GameObject*> left;
  for (GameObject* g : p.hovered)
    if (!contains(chain, g)) left.push_back(g);
  std::vector<GameObject*> entered;
  for (GameObject* g : chain)
    if (!contains(p.hovered, g)) entered.push_back(g);
  d.pointerEnter = target;
  p.hovered = chain;
  for (GameObject* g : left) Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
  for (GameObject* g : entered)
    Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

void EventSystem::Forget(GameObject* object) {
  for (auto& [id, p] : pointers_) {
    PointerEventData& d = p.data;
    for (GameObject** slot : {&d.pointerCurrentRaycast, &d.pointerEnter, &d.pointerPress, &d.rawPointerPress,
                              &d.pointerDrag, &d.selectedObject})
      if (*slot == object) *slot = nullptr;
    // The drag ends without an end drag event, as its receiver is gone.
    if (d.pointerDrag == nullptr) d.dragging = false;
    std::erase(p.hovered, object);
  }
  if (selected_ == object) selected_ = nullptr;
}

void EventSystem::ObjectGone(GameObject* object) {
  // Runs inside the watch's destructor, so the entry is erased without touching the watch, and the
  // object's address serves only for comparison.
  watches_.erase(object);
  Forget(object);
}

void EventSystem::SyncWatches() {
  std::set<GameObject*> refs;
  for (auto& [id, p] : pointers_) {
    const PointerEventData& d = p.data;
    for (GameObject* g : {d.pointerCurrentRaycast, d.pointerEnter, d.pointerPress, d.rawPointerPress, d.pointerDrag})
      if (g) refs.insert(g);
    refs.insert(p.hovered.begin(), p.hovered.end());
  }
  if (selected_) refs.insert(selected_);
  // Objects already on their way out are dropped now rather than watched.
  for (auto it = refs.begin(); it != refs.end();) {
    if ((*it)->isDestroyed()) {
      Forget(*it);
      it = refs.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = watches_.begin(); it != watches_.end();) {
    if (refs.count(it->first)) {
      ++it;
      continue;
    }
    // Unlinked first, or the watch's destructor would call ObjectGone and wipe references to an
    // object that is still alive.
    it->second->system = nullptr;
    runtime().Destroy(it->second);
    it = watches_.erase(it);
  }
  for (GameObject* g : refs) {
    if (watches_.count(g)) continue;
    auto* watch = g->AddComponent<EventSystemWatch>();
    watch->system = this;
    watch->object = g;
    watches_.emplace(g, watch);
  }
}

void EventSystem::ReleaseWatches() {
  for (auto& [object, watch] : watches_) {
    watch->system = nullptr;
    // A watch already being destroyed, for instance along with its object, needs no second
    // request.
    if (!watch->isDestroyed()) runtime().Destroy(watch);
  }
  watches_.clear();
}

}  // namespace ui

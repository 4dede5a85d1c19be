/*
 * Finds the canvas a UI object belongs to, works out how much to scale the UI for a screen, and
 * opens screen templates under a canvas. The three OpenScreen forms feed into each other: from a
 * component to its canvas, from there to the root canvas, and then to its transform, where the
 * template is instantiated.
 */
#include "ui/Canvas.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "ui/RectTransform.h"

namespace ui {

void Canvas::Awake() { RectTransform::Of(gameObject()); }

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

// Climbs to the very top without stopping at the first canvas found: with A above B above C, C
// gets A. A canvas with none above it returns itself.
Canvas* Canvas::rootCanvas() const {
  Canvas* top = const_cast<Canvas*>(this);
  for (engine::Transform* t = transform()->parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) top = c;
  return top;
}

Rect Canvas::screenRect() const {
  const engine::ScreenState& s = gameObject()->runtime().screen();
  return {0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
}

float Canvas::ScaleFactor(const engine::ScreenState& screen) {
  constexpr float kReferenceShort = 1080.0f / kReferencePixelsPerPoint;  // points
  constexpr float kReferenceLong = 2340.0f / kReferencePixelsPerPoint;
  const float ppp = screen.pixelsPerPoint;
  // Written as a negated comparison so that NaN is caught as well as 0, the value for a density
  // that was not given.
  if (!(ppp > 0.0f) || screen.width <= 0 || screen.height <= 0) return 1.0f;
  const float shortSide = static_cast<float>(std::min(screen.width, screen.height)) / ppp;
  const float longSide = static_cast<float>(std::max(screen.width, screen.height)) / ppp;
  // Comparing short and long sides makes portrait and landscape scale alike. The cap at 1 means a
  // larger screen gains room, not bigger controls. Below the cap the density cancels out: 720 x
  // 2340 pixels gives 720 / 1080, about 0.67.
  const float fit = std::min({1.0f, shortSide / kReferenceShort, longSide / kReferenceLong});
  return ppp / kReferencePixelsPerPoint * fit;
}

engine::GameObject* CreateCanvas(std::string name) {
  engine::GameObject* object = engine::CreateObject(std::move(name));
  object->SetLayer(engine::LayerMask::UI);
  // Added before the Canvas, whose Awake asks for it.
  object->AddComponent<RectTransform>();
  object->AddComponent<Canvas>();
  return object;
}

engine::GameObject* OpenScreen(const engine::Template& screen, Canvas& canvas) {
  return OpenScreen(screen, *canvas.rootCanvas()->transform());
}

engine::GameObject* OpenScreen(const engine::Template& screen, engine::Transform& parent) {
  engine::GameObject* root = engine::Instantiate(screen, &parent);
  if (!root) return nullptr;
  // Scale and offsets saved in the template are overwritten here.
  root->transform()->SetLocalScale(engine::Vector3::one());
  RectTransform* rt = RectTransform::Of(root);
  rt->SetOffsetMin({0.0f, 0.0f});
  rt->SetOffsetMax({0.0f, 0.0f});
  return root;
}

// Returns null both without a canvas and when instantiation fails, so callers must check the
// result.
engine::GameObject* OpenScreen(const engine::Template& screen, const engine::Component& opener) {
  Canvas* canvas = opener.gameObject()->GetComponentInParent<Canvas>();
  if (!canvas) {
    engine::Log::Error("OpenScreen: '" + opener.gameObject()->name() + "' is under no canvas; cannot open '" +
                       screen.name + "'");
    return nullptr;
  }
  return OpenScreen(screen, *canvas);
}

}  // namespace ui

/*
 * Answers queries about the running app as strings: JSON for visible texts, element centres and
 * plan points, a plain table for measured segments. Element queries pass through a lookup that can
 * refuse, and its reason then comes back under "error" in place of x and y. The segment table
 * reads the global LinesManager, while the text and element queries work on the runtime they are
 * given. No results are kept between calls.
 */
#include "AppProbe.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "model/Global.h"
#include "model/LinesManager.h"
#include "ui/ContentPoints.h"
#include "ui/RectMask2D.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace web {
namespace {

// Only the first slash splits the path: for "A/B/C", the runtime finds "A" and its transform finds
// "B/C". On failure the result is null and problem holds the reason.
engine::GameObject* FindVisible(const engine::Runtime& runtime, const std::string& path, std::string& problem) {
  const size_t slash = path.find('/');
  engine::GameObject* go = runtime.Find(path.substr(0, slash));
  if (go && slash != std::string::npos) {
    engine::Transform* below = go->transform()->Find(std::string_view(path).substr(slash + 1));
    go = below && below->gameObject()->activeInHierarchy() ? below->gameObject() : nullptr;
  }
  if (!go || !go->activeInHierarchy()) {
    problem = "no visible object named '" + path + "'";
    return nullptr;
  }
  const auto* rect = go->GetComponent<ui::RectTransform>();
  if (!rect) {
    problem = "'" + path + "' is not a UI element";
    return nullptr;
  }
  // The centre itself must be unclipped, since ElementCentre hands out exactly that point; a
  // partly visible element with a hidden centre is refused.
  if (!ui::RectMask2D::VisibleRect(*go).Contains(rect->screenRect().center())) {
    problem = "'" + path + "' is out of view (scrolled or clipped away)";
    return nullptr;
  }
  return go;
}

// Terminal columns of a UTF-8 string: CJK characters take two.
int DisplayWidth(const std::string& s) {
  int width = 0;
  for (unsigned char c : s) {
    // Continuation bytes lie below 0xE0 and add nothing, so the three bytes of "窗" (E7 AA 97)
    // count 2 + 0 + 0 = 2.
    if (c < 0x80) width += 1;
    else if (c >= 0xE0) width += 2;
  }
  return width;
}

std::string Xyz(engine::Vector3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

}  // namespace

std::string AppProbe::VisibleTexts(const engine::Runtime& runtime) {
  // The set sorts the texts and merges duplicates, so a label shown twice is listed once.
  std::set<std::string> visible;
  for (const ui::Text* t : runtime.FindObjectsOfType<ui::Text>()) {
    if (t->text.empty() || t->drawnColor().a <= 0.01f) continue;
    const ui::Rect r = ui::RectMask2D::VisibleRect(*t->gameObject());
    if (r.width > 0.0f && r.height > 0.0f) visible.insert(t->text);
  }
  return nlohmann::json(visible).dump();
}

std::string AppProbe::ElementCentre(const engine::Runtime& runtime, const std::string& path) {
  std::string problem;
  engine::GameObject* go = FindVisible(runtime, path, problem);
  if (!go) return nlohmann::json{{"error", problem}}.dump();
  const engine::Vector2 c = go->GetComponent<ui::RectTransform>()->screenRect().center();
  return nlohmann::json{{"x", c.x}, {"y", c.y}}.dump();
}

std::string AppProbe::PlanPoint(float x, float z) {
  const std::optional<engine::Vector2> at = ui::ContentPoints::At(ui::ContentPoints::kPlan, {x, z});
  if (!at) return nlohmann::json{{"error", "no 2D plan on the screen"}}.dump();
  return nlohmann::json{{"x", at->x}, {"y", at->y}}.dump();
}

std::string AppProbe::SegmentTable() {
  const LinesManager& lm = Halvorn::Global::linesManager;
  std::string out = "Segments (" + std::to_string(lm.Count()) + ")\n";
  out += "  #  tool        group  start                 end                   length\n";
  for (int i = 0; i < lm.Count(); ++i) {
    const Line* l = lm.Get(i);
    char row[256];
    // printf pads by bytes, which would misalign CJK names, so the padding is computed from
    // columns: "窗" takes 2 and gets 8 spaces.
    std::snprintf(row, sizeof row, "%3d  %s%*s %5d  %-20s  %-20s  %6.2f m\n", i, l->toolName.c_str(),
                  std::max(0, 10 - DisplayWidth(l->toolName)), "", l->groupID, Xyz(l->GetStart()).c_str(),
                  Xyz(l->GetEnd()).c_str(), static_cast<double>(l->Length()));
    out += row;
  }
  return out;
}

}  // namespace web

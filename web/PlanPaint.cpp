// The 2D plan's page painted on the page's Canvas 2D context of the moment
// (platform/web/js/plan-renderer.js sets it), by the same drawing code as
// the Linux plug-in's Cairo pictures.
#include <emscripten/emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "layout2d/PlanDrawing.h"

extern "C" {

// plan: {"width", "height", "angle", "name", "address", "dateTime",
// "points": [{"name", "x", "y", "groupID"}...]}. Fields of the wrong kind
// count as missing (logged); the canvas must be width x height already.
EMSCRIPTEN_KEEPALIVE void halvorn_paint_plan(const char* planJson) {
  const nlohmann::json plan = nlohmann::json::parse(planJson ? planJson : "", nullptr, false);
  if (!plan.is_object()) {
    engine::Log::Error("layout2d: the page's plan is not a JSON object; nothing drawn");
    return;
  }
  auto number = [&](const nlohmann::json& from, const char* key, double fallback) {
    const auto it = from.find(key);
    return it != from.end() && it->is_number() ? it->get<double>() : fallback;
  };
  auto text = [&](const nlohmann::json& from, const char* key) {
    const auto it = from.find(key);
    return it != from.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  layout2d::PlanDrawing drawing;
  drawing.Init(static_cast<int>(number(plan, "width", layout2d::PlanDrawing::kDefaultWidth)),
               static_cast<int>(number(plan, "height", layout2d::PlanDrawing::kDefaultHeight)),
               static_cast<float>(number(plan, "angle", 0.0)));
  drawing.Set(text(plan, "name"), text(plan, "address"), text(plan, "dateTime"));
  const auto points = plan.find("points");
  if (points != plan.end() && points->is_array()) {
    for (const nlohmann::json& p : *points) {
      if (!p.is_object()) continue;
      drawing.AddPoint(text(p, "name"), static_cast<float>(number(p, "x", NAN)), static_cast<float>(number(p, "y", NAN)),
                       static_cast<int>(number(p, "groupID", 0)));
    }
  }
  drawing.Paint(nullptr);
}

}  // extern "C"

// The 2D plan's page painted on the page's Canvas 2D context of the moment
// (platform/web/js/plan-renderer.js sets it), by the same drawing code as
// the Linux plug-in's Cairo pictures, and where that page puts plan metres.
#include <emscripten/emscripten.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "layout2d/PlanDrawing.h"
#include "layout2d/PlanFitText.h"

namespace {

// plan: {"width", "height", "angle", "minText", "name", "address", "dateTime",
// "points": [{"name", "x", "y", "groupID"}...]}; minText may be missing. Fields of the wrong kind
// count as missing (logged). False when plan is no JSON object.
bool ReadPlan(const char* planJson, layout2d::PlanDrawing& drawing) {
  const nlohmann::json plan = nlohmann::json::parse(planJson ? planJson : "", nullptr, false);
  if (!plan.is_object()) {
    engine::Log::Error("layout2d: the page's plan is not a JSON object; nothing drawn");
    return false;
  }
  auto number = [&](const nlohmann::json& from, const char* key, double fallback) {
    const auto it = from.find(key);
    return it != from.end() && it->is_number() ? it->get<double>() : fallback;
  };
  auto text = [&](const nlohmann::json& from, const char* key) {
    const auto it = from.find(key);
    return it != from.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  drawing.Init(static_cast<int>(number(plan, "width", layout2d::PlanDrawing::kDefaultWidth)),
               static_cast<int>(number(plan, "height", layout2d::PlanDrawing::kDefaultHeight)),
               static_cast<float>(number(plan, "angle", 0.0)));
  drawing.SetMinText(number(plan, "minText", 0.0));
  drawing.Set(text(plan, "name"), text(plan, "address"), text(plan, "dateTime"));
  const auto points = plan.find("points");
  if (points != plan.end() && points->is_array()) {
    for (const nlohmann::json& p : *points) {
      if (!p.is_object()) continue;
      drawing.AddPoint(text(p, "name"), static_cast<float>(number(p, "x", NAN)), static_cast<float>(number(p, "y", NAN)),
                       static_cast<int>(number(p, "groupID", 0)));
    }
  }
  return true;
}

}  // namespace

extern "C" {

// The canvas must be the plan's width x height already.
EMSCRIPTEN_KEEPALIVE void halvorn_paint_plan(const char* planJson) {
  layout2d::PlanDrawing drawing;
  if (ReadPlan(planJson, drawing)) drawing.Paint(nullptr);
}

// The plan's image fit, "x0 y0 scale" (layout2d::PlanFitText); empty for a
// plan that is no JSON object. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* halvorn_plan_fit(const char* planJson) {
  static std::string fit;
  layout2d::PlanDrawing drawing;
  fit = ReadPlan(planJson, drawing) ? layout2d::PlanFitText(drawing) : std::string();
  return fit.c_str();
}

}  // extern "C"

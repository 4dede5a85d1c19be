/*
 * Reads a scenario from JSON and checks it strictly before anything is played. Load reads the
 * whole file and hands its text to Parse, which checks the top level and passes each list entry to
 * ParseStep; small readers check the single values. They take the path of their value, such as
 * steps[2].move.position, and throw a ParseError at the first problem. Parse catches it and turns
 * it into the error string, so a result holds either a complete scenario or an error.
 */
#include "scenario/Scenario.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace scenario {
namespace {

using nlohmann::json;

// Larger numbers are no position or pixel on a phone (and would not fit a float).
constexpr double kMaxMagnitude = 1e9;

struct ParseError {
  std::string where;
  std::string problem;
};

// The range checks work on the double, before it is narrowed to float. The finite test comes first
// because a NaN would pass both comparisons: each of them is false for it.
float Number(const json& j, const std::string& where, bool nonNegative) {
  if (!j.is_number()) throw ParseError{where, "expected a number"};
  const double v = j.get<double>();
  if (!std::isfinite(v)) throw ParseError{where, "not a finite number"};
  if (nonNegative && v < 0) throw ParseError{where, "must not be negative"};
  if (std::fabs(v) > kMaxMagnitude) throw ParseError{where, "is too large"};
  return static_cast<float>(v);
}

// A step's duration: at most an hour, so that the frame count it makes stays
// small and within an int.
float Seconds(const json& j, const std::string& where) {
  if (!j.is_number()) throw ParseError{where, "expected a number"};
  const double v = j.get<double>();
  if (!std::isfinite(v)) throw ParseError{where, "not a finite number"};
  if (v < 0) throw ParseError{where, "must not be negative"};
  // The limit is cast to int for the message so that it reads 3600 and not 3600.000000.
  if (v > Scenario::kMaxStepSeconds)
    throw ParseError{where, "must be between 0 and " + std::to_string(static_cast<int>(Scenario::kMaxStepSeconds)) +
                                " seconds"};
  return static_cast<float>(v);
}

// An empty string is refused only on request: names and awaited texts must say something, while a
// note, a description or the text to type may be empty.
std::string Text(const json& j, const std::string& where, bool nonEmpty) {
  if (!j.is_string()) throw ParseError{where, "expected a string"};
  std::string s = j.get<std::string>();
  if (nonEmpty && s.empty()) throw ParseError{where, "must not be empty"};
  return s;
}

// Adds the index to the path, so a bad second entry in the first step is reported at
// steps[0].move.position[1]. Negative coordinates are allowed.
engine::Vector3 Vec3(const json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 3) throw ParseError{where, "expected [x, y, z]"};
  return {Number(j[0], where + "[0]", false), Number(j[1], where + "[1]", false), Number(j[2], where + "[2]", false)};
}

// Refuses keys outside the list, so that a misspelt optional key is an error instead of a silent
// default: "second" in a move would otherwise leave the duration at 0. The caller must have
// checked that obj is an object, since key() on an array's iterator throws a library exception
// that Parse does not catch.
void OnlyKeys(const json& obj, std::initializer_list<const char*> allowed, const std::string& where) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool known = false;
    for (const char* k : allowed) known = known || it.key() == k;
    if (!known) throw ParseError{where + "." + it.key(), "unknown field"};
  }
}

// Turns one list entry into a Step. The branch for its action key checks the allowed keys, sets
// the kind and fills the fields this kind uses; the others keep the defaults of Step. Presence is
// tested with contains before a key is read, because operator[] on a const json object requires
// the key to exist.
Step ParseStep(const json& j, const std::string& where) {
  if (!j.is_object()) throw ParseError{where, "expected an object"};
  Step step;
  if (j.contains("note")) step.note = Text(j["note"], where + ".note", false);
  static const char* kKinds[] = {"wait", "move", "look", "tap", "drag", "tapPlan", "dragPlan", "press", "type", "back", "pause", "restart", "expectText", "waitGone", "shot"};
  int found = 0;
  // An entry with both "tap" and "wait" gives 2 and is refused, so the order of the branches below
  // does not matter. A new kind needs a name in this list and a branch: a listed key without a
  // branch would reach the last else, which reads "expectText".
  for (const char* k : kKinds) found += j.contains(k) ? 1 : 0;
  if (found != 1) throw ParseError{where, found == 0 ? "no action (wait, move, look, tap, drag, tapPlan, dragPlan, press, type, back, pause, restart, expectText, waitGone, shot)"
                                                     : "more than one action"};
  if (j.contains("wait")) {
    OnlyKeys(j, {"wait", "note"}, where);
    step.kind = StepKind::Wait;
    step.seconds = Seconds(j["wait"], where + ".wait");
  } else if (j.contains("move")) {
    OnlyKeys(j, {"move", "note"}, where);
    const json& m = j["move"];
    const std::string w = where + ".move";
    if (!m.is_object()) throw ParseError{w, "expected an object"};
    OnlyKeys(m, {"position", "rotation", "seconds"}, w);
    if (!m.contains("position")) throw ParseError{w + ".position", "missing"};
    step.kind = StepKind::Move;
    step.position = Vec3(m["position"], w + ".position");
    // Leaving the rotation out does not mean keeping the phone's current one: the step holds
    // Step's default rotation, and the driver turns the phone to that.
    if (m.contains("rotation")) step.rotation = Vec3(m["rotation"], w + ".rotation");
    if (m.contains("seconds")) step.seconds = Seconds(m["seconds"], w + ".seconds");
  } else if (j.contains("look")) {
    OnlyKeys(j, {"look", "note"}, where);
    const json& m = j["look"];
    const std::string w = where + ".look";
    if (!m.is_object()) throw ParseError{w, "expected an object"};
    OnlyKeys(m, {"from", "at", "seconds"}, w);
    if (!m.contains("from")) throw ParseError{w + ".from", "missing"};
    if (!m.contains("at")) throw ParseError{w + ".at", "missing"};
    step.kind = StepKind::Look;
    step.position = Vec3(m["from"], w + ".from");
    step.target = Vec3(m["at"], w + ".at");
    // The driver needs a direction to look in. The limit applies to the squared distance, so the
    // points must be about 0.0001 apart or more: 0.001 apart gives 1e-6 and passes.
    if ((step.target - step.position).sqrMagnitude() < 1e-8f) throw ParseError{w + ".at", "must differ from \"from\""};
    if (m.contains("seconds")) step.seconds = Seconds(m["seconds"], w + ".seconds");
  } else if (j.contains("tap")) {
    OnlyKeys(j, {"tap", "note"}, where);
    const json& t = j["tap"];
    if (!t.is_array() || t.size() != 2) throw ParseError{where + ".tap", "expected [x, y]"};
    step.kind = StepKind::Tap;
    // Pixels have only a lower bound of 0 and the general magnitude limit here, as the screen size
    // is not known while parsing.
    step.pixel = {Number(t[0], where + ".tap[0]", true), Number(t[1], where + ".tap[1]", true)};
  } else if (j.contains("drag")) {
    OnlyKeys(j, {"drag", "note"}, where);
    const json& d = j["drag"];
    const std::string w = where + ".drag";
    if (!d.is_object()) throw ParseError{w, "expected an object"};
    OnlyKeys(d, {"from", "to", "seconds", "fingers"}, w);
    auto pixel = [&](const char* key) {
      if (!d.contains(key)) throw ParseError{w + "." + key, "missing"};
      const json& p = d[key];
      if (!p.is_array() || p.size() != 2) throw ParseError{w + "." + key, "expected [x, y]"};
      return engine::Vector2{Number(p[0], w + "." + key + "[0]", true), Number(p[1], w + "." + key + "[1]", true)};
    };
    step.kind = StepKind::Drag;
    step.pixel = pixel("from");
    step.pixelTo = pixel("to");
    if (d.contains("seconds")) step.seconds = Seconds(d["seconds"], w + ".seconds");
    if (d.contains("fingers")) {
      const json& f = d["fingers"];
      // The type test must come first: get<int> on a string would throw a library exception that
      // Parse does not catch. A value written as 2.0 is refused too, because it is parsed as a
      // floating-point number.
      if (!f.is_number_integer() || (f.get<int>() != 1 && f.get<int>() != 2))
        throw ParseError{w + ".fingers", "expected 1 or 2"};
      step.fingers = f.get<int>();
    }
  } else if (j.contains("tapPlan")) {
    OnlyKeys(j, {"tapPlan", "note"}, where);
    const json& t = j["tapPlan"];
    if (!t.is_array() || t.size() != 2) throw ParseError{where + ".tapPlan", "expected [x, z]"};
    step.kind = StepKind::TapPlan;
    // The pixel field holds plan metres for this kind, and these may be negative, as in [1.5,
    // -1.6]. The driver converts them to a screen point when the step is played.
    step.pixel = {Number(t[0], where + ".tapPlan[0]", false), Number(t[1], where + ".tapPlan[1]", false)};
  } else if (j.contains("dragPlan")) {
    OnlyKeys(j, {"dragPlan", "note"}, where);
    const json& d = j["dragPlan"];
    const std::string w = where + ".dragPlan";
    if (!d.is_object()) throw ParseError{w, "expected an object"};
    // "fingers" is not accepted here: a plan drag is played with one finger.
    OnlyKeys(d, {"from", "to", "seconds"}, w);
    auto point = [&](const char* key) {
      if (!d.contains(key)) throw ParseError{w + "." + key, "missing"};
      const json& p = d[key];
      if (!p.is_array() || p.size() != 2) throw ParseError{w + "." + key, "expected [x, z]"};
      return engine::Vector2{Number(p[0], w + "." + key + "[0]", false), Number(p[1], w + "." + key + "[1]", false)};
    };
    step.kind = StepKind::DragPlan;
    step.pixel = point("from");
    step.pixelTo = point("to");
    if (d.contains("seconds")) step.seconds = Seconds(d["seconds"], w + ".seconds");
  } else if (j.contains("press")) {
    OnlyKeys(j, {"press", "ifShown", "note"}, where);
    step.kind = StepKind::Press;
    step.name = Text(j["press"], where + ".press", true);
    if (j.contains("ifShown")) {
      if (!j["ifShown"].is_boolean()) throw ParseError{where + ".ifShown", "expected true or false"};
      step.ifShown = j["ifShown"].get<bool>();
    }
  } else if (j.contains("type")) {
    OnlyKeys(j, {"type", "note"}, where);
    const json& t = j["type"];
    const std::string w = where + ".type";
    if (!t.is_object()) throw ParseError{w, "expected an object"};
    OnlyKeys(t, {"into", "text"}, w);
    if (!t.contains("into")) throw ParseError{w + ".into", "missing"};
    if (!t.contains("text")) throw ParseError{w + ".text", "missing"};
    step.kind = StepKind::Type;
    step.name = Text(t["into"], w + ".into", true);
    step.text = Text(t["text"], w + ".text", false);
  } else if (j.contains("back")) {
    OnlyKeys(j, {"back", "note"}, where);
    step.kind = StepKind::Back;
    step.seconds = Seconds(j["back"], where + ".back");
  } else if (j.contains("pause")) {
    OnlyKeys(j, {"pause", "note"}, where);
    step.kind = StepKind::Pause;
    step.seconds = Seconds(j["pause"], where + ".pause");
  } else if (j.contains("restart")) {
    OnlyKeys(j, {"restart", "note"}, where);
    step.kind = StepKind::Restart;
    step.name = Text(j["restart"], where + ".restart", true);
  } else if (j.contains("shot")) {
    OnlyKeys(j, {"shot", "note"}, where);
    step.kind = StepKind::Shot;
    step.name = Text(j["shot"], where + ".shot", true);
    // The name becomes a file name: keep it to one plain path component.
    for (char c : step.name)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
        throw ParseError{where + ".shot", "a picture name is letters, digits, '-' and '_' only"};
  } else if (j.contains("waitGone")) {
    OnlyKeys(j, {"waitGone", "within", "note"}, where);
    step.kind = StepKind::WaitGone;
    step.text = Text(j["waitGone"], where + ".waitGone", true);
    // Without "within" the seconds stay 0 and the driver looks once, without running a frame; the
    // same holds for expectText below.
    if (j.contains("within")) step.seconds = Seconds(j["within"], where + ".within");
  } else {
    OnlyKeys(j, {"expectText", "within", "note"}, where);
    step.kind = StepKind::ExpectText;
    step.text = Text(j["expectText"], where + ".expectText", true);
    if (j.contains("within")) step.seconds = Seconds(j["within"], where + ".within");
  }
  return step;
}

}  // namespace

ScenarioLoadResult Scenario::Parse(std::string_view text, std::string_view nameForMessages) {
  ScenarioLoadResult result;
  const std::string name(nameForMessages);
  // The last argument turns parse exceptions off: malformed text gives a discarded value, tested
  // next.
  const json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) {
    result.error = name + ": (file): not well-formed JSON";
    return result;
  }
  try {
    if (!doc.is_object()) throw ParseError{"(file)", "expected an object"};
    OnlyKeys(doc, {"description", "steps"}, "(file)");
    // The scenario is built in a local and moved into the result only after the last step has
    // passed, so an error in a late step leaves result.scenario empty.
    Scenario s;
    s.name = name;
    if (doc.contains("description")) s.description = Text(doc["description"], "description", false);
    if (!doc.contains("steps")) throw ParseError{"steps", "missing"};
    const json& steps = doc["steps"];
    if (!steps.is_array()) throw ParseError{"steps", "expected a list"};
    for (size_t i = 0; i < steps.size(); ++i)
      s.steps.push_back(ParseStep(steps[i], "steps[" + std::to_string(i) + "]"));
    result.scenario = std::move(s);
  } catch (const ParseError& e) {
    result.error = name + ": " + e.where + ": " + e.problem;
  }
  return result;
}

ScenarioLoadResult Scenario::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ScenarioLoadResult r;
    r.error = path + ": (file): cannot be read";
    return r;
  }
  std::ostringstream text;
  // An empty file gives an empty string, which Parse then reports as not well-formed JSON.
  text << in.rdbuf();
  // The temporary string lives until Parse returns, which is long enough for the string_view, as
  // the result keeps copies of the text it needs.
  return Parse(text.str(), path);
}

}  // namespace scenario

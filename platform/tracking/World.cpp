/*
 * Reads a JSON world description into a World and reports the first problem as one line of text.
 * Load reads the file's bytes and hands them to Parse, which builds the JSON tree and passes it to
 * ReadWorld. From there one reader per section checks its values and writes them over the defaults
 * already in the World, so a field left out keeps its default. The readers stop at the first bad
 * value by throwing a Problem, which Parse catches and turns into the message. Each Section
 * remembers the keys it was asked for, so its Finish must come after the last Find or Require.
 */
#include "tracking/World.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tracking/PlaneGeometry.h"

namespace tracking {
namespace {

using nlohmann::json;

// A problem found while reading; turned into the message at the top.
struct Problem {
  std::string field;
  std::string text;
};

// At the top level the path is empty and the key stands alone, so messages say "planes" and not
// ".planes".
std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Because this never returns, readers such as ReadChoice can end with it and need no value to
// return after a failure.
[[noreturn]] void Fail(const std::string& field, std::string text) { throw Problem{field, std::move(text)}; }

std::string Got(const json& j) { return std::string("got ") + j.type_name(); }

// Default stream formatting drops trailing zeros, so 0.1 appears in a message as "0.1", where
// std::to_string would give "0.100000".
std::string Num(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// One JSON object whose keys are read one by one; Finish refuses the rest.
class Section {
 public:
  // Only a reference to the JSON is kept, so the tree must outlive the section; Parse holds the
  // root until ReadWorld is done.
  Section(const json& j, std::string path) : j_(j), path_(std::move(path)) {
    if (!j_.is_object()) Fail(path_.empty() ? "(document)" : path_, "expected an object, " + Got(j_));
  }
  const std::string& path() const { return path_; }
  std::string field(const std::string& key) const { return Join(path_, key); }

  const json* Find(const std::string& key) {
    // The key is noted even when it is absent. A reader must therefore ask for every key it
    // supports, or Finish would refuse that key in files that do use it.
    known_.insert(key);
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
  }
  const json& Require(const std::string& key) {
    const json* v = Find(key);
    if (!v) Fail(field(key), "missing");
    return *v;
  }
  void Finish() const {
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (!known_.count(it.key())) Fail(field(it.key()), "unknown field");
  }

 private:
  const json& j_;
  std::string path_;
  std::set<std::string> known_;
};

// Every floating-point value passes through here, so the range checks of the callers compare
// finite numbers only.
double ReadNumber(const json& j, const std::string& field) {
  if (!j.is_number()) Fail(field, "expected a number, " + Got(j));
  const double v = j.get<double>();
  if (!std::isfinite(v)) Fail(field, "must be a finite number");
  return v;
}

double ReadNumberIn(const json& j, const std::string& field, double lo, double hi, bool hiOpen, const char* what) {
  const double v = ReadNumber(j, field);
  // Both ends belong to the range unless hiOpen is set: a longitude of 180 passes, while a
  // trueHeading of 360 is refused because it is the same direction as 0.
  if (v < lo || v > hi || (hiOpen && v == hi)) Fail(field, std::string("must be ") + what + ", got " + Num(v));
  return v;
}

int ReadInt(const json& j, const std::string& field, long lo, long hi) {
  // The test looks at how the number is written: 1080 passes, but 1080.0 is a floating-point value
  // and is refused.
  if (!j.is_number_integer()) Fail(field, "expected an integer, " + Got(j));
  // Large unsigned values are compared before the conversion to signed, where 18446744073709551615
  // would turn into -1. The cast of hi relies on callers passing an upper limit that is not
  // negative.
  const bool tooBig = j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(hi);
  if (tooBig || j.get<long long>() < lo || j.get<long long>() > hi)
    Fail(field, "must be between " + std::to_string(lo) + " and " + std::to_string(hi) + ", got " + j.dump());
  // Fits an int only because no caller passes a range beyond that of int; a wider hi would break
  // this cast.
  return static_cast<int>(j.get<long long>());
}

bool ReadBool(const json& j, const std::string& field) {
  if (!j.is_boolean()) Fail(field, "expected true or false, " + Got(j));
  return j.get<bool>();
}

std::string ReadString(const json& j, const std::string& field) {
  if (!j.is_string()) Fail(field, "expected a string, " + Got(j));
  return j.get<std::string>();
}

template <class E>
E ReadChoice(const json& j, const std::string& field, const std::vector<std::pair<const char*, E>>& choices) {
  const std::string s = ReadString(j, field);
  std::string names;
  // The names are gathered while searching, so when no choice matches the list is complete and can
  // go into the message.
  for (const auto& [name, value] : choices) {
    if (s == name) return value;
    names += names.empty() ? "" : ", ";
    names += name;
  }
  Fail(field, "unknown value '" + s + "', expected one of " + names);
}

engine::Vector3 ReadVector(const json& j, const std::string& field) {
  if (!j.is_array()) Fail(field, "expected [x, y, z], " + Got(j));
  if (j.size() != 3) Fail(field, "expected [x, y, z], got " + std::to_string(j.size()) + " numbers");
  engine::Vector3 v;
  for (size_t i = 0; i < 3; ++i) {
    // The component index is appended to the path, so a bad y in a plane's first corner is
    // reported as planes[0].vertices[0][1].
    const double d = ReadNumber(j[i], Index(field, i));
    if (std::fabs(d) > 1e4) Fail(Index(field, i), "is too far out (more than 10 km), got " + Num(d));
    v[static_cast<int>(i)] = static_cast<float>(d);
  }
  return v;
}

const std::vector<std::pair<const char*, SessionFailure>>& SessionChoices() {
  // Built once on first use and kept for the life of the program, so the returned reference stays
  // valid. The three session steps share it and thus accept the same words.
  static const std::vector<std::pair<const char*, SessionFailure>> c = {
      {"ok", SessionFailure::None},
      {"cameraPermissionDenied", SessionFailure::CameraPermissionDenied},
      {"deviceNotCompatible", SessionFailure::DeviceNotCompatible},
      {"serviceTooOld", SessionFailure::ServiceTooOld},
      {"serviceNotInstalled", SessionFailure::ServiceNotInstalled},
      {"configurationNotSupported", SessionFailure::ConfigurationNotSupported},
      {"other", SessionFailure::Other}};
  return c;
}

// The section is taken by value, so this reader has its own record of known keys and must call
// Finish itself; the caller's section only knows the key "screen".
void ReadScreen(Section s, World& w) {
  if (const json* v = s.Find("width")) w.screenWidth = ReadInt(*v, s.field("width"), 1, 100000);
  if (const json* v = s.Find("height")) w.screenHeight = ReadInt(*v, s.field("height"), 1, 100000);
  if (const json* v = s.Find("pixelsPerPoint"))
    w.pixelsPerPoint = static_cast<float>(ReadNumberIn(*v, s.field("pixelsPerPoint"), 0.5, 8.0, false, "from 0.5 to 8"));
  s.Finish();
}

void ReadCamera(Section s, World& w) {
  if (const json* v = s.Find("fieldOfView")) {
    const double fov = ReadNumber(*v, s.field("fieldOfView"));
    // Written out by hand because both ends are excluded, while ReadNumberIn can only exclude the
    // upper one.
    if (!(fov > 0.0 && fov < 180.0))
      Fail(s.field("fieldOfView"), "must be between 0 and 180 degrees (both excluded), got " + Num(fov));
    w.fieldOfView = static_cast<float>(fov);
  }
  if (const json* v = s.Find("position")) w.startPose.position = ReadVector(*v, s.field("position"));
  // The file gives Euler angles in degrees; the pose stores them as a quaternion.
  if (const json* v = s.Find("rotation")) w.startPose.rotation = engine::Quaternion::Euler(ReadVector(*v, s.field("rotation")));
  s.Finish();
}

void ReadLocation(Section s, World& w) {
  WorldLocation& l = w.location;
  if (const json* v = s.Find("enabled")) l.enabled = ReadBool(*v, s.field("enabled"));
  if (const json* v = s.Find("latitude"))
    l.latitude = ReadNumberIn(*v, s.field("latitude"), -90, 90, false, "between -90 and 90 degrees");
  if (const json* v = s.Find("longitude"))
    l.longitude = ReadNumberIn(*v, s.field("longitude"), -180, 180, false, "between -180 and 180 degrees");
  if (const json* v = s.Find("altitude")) l.altitude = ReadNumber(*v, s.field("altitude"));
  if (const json* v = s.Find("horizontalAccuracy"))
    l.horizontalAccuracy = static_cast<float>(
        ReadNumberIn(*v, s.field("horizontalAccuracy"), 0, 1e7, false, "a distance of 0 m or more"));
  s.Finish();
}

void ReadAr(Section s, World& w) {
  WorldDevice& d = w.device;
  if (const json* v = s.Find("engineAvailable")) d.engineAvailable = ReadBool(*v, s.field("engineAvailable"));
  if (const json* v = s.Find("install")) {
    // Nested objects get a section of their own, so an unknown key inside is refused with its full
    // path, such as ar.install.need.
    Section i(*v, s.field("install"));
    if (const json* x = i.Find("needed")) d.installNeeded = ReadBool(*x, i.field("needed"));
    if (const json* x = i.Find("answer"))
      d.installAnswer = ReadChoice<InstallFailure>(
          *x, i.field("answer"),
          {{"installed", InstallFailure::None},
           {"connectTimeout", InstallFailure::ConnectTimeout},
           {"deviceNotCompatible", InstallFailure::DeviceNotCompatible},
           {"systemVersionNotCompatible", InstallFailure::SystemVersionNotCompatible},
           {"userDeclined", InstallFailure::UserDeclined},
           {"other", InstallFailure::Other}});
    i.Finish();
  }
  if (const json* v = s.Find("cameraPermission")) {
    Section p(*v, s.field("cameraPermission"));
    if (const json* x = p.Find("alreadyGranted")) d.cameraPermissionGranted = ReadBool(*x, p.field("alreadyGranted"));
    // The type is spelled out because the compiler cannot deduce it from a braced list; the
    // session choices below are a typed vector and need no such help.
    if (const json* x = p.Find("answer"))
      d.cameraPermissionAnswer = ReadChoice<bool>(*x, p.field("answer"), {{"granted", true}, {"denied", false}});
    p.Finish();
  }
  if (const json* v = s.Find("session")) {
    Section p(*v, s.field("session"));
    if (const json* x = p.Find("create")) d.createFailure = ReadChoice(*x, p.field("create"), SessionChoices());
    if (const json* x = p.Find("configure")) d.configureFailure = ReadChoice(*x, p.field("configure"), SessionChoices());
    if (const json* x = p.Find("resume")) d.resumeFailure = ReadChoice(*x, p.field("resume"), SessionChoices());
    p.Finish();
  }
  s.Finish();
}

void ReadNoise(Section s, World& w) {
  TrackingNoise& n = w.noise;
  // ReadInt yields an int, so the seed stops at 2147483647 although the field it is stored in
  // could hold twice that.
  if (const json* v = s.Find("seed")) n.seed = static_cast<std::uint32_t>(ReadInt(*v, s.field("seed"), 0, 2147483647));
  struct Amount {
    const char* key;
    float* value;
    double most;
    const char* what;
  };
  // Each row ties a key to its target field and upper limit; the lower limit is 0 for all of them.
  // A new amount needs only a new row to be read, checked and accepted by Finish.
  const Amount amounts[] = {
      {"hitJitter", &n.hitJitter, 1.0, "between 0 and 1 metre"},
      {"planeTilt", &n.planeTilt, 45.0, "between 0 and 45 degrees"},
      {"headingJitter", &n.headingJitter, 180.0, "between 0 and 180 degrees"},
      {"driftPerMetre", &n.driftPerMetre, 0.1, "between 0 and 0.1 metres a metre"},
  };
  for (const Amount& a : amounts)
    if (const json* v = s.Find(a.key))
      *a.value = static_cast<float>(ReadNumberIn(*v, s.field(a.key), 0, a.most, false, a.what));
  s.Finish();
}

// Unlike the other sections, a plane has no optional fields: all four keys are required, and a
// missing one fails with its own path.
WorldPlane ReadPlane(Section s) {
  WorldPlane wp;
  const std::string id = ReadString(s.Require("id"), s.field("id"));
  if (id.empty()) Fail(s.field("id"), "must not be empty");
  const PlaneLabel label = ReadChoice<PlaneLabel>(
      s.Require("kind"), s.field("kind"),
      {{"floor", PlaneLabel::Floor}, {"table", PlaneLabel::TableTop}, {"wall", PlaneLabel::Wall}});
  const double at = ReadNumber(s.Require("discoveredAt"), s.field("discoveredAt"));
  if (at < 0.0) Fail(s.field("discoveredAt"), "must not be negative, got " + Num(at));
  wp.discoveredAt = at;
  const json& vs = s.Require("vertices");
  const std::string vf = s.field("vertices");
  if (!vs.is_array()) Fail(vf, "expected an array of [x, y, z] points, " + Got(vs));
  std::vector<engine::Vector3> corners;
  for (size_t i = 0; i < vs.size(); ++i) corners.push_back(ReadVector(vs[i], Index(vf, i)));
  // Called before the geometry is built, so a misspelt field is reported ahead of a problem with
  // the corners.
  s.Finish();
  std::string problem;
  // Build fills wp.plane or explains the failure in problem, and that text is reported against the
  // vertices field.
  if (!PlaneGeometry::Build(id, label, corners, wp.plane, problem)) Fail(vf, problem);
  return wp;
}

// Sections are read in this fixed order, not in file order, so with several mistakes in a file
// this order decides which is reported. Only "planes" is required, and an empty array is accepted.
World ReadWorld(const json& root, std::string_view name) {
  World w;
  w.name = std::string(name);
  Section s(root, "");
  if (const json* v = s.Find("description")) w.description = ReadString(*v, "description");
  if (const json* v = s.Find("screen")) ReadScreen(Section(*v, "screen"), w);
  if (const json* v = s.Find("camera")) ReadCamera(Section(*v, "camera"), w);
  if (const json* v = s.Find("compass")) {
    Section c(*v, "compass");
    if (const json* x = c.Find("trueHeading"))
      w.trueHeading = static_cast<float>(
          ReadNumberIn(*x, c.field("trueHeading"), 0, 360, true, "at least 0 and below 360 degrees"));
    c.Finish();
  }
  if (const json* v = s.Find("location")) ReadLocation(Section(*v, "location"), w);
  if (const json* v = s.Find("clock")) {
    Section c(*v, "clock");
    if (const json* x = c.Find("timeZone")) {
      w.timeZone = ReadString(*x, c.field("timeZone"));
      // An empty zone in World means the machine's own zone. Refusing it here keeps that meaning
      // for files that leave the field out.
      if (w.timeZone.empty()) Fail(c.field("timeZone"), "must name a zone such as \"Asia/Shanghai\"");
    }
    c.Finish();
  }
  if (const json* v = s.Find("network")) {
    Section n(*v, "network");
    if (const json* x = n.Find("reachable")) w.networkReachable = ReadBool(*x, n.field("reachable"));
    n.Finish();
  }
  if (const json* v = s.Find("ar")) ReadAr(Section(*v, "ar"), w);
  if (const json* v = s.Find("noise")) ReadNoise(Section(*v, "noise"), w);
  const json& planes = s.Require("planes");
  if (!planes.is_array()) Fail("planes", "expected an array, " + Got(planes));
  // Maps each id to the index of the plane that first used it, so a duplicate can name both
  // places.
  std::map<std::string, size_t> seen;
  for (size_t i = 0; i < planes.size(); ++i) {
    const std::string field = Index("planes", i);
    WorldPlane wp = ReadPlane(Section(planes[i], field));
    // A failed emplace leaves the first entry in place. If planes 0 and 3 are both "floor", the
    // message is about planes[3].id and points back to planes[0].
    auto [it, fresh] = seen.emplace(wp.plane.id, i);
    if (!fresh)
      Fail(field + ".id", "duplicate id '" + wp.plane.id + "' (also used by " + Index("planes", it->second) + ")");
    w.planes.push_back(std::move(wp));
  }
  s.Finish();
  return w;
}

// "line L, column C" of a byte offset (1-based, as editors count).
std::string Where(std::string_view text, size_t byte) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

// No JSON or Problem exception leaves this function: both steps catch them and return an empty
// world with the message.
WorldLoadResult World::Parse(std::string_view text, std::string_view nameForMessages) {
  const std::string name(nameForMessages);
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    // e.what() repeats the position in its own words; keep only the reason.
    std::string reason = e.what();
    if (auto p = reason.find("syntax error"); p != std::string::npos) reason = reason.substr(p);
    const size_t at = e.byte > 0 ? e.byte - 1 : 0;
    return {std::nullopt, name + ": " + Where(text, at) + ": not valid JSON (" + reason + ")"};
  } catch (const json::exception&) {  // such as a number too large for a double
    // This kind of exception carries no byte position, so the message names the whole document
    // instead of a line and column.
    return {std::nullopt, name + ": (document): not valid JSON (a number out of range)"};
  }
  try {
    return {ReadWorld(root, name), {}};
  } catch (const Problem& p) {
    return {std::nullopt, name + ": " + p.field + ": " + p.text};
  } catch (const json::exception& e) {  // a type slip the checks above missed
    return {std::nullopt, name + ": (document): " + e.what()};
  }
}

// The path serves as the name in messages and also ends up in World::name.
WorldLoadResult World::Load(const std::string& path) {
  // Binary mode keeps line endings as stored, so byte offsets in the text match those in the file.
  std::ifstream in(path, std::ios::binary);
  if (!in) return {std::nullopt, path + ": file: cannot be opened (" + std::strerror(errno) + ")"};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return {std::nullopt, path + ": file: cannot be read"};
  // An empty file also gets this far and fails in Parse as invalid JSON.
  return Parse(text, path);
}

}  // namespace tracking

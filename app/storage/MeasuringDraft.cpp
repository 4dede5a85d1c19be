/*
 * Converts a draft to JSON text and back, and keeps that text in one file of the data folder. Save
 * goes through ToText and Load through FromText, so a key added to one must be handled in the
 * other. The value readers throw on bad input, and FromText turns those exceptions into an error
 * text and nullopt, so callers get a complete draft or none. An empty folder path is refused
 * before any file is touched.
 */
#include "storage/MeasuringDraft.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/Log.h"
#include "files/AtomicFile.h"

using nlohmann::json;

namespace {

constexpr int kVersion = 1;

json Point(const engine::Vector3& v) { return json::array({v.x, v.y, v.z}); }

// A number that is a finite float; a larger one would be written back as null.
float FloatOf(const json& j) {
  if (!j.is_number()) throw std::runtime_error("not a number: " + j.dump());
  const double value = j.get<double>();
  // Checked as a double before narrowing: 1e39 is above the float maximum of about 3.4e38 and is
  // refused here. The negated <= would refuse a NaN too.
  if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max())))
    throw std::runtime_error("a number out of range: " + j.dump());
  return static_cast<float>(value);
}

int IntOf(const json& j) {
  if (!j.is_number_integer()) throw std::runtime_error("not a whole number: " + j.dump());
  const long long value = j.get<long long>();
  if (value < -1000000 || value > 1000000) throw std::runtime_error("a number out of range: " + j.dump());
  return static_cast<int>(value);
}

engine::Vector3 PointOf(const json& j) {
  if (!j.is_array() || j.size() != 3) throw std::runtime_error("a point is three numbers");
  return {FloatOf(j.at(0)), FloatOf(j.at(1)), FloatOf(j.at(2))};
}

json Segment(const SegmentRecord& s, bool open) {
  json j{{"tool", s.toolName}, {"group", s.groupID}, {"start", Point(s.start)}};
  if (!open) j["end"] = Point(s.end);
  return j;
}

// An open segment has no stored end; it gets its start as its end, so its length is zero.
SegmentRecord SegmentOf(const json& j, bool open) {
  SegmentRecord s;
  s.toolName = j.at("tool").get<std::string>();
  s.groupID = IntOf(j.at("group"));
  s.start = PointOf(j.at("start"));
  s.end = open ? s.start : PointOf(j.at("end"));
  return s;
}

}  // namespace

std::filesystem::path MeasuringDraft::PathIn(const std::filesystem::path& dataFolder) {
  return dataFolder / kFileName;
}

std::string MeasuringDraft::ToText(const MeasuringDraft& draft) {
  const MeasuringState& state = draft.state;
  json segments = json::array();
  for (const SegmentRecord& s : state.segments) segments.push_back(Segment(s, false));
  json j{{"version", kVersion},          {"measuredAt", draft.measuredAt}, {"tool", draft.toolName},
         {"northAngle", draft.northAngle}, {"groupCounter", state.groupCounter}, {"segments", segments}};
  // These three keys go together: once open is present, FromText also requires runStart and
  // runCollected and rejects the draft without them.
  if (state.open) {
    j["open"] = Segment(*state.open, true);
    j["runStart"] = Point(state.runStart);
    j["runCollected"] = state.runCollected;
  }
  return j.dump(1) + "\n";
}

std::optional<MeasuringDraft> MeasuringDraft::FromText(const std::string& text, std::string& error) {
  try {
    const json j = json::parse(text);
    // The type is tested first because get would truncate 1.5 to 1 and let it pass as version 1.
    if (!j.at("version").is_number_integer() || j.at("version").get<long long>() != kVersion) {
      error = "version " + j.at("version").dump() + " is not known";
      return std::nullopt;
    }
    MeasuringDraft draft;
    draft.measuredAt = j.at("measuredAt").get<std::string>();
    draft.toolName = j.at("tool").get<std::string>();
    draft.northAngle = FloatOf(j.at("northAngle"));
    draft.state.groupCounter = IntOf(j.at("groupCounter"));
    for (const json& s : j.at("segments")) draft.state.segments.push_back(SegmentOf(s, false));
    if (j.contains("open")) {
      draft.state.open = SegmentOf(j.at("open"), true);
      draft.state.runStart = PointOf(j.at("runStart"));
      draft.state.runCollected = j.at("runCollected").get<bool>();
    }
    return draft;
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

bool MeasuringDraft::Save(const std::filesystem::path& dataFolder, const MeasuringDraft& draft) {
  std::string error;
  std::error_code ec;
  if (!dataFolder.empty()) std::filesystem::create_directories(dataFolder, ec);  // as the layout writer does
  if (dataFolder.empty() || !files::AtomicFile::WriteReplacing(PathIn(dataFolder), ToText(draft), error)) {
    engine::Log::Error("MeasuringDraft: draft not kept: " + (dataFolder.empty() ? "no data folder" : error));
    return false;
  }
  return true;
}

std::optional<MeasuringDraft> MeasuringDraft::Load(const std::filesystem::path& dataFolder) {
  if (dataFolder.empty()) return std::nullopt;
  const std::filesystem::path path = PathIn(dataFolder);
  std::ifstream in(path, std::ios::binary);
  // Not logged, since having no draft is a normal case. A file that is there but empty goes on to
  // FromText, where the parser throws, and is logged.
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  std::optional<MeasuringDraft> draft = FromText(text.str(), error);
  if (!draft) engine::Log::Error("MeasuringDraft: " + path.string() + " is no draft (" + error + "); not offered");
  return draft;
}

void MeasuringDraft::Remove(const std::filesystem::path& dataFolder) {
  // With an empty folder, PathIn would give a bare file name, and the removal would act on the
  // working directory.
  if (dataFolder.empty()) return;
  std::error_code ec;
  // Removing a missing file sets no error, so only a real failure is logged.
  std::filesystem::remove(PathIn(dataFolder), ec);
  if (ec) engine::Log::Error("MeasuringDraft: cannot remove " + PathIn(dataFolder).string() + ": " + ec.message());
}

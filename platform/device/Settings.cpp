/*
 * Fills one Settings object from its sources in rising order of precedence, each writing over the
 * last: the defaults file, the data folder's file, then the environment. A single table ties each
 * member to its variable and JSON key, and both the file reader and the environment pass work from
 * it. A file that cannot be opened or parsed leaves the values gathered so far, and loading goes
 * on with the next source.
 */
#include "device/Settings.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/Log.h"

namespace device {
namespace {

// The pointer to member lets one loop fill any of the strings; a new value needs a member in
// Settings and a row in kEntries.
struct Entry {
  std::string Settings::*field;
  const char* variable;
  const char* key;
};

constexpr Entry kEntries[] = {
    {&Settings::geocoderUrl, "HALVORN_GEOCODER_URL", "geocoderUrl"},
    {&Settings::geocoderKey, "HALVORN_GEOCODER_KEY", "geocoderKey"},
    {&Settings::adAppId, "HALVORN_AD_APP_ID", "adAppId"},
    {&Settings::adBannerId, "HALVORN_AD_BANNER_ID", "adBannerId"},
};

const Entry* FindEntry(std::string_view key) {
  for (const Entry& e : kEntries)
    if (key == e.key) return &e;
  return nullptr;
}

// Assigns nothing until the whole text has parsed, so a file broken halfway through does not leave
// half its values behind.
void ReadFile(const std::filesystem::path& file, Settings& out) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  if (!std::filesystem::is_regular_file(file, ec)) {
    engine::Log::Error("Settings: " + file.string() + " is not a file; no configuration values read from it");
    return;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    engine::Log::Error("Settings: cannot open " + file.string() + "; no configuration values read from it");
    return;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  // The parser's own messages quote the text around the error, which may be
  // the key, so only the position is reported.
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    engine::Log::Error("Settings: " + file.string() + " is not valid JSON (stopped at byte " +
                       std::to_string(e.byte) + "); no configuration values read from it");
    return;
  } catch (const nlohmann::json::exception&) {
    // Any other reading failure, such as a number too large for a double.
    engine::Log::Error("Settings: " + file.string() +
                       " is not valid JSON (a value out of range); no configuration values read from it");
    return;
  }
  // Valid JSON can also be an array or a bare number, which has no keys to match.
  if (!doc.is_object()) {
    engine::Log::Error("Settings: " + file.string() +
                       " must hold one JSON object of strings; no configuration values read from it");
    return;
  }
  for (const auto& [key, value] : doc.items()) {
    const Entry* entry = FindEntry(key);
    if (!entry) {
      engine::Log::Warning("Settings: " + file.string() + ": unknown entry \"" + key + "\" ignored");
      continue;
    }
    if (!value.is_string()) {
      engine::Log::Error("Settings: " + file.string() + ": entry \"" + key + "\" must be a string; ignored");
      continue;
    }
    // An empty string is assigned too, so it clears a value from the defaults file, whereas an
    // empty environment variable overrides nothing.
    out.*(entry->field) = value.get<std::string>();
  }
}

}  // namespace

Settings Settings::Load(const std::filesystem::path& dataFolder, const Environment& env) {
  return Load(dataFolder, env, {});
}

Settings Settings::Load(const std::filesystem::path& dataFolder, const Environment& env,
                        const std::filesystem::path& defaults) {
  Settings s;
  if (!defaults.empty()) ReadFile(defaults, s);
  if (!dataFolder.empty()) ReadFile(dataFolder / kFileName, s);
  for (const Entry& e : kEntries)
    if (auto v = env.Get(e.variable)) s.*(e.field) = *v;
  return s;
}

}  // namespace device

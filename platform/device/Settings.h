#pragma once
// The application's configuration values: the reverse-geocoding service's
// base address and access key, and the advert app and banner ids. None is
// built in. Each value comes from its environment variable, else from the
// same-named entry of <data>/settings.json, else it stays empty:
//
//   value          variable               settings.json key
//   geocoderUrl    HALVORN_GEOCODER_URL   "geocoderUrl"
//   geocoderKey    HALVORN_GEOCODER_KEY   "geocoderKey"
//   adAppId        HALVORN_AD_APP_ID      "adAppId"
//   adBannerId     HALVORN_AD_BANNER_ID   "adBannerId"
//
// settings.json is one JSON object of strings, e.g.
//   {"geocoderUrl": "https://geo.example.com", "geocoderKey": "0123...", ...}
// A missing file is normal (nothing logged). A file that is not a JSON object
// (or holds a number out of a double's range) logs one error line naming the
// file and, where known, the byte where reading stopped, and gives no values; an entry that is not a string logs a line naming the entry
// and is skipped; unknown entries log a warning naming them. Values are never
// logged: the key and the ids are secrets.

#include <filesystem>
#include <string>

#include "device/Environment.h"

namespace device {

struct Settings {
  std::string geocoderUrl;
  std::string geocoderKey;
  std::string adAppId;
  std::string adBannerId;

  static constexpr const char* kFileName = "settings.json";

  // Reads <dataFolder>/settings.json (if dataFolder is not empty) and then
  // lets the environment override each value.
  static Settings Load(const std::filesystem::path& dataFolder, const Environment& env);
  // As above, over the values of `defaults`, a settings file of the same
  // form shipped with a program (the demo's house banner ids): the data
  // folder's file and then the environment override it value by value.
  static Settings Load(const std::filesystem::path& dataFolder, const Environment& env,
                       const std::filesystem::path& defaults);
};

}  // namespace device

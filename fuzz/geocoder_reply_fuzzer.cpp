// The address composed from a reverse-geocoding reply. The first byte picks
// whether a key is configured; the composed address must never hold it.

#include "FuzzSupport.h"
#include "device/Settings.h"
#include "geo/Inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string kKey = "0123456789abcdef0123456789abcdef";
  fuzz::QuietLog();
  const bool withKey = size > 0 && (data[0] & 1);
  device::Settings settings;
  settings.geocoderUrl = "http://127.0.0.1:9";
  settings.geocoderKey = withKey ? kKey : "";
  Inputs::UseSettings(settings);
  const std::string reply(fuzz::Text(data, size).substr(size > 0 ? 1 : 0));
  const std::string address = Inputs::ParserAddress(reply);
  if (withKey) FUZZ_CHECK(address.find(kKey) == std::string::npos);
  return 0;
}

// settings.json in the data folder.

#include "FuzzSupport.h"
#include "device/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::filesystem::path folder = fuzz::Scratch() / "data";
  std::filesystem::create_directories(folder);
  fuzz::WriteFile(folder / device::Settings::kFileName, fuzz::Text(data, size));
  // The environment passed in is an empty map, so what varies from one run to the next is the file
  // just written.
  const device::Settings settings = device::Settings::Load(folder, device::Environment::FromMap({}));
  (void)settings;
  return 0;
}

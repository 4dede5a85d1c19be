// The world file reader (a simulated room).

#include "FuzzSupport.h"
#include "tracking/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const tracking::WorldLoadResult result = tracking::World::Parse(fuzz::Text(data, size), "fuzz.json");
  FUZZ_CHECK(result || result.error.rfind("fuzz.json: ", 0) == 0);  // refused with the file named
  return 0;
}

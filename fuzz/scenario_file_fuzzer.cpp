// The scenario file reader.

#include <cmath>

#include "FuzzSupport.h"
#include "scenario/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const scenario::ScenarioLoadResult result = scenario::Scenario::Parse(fuzz::Text(data, size), "fuzz.json");
  // Input that gives no scenario must leave an error that begins with the name passed to Parse;
  // rfind with position 0 matches only at the start.
  FUZZ_CHECK(result || result.error.rfind("fuzz.json: ", 0) == 0);
  if (result) {
    for (const scenario::Step& step : result.scenario->steps)
      FUZZ_CHECK(std::isfinite(step.seconds) && step.seconds >= 0 && step.seconds <= scenario::Scenario::kMaxStepSeconds);
  }
  return 0;
}

// The measuring draft in the data folder: any file there is read without a
// crash, and a draft read back is written again as the same draft.

#include <cstdlib>

#include "FuzzSupport.h"
#include "storage/MeasuringDraft.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::filesystem::path folder = fuzz::Scratch() / "data";
  std::filesystem::create_directories(folder);
  fuzz::WriteFile(MeasuringDraft::PathIn(folder), fuzz::Text(data, size));
  const std::optional<MeasuringDraft> draft = MeasuringDraft::Load(folder);
  if (!draft) return 0;
  std::string error;
  const std::optional<MeasuringDraft> again = MeasuringDraft::FromText(MeasuringDraft::ToText(*draft), error);
  if (!again || again->toolName != draft->toolName || again->measuredAt != draft->measuredAt) std::abort();
  // NaN never equals itself: compare what was written, not the numbers.
  if (MeasuringDraft::ToText(*again) != MeasuringDraft::ToText(*draft)) std::abort();
  return 0;
}

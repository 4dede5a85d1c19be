// The tools catalog reader, on any bytes stored as the catalog resource.

#include "FuzzSupport.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "measure/ToolsLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The runtime and loader are built on the first input and reused, so the list and resource cache
  // are cleared before each parse.
  static engine::Runtime runtime;
  static ToolsLoader* loader = [] {
    engine::Resources::SetRoot(fuzz::Scratch());
    return runtime.CreateObject("Tools")->AddComponent<ToolsLoader>();
  }();
  fuzz::QuietLog();
  fuzz::WriteFile(fuzz::Scratch() / "tools.xml", fuzz::Text(data, size));
  engine::Resources::ClearCache();
  loader->resList.clear();
  const bool read = loader->ParserXML("tools.xml");
  // A failed parse must leave the list empty; it was cleared above, so leftovers come from this
  // input.
  FUZZ_CHECK(read || loader->resList.empty());
  return 0;
}

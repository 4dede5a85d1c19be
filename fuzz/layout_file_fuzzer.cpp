// The layout file reader: header, segments and the listing of a data folder,
// on any bytes saved as a layout file.

#include "FuzzSupport.h"
#include "storage/FileManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::filesystem::path folder = fuzz::Scratch() / "data";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "20190514093012.yxml";
  fuzz::WriteFile(file, fuzz::Text(data, size));

  const std::optional<Header> header = FileManager::ParserXML(file.string());
  const auto lines = FileManager::ParserXML2(file.string());
  FileManager manager(folder);
  const int listed = manager.GetFiles();
  FUZZ_CHECK(listed == (header ? 1 : 0));  // the listing shows exactly the readable headers
  FUZZ_CHECK(manager.headers.size() == manager.fileInfos.size());
  if (lines) {
    for (const auto& line : *lines) FUZZ_CHECK(line != nullptr);
  }
  return 0;
}

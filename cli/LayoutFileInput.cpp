#include "LayoutFileInput.h"

#include <filesystem>

#include "storage/FileManager.h"

namespace cli {

std::optional<LayoutFileInput> LayoutFileInput::Read(const std::string& path, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = path + ": a folder, not a layout file (halvorn list shows the layouts in a folder)";
    return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = path + ": no such layout file";
    return std::nullopt;
  }
  std::optional<Header> header = FileManager::ParserXML(path);
  auto lines = header ? FileManager::ParserXML2(path) : std::nullopt;
  if (!header || !lines) {
    error = path + ": not a readable layout file";
    return std::nullopt;
  }
  LayoutFileInput input;
  input.header = std::move(*header);
  input.lines = std::move(*lines);
  return input;
}

Halvorn::SegmentScope LayoutFileInput::FillCollection() const { return {lines, header.angle}; }

}  // namespace cli

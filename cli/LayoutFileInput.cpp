/*
 * Loads a layout file in two passes over the same path, header then segments, and yields a result
 * when both succeed. FillCollection lends the segments to the shared collection as raw pointers
 * while this object keeps owning them.
 */
#include "LayoutFileInput.h"

#include <filesystem>

#include "model/Global.h"
#include "model/LinesManager.h"
#include "storage/FileManager.h"

namespace cli {

std::optional<LayoutFileInput> LayoutFileInput::Read(const std::string& path, std::string& error) {
  // The error_code overloads do not throw; a path that cannot be examined ends up as "no such
  // layout file".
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

void LayoutFileInput::FillCollection() const {
  Halvorn::Global::linesManager.Clear();
  for (const auto& line : lines) Halvorn::Global::linesManager.Add(line.get());
  Halvorn::Global::northAngle = header.angle;
}

}  // namespace cli

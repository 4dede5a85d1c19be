/*
 * Reads one layout file for a command and lends its segments out in the forms the commands need.
 * Read checks what the path leads to before parsing, so that each kind of wrong path gets its own
 * message, and fills the header and the lines together or not at all.
 */
#include "LayoutFileInput.h"

#include <filesystem>

#include "engine/NumberText.h"
#include "geo/CelestialCoordinates.h"
#include "storage/FileManager.h"

namespace cli {

std::optional<LayoutFileInput> LayoutFileInput::Read(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status target = fs::status(path, ec);  // through symbolic links
  if (fs::is_directory(target)) {
    error = path + ": a folder, not a layout file (halvorn list shows the layouts in a folder)";
    return std::nullopt;
  }
  if (!fs::is_regular_file(target)) {
    // A name that is there but is no file to read (a FIFO, a device, a
    // loop of links) is not "missing".
    const bool there = fs::exists(fs::symlink_status(path, ec)) && target.type() != fs::file_type::not_found;
    // A link to a deleted file exists itself but its target is not_found, so it counts as missing;
    // a loop of links has no such target type and is reported as not a regular file.
    error = path + (there ? ": not a regular file" : ": no such layout file");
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

std::string LayoutFileInput::PlaceProblem() const {
  if (CelestialCoordinates::IsPlace(header.longitude, header.latitude)) return {};
  return header.filePathName + ": the layout's place (longitude " + engine::FormatFloat(header.longitude) +
         ", latitude " + engine::FormatFloat(header.latitude) +
         ") is not a place on Earth: the longitude must be within -180..180 and the latitude within -90..90";
}

Halvorn::SegmentScope LayoutFileInput::FillCollection() const { return {lines, header.angle}; }

std::vector<const Line*> LayoutFileInput::Segments() const {
  std::vector<const Line*> segments;
  segments.reserve(lines.size());
  // Bare pointers in file order; they are valid only while the records in `lines` are kept.
  for (const auto& line : lines) segments.push_back(line.get());
  return segments;
}

}  // namespace cli

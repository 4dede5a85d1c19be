#pragma once
// Fuzz bytes as a layout file, read back as the commands read it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "LayoutFileInput.h"

namespace fuzz {

// Where the bytes are saved, in the scratch folder.
inline const std::filesystem::path& LayoutFile() {
  static const std::filesystem::path file = Scratch() / "layout.yxml";
  return file;
}

// The layout the bytes make, or nullopt when the reader refuses them.
inline std::optional<cli::LayoutFileInput> ReadAsLayout(const uint8_t* data, size_t size) {
  WriteFile(LayoutFile(), Text(data, size));
  std::string error;
  return cli::LayoutFileInput::Read(LayoutFile().string(), error);
}

}  // namespace fuzz

#pragma once
// Read-only app resources (icons, the tools catalog, text files) under one
// resource root folder, addressed by relative paths such as
// "UI/Menu Panel/SelectMode" (an icon) or "tools" (a text resource).
//
// Root: the folder set by SetRoot, else $HALVORN_ASSETS, else the repository's
// assets/ folder known at compile time, else ./assets.
//
// Failure is a value: a missing file, an undecodable image, or a path that is
// absolute, has a ".." part or otherwise leads outside the root returns
// nullptr / std::nullopt and logs one line naming the path. Files are opened
// first and then checked, so no file outside the root is ever read, even
// while links under the root change.
//
// Loaded sprites and textures are cached by path and shared: loading the same
// path twice returns the same object. Failures are not cached. Process-wide,
// main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Texture2D.h"

namespace engine {

class Resources {
 public:
  static const std::filesystem::path& root();
  // Replaces the root (tests, the command line) and empties the caches.
  static void SetRoot(std::filesystem::path root);
  // Goes back to the default root lookup and empties the caches.
  static void ResetRoot();
  static void ClearCache();

  // <root>/<path>.png (or .jpg), decoded once and cached.
  static std::shared_ptr<Sprite> LoadSprite(std::string_view path);
  static std::shared_ptr<Texture2D> LoadTexture(std::string_view path);

  // Text resource by name without extension: the first of <root>/<name>.xml,
  // .txt, .json that exists, else <root>/<name> itself.
  static std::optional<std::string> LoadText(std::string_view name);
  // Raw bytes of the file <root>/<path> (exact name).
  static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path);

  // <root>/<relative> when the path is acceptable (relative, no "..", stays
  // inside the root, also through symbolic links); std::nullopt and a log
  // line otherwise. Does not check that the file exists.
  static std::optional<std::filesystem::path> Resolve(std::string_view relative);

 private:
  // The root with its links resolved.
  static std::filesystem::path RealRoot();
  // Whether file, after following links, is inside the root; logs when not.
  // An early check for a clear message; ReadInside decides.
  static bool InsideRoot(const std::filesystem::path& file, std::string_view asked);
  // The bytes of `file`, opened first and then checked to be a regular file
  // inside the root (where the open file really is, so a link flipped after
  // the early check cannot lead out); nullopt and a log line otherwise.
  static std::optional<std::vector<uint8_t>> ReadInside(const std::filesystem::path& file, std::string_view asked);
};

}  // namespace engine

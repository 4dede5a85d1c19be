#pragma once
// Where the application keeps its files.
//
// Data folder (layout files, settings.json), first that applies:
//   --data DIR, $HALVORN_DATA, $XDG_DATA_HOME/halvorn, $HOME/.local/share/halvorn
// Photo album (saved plan images):
//   --album DIR, $HALVORN_ALBUM, $XDG_PICTURES_DIR/Halvorn, $HOME/Pictures/Halvorn
//
// The XDG variables count only when they hold an absolute path (the XDG base
// directory rules say to ignore relative ones). When nothing applies (no
// HOME either) the result is empty and one error line is logged: callers
// must then not write anything. Folders are only named here, not created.

#include <filesystem>
#include <optional>
#include <string>

#include "device/Environment.h"

namespace device {

class StorageFolders {
 public:
  // `flag` is the command-line value (--data / --album), if given.
  static std::filesystem::path DataFolder(const std::optional<std::string>& flag, const Environment& env);
  static std::filesystem::path AlbumFolder(const std::optional<std::string>& flag, const Environment& env);
};

}  // namespace device

#pragma once
// `halvorn list`: the saved layouts of the data folder, as the start screen
// lists them, one per line, or as CSV.

#include <optional>
#include <ostream>
#include <string>

namespace cli {

struct ListOptions {
  std::optional<std::string> data;  // data folder; unset: $HALVORN_DATA, ...
  bool csv = false;                 // CSV with a header line instead of text
};

// 0 when the folder could be listed (also when it does not exist: nothing
// to list), 1 when no data folder can be named at all. Files that cannot be
// read are skipped (the reader logs them).
int RunList(const ListOptions& options, std::ostream& out, std::ostream& err);

}  // namespace cli

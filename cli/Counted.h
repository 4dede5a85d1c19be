#pragma once
// "1 run", "2 runs": a count with its noun in the right number, for the
// commands' summary lines.

#include <string>
#include <string_view>

namespace cli {

inline std::string Counted(size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}
inline std::string Counted(size_t n, std::string_view one) { return Counted(n, one, std::string(one) + "s"); }

}  // namespace cli

/*
 * Looks variables up in the process environment or in a fixed table, depending on which factory
 * made the object.
 */
#include "device/Environment.h"

#include <cstdlib>

namespace device {

Environment Environment::Process() {
  Environment e;
  e.process_ = true;
  return e;
}

Environment Environment::FromMap(std::map<std::string, std::string, std::less<>> variables) {
  Environment e;
  e.variables_ = std::move(variables);
  return e;
}

std::optional<std::string> Environment::Get(std::string_view name) const {
  if (process_) {
    // getenv needs a terminated string, which a string_view does not guarantee, hence the copy.
    const char* value = std::getenv(std::string(name).c_str());
    if (!value || !*value) return std::nullopt;
    return std::string(value);
  }
  auto it = variables_.find(name);
  if (it == variables_.end() || it->second.empty()) return std::nullopt;
  return it->second;
}

}  // namespace device

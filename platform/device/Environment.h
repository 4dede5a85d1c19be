#pragma once
// Read access to environment variables, so that settings and folder
// resolution can be tested from a table instead of the process environment.
// A variable that is set but empty counts as unset.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace device {

class Environment {
 public:
  // The process environment (getenv), read at each Get.
  static Environment Process();
  // A fixed set of variables.
  static Environment FromMap(std::map<std::string, std::string, std::less<>> variables);

  std::optional<std::string> Get(std::string_view name) const;

 private:
  bool process_ = false;
  std::map<std::string, std::string, std::less<>> variables_;
};

}  // namespace device

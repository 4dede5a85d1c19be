#pragma once
// Runs a shell command for a test and returns what it printed on standard
// output; `status` gets pclose's status (0 on success, -1 when it could not start).

#include <array>
#include <cstdio>
#include <string>

namespace test_support {

inline std::string ShellCommand(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    status = -1;
    return out;
  }
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  status = pclose(pipe);
  return out;
}

}  // namespace test_support

#pragma once
// `halvorn demo`: lays a sample room through the measurement model and
// prints what was measured.

#include <ostream>

namespace cli {

// Returns the process exit code.
int RunDemo(std::ostream& out);

}  // namespace cli

#pragma once
// `halvorn sun --layout FILE [--date D] [--csv]`: hours of direct sun on
// every window, French window and glazed door of the layout's closed runs,
// on 大寒 and 冬至 of the layout's year (and on D), in local apparent solar
// time, with the verdict against the residential rules; unobstructed by
// other buildings. CSV header: room,window,tool,facing,day,date,hours,first,last,verdict.

#include <ostream>

#include "SunCommand.h"

namespace cli {

// 0 after printing; 1 when the file cannot be read; 2 for a bad date or threshold.
int RunSunLayout(const SunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace cli

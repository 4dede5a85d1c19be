/*
 * Lists live phones in construction order, so when the newest is destroyed the one before it
 * becomes current again.
 */
#include "device/Phone.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace device {
namespace {
std::vector<Phone*>& LivePhones() {
  static std::vector<Phone*> live;
  return live;
}
}  // namespace

Phone::Phone() { LivePhones().push_back(this); }
// Erases by address, so phones may be destroyed in any order.
Phone::~Phone() { std::erase(LivePhones(), this); }

Phone& Phone::Current() {
  assert(!LivePhones().empty() && "no device::Phone exists");
  return *LivePhones().back();
}

bool Phone::HasCurrent() { return !LivePhones().empty(); }

}  // namespace device

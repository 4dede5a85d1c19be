/*
 * Splits a matrix into position, row lengths and rotation, which Line uses to place its tube, and
 * offers a delayed call as a routine.
 */
#include "Global.h"

#include <cmath>

namespace Halvorn {

engine::Vector3 Global::GetPostion(const engine::Matrix4x4& m) { return {m(0, 3), m(1, 3), m(2, 3)}; }

engine::Vector3 Global::GetScale(const engine::Matrix4x4& m) {
  auto row = [&m](int r) { return std::sqrt(m(r, 0) * m(r, 0) + m(r, 1) * m(r, 1) + m(r, 2) * m(r, 2)); };
  return {row(0), row(1), row(2)};
}

engine::Quaternion Global::GetRotation(const engine::Matrix4x4& m) { return m.rotation(); }

engine::Routine Global::DelayFunc(std::function<void()> action, float delay) {
  co_await engine::WaitSeconds{delay};
  // Calling an empty std::function would throw, so an empty action just ends the routine.
  if (action) action();
}

}  // namespace Halvorn

#pragma once
// Shared assertions for the engine's vector types.

#include <gtest/gtest.h>

#include "engine/Vector3.h"

namespace testing_support {

inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace testing_support

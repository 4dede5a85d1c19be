#pragma once
// Small helpers shared by the tracking tests: worlds from text, a session
// brought to running, and frames driven by a real engine::Runtime clock.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/Runtime.h"
#include "tracking/SimulatedTrackingService.h"
#include "tracking/World.h"

namespace tracking {
// Readable names in assertion messages.
inline void PrintTo(SessionFailure f, std::ostream* os) { *os << ToString(f); }
inline void PrintTo(InstallFailure f, std::ostream* os) { *os << ToString(f); }
inline void PrintTo(TrackingState s, std::ostream* os) { *os << ToString(s); }
}  // namespace tracking

namespace tracking_test {

inline const std::string kWorldDir = std::string(HALVORN_SOURCE_DIR) + "/assets/worlds/";

// A one-square-metre floor, as a plane entry.
inline const std::string kFloor =
    R"({"id": "floor", "kind": "floor", "discoveredAt": 1.5,
        "vertices": [[0, 0, 0], [1, 0, 0], [1, 0, 1], [0, 0, 1]]})";

// World text with the given extra top-level members (each ending in a comma)
// and plane entries.
inline std::string WorldText(const std::string& members, const std::string& planes = kFloor) {
  return "{" + members + R"("planes": [)" + planes + "]}";
}

inline tracking::World MustParse(const std::string& text) {
  tracking::WorldLoadResult r = tracking::World::Parse(text, "test.json");
  EXPECT_TRUE(r) << r.error;
  return r ? *r.world : tracking::World{};
}

inline tracking::World MustLoad(const std::string& file) {
  tracking::WorldLoadResult r = tracking::World::Load(kWorldDir + file);
  EXPECT_TRUE(r) << r.error;
  return r ? *r.world : tracking::World{};
}

// Select, create, configure and resume, expecting every step to succeed.
inline void StartSession(tracking::SimulatedTrackingService& s,
                         const tracking::TrackingConfig& config = tracking::TrackingConfig{}) {
  s.SetPermissionGranted(tracking::kCameraPermission, true);
  s.SelectEngine(tracking::EngineKind::Vendor);
  ASSERT_EQ(s.CreateSession(), tracking::SessionFailure::None);
  ASSERT_EQ(s.ConfigureSession(config), tracking::SessionFailure::None);
  ASSERT_EQ(s.ResumeSession(), tracking::SessionFailure::None);
}

// One frame: the runtime's clock moves, then the service's per-frame step.
inline void Frame(engine::Runtime& rt, tracking::SimulatedTrackingService& s, float dt = 1.0f / 60.0f) {
  rt.Step(dt);
  s.RunPendingTasks();
  s.Update();
}

inline void RunFor(engine::Runtime& rt, tracking::SimulatedTrackingService& s, double seconds) {
  const double end = rt.clock().time + seconds;
  while (rt.clock().time + 1e-9 < end) Frame(rt, s);
}

}  // namespace tracking_test

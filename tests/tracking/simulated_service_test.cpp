/*
 * Exercises the simulated service as an app would: answer install and permission requests, create,
 * configure and resume a session, then query planes, hits and the scene mesh. Worlds come from
 * asset files or inline text and decide which step fails and when planes appear. Time is
 * simulated, so tests advance it frame by frame: the runtime's clock steps, pending tasks run,
 * then Update publishes the new state. Several tests rely on that order, since a pose or a
 * permission answer set in one frame becomes visible only after a later call. Results are mostly
 * compared as lists of plane ids.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "TrackingFixtures.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "support/VectorAsserts.h"
#include "tracking/PlaneGeometry.h"
#include "tracking/SimulatedTrackingService.h"

using engine::Quaternion;
using engine::Runtime;
using engine::Vector2;
using engine::Vector3;
using testing_support::ExpectNear;
using tracking::EngineKind;
using tracking::HitResult;
using tracking::InstallFailure;
using tracking::InstallStatus;
using tracking::Plane;
using tracking::PlaneFinding;
using tracking::Pose;
using tracking::SessionFailure;
using tracking::SimulatedTrackingService;
using tracking::TrackableQuery;
using tracking::TrackingConfig;
using tracking::TrackingState;
using tracking_test::Frame;
using tracking_test::MustLoad;
using tracking_test::MustParse;
using tracking_test::RunFor;
using tracking_test::StartSession;
using tracking_test::WorldText;

namespace {

std::vector<std::string> Ids(const std::vector<const Plane*>& planes) {
  std::vector<std::string> out;
  for (const Plane* p : planes) out.push_back(p->id);
  return out;
}

// A hit without a plane still gets an entry, so the list stays as long as the hits and an
// unexpected one shows up in the comparison.
std::vector<std::string> Ids(const std::vector<HitResult>& hits) {
  std::vector<std::string> out;
  for (const HitResult& h : hits) out.push_back(h.plane ? h.plane->id : "(none)");
  return out;
}

std::vector<std::string> Planes(const SimulatedTrackingService& s, TrackableQuery q = TrackableQuery::All) {
  std::vector<const Plane*> planes;
  s.GetPlanes(planes, q);
  return Ids(planes);
}

// The room with every plane found and the phone at the given pose.
struct RoomFixture {
  Runtime rt;
  SimulatedTrackingService service{MustLoad("room.json")};
  RoomFixture() {
    StartSession(service);
    // Ten simulated seconds are enough for the whole room: the discovery test below sees each of
    // its planes within eight.
    RunFor(rt, service, 10.0);
  }
  // The frame is needed after setting the pose, because HitTest keeps using the old one until
  // Update has run.
  void Look(Pose pose) {
    service.SetCameraPose(pose);
    Frame(rt, service);
  }
};

Pose At(Vector3 position, Vector3 euler) { return Pose{position, Quaternion::Euler(euler)}; }

}  // namespace

TEST(SimulatedTracking, PlanesAppearAtTheirTimesCountedFromTheFirstResume) {
  Runtime rt;
  SimulatedTrackingService s(MustLoad("room.json"));
  // Three seconds is past the floor's discovery time, so a service that counted from its
  // construction would show the floor as soon as the session started.
  RunFor(rt, s, 3.0);  // time before the session does not count
  EXPECT_TRUE(Planes(s).empty());
  StartSession(s);
  const double start = rt.clock().time;
  std::map<std::string, double> seenAt;
  std::vector<std::string> order;
  while (rt.clock().time < start + 8.0) {
    Frame(rt, s);
    // Polling the new planes on each frame gives every plane's first appearance. An id that comes
    // back in a later frame trips the check below, so a plane may count as new in one frame only.
    for (const std::string& id : Planes(s, TrackableQuery::New)) {
      EXPECT_FALSE(seenAt.count(id)) << id << " reported new twice";
      seenAt[id] = rt.clock().time - start;
      order.push_back(id);
    }
  }
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front(), "floor");
  for (const tracking::WorldPlane& wp : s.world().planes) {
    SCOPED_TRACE(wp.plane.id);
    ASSERT_TRUE(seenAt.count(wp.plane.id));
    // The small slack on both bounds absorbs rounding from adding up 1/60 s steps. A plane due at
    // 1.5 s should appear around frame 90, and no later than one frame after its time.
    EXPECT_GE(seenAt[wp.plane.id], wp.discoveredAt - 1e-9);
    EXPECT_LT(seenAt[wp.plane.id], wp.discoveredAt + 1.0 / 60.0 + 1e-6);  // the first frame at or after its time
    EXPECT_EQ(s.FindPlane(wp.plane.id)->trackingState, TrackingState::Tracking);
  }
  EXPECT_EQ(Planes(s).size(), s.world().planes.size());
  EXPECT_EQ(Planes(s, TrackableQuery::Updated), Planes(s, TrackableQuery::New));
}

TEST(SimulatedTracking, NothingIsFoundJustBeforeTheFloorsTime) {
  Runtime rt;
  SimulatedTrackingService s(MustLoad("room.json"));
  StartSession(s);
  // The two runs bracket the floor's time: nothing at 1.45 s, the floor at 1.55 s. The exact list
  // in the second check also proves that no other plane comes that early.
  RunFor(rt, s, 1.45);
  EXPECT_TRUE(Planes(s).empty());
  RunFor(rt, s, 0.1);
  EXPECT_EQ(Planes(s), std::vector<std::string>{"floor"});
}

TEST(SimulatedTracking, TheConfigurationDecidesWhichPlanesAreFound) {
  struct Case {
    PlaneFinding finding;
    bool walls, floors;
  };
  for (Case c : {Case{PlaneFinding::HorizontalAndVertical, true, true}, Case{PlaneFinding::Horizontal, false, true},
                 Case{PlaneFinding::Vertical, true, false}, Case{PlaneFinding::Disabled, false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.finding));
    Runtime rt;
    SimulatedTrackingService s(MustLoad("room.json"));
    TrackingConfig config;
    config.planeFinding = c.finding;
    StartSession(s, config);
    RunFor(rt, s, 10.0);
    bool sawWall = false, sawFloor = false;
    std::vector<const Plane*> planes;
    s.GetPlanes(planes, TrackableQuery::All);
    // The conditional picks which flag to set. Anything that is not vertical counts as a floor
    // here, the table top included.
    for (const Plane* p : planes) (p->type == tracking::PlaneType::Vertical ? sawWall : sawFloor) = true;
    EXPECT_EQ(sawWall, c.walls);
    EXPECT_EQ(sawFloor, c.floors);
  }
}

// Compares two independent calculations of the same ray: the service's own hit test and an engine
// camera placed at the same pose. Ids check which outlines were met and in what order, and the
// loop over the hits checks where.
TEST(SimulatedTracking, HitsFollowTheEngineCameraRayNearestFirst) {
  // Each case: phone pose, pixel, planes hit in order. The hit points must lie
  // on engine::Camera::ScreenPointToRay for a camera at the same pose.
  struct Case {
    const char* what;
    Pose pose;
    Vector2 pixel;
    std::vector<std::string> ids;
  };
  const Vector2 centre{540, 1170};
  // Pixel (0, 0) is the lower-left corner. Walls count from both sides: from x = 3 looking along
  // -x, the ray meets the back of the east wall at x = 2 first and then the west wall. Horizontal
  // planes count only from above, so looking up from under the floor finds neither the floor nor
  // the table. Openings in a wall let the ray through.
  const std::vector<Case> cases = {
      {"straight down onto the floor", At({0.5f, 1.4f, 0.2f}, {90, 0, 0}), centre, {"floor"}},
      {"down onto the table, floor below it", At({-1.2f, 1.4f, -0.8f}, {90, 0, 0}), centre, {"table", "floor"}},
      {"tilted view, start pose of the room", At({0, 1.4f, -0.6f}, {35, 10, 2}), centre, {"floor"}},
      {"level through the window: nothing", At({0, 1.4f, 0}, {0, 0, 0}), centre, {}},
      {"lower-left corner pixel below the window", At({0, 1.4f, 0}, {0, 0, 0}), {0, 0}, {"wall-north-below-window"}},
      {"upper-right corner pixel above the window", At({0, 1.4f, 0}, {0, 0, 0}), {1080, 2340},
       {"wall-north-above-window"}},
      {"level through the door: nothing", At({1.05f, 1.0f, 0}, {0, 180, 0}), centre, {}},
      {"level at the wall beside the door", At({-1.0f, 1.0f, 0}, {0, 180, 0}), centre, {"wall-south"}},
      {"from outside through both side walls", At({3.0f, 1.4f, 0}, {0, -90, 0}), centre, {"wall-east", "wall-west"}},
      {"from under the floor looking up: nothing", At({-1.2f, -1.0f, -0.8f}, {-90, 0, 0}), centre, {}},
      {"straight up: nothing", At({0, 1.4f, 0}, {-90, 0, 0}), centre, {}},
  };
  RoomFixture room;
  Runtime& rt = room.rt;
  engine::GameObject* rig = rt.CreateObject("camera");
  engine::Camera* camera = rig->AddComponent<engine::Camera>();
  camera->fieldOfView = room.service.world().fieldOfView;
  // The same pixel gives the same ray only if the engine screen has the size that the service
  // uses, since both width and aspect ratio enter the calculation.
  rt.screen().width = room.service.world().screenWidth;
  rt.screen().height = room.service.world().screenHeight;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    room.Look(c.pose);
    rig->transform()->SetPosition(c.pose.position);
    rig->transform()->SetRotation(c.pose.rotation);
    const engine::Ray ray = camera->ScreenPointToRay(c.pixel);
    const std::vector<HitResult> hits = room.service.HitTest(c.pixel);
    EXPECT_EQ(Ids(hits), c.ids);
    // Starting from zero makes the first comparison reject a negative distance as well.
    float last = 0.0f;
    for (const HitResult& h : hits) {
      EXPECT_GE(h.distance, last);
      last = h.distance;
      // On the engine's ray, at the reported distance from the camera.
      const Vector3 along = h.pose.position - ray.origin;
      // With a unit-length direction, the cross product's length is the point's distance from the
      // line. It would also be zero for a point behind the camera, which is why the dot product
      // has to be positive too.
      EXPECT_LT(Vector3::Cross(along, ray.direction).magnitude(), 1e-4f);
      EXPECT_GT(Vector3::Dot(along, ray.direction), 0.0f);
      EXPECT_NEAR(Vector3::Distance(h.pose.position, c.pose.position), h.distance, 1e-4f);
      // On the plane that was hit, oriented like it.
      EXPECT_NEAR(Vector3::Dot(h.pose.position - h.plane->centerPose.position, h.plane->normal()), 0.0f, 1e-5f);
      // The hit's up axis is the plane's normal, not the world's up, so on a wall it points
      // sideways.
      ExpectNear(h.pose.up(), h.plane->normal());
    }
  }
}

TEST(SimulatedTracking, HitDistancesAndPointsOfKnownGeometry) {
  RoomFixture room;
  room.Look(At({-1.2f, 1.4f, -0.8f}, {90, 0, 0}));
  const std::vector<HitResult> hits = room.service.HitTest({540, 1170});
  ASSERT_EQ(hits.size(), 2u);
  // The phone is 1.4 m up and the table top 0.75 m, which leaves 0.65 m to the table and the full
  // 1.4 m to the floor.
  EXPECT_NEAR(hits[0].distance, 0.65f, 1e-4f);
  ExpectNear(hits[0].pose.position, {-1.2f, 0.75f, -0.8f});
  EXPECT_NEAR(hits[1].distance, 1.4f, 1e-4f);
  ExpectNear(hits[1].pose.position, {-1.2f, 0.0f, -0.8f});
  ExpectNear(hits[1].pose.up(), Vector3::up());
  // A yaw of 90 degrees turns the view from +z to +x, so from x = 0 the wall is 2 m away. Its
  // normal points back along -x.
  room.Look(At({0, 1.0f, 0}, {0, 90, 0}));  // facing the east wall at x = 2
  const std::vector<HitResult> wall = room.service.HitTest({540, 1170});
  ASSERT_EQ(Ids(wall), std::vector<std::string>{"wall-east"});
  EXPECT_NEAR(wall[0].distance, 2.0f, 1e-4f);
  ExpectNear(wall[0].pose.up(), Vector3::left());  // facing back into the room
}

TEST(SimulatedTracking, HitsUseTheDisplayGeometry) {
  RoomFixture room;
  room.Look(At({0, 1.4f, 0}, {0, 0, 0}));
  const std::vector<HitResult> before = room.service.HitTest({0, 0});
  ASSERT_EQ(before.size(), 1u);
  // Halving both sides keeps the aspect ratio, so the corner pixel must give the same ray as
  // before. The corner alone cannot show that the scale changed, because it is (0, 0) at both
  // sizes. Pixel (270, 585) can: it was a quarter of the way in and is now the centre. No frame is
  // run, so the new size must apply at once.
  room.service.SetDisplayGeometry(540, 1170);  // same picture, half the pixels
  const std::vector<HitResult> after = room.service.HitTest({0, 0});
  ASSERT_EQ(after.size(), 1u);
  ExpectNear(after[0].pose.position, before[0].pose.position);
  EXPECT_TRUE(room.service.HitTest({270, 585}).empty());  // now the centre: through the window
}

TEST(SimulatedTracking, ThePoseReachesQueriesOnlyWithTheNextFrame) {
  RoomFixture room;
  room.Look(At({0.5f, 1.4f, 0.2f}, {90, 0, 0}));
  // Only the pending pose changes here. Hits and CameraPose must both keep the old one until the
  // frame below, so that everything queried within one frame agrees.
  room.service.SetCameraPose({-1.2f, 1.4f, -0.8f}, Quaternion::Euler(90, 0, 0));
  EXPECT_EQ(Ids(room.service.HitTest({540, 1170})), std::vector<std::string>{"floor"});
  ExpectNear(room.service.CameraPose().position, {0.5f, 1.4f, 0.2f});
  Frame(room.rt, room.service);
  EXPECT_EQ(Ids(room.service.HitTest({540, 1170})), (std::vector<std::string>{"table", "floor"}));
  ExpectNear(room.service.CameraPose().position, {-1.2f, 1.4f, -0.8f});
}

TEST(SimulatedTracking, TheSamePlaneIsTheSameObjectEveryFrameAndSession) {
  RoomFixture room;
  room.Look(At({0.5f, 1.4f, 0.2f}, {90, 0, 0}));
  const Plane* floor = room.service.FindPlane("floor");
  ASSERT_NE(floor, nullptr);
  // The phone slides from x = 0.5 to 0.79 over the floor. Comparing addresses instead of ids makes
  // sure that callers can use a plane pointer as the plane's identity from frame to frame.
  for (int i = 0; i < 30; ++i) {
    room.Look(At({0.5f + 0.01f * i, 1.4f, 0.2f}, {90, 0, 0}));
    const std::vector<HitResult> hits = room.service.HitTest({540, 1170});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].plane, floor);
  }
  std::vector<const Plane*> planes;
  room.service.GetPlanes(planes, TrackableQuery::All);
  EXPECT_EQ(planes.front(), floor);
  // Stopping must not replace the plane objects either: the floor found by the second session has
  // to be at the address remembered from the first. Two seconds are enough to find it again.
  room.service.StopSession();
  StartSession(room.service);
  RunFor(room.rt, room.service, 2.0);
  room.Look(At({0.5f, 1.4f, 0.2f}, {90, 0, 0}));
  ASSERT_EQ(room.service.HitTest({540, 1170}).size(), 1u);
  EXPECT_EQ(room.service.HitTest({540, 1170})[0].plane, floor);
}

TEST(SimulatedTracking, PauseResumeAndStop) {
  RoomFixture room;
  room.Look(At({0.5f, 1.4f, 0.2f}, {90, 0, 0}));
  const Plane* floor = room.service.FindPlane("floor");
  // Pausing acts without a frame. The plane pointer taken earlier shows the change at once,
  // because the service updates the object in place.
  room.service.PauseSession();
  EXPECT_EQ(room.service.GetTrackingState(), TrackingState::Paused);
  EXPECT_EQ(floor->trackingState, TrackingState::Paused);
  EXPECT_TRUE(room.service.HitTest({540, 1170}).empty());
  EXPECT_FALSE(Planes(room.service).empty());  // still known while paused
  ASSERT_EQ(room.service.ResumeSession(), SessionFailure::None);
  // A frame runs between the resume and the checks, so this test sets no expectation for the state
  // directly after ResumeSession.
  Frame(room.rt, room.service);
  EXPECT_EQ(room.service.GetTrackingState(), TrackingState::Tracking);
  EXPECT_EQ(floor->trackingState, TrackingState::Tracking);
  EXPECT_EQ(room.service.HitTest({540, 1170}).size(), 1u);

  // Stopping goes further than pausing: the list of known planes empties and the camera pose
  // returns to identity. The plane object itself stays readable and reports Stopped.
  room.service.StopSession();
  EXPECT_EQ(room.service.GetTrackingState(), TrackingState::Stopped);
  EXPECT_EQ(floor->trackingState, TrackingState::Stopped);
  EXPECT_TRUE(Planes(room.service).empty());
  EXPECT_EQ(room.service.CameraPose(), Pose::identity());
  // A new session counts discovery afresh.
  StartSession(room.service);
  // The room's clock is already past ten seconds here. If discovery time carried over from the
  // first session, the planes would show up immediately instead of the floor alone between 1.4 and
  // 1.6 s.
  RunFor(room.rt, room.service, 1.4);
  EXPECT_TRUE(Planes(room.service).empty());
  RunFor(room.rt, room.service, 0.2);
  EXPECT_EQ(Planes(room.service), std::vector<std::string>{"floor"});
}

TEST(SimulatedTracking, WithoutARunningSessionQueriesAreEmpty) {
  Runtime rt;
  SimulatedTrackingService s(MustLoad("room.json"));
  RunFor(rt, s, 5.0);
  EXPECT_EQ(s.GetTrackingState(), TrackingState::Stopped);
  EXPECT_EQ(s.CameraPose(), Pose::identity());
  EXPECT_TRUE(Planes(s).empty());
  EXPECT_TRUE(s.HitTest({540, 1170}).empty());
  EXPECT_TRUE(s.GetSceneMesh().vertices.empty());
  // The app pauses and resumes around the install flow before any session.
  s.PauseSession();
  // With no session, pausing, resuming and stopping do nothing and resuming reports no failure,
  // whereas configuring does fail. Callers may therefore forward app pause and resume events
  // without checking for a session first.
  EXPECT_EQ(s.ResumeSession(), SessionFailure::None);
  s.StopSession();
  EXPECT_EQ(s.ConfigureSession(TrackingConfig{}), SessionFailure::Other);
  EXPECT_FALSE(s.sessionExists());
  // Created but not yet resumed: paused, still the identity pose.
  s.SetPermissionGranted(tracking::kCameraPermission, true);
  s.SelectEngine(EngineKind::Vendor);
  ASSERT_EQ(s.CreateSession(), SessionFailure::None);
  Frame(rt, s);
  EXPECT_EQ(s.GetTrackingState(), TrackingState::Paused);
  EXPECT_EQ(s.CameraPose(), Pose::identity());
  ASSERT_EQ(s.ResumeSession(), SessionFailure::None);
  // The world's start pose replaces identity only through the Update of a running session, so this
  // frame is needed after the resume.
  Frame(rt, s);
  EXPECT_EQ(s.CameraPose(), s.world().startPose);
}

TEST(SimulatedTracking, PermissionAnswerArrivesOnlyThroughALaterTaskPump) {
  for (bool grant : {true, false}) {
    SCOPED_TRACE(grant ? "granted" : "denied");
    SimulatedTrackingService s(MustParse(
        WorldText(std::string(R"("ar": {"cameraPermission": {"answer": ")") + (grant ? "granted" : "denied") + R"("}}, )")));
    ASSERT_FALSE(s.IsPermissionGranted(tracking::kCameraPermission));
    auto request = s.RequestPermissions({std::string(tracking::kCameraPermission)});
    int answers = 0;
    // Starts as the opposite of the expected answer, so the later comparison fails if the
    // continuation never writes it.
    bool allGranted = !grant;
    request->ContinueWith([&](const tracking::PermissionRequest& r) {
      ++answers;
      allGranted = r.allGranted();
    });
    EXPECT_FALSE(request->isDone());
    // An answer needs two things in order: an Update that ends the frame of the request, then a
    // task pump. Here the pump comes first and delivers nothing, and the Update after it must not
    // run the continuation by itself.
    s.RunPendingTasks();  // same frame: not yet
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(answers, 0);
    s.Update();  // frame ends
    EXPECT_EQ(answers, 0);
    s.RunPendingTasks();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(allGranted, grant);
    EXPECT_EQ(s.IsPermissionGranted(tracking::kCameraPermission), grant);
    s.Update();
    s.RunPendingTasks();
    EXPECT_EQ(answers, 1);  // answered once
    // Attached after the answer: runs at once.
    bool late = false;
    // A continuation added to a finished request runs inside ContinueWith, so code attaching one
    // has to be ready for it before the call returns.
    request->ContinueWith([&](const tracking::PermissionRequest&) { late = true; });
    EXPECT_TRUE(late);
    // The session then runs only with the permission.
    s.SelectEngine(EngineKind::Vendor);
    // A missing permission does not stop the session from being created; the denial surfaces at
    // the resume.
    ASSERT_EQ(s.CreateSession(), SessionFailure::None);
    EXPECT_EQ(s.ResumeSession(), grant ? SessionFailure::None : SessionFailure::CameraPermissionDenied);
  }
}

TEST(SimulatedTracking, AContinuationMayAskAgain) {
  SimulatedTrackingService s(MustLoad("permission-denied.json"));
  auto first = s.RequestPermissions({std::string(tracking::kCameraPermission)});
  std::shared_ptr<tracking::PermissionRequest> second;
  first->ContinueWith([&](const tracking::PermissionRequest&) {
    // This request is added while the pump is still delivering answers. It must neither disturb
    // that pump nor be answered by it, or a callback that keeps asking after a denial would never
    // let the pump end.
    second = s.RequestPermissions({std::string(tracking::kCameraPermission)});
  });
  s.Update();
  s.RunPendingTasks();
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->isDone());  // made during this pump: a later frame answers it
  s.Update();
  s.RunPendingTasks();
  EXPECT_TRUE(second->isDone());
  EXPECT_FALSE(second->allGranted());
}

TEST(SimulatedTracking, RevokedPermissionFailsTheNextResume) {
  RoomFixture room;
  room.service.PauseSession();
  room.service.SetPermissionGranted(tracking::kCameraPermission, false);
  // The permission is checked at each resume, not only at the first. A refused resume keeps the
  // session paused, so it is not torn down.
  EXPECT_EQ(room.service.ResumeSession(), SessionFailure::CameraPermissionDenied);
  EXPECT_EQ(room.service.GetTrackingState(), TrackingState::Paused);
}

TEST(SimulatedTracking, InstallRequestsFollowTheWorld) {
  struct Step {
    bool userRequested;
    InstallStatus status;
    InstallFailure failure;
  };
  struct Case {
    const char* what;
    std::string ar;
    std::vector<Step> steps;
    SessionFailure create;  // CreateSession afterwards
  };
  using IF = InstallFailure;
  using IS = InstallStatus;
  // When an install is needed, a call with userRequested true starts the flow and a following call
  // with false collects the outcome. Without that need, a failure answer is returned by the first
  // call. Creating the session afterwards fails if the user declined or the engine is unavailable,
  // while a time-out still lets it through.
  const std::vector<Case> cases = {
      {"installed already", R"({})", {{true, IS::Installed, IF::None}, {false, IS::Installed, IF::None}},
       SessionFailure::None},
      {"install flow succeeds", R"({"install": {"needed": true, "answer": "installed"}})",
       {{true, IS::InstallRequested, IF::None}, {false, IS::Installed, IF::None}, {false, IS::Installed, IF::None}},
       SessionFailure::None},
      {"user declines in the flow", R"({"install": {"needed": true, "answer": "userDeclined"}})",
       {{true, IS::InstallRequested, IF::None}, {false, IS::Installed, IF::UserDeclined}},
       SessionFailure::ServiceNotInstalled},
      {"asking the user again restarts the flow", R"({"install": {"needed": true, "answer": "userDeclined"}})",
       {{true, IS::InstallRequested, IF::None}, {true, IS::InstallRequested, IF::None},
        {false, IS::Installed, IF::UserDeclined}},
       SessionFailure::ServiceNotInstalled},
      {"server time-out", R"({"install": {"answer": "connectTimeout"}})",
       {{true, IS::Installed, IF::ConnectTimeout}, {false, IS::Installed, IF::ConnectTimeout}}, SessionFailure::None},
      {"device not compatible", R"({"install": {"answer": "deviceNotCompatible"}})",
       {{true, IS::Installed, IF::DeviceNotCompatible}}, SessionFailure::None},
      {"system version too old", R"({"install": {"answer": "systemVersionNotCompatible"}})",
       {{true, IS::Installed, IF::SystemVersionNotCompatible}}, SessionFailure::None},
      {"some other failure", R"({"install": {"answer": "other"}})", {{true, IS::Installed, IF::Other}},
       SessionFailure::None},
      {"engine unavailable", R"({"engineAvailable": false})", {{true, IS::Installed, IF::DeviceNotCompatible}},
       SessionFailure::DeviceNotCompatible},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulatedTrackingService s(MustParse(WorldText(R"("ar": )" + c.ar + ", ")));
    s.SelectEngine(EngineKind::Vendor);
    // All steps of a case run on one service, because the outcome of a call depends on whether an
    // earlier one started the flow.
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(i);
      const tracking::InstallResult r = s.RequestInstall(c.steps[i].userRequested);
      EXPECT_EQ(r.failure, c.steps[i].failure);
      EXPECT_EQ(r.ok(), c.steps[i].failure == IF::None);
      // Status has a meaning only for a successful result, so the status written beside a failure
      // in the table is not compared.
      if (r.ok()) {
        EXPECT_EQ(r.status, c.steps[i].status);
      }
    }
    EXPECT_EQ(s.installRequests(), static_cast<int>(c.steps.size()));
    EXPECT_EQ(s.CreateSession(), c.create);
  }
}

TEST(SimulatedTracking, EngineAvailabilityAndSelection) {
  SimulatedTrackingService gone(MustLoad("not-compatible.json"));
  EXPECT_FALSE(gone.IsEngineAvailable());
  SimulatedTrackingService room(MustLoad("room.json"));
  EXPECT_TRUE(room.IsEngineAvailable());
  EXPECT_EQ(room.selectedEngine(), EngineKind::None);
  room.SelectEngine(EngineKind::None);
  EXPECT_EQ(room.CreateSession(), SessionFailure::DeviceNotCompatible);
  // The refused creation above leaves nothing behind that blocks a second attempt on the same
  // service once an engine is chosen.
  room.SelectEngine(EngineKind::Vendor);
  EXPECT_EQ(room.selectedEngine(), EngineKind::Vendor);
  EXPECT_EQ(room.CreateSession(), SessionFailure::None);
}

TEST(SimulatedTracking, EachSessionFailureSwitchFailsItsStep) {
  const std::vector<std::pair<const char*, SessionFailure>> kinds = {
      {"cameraPermissionDenied", SessionFailure::CameraPermissionDenied},
      {"deviceNotCompatible", SessionFailure::DeviceNotCompatible},
      {"serviceTooOld", SessionFailure::ServiceTooOld},
      {"serviceNotInstalled", SessionFailure::ServiceNotInstalled},
      {"configurationNotSupported", SessionFailure::ConfigurationNotSupported},
      {"other", SessionFailure::Other}};
  // Three steps times six failures make 18 fresh services. Each world sets a single switch, so the
  // other steps must succeed and the chosen one must return exactly the named failure.
  for (const char* step : {"create", "configure", "resume"}) {
    for (const auto& [name, kind] : kinds) {
      SCOPED_TRACE(std::string(step) + " " + name);
      SimulatedTrackingService s(MustParse(WorldText(std::string(R"("ar": {"cameraPermission": {"alreadyGranted": true},
          "session": {")") + step + R"(": ")" + name + R"("}}, )")));
      s.SelectEngine(EngineKind::Vendor);
      const std::string st = step;
      const SessionFailure create = s.CreateSession();
      EXPECT_EQ(create, st == "create" ? kind : SessionFailure::None);
      EXPECT_EQ(s.sessionExists(), st != "create");
      // A failed creation leaves no session, so there is nothing to configure or resume.
      if (st == "create") continue;
      EXPECT_EQ(s.ConfigureSession(TrackingConfig{}), st == "configure" ? kind : SessionFailure::None);
      // A failed configuration does not end the session: the resume after it still succeeds and
      // the session runs. Only a failure of the resume itself leaves it not running.
      EXPECT_EQ(s.ResumeSession(), st == "resume" ? kind : SessionFailure::None);
      EXPECT_EQ(s.sessionRunning(), st != "resume");
    }
  }
}

TEST(SimulatedTracking, ConfigUnsupportedWorldFailsConfigure) {
  SimulatedTrackingService s(MustLoad("config-unsupported.json"));
  s.SelectEngine(EngineKind::Vendor);
  // Install, permission and creation are checked first so that the failure can only come from the
  // configuration step.
  ASSERT_EQ(s.RequestInstall(true).failure, InstallFailure::None);
  ASSERT_TRUE(s.IsPermissionGranted(tracking::kCameraPermission));
  ASSERT_EQ(s.CreateSession(), SessionFailure::None);
  EXPECT_EQ(s.ConfigureSession(TrackingConfig{}), SessionFailure::ConfigurationNotSupported);
}

TEST(SimulatedTracking, SceneMeshCoversTheFoundPlanesWhenAskedFor) {
  for (bool wanted : {false, true}) {
    SCOPED_TRACE(wanted);
    Runtime rt;
    SimulatedTrackingService s(MustLoad("room.json"));
    TrackingConfig config;
    config.sceneMesh = wanted;
    StartSession(s, config);
    RunFor(rt, s, 10.0);
    const tracking::SceneMesh& mesh = s.GetSceneMesh();
    if (!wanted) {
      EXPECT_TRUE(mesh.vertices.empty());
      continue;
    }
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // Triangle areas add up to the planes' areas (catches wrong fans on the
    // U-shaped door wall).
    float meshArea = 0.0f, planeArea = 0.0f;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
      // Using at() turns an index outside the vertex list into an exception and a failed test
      // instead of a stray read.
      const Vector3 a = mesh.vertices.at(mesh.indices[i]), b = mesh.vertices.at(mesh.indices[i + 1]),
                    c = mesh.vertices.at(mesh.indices[i + 2]);
      // The length of the cross product ignores winding, so this checks coverage and not facing. A
      // triangle laid across the door opening would push the sum above the planes' area.
      meshArea += Vector3::Cross(b - a, c - a).magnitude() * 0.5f;
    }
    for (const tracking::WorldPlane& wp : s.world().planes)
      planeArea += std::fabs(tracking::PlaneGeometry::SignedArea(wp.plane.polygon));
    EXPECT_NEAR(meshArea, planeArea, 1e-3f);
    // The wall is 4 by 2.6 m and the door 0.9 by 2.05 m: 10.4 - 1.845 = 8.555 square metres.
    const float doorWall = 4.0f * 2.6f - 0.9f * 2.05f;
    EXPECT_NEAR(std::fabs(tracking::PlaneGeometry::SignedArea(s.FindPlane("wall-south")->polygon)), doorWall, 1e-4f);
  }
}

TEST(SimulatedTracking, LogLinesGoToTheEngineLogAtTheirLevel) {
  SimulatedTrackingService s(MustLoad("room.json"));
  // The engine log is shared by the whole process, so lines from earlier tests are dropped before
  // anything is searched for.
  engine::Log::ClearLines();
  s.LogInfo("_connect begin");
  s.LogError("camera permission is denied");
  ASSERT_EQ(s.log().size(), 2u);
  EXPECT_EQ(s.log()[0].level, engine::LogLevel::Info);
  EXPECT_EQ(s.log()[1].level, engine::LogLevel::Error);
  EXPECT_EQ(s.log()[1].text, "camera permission is denied");
  // The engine's line is searched for the text, which allows for a prefix around it, while the
  // service's own log has to match exactly.
  bool found = false;
  for (const engine::LogLine& line : engine::Log::Lines())
    found |= line.level == engine::LogLevel::Error && line.text.find("camera permission is denied") != std::string::npos;
  EXPECT_TRUE(found);
}

TEST(SimulatedTracking, TheCurrentServiceIsClearedWhenItDies) {
  {
    // The inner scope destroys the service before the last check. Its destructor has to reset the
    // current pointer, or Current would return the address of a dead object.
    SimulatedTrackingService s(MustLoad("room.json"));
    tracking::TrackingService::SetCurrent(&s);
    EXPECT_EQ(tracking::TrackingService::Current(), &s);
  }
  EXPECT_EQ(tracking::TrackingService::Current(), nullptr);
}

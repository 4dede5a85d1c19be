/*
 * Checks that world text is either turned into a complete World or refused with a message of the
 * form "name: field: problem". The parse tests feed text from memory: a table of broken worlds,
 * the defaults, the noise section and damaged copies of a real file. The load tests go through the
 * disk and check the path in messages and the contents of the shipped worlds. Worlds that should
 * be accepted go through MustParse or MustLoad, which record a failure and hand back a default
 * World when refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TrackingFixtures.h"
#include "tracking/World.h"

using tracking::InstallFailure;
using tracking::PlaneLabel;
using tracking::PlaneType;
using tracking::SessionFailure;
using tracking::World;
using tracking_test::kFloor;
using tracking_test::MustLoad;
using tracking_test::MustParse;
using tracking_test::WorldText;

namespace {

// Only adds the braces; the commas between members are up to the caller. That is why kFloorFields
// ends in a comma and kSquare does not.
std::string Plane(const std::string& fields) { return "{" + fields + "}"; }
// These fields are valid, so a case built on them is refused for whatever follows them, mostly its
// vertices.
const std::string kFloorFields = R"("id": "floor", "kind": "floor", "discoveredAt": 1.5, )";
// A level one-metre square at y = 0: right for a floor, and for that reason wrong for a wall,
// which the "lying wall" case uses.
const std::string kSquare = R"("vertices": [[0, 0, 0], [1, 0, 0], [1, 0, 1], [0, 0, 1]])";

// One row of the table. The expected text is searched for within the message, so it may stop early
// where the rest is a detail, as in "not planar: point ".
struct BadWorld {
  const char* what;
  std::string text;
  std::string expected;  // "field: problem" fragment after "bad.json: "
};

// Each text is meant to break a single rule and be valid otherwise, so that the message can be
// pinned to one field. To add a rule, add a row that passes every other check.
std::vector<BadWorld> BadWorlds() {
  // Lines and columns count from 1: the first text has 12 characters and fails at column 13, just
  // past its end. The small step rises 5 cm over 10 m, about 0.3 degrees, and still is not level.
  // The bow tie's edges cross at x = z = 2/3, but its two halves differ in size, so its signed
  // area is not zero and only the crossing gives it away. 1e400 exceeds a double, so the JSON
  // reader itself refuses it and no field is named.
  return {
      {"broken JSON", R"({"planes": [)", "line 1, column 13: not valid JSON"},
      {"broken JSON on a later line", "{\n  \"planes\": [],\n  x\n}", "line 3, column 3: not valid JSON"},
      {"root not an object", "[]", "(document): expected an object, got array"},
      {"planes missing", "{}", "planes: missing"},
      {"planes not an array", R"({"planes": {}})", "planes: expected an array, got object"},
      {"plane not an object", R"({"planes": [3]})", "planes[0]: expected an object, got number"},
      {"id missing", WorldText("", Plane(R"("kind": "floor", "discoveredAt": 1, )" + kSquare)), "planes[0].id: missing"},
      {"id not a string", WorldText("", Plane(R"("id": 3, "kind": "floor", "discoveredAt": 1, )" + kSquare)),
       "planes[0].id: expected a string, got number"},
      {"id empty", WorldText("", Plane(R"("id": "", "kind": "floor", "discoveredAt": 1, )" + kSquare)),
       "planes[0].id: must not be empty"},
      {"kind unknown", WorldText("", Plane(R"("id": "c", "kind": "ceiling", "discoveredAt": 1, )" + kSquare)),
       "planes[0].kind: unknown value 'ceiling', expected one of floor, table, wall"},
      {"time missing", WorldText("", Plane(R"("id": "f", "kind": "floor", )" + kSquare)),
       "planes[0].discoveredAt: missing"},
      {"time negative", WorldText("", Plane(R"("id": "f", "kind": "floor", "discoveredAt": -1, )" + kSquare)),
       "planes[0].discoveredAt: must not be negative, got -1"},
      {"time a string", WorldText("", Plane(R"("id": "f", "kind": "floor", "discoveredAt": "soon", )" + kSquare)),
       "planes[0].discoveredAt: expected a number, got string"},
      {"vertices missing", WorldText("", Plane(R"("id": "f", "kind": "floor", "discoveredAt": 1)")),
       "planes[0].vertices: missing"},
      {"two points", WorldText("", Plane(kFloorFields + R"("vertices": [[0, 0, 0], [1, 0, 0]])")),
       "planes[0].vertices: a polygon needs at least 3 points, got 2"},
      {"point of two numbers", WorldText("", Plane(kFloorFields + R"("vertices": [[0, 0, 0], [1, 0], [1, 0, 1]])")),
       "planes[0].vertices[1]: expected [x, y, z], got 2 numbers"},
      {"point null", WorldText("", Plane(kFloorFields + R"("vertices": [[0, 0, 0], null, [1, 0, 1]])")),
       "planes[0].vertices[1]: expected [x, y, z], got null"},
      {"coordinate a string", WorldText("", Plane(kFloorFields + R"("vertices": [[0, 0, 0], [1, 0, 0], [1, "0", 1]])")),
       "planes[0].vertices[2][1]: expected a number, got string"},
      {"coordinate too far", WorldText("", Plane(kFloorFields + R"("vertices": [[0, 0, 0], [1e6, 0, 0], [1, 0, 1]])")),
       "planes[0].vertices[1][0]: is too far out"},
      {"repeated point", WorldText("", Plane(kFloorFields + R"("vertices": [[0, 0, 0], [0, 0, 0], [1, 0, 1]])")),
       "planes[0].vertices: points 0 and 1 are the same point"},
      {"points on a line", WorldText("", Plane(kFloorFields + R"("vertices": [[0, 0, 0], [1, 0, 0], [2, 0, 0]])")),
       "planes[0].vertices: the points enclose no area"},
      {"non-planar wall",
       WorldText("", Plane(R"("id": "w", "kind": "wall", "discoveredAt": 1,
                 "vertices": [[0, 0, 0], [2, 0, 0], [2, 2, 0.3], [0, 2, 0]])")),
       "planes[0].vertices: not planar: point "},
      {"sloping floor", WorldText("", Plane(kFloorFields + R"("vertices": [[0, 0, 0], [1, 0, 0], [1, 0.5, 1], [0, 0.5, 1]])")),
       "planes[0].vertices: a floor or table top must be horizontal"},
      {"floor with a small step",
       WorldText("", Plane(kFloorFields + R"("vertices": [[0, 0, 0], [10, 0, 0], [10, 0.05, 10], [0, 0.05, 10]])")),
       "planes[0].vertices: a floor or table top must be horizontal"},
      {"lying wall", WorldText("", Plane(R"("id": "w", "kind": "wall", "discoveredAt": 1, )" + kSquare)),
       "planes[0].vertices: a wall must be vertical"},
      {"bow tie", WorldText("", Plane(kFloorFields + R"("vertices": [[0, 0, 0], [2, 0, 2], [2, 0, 0], [0, 0, 1]])")),
       "planes[0].vertices: the polygon's edges cross each other"},
      {"duplicate ids", WorldText("", kFloor + "," + kFloor),
       "planes[1].id: duplicate id 'floor' (also used by planes[0])"},
      {"unknown plane field", WorldText("", Plane(kFloorFields + kSquare + R"(, "colour": "red")")),
       "planes[0].colour: unknown field"},
      {"unknown top field", WorldText(R"("colour": "red", )"), "colour: unknown field"},
      {"misspelt switch", WorldText(R"("ar": {"engineAvailble": false}, )"), "ar.engineAvailble: unknown field"},
      {"screen width zero", WorldText(R"("screen": {"width": 0}, )"), "screen.width: must be between 1 and 100000, got 0"},
      {"screen width huge", WorldText(R"("screen": {"width": 99999999999}, )"), "screen.width: must be between 1 and 100000"},
      {"screen height fraction", WorldText(R"("screen": {"height": 2340.5}, )"),
       "screen.height: expected an integer, got number"},
      {"field of view 180", WorldText(R"("camera": {"fieldOfView": 180}, )"),
       "camera.fieldOfView: must be between 0 and 180 degrees (both excluded), got 180"},
      {"camera position short", WorldText(R"("camera": {"position": [0, 1]}, )"),
       "camera.position: expected [x, y, z], got 2 numbers"},
      {"heading 360", WorldText(R"("compass": {"trueHeading": 360}, )"),
       "compass.trueHeading: must be at least 0 and below 360 degrees, got 360"},
      {"latitude 91", WorldText(R"("location": {"latitude": 91}, )"),
       "location.latitude: must be between -90 and 90 degrees, got 91"},
      {"network answer a string", WorldText(R"("network": {"reachable": "yes"}, )"),
       "network.reachable: expected true or false, got string"},
      {"install answer unknown", WorldText(R"("ar": {"install": {"answer": "maybe"}}, )"),
       "ar.install.answer: unknown value 'maybe', expected one of installed, connectTimeout"},
      {"permission answer unknown", WorldText(R"("ar": {"cameraPermission": {"answer": "later"}}, )"),
       "ar.cameraPermission.answer: unknown value 'later', expected one of granted, denied"},
      {"session failure unknown", WorldText(R"("ar": {"session": {"resume": "crash"}}, )"),
       "ar.session.resume: unknown value 'crash'"},
      {"section not an object", WorldText(R"("ar": {"session": []}, )"), "ar.session: expected an object, got array"},
      {"unknown noise key", WorldText(R"("noise": {"seed": 7, "hitJiter": 0.01}, )"), "noise.hitJiter: unknown field"},
      {"negative jitter", WorldText(R"("noise": {"hitJitter": -0.01}, )"),
       "noise.hitJitter: must be between 0 and 1 metre, got -0.01"},
      {"noise seed a fraction", WorldText(R"("noise": {"seed": 1.5}, )"), "noise.seed: expected an integer, got number"},
      {"tilt beyond reason", WorldText(R"("noise": {"planeTilt": 90}, )"),
       "noise.planeTilt: must be between 0 and 45 degrees, got 90"},
      {"a number too large for a double", WorldText(R"("location": {"altitude": 1e400}, )"),
       "(document): not valid JSON (a number out of range)"},
  };
}

}  // namespace

TEST(WorldParse, RefusesBadWorldsNamingFileFieldAndProblem) {
  for (const BadWorld& c : BadWorlds()) {
    // Names the row in each failure below, since all rows share the same lines of code.
    SCOPED_TRACE(c.what);
    tracking::WorldLoadResult r = World::Parse(c.text, "bad.json");
    // An accepted world ends the whole test here, so the rows after it are not tried until it is
    // dealt with.
    ASSERT_FALSE(r) << "accepted";
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the message begins with the name passed to Parse.
    EXPECT_EQ(r.error.rfind("bad.json: ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
  }
}

TEST(WorldParse, LeftOutSectionsTakeTheSucceedingDefaults) {
  // This text has nothing but the planes member, so every other value checked below is a default.
  // Other tests lean on them: a hit at (540, 1170) is the screen centre only while the size stays
  // 1080 x 2340.
  World w = MustParse(WorldText(""));
  EXPECT_EQ(w.screenWidth, 1080);
  EXPECT_EQ(w.screenHeight, 2340);
  EXPECT_FLOAT_EQ(w.fieldOfView, 60.0f);
  EXPECT_TRUE(w.location.enabled);
  EXPECT_DOUBLE_EQ(w.location.latitude, 30.460993);
  EXPECT_DOUBLE_EQ(w.location.longitude, 114.40957);
  EXPECT_TRUE(w.networkReachable);
  EXPECT_TRUE(w.device.engineAvailable);
  EXPECT_FALSE(w.device.installNeeded);
  // None stands for success in the install answer and in the three session steps, so a world that
  // says nothing about them lets a session start.
  EXPECT_EQ(w.device.installAnswer, InstallFailure::None);
  EXPECT_TRUE(w.device.cameraPermissionAnswer);
  EXPECT_EQ(w.device.createFailure, SessionFailure::None);
  EXPECT_EQ(w.device.configureFailure, SessionFailure::None);
  EXPECT_EQ(w.device.resumeFailure, SessionFailure::None);
  EXPECT_FALSE(w.noise.any()) << "a perfect phone unless the file says otherwise";
  // Stops the test before planes[0] is read from an empty list.
  ASSERT_EQ(w.planes.size(), 1u);
  EXPECT_EQ(w.planes[0].plane.id, "floor");
}

TEST(WorldParse, TheNoiseSectionIsReadWhole) {
  // The five values all differ, so a key read into the wrong member shows up.
  World w = MustParse(WorldText(
      R"("noise": {"seed": 7, "hitJitter": 0.015, "planeTilt": 1.0, "headingJitter": 3.0, "driftPerMetre": 0.002}, )"));
  EXPECT_EQ(w.noise.seed, 7u);
  // The text holds decimals and the members are compared as floats, so a few units in the last
  // place are allowed; the seed above must match exactly.
  EXPECT_FLOAT_EQ(w.noise.hitJitter, 0.015f);
  EXPECT_FLOAT_EQ(w.noise.planeTilt, 1.0f);
  EXPECT_FLOAT_EQ(w.noise.headingJitter, 3.0f);
  EXPECT_FLOAT_EQ(w.noise.driftPerMetre, 0.002f);
}

TEST(WorldParse, AnEmptyPlaneListIsAWorldWithoutPlanes) {
  // An empty list is accepted, while leaving the planes member out is refused, as the "planes
  // missing" row shows.
  EXPECT_TRUE(MustParse(R"({"planes": []})").planes.empty());
}

TEST(WorldParse, GarbageNeverCrashesAndAlwaysNamesTheFile) {
  // Every prefix of a real world file and single-byte corruptions of it:
  // each is either a world or a message starting with the file name.
  std::ifstream in(tracking_test::kWorldDir + "room.json");
  std::stringstream buf;
  buf << in.rdbuf();
  const std::string room = buf.str();
  // If the file could not be opened the text would be empty and both loops would pass without
  // trying anything, so the test stops here instead.
  ASSERT_GT(room.size(), 1000u);
  int refused = 0;
  // Cuts at every fifth byte, from the empty text up to just short of the whole. With more than
  // 1000 bytes that makes at least 201 cuts.
  for (size_t cut = 0; cut < room.size(); cut += 5) {
    // The view is not zero-terminated at the cut; the rest of the file follows it in memory. Parse
    // therefore has to go by the length it is given.
    tracking::WorldLoadResult r = World::Parse(std::string_view(room).substr(0, cut), "cut.json");
    // Being accepted is no failure here: a cut that loses only white space after the last brace
    // still leaves a whole world.
    if (!r) {
      ++refused;
      EXPECT_EQ(r.error.rfind("cut.json: ", 0), 0u) << r.error;
    }
  }
  // A plain array without a terminator, so sizeof gives exactly the nine bytes. They include a
  // zero byte, which must not be taken for the end of the text, and 0xff, which never occurs in
  // valid UTF-8.
  const char junk[] = {'"', '}', ']', '-', '9', 'x', '\0', '\xff', ','};
  for (size_t at = 0; at < room.size(); at += 11) {
    // A fresh copy each time, so exactly one position is overwritten per try.
    std::string bad = room;
    // Steps of 11 move the index on by 2 modulo 9, giving 0, 2, 4, 6, 8, 1 and so on, so all nine
    // bytes take their turn. Changing the step to a multiple of 3 would leave some of them out.
    bad[at] = junk[at % sizeof junk];
    tracking::WorldLoadResult r = World::Parse(bad, "flip.json");
    // A byte changed inside a name or a number can still give a valid world, so only the form of a
    // refusal is checked.
    if (!r) {
      ++refused;
      EXPECT_EQ(r.error.rfind("flip.json: ", 0), 0u) << r.error;
    }
  }
  // Guards against a parser that accepts nearly everything, for which the checks inside the loops
  // would hardly run. Any cut before the closing brace leaves the object open, so the first loop
  // alone should pass this mark.
  EXPECT_GT(refused, 100);
}

TEST(WorldLoad, MissingFileIsRefusedWithItsPath) {
  const std::string path = tracking_test::kWorldDir + "no-such-world.json";
  tracking::WorldLoadResult r = World::Load(path);
  ASSERT_FALSE(r);
  // The word "file" stands where a field name would be. Only the start is compared, so more detail
  // may follow it.
  EXPECT_EQ(r.error.rfind(path + ": file: cannot be opened", 0), 0u) << r.error;
}

TEST(WorldLoad, MessagesOfAFileCarryItsPath) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "halvorn-bad-world.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before Load opens it. The plane has two problems, a negative time and no vertices, and
  // the message expected below names the time.
  std::ofstream(path) << R"({"planes": [{"id": "f", "kind": "floor", "discoveredAt": -2, "vertices": []}]})";
  tracking::WorldLoadResult r = World::Load(path.string());
  // Removed before the assertions, so a failing test leaves no file behind. The result no longer
  // needs it.
  std::filesystem::remove(path);
  ASSERT_FALSE(r);
  // The whole message is compared, so nothing may be added after the first problem.
  EXPECT_EQ(r.error, path.string() + ": planes[0].discoveredAt: must not be negative, got -2");
}

TEST(WorldLoad, EveryShippedWorldLoads) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(tracking_test::kWorldDir)) {
    // Other files may lie in the folder; only those ending in .json are taken for worlds.
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    tracking::WorldLoadResult r = World::Load(entry.path().string());
    EXPECT_TRUE(r) << r.error;
    ++count;
  }
  // Without a lower bound a folder with no worlds in it would pass. It is a minimum, so adding a
  // world needs no change here.
  EXPECT_GE(count, 3);
}

TEST(WorldLoad, TheDefaultRoomIsTheFurnishedRoom) {
  World w = MustLoad("room.json");
  EXPECT_FLOAT_EQ(w.trueHeading, 30.0f);
  EXPECT_DOUBLE_EQ(w.location.latitude, 30.460993);
  EXPECT_DOUBLE_EQ(w.location.longitude, 114.40957);
  EXPECT_NEAR(w.startPose.position.y, 1.4f, 0.1f);
  EXPECT_TRUE(w.device.engineAvailable);
  EXPECT_FALSE(w.device.installNeeded);
  EXPECT_TRUE(w.device.cameraPermissionAnswer);

  // Both pointers lead into w.planes, so the list must not change while they are in use. They stay
  // null if the label does not occur, and the last plane with a label wins.
  const tracking::WorldPlane* floor = nullptr;
  const tracking::WorldPlane* table = nullptr;
  int walls = 0;
  for (const tracking::WorldPlane& wp : w.planes) {
    if (wp.plane.label == PlaneLabel::Floor) floor = &wp;
    if (wp.plane.label == PlaneLabel::TableTop) table = &wp;
    if (wp.plane.label == PlaneLabel::Wall) {
      ++walls;
      SCOPED_TRACE(wp.plane.id);
      EXPECT_EQ(wp.plane.type, PlaneType::Vertical);
      // Walls face into the room: towards its middle.
      const engine::Vector3 inwards = engine::Vector3{0, wp.plane.centerPose.position.y, 0} - wp.plane.centerPose.position;
      // The vector runs level from the wall's centre to the vertical axis through the origin. For
      // a wall centred at z = 1.6 it is (0, 0, -1.6); a normal of (0, 0, -1) gives 1.6 and passes,
      // while one facing outwards gives -1.6. The check holds only for a room built around the
      // origin.
      EXPECT_GT(engine::Vector3::Dot(wp.plane.normal(), inwards), 0.0f);
    }
  }
  // Both are followed below, so a room without a floor or a table has to stop here.
  ASSERT_TRUE(floor && table);
  EXPECT_GE(walls, 4);
  EXPECT_FLOAT_EQ(floor->plane.centerPose.position.y, 0.0f);
  // The 4.0 x 3.2 m room's tracked floor runs 5 cm under each wall.
  EXPECT_FLOAT_EQ(floor->plane.extentX, 4.1f);
  // Extents are full side lengths, not halves: 4.0 + 2 x 0.05 = 4.1 along x and 3.2 + 2 x 0.05 =
  // 3.3 along z.
  EXPECT_FLOAT_EQ(floor->plane.extentZ, 3.3f);
  EXPECT_FLOAT_EQ(table->plane.centerPose.position.y, 0.75f);
  EXPECT_DOUBLE_EQ(floor->discoveredAt, 1.5);
  for (const tracking::WorldPlane& wp : w.planes)
    if (&wp != floor) {
      // The floor has to come strictly first, at 1.5 s; a plane with the same time would fail. It
      // is left out by its address, not by its label or id.
      EXPECT_GT(wp.discoveredAt, floor->discoveredAt) << wp.plane.id;
    }
}

TEST(WorldLoad, FailureWorldsCarryTheirSwitch) {
  // Each of these files turns one switch away from the default checked in the parse tests. The
  // last one sets a failure of the configure step, which is kept apart from those of create and
  // resume.
  EXPECT_FALSE(MustLoad("not-compatible.json").device.engineAvailable);
  EXPECT_FALSE(MustLoad("permission-denied.json").device.cameraPermissionAnswer);
  EXPECT_TRUE(MustLoad("install-needed.json").device.installNeeded);
  EXPECT_EQ(MustLoad("config-unsupported.json").device.configureFailure, SessionFailure::ConfigurationNotSupported);
}

/*
 * Exports layouts to glTF with RunModel and loads the results again with tinygltf, so the checks
 * judge what a reader of the file gets. The first tests look at element names, the sun and the
 * binary form; the next ones at exit codes and messages for bad options and unwritable targets;
 * the last ones at damaged coordinates and at where walls stand. The log is shared by the whole
 * process: tests that inspect its lines clear them before the run, and tests that provoke errors
 * raise the stderr level and set it back to Info at the end.
 */
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <optional>
#include <fstream>
#include <set>
#include <sstream>

#include "ModelCommand.h"
#include "engine/Log.h"
#include "support/SmallFileSystem.h"

namespace {

const std::string kEveryTool = std::string(HALVORN_SOURCE_DIR) + "/assets/layouts/every-tool.yxml";

// Picks the loader by file suffix, so a .glb that held JSON text would fail to load. A failure is
// recorded with EXPECT_TRUE, since ASSERT_TRUE cannot be used in a function that returns a value.
tinygltf::Model Load(const std::string& path) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model model;
  std::string error, warning;
  const bool ok = path.ends_with(".glb") ? loader.LoadBinaryFromFile(&model, &error, &warning, path)
                                          : loader.LoadASCIIFromFile(&model, &error, &warning, path);
  EXPECT_TRUE(ok) << error;
  return model;
}

TEST(ModelCommand, EveryToolKindBecomesItsElementInAGltfThatReadsBack) {
  const std::string out = testing::TempDir() + "/every-tool.gltf";
  std::ostringstream text, err;
  // Lines logged by earlier tests would otherwise be counted against this run.
  engine::Log::ClearLines();
  // The options are, in order, the layout, the output file, the time of the sun, the date and the
  // time zone.
  ASSERT_EQ(cli::RunModel({kEveryTool, out, "09:30", "2026-06-21", "Asia/Shanghai"}, text, err), 0) << err.str();
  for (const engine::LogLine& line : engine::Log::Lines())
    EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;  // a clean build of the screen
  const tinygltf::Model m = Load(out);

  // Several nodes may carry the same element name, so a set is enough to check that each kind is
  // present.
  std::set<std::string> names;
  for (const auto& n : m.nodes) names.insert(n.name);
  for (const char* element : {"Model", "墙", "玻璃隔断墙", "门洞", "单开门", "玻璃单开门", "双开门", "玻璃双开门", "推拉门",
                              "玻璃推拉门", "卷帘门", "窗", "落地窗", "栏杆", "Connect", "Sun"})
    EXPECT_TRUE(names.count(element)) << element;

  // The model root carries the file's north angle (0 here): no turn, which
  // the file leaves out.
  const tinygltf::Node& root = m.nodes[m.scenes[0].nodes[0]];
  EXPECT_EQ(root.name, "Model");
  EXPECT_TRUE(root.rotation.empty());
  // A morning sun in Wuhan stands above the horizon and shines down.
  ASSERT_EQ(m.lights.size(), 1u);
  // The scene lists the model root first and the sun second. Y points up in glTF, so a positive Y
  // puts the sun above the ground.
  const tinygltf::Node& sun = m.nodes[m.scenes[0].nodes[1]];
  EXPECT_GT(sun.translation[1], 0.0);
  // Glass is see-through.
  bool blended = false;
  for (const auto& material : m.materials) blended = blended || material.alphaMode == "BLEND";
  EXPECT_TRUE(blended);
}

TEST(ModelCommand, BinaryFormWithoutSunHasNoLight) {
  const std::string out = testing::TempDir() + "/every-tool.glb";
  std::ostringstream text, err;
  // An empty time asks for no sun, and the date and zone may then be empty too.
  ASSERT_EQ(cli::RunModel({kEveryTool, out, "", "", ""}, text, err), 0) << err.str();
  const tinygltf::Model m = Load(out);
  EXPECT_TRUE(m.lights.empty());
  EXPECT_GT(m.meshes.size(), 5u);
}

TEST(ModelCommand, BadInputEndsWithAMessageAndItsCode) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  const std::filesystem::path dir = testing::TempDir();
  const std::string garbage = (dir / "garbage.yxml").string();
  // The text breaks off inside a tag. The unnamed stream is destroyed at the end of the statement,
  // so the file is flushed and closed before RunModel opens it.
  std::ofstream(garbage) << "<Layout><Attribute name='x'";
  struct Case { cli::ModelOptions options; int code; const char* message; };
  // Files that cannot be read or written give code 1, unusable option values code 2. Each row has
  // one fault only: "7:30" lacks the leading zero, while "07:30" gets past the time check in the
  // two rows below it, where 30 February and an unknown zone are refused.
  const Case cases[] = {
      {{(dir / "missing.yxml").string(), (dir / "m.gltf").string(), "", "", ""}, 1, "no such layout file"},
      {{garbage, (dir / "g.gltf").string(), "", "", ""}, 1, "not a readable layout file"},
      {{kEveryTool, (dir / "nowhere" / "x.gltf").string(), "", "", ""}, 1, "cannot write"},
      {{kEveryTool, (dir / "s.gltf").string(), "7:30", "", ""}, 2, "--sun"},
      {{kEveryTool, (dir / "d.gltf").string(), "07:30", "2026-02-30", ""}, 2, "--date"},
      {{kEveryTool, (dir / "z.gltf").string(), "07:30", "", "Mars/Olympus"}, 2, "--tz"},
  };
  for (const Case& c : cases) {
    std::ostringstream text, err;
    EXPECT_EQ(cli::RunModel(c.options, text, err), c.code) << c.message;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
  engine::Log::SetStderrLevel(engine::LogLevel::Info);
}

// Both forms are written whole or not at all: an unwritable target is a
// clear failure with exit code 1, never "Wrote".
TEST(ModelCommand, UnwritableTargetsFailInBothFormsAndWriteNothing) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  // The process id keeps test runs that share a temporary folder apart.
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / ("model-unwritable-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // A folder without write rights; root ignores rights, so for root it is a
  // read-only file system.
  std::optional<fstest::SmallFileSystem> readOnly;
  std::filesystem::path locked = dir / "locked";
  if (::geteuid() == 0) {
    readOnly.emplace(1 << 20);
    // Where the small file system cannot be mounted, the test is skipped with the reason, as root
    // could write to an ordinary folder whatever its rights.
    if (!readOnly->mounted()) GTEST_SKIP() << readOnly->reason();
    ASSERT_TRUE(readOnly->MakeReadOnly());
    locked = readOnly->path();
  } else {
    std::filesystem::create_directories(locked);
    ::chmod(locked.c_str(), 0500);
  }
  for (const std::string ext : {".gltf", ".glb"}) {
    std::filesystem::create_directories(dir / ("a-folder" + ext));
    // Three different obstacles: a place that takes no new files, a name already held by a folder,
    // and /proc, where ordinary files cannot be created.
    const std::filesystem::path targets[] = {locked / ("m" + ext), dir / ("a-folder" + ext), "/proc/m" + ext};
    for (const std::filesystem::path& target : targets) {
      std::ostringstream text, err;
      EXPECT_EQ(cli::RunModel({kEveryTool, target.string(), "", "", ""}, text, err), 1) << target;
      EXPECT_NE(err.str().find("halvorn model: cannot write " + target.string()), std::string::npos) << err.str();
      EXPECT_EQ(text.str().find("Wrote"), std::string::npos) << text.str();
    }
    // The folder holding the target's name must not be replaced, and no partial or temporary file
    // may stay in the locked place.
    EXPECT_TRUE(std::filesystem::is_directory(dir / ("a-folder" + ext)));
    EXPECT_TRUE(std::filesystem::is_empty(locked));
  }
  // readOnly is empty exactly when chmod took the rights away, so only then are they given back.
  if (!readOnly) ::chmod(locked.c_str(), 0700);
  std::filesystem::remove_all(dir);
  engine::Log::SetStderrLevel(engine::LogLevel::Info);
}

// Coordinates no view can place (a damaged or hand-edited file) are left out
// with a log line; the glTF holds only numbers.
TEST(ModelCommand, NonFiniteAndHugeCoordinatesNeverReachTheGltf) {
  const std::filesystem::path dir = testing::TempDir();
  const std::string tag = std::to_string(::getpid());  // other builds run this test side by side
  const std::string layout = (dir / (tag + "-bad-numbers.yxml")).string();
  // The first, second and fourth walls are sound. The third ends at NaN, the fifth starts at
  // Infinity, and the window mixes -Infinity with 1e30, which is finite but far too large. So
  // walls must remain in the glTF and the window must not.
  std::ofstream(layout) << R"(<?xml version="1.0" encoding="UTF-8"?>
<Layout>
  <Attribute name="bad" address="x" time="2026-12-23 09:00:00" angle="30" longtitude="114.40957" latitude="30.46099" />
  <Data>
    <Line name="墙" id="0"><Start x="0" y="0" z="0" /><End x="4" y="0" z="0" /></Line>
    <Line name="墙" id="0"><Start x="4" y="0" z="0" /><End x="4" y="0" z="3" /></Line>
    <Line name="墙" id="0"><Start x="4" y="0" z="3" /><End x="NaN" y="0" z="3" /></Line>
    <Line name="墙" id="0"><Start x="0" y="0" z="3" /><End x="0" y="0" z="0" /></Line>
    <Line name="墙" id="1"><Start x="Infinity" y="0" z="0" /><End x="1" y="0" z="0" /></Line>
    <Line name="窗" id="2"><Start x="1e30" y="0" z="0" /><End x="1" y="-Infinity" z="1e30" /></Line>
  </Data>
</Layout>
)";
  const std::string out = (dir / (tag + "-bad-numbers.gltf")).string();
  std::ostringstream text, err;
  engine::Log::ClearLines();
  ASSERT_EQ(cli::RunModel({layout, out, "12:00", "2026-06-21", "Asia/Shanghai"}, text, err), 0) << err.str();
  int leftOut = 0;
  // The comparison adds 0 or 1 per log line. Three segments are dropped, yet a single line is
  // expected for the whole file.
  for (const engine::LogLine& line : engine::Log::Lines()) leftOut += line.text.find("left out") != std::string::npos;
  EXPECT_EQ(leftOut, 1);

  std::ifstream in(out);
  const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // JSON has no way to write NaN or infinity, and tinygltf's JSON library puts null in their
  // place.
  EXPECT_EQ(json.find("null"), std::string::npos);
  const tinygltf::Model m = Load(out);
  // An empty list counts as finite, because glTF leaves out a translation, rotation or scale that
  // has its default value.
  auto finite = [](const std::vector<double>& values) {
    for (double v : values)
      if (!std::isfinite(v)) return false;
    return true;
  };
  for (const auto& n : m.nodes)
    EXPECT_TRUE(finite(n.translation) && finite(n.rotation) && finite(n.scale)) << n.name;
  // The bounds are taken over the vertex data, so they can reveal a bad vertex that the node
  // transforms would not show.
  for (const auto& a : m.accessors) EXPECT_TRUE(finite(a.minValues) && finite(a.maxValues));
  std::set<std::string> names;
  for (const auto& n : m.nodes) names.insert(n.name);
  EXPECT_TRUE(names.count("墙"));
  EXPECT_FALSE(names.count("窗"));
}

}  // namespace

namespace {

// The plan corners of every box named `name` in the glTF, in the model root's frame.
std::vector<std::array<double, 2>> BoxCorners(const tinygltf::Model& m, const std::string& name) {
  std::vector<std::array<double, 2>> out;
  for (const tinygltf::Node& n : m.nodes) {
    if (n.name != name || n.mesh < 0) continue;
    // glTF requires min and max on a POSITION accessor, so the box is known without decoding its
    // vertices. This relies on the mesh being a box along its own axes, with one primitive.
    const tinygltf::Accessor& pos = m.accessors[m.meshes[n.mesh].primitives[0].attributes.at("POSITION")];
    // A missing rotation stands for the identity (0, 0, 0, 1), with w last.
    const double q[4] = {n.rotation.empty() ? 0 : n.rotation[0], n.rotation.empty() ? 0 : n.rotation[1],
                         n.rotation.empty() ? 0 : n.rotation[2], n.rotation.empty() ? 1 : n.rotation[3]};
    // Each bit of c picks the maximum or minimum on one axis: c = 5, binary 101, takes the largest
    // x, the smallest y and the largest z.
    for (int c = 0; c < 8; ++c) {
      double v[3];
      for (int k = 0; k < 3; ++k)
        v[k] = ((c >> k) & 1 ? pos.maxValues[k] : pos.minValues[k]) * (n.scale.empty() ? 1.0 : n.scale[k]);
      // v' = q v q*, for a unit quaternion (x, y, z, w).
      const double tx = 2 * (q[1] * v[2] - q[2] * v[1]), ty = 2 * (q[2] * v[0] - q[0] * v[2]),
                   tz = 2 * (q[0] * v[1] - q[1] * v[0]);
      const double x = v[0] + q[3] * tx + (q[1] * tz - q[2] * ty);
      const double z = v[2] + q[3] * tz + (q[0] * ty - q[1] * tx);
      // Follows the glTF order of scale, rotation, then translation. Height is dropped, so the top
      // and bottom of an upright box give the same plan corners twice. Parent transforms are not
      // applied.
      out.push_back({x + (n.translation.empty() ? 0 : n.translation[0]), z + (n.translation.empty() ? 0 : n.translation[2])});
    }
  }
  return out;
}

// Builds a layout of walls on the floor, each segment given as start x, start z, end x, end z. The
// angle is 0, so the plan is not turned.
std::string LayoutFile(const std::vector<std::array<float, 4>>& segments) {
  std::ostringstream xml;
  xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Layout>\n  <Attribute name=\"r\" address=\"a\" time=\"2026-12-23 09:00:00\""
         " angle=\"0\" longtitude=\"114.40957\" latitude=\"30.46099\" />\n  <Data>\n";
  for (const auto& s : segments)
    xml << "    <Line name=\"墙\" id=\"0\">\n      <Start x=\"" << s[0] << "\" y=\"0\" z=\"" << s[1] << "\" />\n      <End x=\""
        << s[2] << "\" y=\"0\" z=\"" << s[3] << "\" />\n    </Line>\n";
  xml << "  </Data>\n</Layout>\n";
  return xml.str();
}

}  // namespace

// Where the walls stand in the glTF, read back: a closed room's walls stand
// outside its measured line, so the room measured 6.0 x 4.2 m is that size
// inside and 6.4 x 4.6 m outside, whichever way it was measured; an open
// run's wall is centred on its line.
TEST(ModelCommand, WallsStandOutsideAMeasuredRoomAndOnAnOpenLine) {
  struct Case {
    const char* name;
    std::vector<std::array<float, 4>> segments;
    double minX, maxX, minZ, maxZ;  // the walls' extent, model frame (centred on the plan)
    bool room;
  };
  // The room spans 3 and 2.1 m to each side of its centre, and walls 0.2 m thick outside the line
  // make that 3.2 and 2.3. The open wall keeps its 3 m length, 1.5 to each side, and has half its
  // thickness, 0.1 m, on either side of the line.
  const Case cases[] = {
      {"counter-clockwise room", {{0, 0, 6, 0}, {6, 0, 6, 4.2f}, {6, 4.2f, 0, 4.2f}, {0, 4.2f, 0, 0}}, -3.2, 3.2, -2.3, 2.3, true},
      {"clockwise room", {{0, 0, 0, 4.2f}, {0, 4.2f, 6, 4.2f}, {6, 4.2f, 6, 0}, {6, 0, 0, 0}}, -3.2, 3.2, -2.3, 2.3, true},
      {"open wall", {{0, 0, 3, 0}}, -1.5, 1.5, -0.1, 0.1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = testing::TempDir() + "/walls.yxml", out = testing::TempDir() + "/walls.gltf";
    std::ofstream(in) << LayoutFile(c.segments);
    std::ostringstream text, err;
    ASSERT_EQ(cli::RunModel({in, out, "", "", ""}, text, err), 0) << err.str();
    const auto corners = BoxCorners(Load(out), "墙");
    // One box per segment with eight corners each, so a room gives 32. Without this check a
    // missing wall could go unnoticed, as the others might still reach the same extent.
    ASSERT_EQ(corners.size(), 8 * c.segments.size());
    double minX = 1e9, maxX = -1e9, minZ = 1e9, maxZ = -1e9;
    for (const auto& p : corners) {
      minX = std::min(minX, p[0]), maxX = std::max(maxX, p[0]), minZ = std::min(minZ, p[1]), maxZ = std::max(maxZ, p[1]);
      if (c.room) {
        // A corner is inside only if both coordinates are: x = 3 on the inner face passes whatever
        // z is. The millimetre of slack absorbs float rounding, so only corners within 2.999 and
        // 2.099 fail.
        EXPECT_FALSE(std::abs(p[0]) < 3 - 1e-3 && std::abs(p[1]) < 2.1 - 1e-3) << "a wall inside the room at " << p[0] << ", " << p[1];
      }
    }
    EXPECT_NEAR(minX, c.minX, 1e-3);
    EXPECT_NEAR(maxX, c.maxX, 1e-3);
    EXPECT_NEAR(minZ, c.minZ, 1e-3);
    EXPECT_NEAR(maxZ, c.maxZ, 1e-3);
  }
}

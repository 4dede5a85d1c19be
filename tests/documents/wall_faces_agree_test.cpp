// Where each wall's faces are, read back from the outputs themselves on a
// table of layouts: the DXF plan by ezdxf (its wall polylines, as wide as
// the wall) and the glTF model by tinygltf (its wall boxes). For every wall
// of a closed run the inner face lies on the measured line and the outer
// face a thickness outside it; an open run's wall is centred on its line.
// Both outputs must put both faces there to the millimetre.

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <array>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ModelCommand.h"
#include "PlanCommand.h"
#include "support/ShellCommand.h"

namespace {

using nlohmann::json;
using test_support::ShellCommand;

constexpr const char* kPython = "/usr/bin/python3";
const std::string kReader = std::string(HALVORN_SOURCE_DIR) + "/tests/documents/read_dxf.py";
constexpr double kT = 0.2, kMm = 1e-3;

struct P {
  double x, z;
};
struct Seg {
  const char* tool;
  P a, b;
  int group;
};

std::vector<Seg> Ring(std::vector<P> corners, int group, std::vector<const char*> tools = {}) {
  std::vector<Seg> out;
  for (size_t i = 0; i < corners.size(); ++i)
    out.push_back({i < tools.size() ? tools[i] : "墙", corners[i], corners[(i + 1) % corners.size()], group});
  return out;
}

std::string LayoutFile(const std::vector<Seg>& segments) {
  std::ostringstream xml;
  xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Layout>\n  <Attribute name=\"r\" address=\"a\" time=\"2026-12-23 "
         "09:00:00\" angle=\"0\" longtitude=\"114.40957\" latitude=\"30.46099\" />\n  <Data>\n";
  for (const Seg& s : segments)
    xml << "    <Line name=\"" << s.tool << "\" id=\"" << s.group << "\">\n      <Start x=\"" << s.a.x << "\" y=\"0\" z=\""
        << s.a.z << "\" />\n      <End x=\"" << s.b.x << "\" y=\"0\" z=\"" << s.b.z << "\" />\n    </Line>\n";
  xml << "  </Data>\n</Layout>\n";
  return xml.str();
}

// Distance from p to the infinite line through a and b.
double ToLine(P p, P a, P b) {
  const double dx = b.x - a.x, dz = b.z - a.z;
  return std::abs((p.x - a.x) * dz - (p.z - a.z) * dx) / std::hypot(dx, dz);
}
bool Parallel(P a, P b, P c, P d) {
  const double ux = b.x - a.x, uz = b.z - a.z, vx = d.x - c.x, vz = d.z - c.z;
  return std::abs(ux * vz - uz * vx) < 1e-6 * std::hypot(ux, uz) * std::hypot(vx, vz);
}
// Whether p's projection falls within the segment a-b.
bool Within(P p, P a, P b) {
  const double t = ((p.x - a.x) * (b.x - a.x) + (p.z - a.z) * (b.z - a.z)) / (std::pow(b.x - a.x, 2) + std::pow(b.z - a.z, 2));
  return t > -1e-6 && t < 1 + 1e-6;
}

// The expected faces of each wall segment: inner and outer lines (for an
// open run, the two sides).
struct Faces {
  P a0, b0, a1, b1;
};
std::vector<Faces> Expected(const std::vector<Seg>& segments) {
  std::vector<Faces> out;
  for (size_t i = 0; i < segments.size();) {
    size_t j = i;
    double twice = 0;
    while (j < segments.size() && segments[j].group == segments[i].group) {
      twice += segments[j].a.x * segments[j].b.z - segments[j].b.x * segments[j].a.z;
      ++j;
    }
    const P first = segments[i].a, last = segments[j - 1].b;
    const bool closed = j - i >= 3 && std::hypot(first.x - last.x, first.z - last.z) <= 0.1;
    for (size_t k = i; k < j; ++k) {
      const Seg& s = segments[k];
      if (std::string(s.tool) != "墙") continue;
      const double len = std::hypot(s.b.x - s.a.x, s.b.z - s.a.z);
      P right{(s.b.z - s.a.z) / len, -(s.b.x - s.a.x) / len};  // right of the direction, x right and z up
      if (closed) {
        const P out_ = twice > 0 ? right : P{-right.x, -right.z};  // the outside of a counter-clockwise ring is its right
        out.push_back({s.a, s.b, {s.a.x + out_.x * kT, s.a.z + out_.z * kT}, {s.b.x + out_.x * kT, s.b.z + out_.z * kT}});
      } else {
        const double h = kT / 2;
        out.push_back({{s.a.x + right.x * h, s.a.z + right.z * h}, {s.b.x + right.x * h, s.b.z + right.z * h},
                       {s.a.x - right.x * h, s.a.z - right.z * h}, {s.b.x - right.x * h, s.b.z - right.z * h}});
      }
    }
    i = j;
  }
  return out;
}

// Both face lines of `f` coincide with two opposite sides of a drawn strip
// (centre line c-d, half width h), within a millimetre, over f's middle.
bool OnStrip(const Faces& f, P c, P d, double h) {
  if (!Parallel(f.a0, f.b0, c, d)) return false;
  const P m0{(f.a0.x + f.b0.x) / 2, (f.a0.z + f.b0.z) / 2}, m1{(f.a1.x + f.b1.x) / 2, (f.a1.z + f.b1.z) / 2};
  const P mid{(m0.x + m1.x) / 2, (m0.z + m1.z) / 2};
  if (!Within(mid, c, d)) return false;
  return std::abs(ToLine(m0, c, d) - h) < kMm && std::abs(ToLine(m1, c, d) - h) < kMm && ToLine(mid, c, d) < kMm;
}

TEST(WallFaces, TheDxfAndTheGltfPutEveryWallWhereTheRoomModelStandsIt) {
  int status = 0;
  ShellCommand(std::string(kPython) + " -c 'import ezdxf' 2>&1", status);
  if (status != 0) GTEST_SKIP() << kPython << " cannot import ezdxf: run scripts/install-deps.sh (Debian python3-ezdxf)";

  std::vector<Seg> twoRooms = Ring({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, 0);
  for (const Seg& s : Ring({{4, 0}, {7, 0}, {7, 3}, {4, 3}}, 1)) twoRooms.push_back(s);
  const struct {
    const char* name;
    std::vector<Seg> segments;
  } layouts[] = {
      {"rectangle", Ring({{0, 0}, {6, 0}, {6, 4.2}, {0, 4.2}}, 0)},
      {"L, clockwise", Ring({{0, 0}, {0, 4}, {2, 4}, {2, 2}, {5, 2}, {5, 0}}, 0)},
      {"U", Ring({{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 1.5}, {2, 1.5}, {2, 4}, {0, 4}}, 0)},
      {"recessed window between returns",
       Ring({{0, 0}, {1.8, 0}, {1.8, 0.3}, {4.2, 0.3}, {4.2, 0}, {6, 0}, {6, 4}, {0, 4}}, 0,
            {"墙", "墙", "窗", "墙", "墙", "墙", "墙", "墙"})},
      {"two rooms sharing a wall", twoRooms},
      {"open run", {{"墙", {0, 0}, {3, 0}, 0}, {"墙", {3, 0}, {3, 2}, 0}}},
  };
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.name);
    const std::string dir = testing::TempDir(), in = dir + "/faces.yxml", dxfPath = dir + "/faces.dxf",
                      gltfPath = dir + "/faces.gltf";
    std::ofstream(in) << LayoutFile(layout.segments);
    std::ostringstream out, err;
    ASSERT_EQ(cli::RunPlan({in, dxfPath, "1080x1920"}, out, err), 0) << err.str();
    ASSERT_EQ(cli::RunModel({in, gltfPath, "", "", ""}, out, err), 0) << err.str();

    // The DXF's wall strips: each polyline edge, half its width either side.
    const json dxf = json::parse(ShellCommand(std::string(kPython) + " " + kReader + " '" + dxfPath + "'", status));
    ASSERT_EQ(status, 0);
    std::vector<std::array<P, 2>> dxfEdges;
    std::vector<double> dxfHalf;
    for (const json& e : dxf["entities"]) {
      if (e["layer"] != "WALLS" || e["type"] != "LWPOLYLINE") continue;
      const auto& pts = e["points"];
      const size_t n = pts.size(), edges = e["closed"].get<bool>() ? n : n - 1;
      for (size_t k = 0; k < edges; ++k) {
        dxfEdges.push_back({P{pts[k][0], pts[k][1]}, P{pts[(k + 1) % n][0], pts[(k + 1) % n][1]}});
        dxfHalf.push_back(e["width"].get<double>() / 2);
      }
    }

    // The glTF's wall boxes, moved back from the model's centring.
    tinygltf::TinyGLTF loader;
    tinygltf::Model m;
    std::string error, warning;
    ASSERT_TRUE(loader.LoadASCIIFromFile(&m, &error, &warning, gltfPath)) << error;
    double minX = 1e9, maxX = -1e9, minZ = 1e9, maxZ = -1e9;
    for (const Seg& s : layout.segments)
      for (P p : {s.a, s.b}) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    const P centre{(minX + maxX) / 2, (minZ + maxZ) / 2};
    std::vector<std::array<P, 2>> boxAxes;  // each box's centre line along its length
    std::vector<double> boxHalf;
    for (const tinygltf::Node& node : m.nodes) {
      if (node.name != "墙" || node.mesh < 0 || node.scale.size() != 3) continue;
      // A unit box turned about y by its quaternion (0, sin, 0, cos) of half
      // the angle. glTF's frame is right-handed: its z is the plan's -z.
      const double qy = node.rotation.empty() ? 0 : node.rotation[1], qw = node.rotation.empty() ? 1 : node.rotation[3];
      const double angle = 2 * std::atan2(qy, qw);
      const P along{std::cos(angle), std::sin(angle)};
      const P c{node.translation[0] + centre.x, -node.translation[2] + centre.z};
      const double half = node.scale[0] / 2;
      boxAxes.push_back({P{c.x - along.x * half, c.z - along.z * half}, P{c.x + along.x * half, c.z + along.z * half}});
      boxHalf.push_back(node.scale[2] / 2);
    }

    const std::vector<Faces> expected = Expected(layout.segments);
    ASSERT_FALSE(expected.empty());
    for (const Faces& f : expected) {
      bool inDxf = false, inGltf = false;
      for (size_t k = 0; k < dxfEdges.size(); ++k) inDxf |= OnStrip(f, dxfEdges[k][0], dxfEdges[k][1], dxfHalf[k]);
      for (size_t k = 0; k < boxAxes.size(); ++k) inGltf |= OnStrip(f, boxAxes[k][0], boxAxes[k][1], boxHalf[k]);
      EXPECT_TRUE(inDxf) << "DXF: no wall with faces (" << f.a0.x << ", " << f.a0.z << ")-(" << f.b0.x << ", " << f.b0.z << ")";
      EXPECT_TRUE(inGltf) << "glTF: no wall with faces (" << f.a0.x << ", " << f.a0.z << ")-(" << f.b0.x << ", " << f.b0.z << ")";
    }
  }
}

}  // namespace

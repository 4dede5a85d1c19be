// Where each wall's faces are, read back from the outputs themselves on a
// table of layouts: the DXF plan by ezdxf (its wall polylines, as wide as
// the wall), the SVG plan (its wall strokes, as wide as the wall, mapped
// back from paper by the plan's page fit; the PNG and PDF are painted by
// the same code), the glTF model by tinygltf (its wall boxes) and the
// sunlight's shading solids (probed just inside and just outside each face).
// For every wall of a closed run the inner face lies on the measured line
// and the outer face a thickness outside it; an open run's wall is centred
// on its line. Every output must put both faces there to the millimetre.

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <array>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "LayoutFileInput.h"
#include "ModelCommand.h"
#include "PlanCommand.h"
#include "layout/LayoutDraw2D.h"
#include "layout2d/PlanDrawing.h"
#include "quantities/LayoutQuantities.h"
#include "quantities/ModelOccluders.h"
#include "quantities/SunlightAnalysis.h"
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

// A drawn strip: a centre line and the distance of its sides from it.
struct Strip {
  P a, b;
  double half;
};

// The SVG plan's wall strokes (the wall colour, as wide as a wall on this
// paper), back in plan metres through the plan's page fit.
std::vector<Strip> SvgWallStrips(const std::string& layoutPath, const std::string& svgPath) {
  std::string error;
  const std::optional<cli::LayoutFileInput> layout = cli::LayoutFileInput::Read(layoutPath, error);
  EXPECT_TRUE(layout) << error;
  if (!layout) return {};
  layout2d::PlanDrawing plan;
  {
    const Halvorn::SegmentScope collection = layout->FillCollection();
    plan.Init(layout2d::PlanDrawing::kDefaultWidth, layout2d::PlanDrawing::kDefaultHeight, -layout->header.angle);
    for (const Point& p : LayoutDraw2D::PlanPoints()) plan.AddPoint(p.name, p.x, p.y, p.groupID);
  }
  const layout2d::PageFit fit = plan.FitOn(plan.Paper());
  const layout2d::Vec2 origin = fit.ToPage({0, 0});
  auto toPlan = [&](double x, double y) { return P{(x - origin.x) / fit.scale(), -(y - origin.y) / fit.scale()}; };
  const double wallWidth = kT * fit.scale();

  pugi::xml_document svg;
  EXPECT_TRUE(svg.load_file(svgPath.c_str())) << svgPath;
  std::vector<Strip> strips;
  for (pugi::xpath_node node : svg.select_nodes("//path")) {
    const std::string style = node.node().attribute("style").value();
    const size_t w = style.find("stroke-width:");
    if (style.find("stroke:rgb(22%,22%,22%)") == std::string::npos || w == std::string::npos) continue;
    if (std::abs(std::stod(style.substr(w + 13)) - wallWidth) > 1e-3 * wallWidth) continue;
    // "M x y L x y ... Z", one or more subpaths.
    std::istringstream d(node.node().attribute("d").value());
    std::vector<P> points;
    auto flush = [&](bool closed) {
      for (size_t k = 0; k + 1 < points.size() + (closed ? 1 : 0); ++k)
        strips.push_back({points[k], points[(k + 1) % points.size()], kT / 2});
      points.clear();
    };
    std::string token;
    while (d >> token) {
      if (token == "M") flush(false);
      if (token == "Z") flush(true);
      if (token == "M" || token == "L") {
        double x = 0, y = 0;
        d >> x >> y;
        points.push_back(toPlan(x, y));
      }
    }
    flush(false);
  }
  return strips;
}

// The DXF plan's wall polylines as read by ezdxf: each edge, half its width either side.
std::vector<Strip> DxfWallStrips(const std::string& dxfPath) {
  int status = 0;
  const json dxf = json::parse(ShellCommand(std::string(kPython) + " " + kReader + " '" + dxfPath + "'", status));
  EXPECT_EQ(status, 0);
  std::vector<Strip> strips;
  for (const json& e : dxf["entities"]) {
    if (e["layer"] != "WALLS" || e["type"] != "LWPOLYLINE") continue;
    const auto& pts = e["points"];
    const size_t n = pts.size(), edges = e["closed"].get<bool>() ? n : n - 1;
    for (size_t k = 0; k < edges; ++k)
      strips.push_back({P{pts[k][0], pts[k][1]}, P{pts[(k + 1) % n][0], pts[(k + 1) % n][1]}, e["width"].get<double>() / 2});
  }
  return strips;
}

// Whether the plan point p at height y lies inside one of the sunlight's
// shading solids: inside a convex prism a horizontal line through p meets
// the solid on both sides of p, outside it on one side at most.
bool InShade(const std::vector<room::Solid>& solids, P p, double y) {
  for (const room::Solid& s : solids)
    if (quantities::ModelOccluders::Hits(s, p.x, y, p.z, 1, 0, 0) && quantities::ModelOccluders::Hits(s, p.x, y, p.z, -1, 0, 0))
      return true;
  return false;
}

// Whether p lies within the rectangle between a wall's two faces.
bool Between(const Faces& f, P p) {
  auto side = [](P a, P b, P q) { return (b.x - a.x) * (q.z - a.z) - (b.z - a.z) * (q.x - a.x); };
  const std::array<P, 4> quad{f.a0, f.b0, f.b1, f.a1};
  bool pos = false, neg = false;
  for (size_t k = 0; k < 4; ++k) {
    const double s = side(quad[k], quad[(k + 1) % 4], p);
    pos |= s > 0, neg |= s < 0;
  }
  return !(pos && neg);
}

// The sunlight's solids have this wall's faces where `f` says: half a
// millimetre inside either face is solid, half a millimetre beyond it is
// not, unless another wall stands there (two rooms sharing a wall measured
// on one line). Probed at 1.2 m, clear of sills and door leaves and within
// a window's glass.
bool SunlightHasFaces(const std::vector<room::Solid>& solids, const std::vector<Faces>& walls, const Faces& f) {
  const P m0{(f.a0.x + f.b0.x) / 2, (f.a0.z + f.b0.z) / 2}, m1{(f.a1.x + f.b1.x) / 2, (f.a1.z + f.b1.z) / 2};
  const double gap = std::hypot(m1.x - m0.x, m1.z - m0.z);
  const P across{(m1.x - m0.x) / gap, (m1.z - m0.z) / gap};  // from face 0 to face 1
  auto at = [&](P m, double d) { return P{m.x + across.x * d, m.z + across.z * d}; };
  auto clear = [&](P p) {
    for (const Faces& other : walls)
      if (Between(other, p)) return true;  // another wall's solid is there by right
    return !InShade(solids, p, 1.2);
  };
  constexpr double kProbe = 0.5e-3;
  return InShade(solids, at(m0, kProbe), 1.2) && InShade(solids, at(m1, -kProbe), 1.2) && clear(at(m0, -kProbe)) &&
         clear(at(m1, kProbe));
}

TEST(WallFaces, ThePlansTheGltfAndTheSunlightPutEveryWallInOnePlace) {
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
                      gltfPath = dir + "/faces.gltf", svgPath = dir + "/faces.svg";
    std::ofstream(in) << LayoutFile(layout.segments);
    std::ostringstream out, err;
    ASSERT_EQ(cli::RunPlan({in, dxfPath, "1080x1920"}, out, err), 0) << err.str();
    ASSERT_EQ(cli::RunPlan({in, svgPath, "1080x1920"}, out, err), 0) << err.str();
    ASSERT_EQ(cli::RunModel({in, gltfPath, "", "", ""}, out, err), 0) << err.str();
    const std::vector<Strip> svgStrips = SvgWallStrips(in, svgPath);

    const std::vector<Strip> dxfStrips = DxfWallStrips(dxfPath);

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

    // The sunlight's shading solids, as the analysis builds them from the file's segments.
    std::string readError;
    const std::optional<cli::LayoutFileInput> file = cli::LayoutFileInput::Read(in, readError);
    ASSERT_TRUE(file) << readError;
    std::vector<const Line*> lines;
    for (const auto& l : file->lines) lines.push_back(l.get());
    const quantities::WallDimensions walls = quantities::WallDimensions::OfModel();
    const room::RoomModel shading =
        quantities::SunlightAnalysis::ShadingModel(quantities::LayoutQuantities::Compute(lines, walls), walls);

    const std::vector<Faces> expected = Expected(layout.segments);
    ASSERT_FALSE(expected.empty());
    for (const Faces& f : expected) {
      bool inDxf = false, inSvg = false, inGltf = false;
      for (const Strip& strip : dxfStrips) inDxf |= OnStrip(f, strip.a, strip.b, strip.half);
      for (const Strip& strip : svgStrips) inSvg |= OnStrip(f, strip.a, strip.b, strip.half);
      for (size_t k = 0; k < boxAxes.size(); ++k) inGltf |= OnStrip(f, boxAxes[k][0], boxAxes[k][1], boxHalf[k]);
      EXPECT_TRUE(inDxf) << "DXF: no wall with faces (" << f.a0.x << ", " << f.a0.z << ")-(" << f.b0.x << ", " << f.b0.z << ")";
      EXPECT_TRUE(inSvg) << "SVG: no wall with faces (" << f.a0.x << ", " << f.a0.z << ")-(" << f.b0.x << ", " << f.b0.z << ")";
      EXPECT_TRUE(inGltf) << "glTF: no wall with faces (" << f.a0.x << ", " << f.a0.z << ")-(" << f.b0.x << ", " << f.b0.z << ")";
      EXPECT_TRUE(SunlightHasFaces(shading.solids(), expected, f))
          << "sunlight: no wall with faces (" << f.a0.x << ", " << f.a0.z << ")-(" << f.b0.x << ", " << f.b0.z << ")";
    }
  }
}

}  // namespace

namespace {

// Whether two strips are the same band edge, either way round, to the millimetre.
bool SameStrip(const Strip& s, const Strip& t) {
  auto near = [](P a, P b) { return std::hypot(a.x - b.x, a.z - b.z) < kMm; };
  return std::abs(s.half - t.half) < kMm && ((near(s.a, t.a) && near(s.b, t.b)) || (near(s.a, t.b) && near(s.b, t.a)));
}

TEST(WallFaces, TheImagePlanAndTheDxfDrawTheSameWallBandsCornersIncluded) {
  int status = 0;
  ShellCommand(std::string(kPython) + " -c 'import ezdxf' 2>&1", status);
  if (status != 0) GTEST_SKIP() << kPython << " cannot import ezdxf: run scripts/install-deps.sh (Debian python3-ezdxf)";
  // Openings and a glass wall at the corners, where a wall band must run
  // on to fill the corner; and an open run bending into a door.
  const struct {
    const char* name;
    std::vector<Seg> segments;
  } layouts[] = {
      {"openings at corners", Ring({{0, 0}, {4, 0}, {4, 1}, {4, 3}, {2, 3}, {0, 3}}, 0,
                                   {"墙", "单开门", "墙", "窗", "玻璃隔断墙", "墙"})},
      {"open run into a door", {{"墙", {0, 0}, {3, 0}, 0}, {"门洞", {3, 0}, {3, 1}, 0}, {"墙", {3, 1}, {3, 3}, 0}}},
      {"walls only", Ring({{0, 0}, {5, 0}, {5, 2}, {3, 2}, {3, 4}, {0, 4}}, 0)},
  };
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.name);
    const std::string dir = testing::TempDir(), in = dir + "/bands.yxml", dxfPath = dir + "/bands.dxf",
                      svgPath = dir + "/bands.svg";
    std::ofstream(in) << LayoutFile(layout.segments);
    std::ostringstream out, err;
    ASSERT_EQ(cli::RunPlan({in, dxfPath, "1080x1920"}, out, err), 0) << err.str();
    ASSERT_EQ(cli::RunPlan({in, svgPath, "1080x1920"}, out, err), 0) << err.str();
    const std::vector<Strip> dxf = DxfWallStrips(dxfPath), svg = SvgWallStrips(in, svgPath);
    ASSERT_FALSE(dxf.empty());
    EXPECT_EQ(dxf.size(), svg.size());
    for (const Strip& d : dxf) {
      bool found = false;
      for (const Strip& s : svg) found |= SameStrip(d, s);
      EXPECT_TRUE(found) << "DXF wall edge (" << d.a.x << ", " << d.a.z << ")-(" << d.b.x << ", " << d.b.z
                         << ") is not in the SVG plan";
    }
  }
}

}  // namespace

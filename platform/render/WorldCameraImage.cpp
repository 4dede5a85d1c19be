#include "render/WorldCameraImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/Mesh.h"
#include "engine/Texture2D.h"
#include "render/PolygonTriangles.h"
#include "tracking/SimulatedTrackingService.h"
#include "tracking/World.h"

namespace render {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

constexpr Color kWall{0.87f, 0.85f, 0.81f, 1.0f};
constexpr Color kCeiling{0.93f, 0.93f, 0.91f, 1.0f};
constexpr Color kOutsideGround{0.45f, 0.52f, 0.40f, 1.0f};
// The sky as a window facing away from the light shows it.
constexpr Color kSky{0.50f, 0.61f, 0.71f, 1.0f};
constexpr Color kTableWood{0.52f, 0.36f, 0.24f, 1.0f};
// Used when no wall reaches above y 0, as in a world with a floor alone.
constexpr float kDefaultWallHeight = 2.6f;

// Floor planks: 0.15 m wide boards with joints and a little grain, in
// texture pixels of `pixelsPerMetre` over a floor `width` x `depth` metres.
std::shared_ptr<engine::Texture2D> PlankTexture(float width, float depth) {
  const int ppm = 96;
  // The clamp bounds the memory. Above about 10.7 m (1024 / 96) the texture stops growing and the
  // planks are stretched over the floor instead.
  const int w = std::clamp(static_cast<int>(width * ppm), 8, 1024);
  const int h = std::clamp(static_cast<int>(depth * ppm), 8, 1024);
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  // Integer arithmetic gives 14 pixels here and 115 for the board length below; the lower limit
  // matters if ppm is made small.
  const int board = std::max(2, ppm * 15 / 100);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int row = x / board;  // boards run along the floor's depth
      const int length = ppm * 12 / 10;
      // Shifts the end joints from board to board by about 37 % of a length: row 0 has one at y 0,
      // while row 1 is shifted by 42 and has its first at y 73.
      const int joint = (y + row * length * 37 / 100) % length;
      // The row number alone sets this tone, so a board is even along its length; the next line
      // adds the grain. Neither factor exceeds 1, so the products below stay within a byte.
      float shade = 0.94f + 0.06f * std::sin(static_cast<float>(row) * 12.9898f);
      shade *= 0.96f + 0.04f * std::sin(static_cast<float>(y) * 0.21f + static_cast<float>(row) * 3.0f);
      if (x % board == 0 || joint == 0) shade *= 0.72f;
      uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(196 * shade);
      p[1] = static_cast<uint8_t>(160 * shade);
      p[2] = static_cast<uint8_t>(118 * shade);
      p[3] = 255;
    }
  auto texture = std::make_shared<engine::Texture2D>(w, h, std::move(rgba));
  texture->name = "camera image: floor planks";
  return texture;
}

// The polygon's area, positive when it turns anticlockwise.
float SignedArea(const std::vector<Vector2>& polygon) {
  float sum = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum * 0.5f;
}

// A flat polygon as a mesh with one normal; uv spans its x/z box.
std::shared_ptr<engine::Mesh> FlatMesh(const std::vector<Vector3>& points, const std::vector<Vector2>& local,
                                       Vector3 normal) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->vertices = points;
  // The triangles are found on the flat outline but index the 3D points, so both lists must hold
  // the same corners in the same order.
  mesh->triangles = PolygonTriangles(local);
  mesh->normals.assign(points.size(), normal);
  // Starts with the limits inside out, so the first point sets all four.
  float x0 = std::numeric_limits<float>::max(), z0 = x0, x1 = -x0, z1 = -x0;
  for (const Vector3& p : points) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
  }
  // Where the box has no width along an axis, as for a wall running along z, the coordinate is 0
  // rather than a division by zero.
  for (const Vector3& p : points)
    mesh->uv.push_back({x1 > x0 ? (p.x - x0) / (x1 - x0) : 0.0f, z1 > z0 ? (p.z - z0) / (z1 - z0) : 0.0f});
  mesh->MarkChanged();
  return mesh;
}

// An axis-aligned box from lo to hi with flat normals.
std::shared_ptr<engine::Mesh> BoxMesh(Vector3 lo, Vector3 hi) {
  // Corners are not shared between faces: 24 vertices let each face keep its own normal and so a
  // sharp edge.
  auto mesh = std::make_shared<engine::Mesh>();
  const Vector3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& normal : n) {
    // Two axes across the face.
    const Vector3 u = std::fabs(normal.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    // With u, this spans the face: for normal (1, 0, 0), u is (0, 1, 0) and v is (0, 0, 1).
    const Vector3 v = Vector3::Cross(normal, u);
    const Vector3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
    auto corner = [&](float a, float b) {
      // Each component of d is 1 or -1 and picks the high or low side of the box: normal (1, 0, 0)
      // with a = -1 and b = 1 gives high x, low y, high z.
      const Vector3 d = normal + u * a + v * b;
      return Vector3{c.x + d.x * e.x, c.y + d.y * e.y, c.z + d.z * e.z};
    };
    const int base = static_cast<int>(mesh->vertices.size());
    for (auto [a, b] : {std::pair{-1.f, -1.f}, {-1.f, 1.f}, {1.f, 1.f}, {1.f, -1.f}}) {
      mesh->vertices.push_back(corner(a, b));
      mesh->normals.push_back(normal);
    }
    // Two triangles per face, offset by base because all faces share one vertex list.
    for (int i : {0, 1, 2, 0, 2, 3}) mesh->triangles.push_back(base + i);
  }
  mesh->MarkChanged();
  return mesh;
}

// The ground outside, 120 m square, a little under the floor: with the
// floor's outline cut out (a keyhole polygon, the outline walked the other
// way round from a bridge at its corner nearest the square's first corner),
// or whole where that does not triangulate to the right area.
std::shared_ptr<engine::Mesh> OutsideGround(const tracking::Plane* floor) {
  constexpr float kHalf = 60.0f, kY = -0.02f;
  std::vector<Vector2> outline = {{-kHalf, -kHalf}, {kHalf, -kHalf}, {kHalf, kHalf}, {-kHalf, kHalf}};
  const std::vector<Vector2> square = outline;
  if (floor && floor->worldPolygon.size() >= 3) {
    std::vector<Vector2> hole;
    for (const Vector3& p : floor->worldPolygon) hole.push_back({p.x, p.z});
    if (SignedArea(hole) > 0) std::reverse(hole.begin(), hole.end());  // against the square's turn
    size_t start = 0;
    for (size_t i = 1; i < hole.size(); ++i)
      if (Vector2::Distance(hole[i], square[0]) < Vector2::Distance(hole[start], square[0])) start = i;
    std::vector<Vector2> keyhole = {square[0]};
    for (size_t i = 0; i <= hole.size(); ++i) keyhole.push_back(hole[(start + i) % hole.size()]);
    keyhole.insert(keyhole.end(), {square[0], square[1], square[2], square[3]});
    const std::vector<int> triangles = PolygonTriangles(keyhole);
    float area = 0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
      area += std::fabs(SignedArea({keyhole[triangles[i]], keyhole[triangles[i + 1]], keyhole[triangles[i + 2]]}));
    const float expected = SignedArea(square) + SignedArea(hole);  // the hole's is negative
    if (std::fabs(area - expected) < 1e-3f * expected) outline = keyhole;
  }
  std::vector<Vector3> points;
  for (const Vector2& p : outline) points.push_back({p.x, kY, p.y});
  return FlatMesh(points, outline, {0, 1, 0});
}

}  // namespace

WorldCameraImage::WorldCameraImage(const tracking::SimulatedTrackingService& service) : service_(service) {
  // Build appends to items_ without clearing it, so a second call would double the room.
  Build(service.world());
}

bool WorldCameraImage::View(CameraImageView& view) {
  if (!service_.sessionRunning()) return false;
  view.position = service_.phonePose().position;
  view.rotation = service_.phonePose().rotation;
  view.fieldOfView = service_.world().fieldOfView;
  view.background = kSky;
  return true;
}

void WorldCameraImage::Build(const tracking::World& world) {
  float top = 0.0f;
  bool anyWall = false;
  const tracking::Plane* floor = nullptr;
  for (const tracking::WorldPlane& wp : world.planes)
    if (wp.plane.label == tracking::PlaneLabel::Wall) {
      anyWall = true;
      for (const Vector3& p : wp.plane.worldPolygon) top = std::max(top, p.y);
    } else if (wp.plane.label == tracking::PlaneLabel::Floor && !floor) {
      floor = &wp.plane;
    }
  if (top <= 0.0f) top = kDefaultWallHeight;

  for (const tracking::WorldPlane& wp : world.planes) {
    const tracking::Plane& plane = wp.plane;
    if (plane.worldPolygon.size() < 3) continue;
    switch (plane.label) {
      case tracking::PlaneLabel::Floor: {
        auto mesh = FlatMesh(plane.worldPolygon, plane.polygon, {0, 1, 0});
        items_.push_back({mesh, engine::Matrix4x4::identity(), Color::white(),
                          PlankTexture(plane.extentX, plane.extentZ)});
        // The ceiling over it, at the walls' height.
        std::vector<Vector3> ceiling = plane.worldPolygon;
        for (Vector3& p : ceiling) p.y = top;
        items_.push_back({FlatMesh(ceiling, plane.polygon, {0, -1, 0}), engine::Matrix4x4::identity(), kCeiling, nullptr});
        break;
      }
      case tracking::PlaneLabel::TableTop: {
        Vector3 lo = plane.worldPolygon[0], hi = lo;
        for (const Vector3& p : plane.worldPolygon) {
          lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
          hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        const float y = hi.y;
        items_.push_back({BoxMesh({lo.x, y - 0.04f, lo.z}, {hi.x, y, hi.z}), engine::Matrix4x4::identity(), kTableWood,
                          nullptr});
        const float leg = 0.05f, inset = 0.04f;
        for (int i = 0; i < 4; ++i) {
          const float x = (i & 1) ? hi.x - inset - leg : lo.x + inset;
          const float z = (i & 2) ? hi.z - inset - leg : lo.z + inset;
          items_.push_back({BoxMesh({x, 0.0f, z}, {x + leg, y - 0.04f, z + leg}), engine::Matrix4x4::identity(),
                            kTableWood, nullptr});
        }
        break;
      }
      case tracking::PlaneLabel::Wall:
        items_.push_back({FlatMesh(plane.worldPolygon, plane.polygon, plane.normal()), engine::Matrix4x4::identity(),
                          kWall, nullptr});
        break;
    }
  }

  // A floor alone: walls along its outline, so the picture is still a room.
  if (floor && !anyWall) {
    const auto& outline = floor->worldPolygon;
    for (size_t i = 0; i < outline.size(); ++i) {
      const Vector3 a = outline[i], b = outline[(i + 1) % outline.size()];
      const std::vector<Vector3> wall = {a, b, {b.x, top, b.z}, {a.x, top, a.z}};
      const float length = Vector3::Distance(a, b);
      const std::vector<Vector2> local = {{0, 0}, {length, 0}, {length, top}, {0, top}};
      const Vector3 along = (b - a).normalized();
      items_.push_back({FlatMesh(wall, local, {-along.z, 0, along.x}), engine::Matrix4x4::identity(), kWall, nullptr});
    }
  }

  // Outside: a ground a little below the floor, seen through the openings,
  // and the sky (the frame's background). It comes last, behind the room,
  // and leaves out what the floor covers: even a hidden fragment costs its
  // depth test, and the ground would lie under most of the picture.
  items_.push_back({OutsideGround(floor), engine::Matrix4x4::identity(), kOutsideGround, nullptr});
}

}  // namespace render

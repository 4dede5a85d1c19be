#include "render/OpenTube.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Mesh.h"

namespace render {
namespace {

constexpr int kMinSides = 8;
constexpr float kRoundness = 0.01f;  // how far a vertex may stray from the radius, relative to it

float Axis(const engine::Vector3& v, int k) { return k == 0 ? v.x : k == 1 ? v.y : v.z; }

// The length `model` gives the mesh's unit axis k.
engine::Vector3 Column(const engine::Matrix4x4& m, int k) { return {m.m[0][k], m.m[1][k], m.m[2][k]}; }

}  // namespace

std::optional<TubeAxis> OpenTubeAxis(const engine::Mesh& mesh) {
  const std::vector<engine::Vector3>& v = mesh.vertices;
  const std::vector<int>& t = mesh.triangles;
  if (v.size() < 2 * kMinSides || t.empty() || t.size() % 3 != 0 || !mesh.IsValid()) return std::nullopt;
  engine::Vector3 lo = v[0], hi = v[0];
  for (const engine::Vector3& p : v) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  // The axis runs along the longest side of the box, through the middle of
  // the other two.
  const engine::Vector3 size = hi - lo;
  const int k = size.z >= size.x && size.z >= size.y ? 2 : size.y >= size.x ? 1 : 0;
  const int i = (k + 1) % 3, j = (k + 2) % 3;
  const float ci = (Axis(lo, i) + Axis(hi, i)) * 0.5f, cj = (Axis(lo, j) + Axis(hi, j)) * 0.5f;
  const float start = Axis(lo, k), end = Axis(hi, k);
  if (!(end > start)) return std::nullopt;

  const float radius = std::hypot(Axis(v[0], i) - ci, Axis(v[0], j) - cj);
  if (!(radius > 0.0f)) return std::nullopt;
  const float atEnd = (end - start) * 1e-4f;
  std::vector<int> ring(v.size());  // 0 at the start, 1 at the end
  std::vector<float> angles;
  angles.reserve(v.size());
  int atStart = 0;
  for (size_t n = 0; n < v.size(); ++n) {
    const float a = Axis(v[n], i) - ci, b = Axis(v[n], j) - cj, along = Axis(v[n], k);
    if (std::fabs(std::hypot(a, b) - radius) > radius * kRoundness) return std::nullopt;
    if (std::fabs(along - start) <= atEnd) {
      ring[n] = 0;
      ++atStart;
      angles.push_back(std::atan2(b, a));
    } else if (std::fabs(along - end) <= atEnd) {
      ring[n] = 1;
    } else {
      return std::nullopt;
    }
  }
  const int atFinish = static_cast<int>(v.size()) - atStart;
  if (atStart < kMinSides || atFinish != atStart || static_cast<int>(t.size()) != 6 * atStart) return std::nullopt;
  // Round all the way: no gap in the side wider than an eighth of a turn.
  std::sort(angles.begin(), angles.end());
  const float kTurn = 6.2831853f;
  float gap = angles.front() + kTurn - angles.back();
  for (size_t n = 1; n < angles.size(); ++n) gap = std::max(gap, angles[n] - angles[n - 1]);
  if (gap > kTurn / kMinSides + 1e-4f) return std::nullopt;
  // The side only: every triangle reaches from one ring to the other.
  for (size_t n = 0; n < t.size(); n += 3) {
    const int rings = ring[t[n]] + ring[t[n + 1]] + ring[t[n + 2]];
    if (rings == 0 || rings == 3) return std::nullopt;
  }

  TubeAxis tube;
  float* from[3] = {&tube.from.x, &tube.from.y, &tube.from.z};
  float* to[3] = {&tube.to.x, &tube.to.y, &tube.to.z};
  *from[i] = *to[i] = ci;
  *from[j] = *to[j] = cj;
  *from[k] = start;
  *to[k] = end;
  tube.radius = radius;
  return tube;
}

std::optional<TubeAxis> PlacedTube(const TubeAxis& tube, const engine::Matrix4x4& model) {
  const engine::Vector3 axis = model.MultiplyVector(tube.to - tube.from);
  const float length = axis.magnitude();
  if (!(length > 0.0f)) return std::nullopt;
  // The two directions across the mesh's axis, as `model` turns and scales them.
  const engine::Vector3 local = (tube.to - tube.from).normalized();
  const int k = std::fabs(local.x) > 0.5f ? 0 : std::fabs(local.y) > 0.5f ? 1 : 2;
  const engine::Vector3 a = Column(model, (k + 1) % 3), b = Column(model, (k + 2) % 3);
  const float sa = a.magnitude(), sb = b.magnitude();
  if (!(sa > 0.0f) || std::fabs(sa - sb) > sa * kRoundness) return std::nullopt;
  const engine::Vector3 along = axis * (1.0f / length);
  if (std::fabs(engine::Vector3::Dot(a, b)) > sa * sb * kRoundness ||
      std::fabs(engine::Vector3::Dot(a, along)) > sa * kRoundness ||
      std::fabs(engine::Vector3::Dot(b, along)) > sb * kRoundness)
    return std::nullopt;
  return TubeAxis{model.MultiplyPoint3x4(tube.from), model.MultiplyPoint3x4(tube.to), tube.radius * sa};
}

}  // namespace render

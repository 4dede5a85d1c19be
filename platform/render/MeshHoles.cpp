#include "render/MeshHoles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "engine/Mesh.h"

namespace render {
namespace {

// Vertices closer than this (mesh units) are one place.
constexpr float kSamePlace = 1e-6f;

struct PlaceKey {
  int64_t x, y, z;
  bool operator==(const PlaceKey& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct PlaceHash {
  size_t operator()(const PlaceKey& k) const {
    return static_cast<size_t>(k.x * 73856093) ^ static_cast<size_t>(k.y * 19349663) ^
           static_cast<size_t>(k.z * 83492791);
  }
};

int Root(std::vector<int>& parent, int i) {
  while (parent[static_cast<size_t>(i)] != i) {
    int& up = parent[static_cast<size_t>(i)];
    up = parent[static_cast<size_t>(up)];  // halves the path
    i = up;
  }
  return i;
}

}  // namespace

float LargestHole(const engine::Mesh& mesh) {
  constexpr float kOpen = std::numeric_limits<float>::infinity();
  const size_t count = mesh.triangles.size() / 3 * 3;
  if (count == 0) return kOpen;
  // Each vertex to the place it stands at.
  std::unordered_map<PlaceKey, int, PlaceHash> places;
  std::vector<int> placeOf(mesh.vertices.size());
  std::vector<engine::Vector3> at;
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const engine::Vector3 v = mesh.vertices[i];
    const PlaceKey key{std::llround(v.x / kSamePlace), std::llround(v.y / kSamePlace), std::llround(v.z / kSamePlace)};
    auto [it, added] = places.emplace(key, static_cast<int>(at.size()));
    if (added) at.push_back(v);
    placeOf[i] = it->second;
  }
  // Directed edges between places: alike-wound neighbours run a shared edge
  // in opposite directions, so each directed edge comes at most once.
  std::unordered_map<uint64_t, bool> edges;  // edge -> its reverse seen
  const auto Key = [](int a, int b) { return (static_cast<uint64_t>(a) << 32) | static_cast<uint32_t>(b); };
  for (size_t t = 0; t < count; t += 3) {
    int p[3];
    for (int k = 0; k < 3; ++k) {
      const int index = mesh.triangles[t + static_cast<size_t>(k)];
      if (index < 0 || static_cast<size_t>(index) >= placeOf.size()) return kOpen;
      p[k] = placeOf[static_cast<size_t>(index)];
    }
    if (p[0] == p[1] || p[1] == p[2] || p[2] == p[0]) continue;  // no area: nothing to see of it
    for (int k = 0; k < 3; ++k)
      if (!edges.emplace(Key(p[k], p[(k + 1) % 3]), false).second) return kOpen;
  }
  // Edges without their reverse are the holes' rims; each rim (places joined
  // by such edges) measured by its box.
  std::vector<int> parent(at.size());
  std::iota(parent.begin(), parent.end(), 0);
  std::vector<char> onRim(at.size(), 0);
  for (const auto& [edge, unused] : edges) {
    const int a = static_cast<int>(edge >> 32), b = static_cast<int>(edge & 0xffffffffu);
    if (edges.count(Key(b, a))) continue;
    onRim[static_cast<size_t>(a)] = onRim[static_cast<size_t>(b)] = 1;
    parent[static_cast<size_t>(Root(parent, a))] = Root(parent, b);
  }
  constexpr float kBig = std::numeric_limits<float>::max();
  std::unordered_map<int, std::pair<engine::Vector3, engine::Vector3>> rims;  // root -> box
  for (size_t i = 0; i < at.size(); ++i) {
    if (!onRim[i]) continue;
    auto [it, added] = rims.emplace(Root(parent, static_cast<int>(i)),
                                    std::make_pair(engine::Vector3{kBig, kBig, kBig}, engine::Vector3{-kBig, -kBig, -kBig}));
    auto& [lo, hi] = it->second;
    lo = {std::min(lo.x, at[i].x), std::min(lo.y, at[i].y), std::min(lo.z, at[i].z)};
    hi = {std::max(hi.x, at[i].x), std::max(hi.y, at[i].y), std::max(hi.z, at[i].z)};
  }
  float largest = 0.0f;
  for (const auto& [root, box] : rims)
    largest = std::max({largest, box.second.x - box.first.x, box.second.y - box.first.y, box.second.z - box.first.z});
  return largest;
}

}  // namespace render

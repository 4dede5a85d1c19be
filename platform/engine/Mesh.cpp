/*
 * Derives normals and bounds from a mesh's vertex and index lists and checks those indices. Each
 * operation that rewrites mesh data also raises the version.
 */
#include "Mesh.h"

#include <algorithm>

namespace engine {

void Mesh::RecalculateNormals() {
  MarkChanged();
  normals.assign(vertices.size(), Vector3{});
  // An invalid mesh keeps zero normals, one per vertex, and its bad indices are never used.
  if (!IsValid()) return;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    // Left-handed, clockwise front faces: (b - a) x (c - a) points out.
    Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    // The cross product is as long as twice the triangle's area, so adding it before normalizing
    // gives larger faces more weight.
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vector3& n : normals) n = n.normalized();
}

void Mesh::RecalculateBounds() {
  MarkChanged();
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  Vector3 lo = vertices.front(), hi = vertices.front();
  for (const Vector3& v : vertices) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  // For x from -1 to 3, the center is 1 and the extent 2.
  bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

bool Mesh::IsValid() const {
  // An empty index list passes as valid.
  if (triangles.size() % 3 != 0) return false;
  const int n = static_cast<int>(vertices.size());
  return std::all_of(triangles.begin(), triangles.end(), [n](int i) { return i >= 0 && i < n; });
}

void Mesh::Clear() {
  MarkChanged();
  vertices.clear();
  triangles.clear();
  normals.clear();
  uv.clear();
  bounds_ = {};
}

}  // namespace engine

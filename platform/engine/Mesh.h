#pragma once
// Triangle mesh: vertices, triangle indices (three per triangle), normals and
// bounds. Plain data that a renderer or a mesh collider reads; normals and
// bounds are recomputed only on request.
//
// version() counts changes, so a renderer keeping a GPU copy knows when to
// upload again: RecalculateNormals, RecalculateBounds and Clear count one;
// code that edits the vectors without calling them calls MarkChanged.

#include <string>
#include <vector>

#include "Vector2.h"
#include "Vector3.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
};

class Mesh {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;

  // Smooth vertex normals: area-weighted face normals summed per vertex.
  // Faces wind clockwise seen from the front (left-handed convention).
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }
  // True when every index names a vertex and the index count is a multiple of 3.
  bool IsValid() const;
  void Clear();
  void MarkChanged() { ++version_; }
  unsigned version() const { return version_; }

 private:
  Bounds bounds_;
  unsigned version_ = 0;
};

}  // namespace engine

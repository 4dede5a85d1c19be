/*
 * Generates the cube and cylinder meshes in code and assembles scene objects around them.
 * CreateMesh generates a fresh mesh on each call, whereas SharedMesh hands out two meshes made
 * once, and CreatePrimitive attaches the shared one along with a renderer and a collider. Every
 * triangle's winding has to agree with the normals stored beside it.
 */
#include "Primitives.h"

#include <cmath>

#include "BoxCollider.h"
#include "CylinderCollider.h"
#include "Material.h"
#include "Mathf.h"
#include "MeshFilter.h"
#include "MeshRenderer.h"
#include "Runtime.h"

namespace engine {
namespace {

// Triangles wind so that (b - a) x (c - a) points out of the solid, the
// engine's front-face rule (Mesh.h).

void AddQuad(Mesh& m, Vector3 center, Vector3 u, Vector3 v) {
  // Corners c -/+ u -/+ v with u x v the outward normal.
  const Vector3 n = Vector3::Cross(u, v).normalized();
  // Taken before the corners are added, so the indices below refer to this quad and not to earlier
  // ones.
  const int base = static_cast<int>(m.vertices.size());
  // u and v are half edges: with h = 0.5 the +X face has its first corner at (0.5, -0.5, -0.5) and
  // edges of length 1.
  const Vector3 corners[4] = {center - u - v, center + u - v, center + u + v, center - u + v};
  const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    m.vertices.push_back(corners[i]);
    m.normals.push_back(n);
    m.uv.push_back(uvs[i]);
  }
  // In the first triangle (b - a) x (c - a) is 2u x (2u + 2v) = 4(u x v), so the winding agrees
  // with n.
  for (int i : {0, 1, 2, 0, 2, 3}) m.triangles.push_back(base + i);
}

std::shared_ptr<Mesh> CubeMesh() {
  auto m = std::make_shared<Mesh>();
  m->name = "Cube";
  const float h = 0.5f;
  // Opposite faces swap u and v, which reverses the cross product and so turns the normal outwards
  // on both.
  AddQuad(*m, {h, 0, 0}, {0, h, 0}, {0, 0, h});    // +X
  AddQuad(*m, {-h, 0, 0}, {0, 0, h}, {0, h, 0});   // -X
  AddQuad(*m, {0, h, 0}, {0, 0, h}, {h, 0, 0});    // +Y
  AddQuad(*m, {0, -h, 0}, {h, 0, 0}, {0, 0, h});   // -Y
  AddQuad(*m, {0, 0, h}, {h, 0, 0}, {0, h, 0});    // +Z
  AddQuad(*m, {0, 0, -h}, {0, h, 0}, {h, 0, 0});   // -Z
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> CylinderMesh() {
  auto m = std::make_shared<Mesh>();
  m->name = "Cylinder";
  constexpr int n = Primitives::kCylinderSides;
  const float r = 0.5f, h = 1.0f;
  auto ring = [&](int i) {
    // The modulo gives the last column exactly the position of the first, leaving no gap at the
    // seam, while its texture coordinate is 1 instead of 0.
    const float a = static_cast<float>(i % n) * 2.0f * Mathf::PI / n;
    return Vector3{std::cos(a), 0.0f, std::sin(a)};
  };
  // Side: n + 1 columns (the seam is doubled for the texture coordinates).
  for (int i = 0; i <= n; ++i) {
    const Vector3 dir = ring(i);
    const float u = static_cast<float>(i) / n;
    m->vertices.push_back({dir.x * r, -h, dir.z * r});
    m->vertices.push_back({dir.x * r, h, dir.z * r});
    m->normals.push_back(dir);
    m->normals.push_back(dir);
    m->uv.push_back({u, 0});
    m->uv.push_back({u, 1});
  }
  for (int i = 0; i < n; ++i) {
    // Column i holds its bottom vertex at 2i and its top vertex at 2i + 1, so the next column's
    // pair follows directly.
    const int b0 = 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    for (int k : {b0, t0, b1, t0, t1, b1}) m->triangles.push_back(k);
  }
  // Caps: a centre and a ring each.
  for (float y : {h, -h}) {
    // The caps need vertices of their own because their normals differ from the side's at the same
    // points. The mesh ends with 50 side and 2 x 25 cap vertices.
    const int centre = static_cast<int>(m->vertices.size());
    const Vector3 normal{0, y > 0 ? 1.0f : -1.0f, 0};
    m->vertices.push_back({0, y, 0});
    m->normals.push_back(normal);
    m->uv.push_back({0.5f, 0.5f});
    for (int i = 0; i < n; ++i) {
      const Vector3 dir = ring(i);
      m->vertices.push_back({dir.x * r, y, dir.z * r});
      m->normals.push_back(normal);
      m->uv.push_back({0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f});
    }
    for (int i = 0; i < n; ++i) {
      // The modulo closes the fan: for i = 23, b is the first ring vertex again.
      const int a = centre + 1 + i, b = centre + 1 + (i + 1) % n;
      // The ring runs from +X towards +Z, and Z x X is +Y, so the top takes b before a and the
      // bottom the reverse.
      if (y > 0) {
        for (int k : {centre, b, a}) m->triangles.push_back(k);
      } else {
        for (int k : {centre, a, b}) m->triangles.push_back(k);
      }
    }
  }
  m->RecalculateBounds();
  return m;
}

}  // namespace

std::shared_ptr<Mesh> Primitives::CreateMesh(PrimitiveType type) {
  return type == PrimitiveType::Cube ? CubeMesh() : CylinderMesh();
}

const std::shared_ptr<Mesh>& Primitives::SharedMesh(PrimitiveType type) {
  // The first call builds both meshes, whichever type it asks for; later calls return the same
  // pointers.
  static const std::shared_ptr<Mesh> cube = CubeMesh();
  static const std::shared_ptr<Mesh> cylinder = CylinderMesh();
  return type == PrimitiveType::Cube ? cube : cylinder;
}

GameObject* Primitives::CreatePrimitive(PrimitiveType type) {
  const bool cube = type == PrimitiveType::Cube;
  GameObject* g = Runtime::Current().CreateObject(cube ? "Cube" : "Cylinder");
  g->AddComponent<MeshFilter>()->mesh = SharedMesh(type);
  g->AddComponent<MeshRenderer>();  // the shared default material until material() is written
  if (cube) {
    g->AddComponent<BoxCollider>();
  } else {
    g->AddComponent<CylinderCollider>();
  }
  return g;
}

}  // namespace engine

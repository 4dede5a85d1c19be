#pragma once
// A collider shaped by a mesh, in its object's local space.
//
//  - convex = false: the ray meets the mesh's triangles, from either side
//    (so an open mesh is hit wherever it has a surface, and a ray from
//    inside a closed mesh hits its inner side).
//  - convex = true: the ray meets the convex hull of the mesh's vertices as a
//    solid, so an open tube behaves like a closed cylinder. A ray from inside
//    the hull does not hit it. A flat vertex set (all in one plane) has no
//    solid hull and is tested through its triangles instead.
//
// A missing or empty mesh, indices out of range, an index count that is not
// a multiple of three, or a non-finite vertex: never hit.
//
// What the collider derives from the mesh (validity, bounds, hull) is cached.
// SetSharedMesh rebuilds it; so does a change of `convex` or of the vertex or
// index count, at the next query. After editing a mesh's values in place,
// call SetSharedMesh again.

#include <memory>
#include <vector>

#include "Collider.h"
#include "Mesh.h"
#include "Vector3.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  bool convex = false;

  const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);

  // Planes of the cached hull (outward unit normal n and offset d: n . p <= d
  // inside); empty unless convex with a solid hull. For tests and tools.
  struct Plane {
    double nx, ny, nz, d;
  };
  const std::vector<Plane>& hullPlanes() const;

 protected:
  bool RaycastLocal(Vector3 origin, Vector3 direction, float maxT, float& t,
                    Vector3& normal) const override;

 private:
  void Refresh() const;  // rebuilds the cache when it is out of date
  void Rebuild() const;
  bool RaycastTriangles(Vector3 origin, Vector3 direction, float maxT, float& t,
                        Vector3& normal) const;
  bool RaycastHull(Vector3 origin, Vector3 direction, float maxT, float& t, Vector3& normal) const;

  std::shared_ptr<Mesh> sharedMesh_;

  // Cache, keyed by what it was built from. Main thread only.
  mutable bool built_ = false;
  mutable const Mesh* builtMesh_ = nullptr;
  mutable bool builtConvex_ = false;
  mutable size_t builtVertexCount_ = 0;
  mutable size_t builtIndexCount_ = 0;
  mutable bool usable_ = false;  // a valid, non-empty mesh
  mutable Vector3 boundsMin_;
  mutable Vector3 boundsMax_;
  mutable std::vector<Plane> hull_;  // empty: test the triangles
};

}  // namespace engine

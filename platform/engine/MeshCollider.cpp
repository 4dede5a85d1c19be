#include "MeshCollider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>

#include "Log.h"

namespace engine {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct D3 {
  double x, y, z;
};
D3 operator-(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 operator*(D3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(D3 a) { return std::sqrt(Dot(a, a)); }
D3 ToD3(Vector3 v) { return {v.x, v.y, v.z}; }

using Plane = MeshCollider::Plane;

// Convex hull of a point set by quickhull: start from a tetrahedron of
// far-apart points, then repeatedly take the point farthest outside some
// face, remove every face it sees and close the hole with a cone of new
// faces from the horizon to it. Points within `eps` of a face count as on it,
// which merges the coplanar vertices of rings, caps and duplicated corners.
//
// Only the face planes are kept. Each plane is finally pushed out to the
// farthest point along its normal, so the planes always enclose every point
// even if rounding bent a face; should the face structure itself break, the
// bounding box planes are added and the result is still a safe enclosure.
class HullBuilder {
 public:
  HullBuilder(const std::vector<D3>& points, double eps) : p_(points), eps_(eps) {}

  // False when the points span no volume (all on a plane, a line or a point).
  bool Build(std::vector<Plane>& planes) {
    int i0, i1, i2, i3;
    if (!InitialSimplex(i0, i1, i2, i3)) return false;
    const int quad[4][3] = {{i0, i1, i2}, {i0, i1, i3}, {i0, i2, i3}, {i1, i2, i3}};
    const int opposite[4] = {i3, i2, i1, i0};
    for (int f = 0; f < 4; ++f) {
      int a = quad[f][0], b = quad[f][1], c = quad[f][2];
      Face face = MakeFace(a, b, c);
      if (Distance(face, p_[static_cast<size_t>(opposite[f])]) > 0.0) face = MakeFace(a, c, b);
      AddFace(std::move(face));
    }
    std::vector<int> rest;
    for (int i = 0; i < static_cast<int>(p_.size()); ++i)
      if (i != i0 && i != i1 && i != i2 && i != i3) rest.push_back(i);
    Assign(rest, 0);

    bool intact = true;
    for (size_t guard = 0; intact && guard <= p_.size(); ++guard) {
      const int f = FaceWithOutsidePoints();
      if (f < 0) break;
      intact = AddPoint(f);
    }
    if (!intact) Log::Warning("MeshCollider: convex hull lost its structure; using a looser enclosure");
    Collect(planes, !intact);
    return true;
  }

 private:
  struct Face {
    int v[3];
    D3 n;       // outward unit normal, zero for a degenerate face
    double d;   // n . p = d on the face
    bool alive;
    std::vector<int> outside;  // points above this face, not yet on the hull
  };

  static uint64_t EdgeKey(int a, int b) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
  }

  double Distance(const Face& f, D3 q) const { return Dot(f.n, q) - f.d; }

  Face MakeFace(int a, int b, int c) const {
    Face f{{a, b, c}, {0, 0, 0}, 0.0, true, {}};
    const D3 pa = p_[static_cast<size_t>(a)];
    const D3 n = Cross(p_[static_cast<size_t>(b)] - pa, p_[static_cast<size_t>(c)] - pa);
    const double len = Length(n);
    if (len > 0.0 && std::isfinite(len)) {
      f.n = n * (1.0 / len);
      f.d = Dot(f.n, pa);
    }
    return f;
  }

  // False when an edge is already taken (the surface is no longer a closed manifold).
  bool AddFace(Face face) {
    const int id = static_cast<int>(faces_.size());
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
      auto [it, inserted] = edges_.emplace(EdgeKey(face.v[k], face.v[(k + 1) % 3]), id);
      ok = ok && inserted;
    }
    faces_.push_back(std::move(face));
    return ok;
  }

  bool InitialSimplex(int& i0, int& i1, int& i2, int& i3) const {
    const int n = static_cast<int>(p_.size());
    if (n < 4) return false;
    // The two farthest apart among the extreme points along the axes.
    int extreme[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < n; ++i) {
      const D3 q = p_[static_cast<size_t>(i)];
      const double c[3] = {q.x, q.y, q.z};
      for (int a = 0; a < 3; ++a) {
        const D3 lo = p_[static_cast<size_t>(extreme[2 * a])];
        const D3 hi = p_[static_cast<size_t>(extreme[2 * a + 1])];
        const double clo[3] = {lo.x, lo.y, lo.z}, chi[3] = {hi.x, hi.y, hi.z};
        if (c[a] < clo[a]) extreme[2 * a] = i;
        if (c[a] > chi[a]) extreme[2 * a + 1] = i;
      }
    }
    double best = -1.0;
    i0 = i1 = 0;
    for (int a = 0; a < 6; ++a)
      for (int b = a + 1; b < 6; ++b) {
        const double d = Length(p_[static_cast<size_t>(extreme[a])] - p_[static_cast<size_t>(extreme[b])]);
        if (d > best) {
          best = d;
          i0 = extreme[a];
          i1 = extreme[b];
        }
      }
    if (!(best > eps_)) return false;
    // The point farthest from their line.
    const D3 a = p_[static_cast<size_t>(i0)];
    const D3 axis = (p_[static_cast<size_t>(i1)] - a) * (1.0 / best);
    best = -1.0;
    i2 = -1;
    for (int i = 0; i < n; ++i) {
      const double d = Length(Cross(p_[static_cast<size_t>(i)] - a, axis));
      if (d > best) {
        best = d;
        i2 = i;
      }
    }
    if (!(best > eps_)) return false;
    // The point farthest from their plane.
    const Face base = MakeFace(i0, i1, i2);
    best = -1.0;
    i3 = -1;
    for (int i = 0; i < n; ++i) {
      const double d = std::fabs(Distance(base, p_[static_cast<size_t>(i)]));
      if (d > best) {
        best = d;
        i3 = i;
      }
    }
    return best > eps_;
  }

  // Gives each point to the first face from `firstFace` on that it lies above.
  void Assign(const std::vector<int>& points, size_t firstFace) {
    for (int i : points)
      for (size_t f = firstFace; f < faces_.size(); ++f)
        if (faces_[f].alive && Distance(faces_[f], p_[static_cast<size_t>(i)]) > eps_) {
          faces_[f].outside.push_back(i);
          break;
        }
  }

  int FaceWithOutsidePoints() const {
    for (size_t f = 0; f < faces_.size(); ++f)
      if (faces_[f].alive && !faces_[f].outside.empty()) return static_cast<int>(f);
    return -1;
  }

  // Adds the point farthest above face `start`; false if the surface broke.
  bool AddPoint(int start) {
    const Face& s = faces_[static_cast<size_t>(start)];
    int eye = s.outside.front();
    double far = -kInf;
    for (int i : s.outside)
      if (double d = Distance(s, p_[static_cast<size_t>(i)]); d > far) {
        far = d;
        eye = i;
      }
    const D3 e = p_[static_cast<size_t>(eye)];

    // Faces the eye sees, grown from the start face across edges.
    ++stamp_;
    seen_.resize(faces_.size(), 0);
    std::vector<int> visible{start};
    seen_[static_cast<size_t>(start)] = stamp_;
    for (size_t k = 0; k < visible.size(); ++k) {
      const Face& f = faces_[static_cast<size_t>(visible[k])];
      for (int j = 0; j < 3; ++j) {
        auto it = edges_.find(EdgeKey(f.v[(j + 1) % 3], f.v[j]));
        if (it == edges_.end()) return false;
        const int g = it->second;
        if (seen_[static_cast<size_t>(g)] == stamp_ || seen_[static_cast<size_t>(g)] == -stamp_) continue;
        const bool sees = Distance(faces_[static_cast<size_t>(g)], e) > eps_;
        seen_[static_cast<size_t>(g)] = sees ? stamp_ : -stamp_;
        if (sees) visible.push_back(g);
      }
    }

    // Horizon: edges of visible faces whose neighbour stays.
    std::vector<std::pair<int, int>> horizon;
    std::vector<int> orphans;
    for (int id : visible) {
      Face& f = faces_[static_cast<size_t>(id)];
      for (int j = 0; j < 3; ++j) {
        const int a = f.v[j], b = f.v[(j + 1) % 3];
        const int g = edges_.at(EdgeKey(b, a));
        if (seen_[static_cast<size_t>(g)] != stamp_) horizon.emplace_back(a, b);
      }
      for (int i : f.outside)
        if (i != eye) orphans.push_back(i);
      f.outside.clear();
    }
    for (int id : visible) {
      Face& f = faces_[static_cast<size_t>(id)];
      f.alive = false;
      for (int j = 0; j < 3; ++j) edges_.erase(EdgeKey(f.v[j], f.v[(j + 1) % 3]));
    }

    const size_t firstNew = faces_.size();
    bool ok = true;
    for (auto [a, b] : horizon) ok = AddFace(MakeFace(a, b, eye)) && ok;
    for (size_t f = firstNew; ok && f < faces_.size(); ++f)
      for (int j = 0; ok && j < 3; ++j)
        ok = edges_.count(EdgeKey(faces_[f].v[(j + 1) % 3], faces_[f].v[j])) > 0;
    Assign(orphans, firstNew);
    return ok;
  }

  void Collect(std::vector<Plane>& planes, bool addBox) const {
    std::vector<D3> normals;
    for (const Face& f : faces_)
      if (f.alive && Dot(f.n, f.n) > 0.5) normals.push_back(f.n);
    if (addBox)
      for (D3 n : {D3{1, 0, 0}, D3{-1, 0, 0}, D3{0, 1, 0}, D3{0, -1, 0}, D3{0, 0, 1}, D3{0, 0, -1}})
        normals.push_back(n);
    for (D3 n : normals) {
      double d = -kInf;
      for (D3 q : p_) d = std::max(d, Dot(n, q));
      // Coplanar triangles of one face give the same plane: keep it once.
      const bool repeated = std::any_of(planes.begin(), planes.end(), [&](const Plane& pl) {
        return Dot(n, D3{pl.nx, pl.ny, pl.nz}) > 1.0 - 1e-12 && std::fabs(pl.d - d) <= eps_;
      });
      if (!repeated) planes.push_back({n.x, n.y, n.z, d});
    }
  }

  const std::vector<D3>& p_;
  const double eps_;
  std::vector<Face> faces_;
  std::unordered_map<uint64_t, int> edges_;  // directed edge -> face
  std::vector<int> seen_;                    // +stamp visible, -stamp tested and not
  int stamp_ = 0;
};

// Ray against a box, accepting an origin inside it.
bool RayMeetsBox(D3 o, D3 d, D3 lo, D3 hi, double maxT) {
  double t0 = 0.0, t1 = maxT;
  const double os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
  const double los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
  for (int a = 0; a < 3; ++a) {
    if (ds[a] == 0.0) {
      if (os[a] < los[a] || os[a] > his[a]) return false;
      continue;
    }
    double ta = (los[a] - os[a]) / ds[a], tb = (his[a] - os[a]) / ds[a];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  sharedMesh_ = std::move(mesh);
  Rebuild();
}

const std::vector<MeshCollider::Plane>& MeshCollider::hullPlanes() const {
  Refresh();
  return hull_;
}

void MeshCollider::Refresh() const {
  const Mesh* m = sharedMesh_.get();
  const size_t vertexCount = m ? m->vertices.size() : 0;
  const size_t indexCount = m ? m->triangles.size() : 0;
  if (built_ && builtMesh_ == m && builtConvex_ == convex && builtVertexCount_ == vertexCount &&
      builtIndexCount_ == indexCount)
    return;
  Rebuild();
}

void MeshCollider::Rebuild() const {
  const Mesh* m = sharedMesh_.get();
  built_ = true;
  builtMesh_ = m;
  builtConvex_ = convex;
  builtVertexCount_ = m ? m->vertices.size() : 0;
  builtIndexCount_ = m ? m->triangles.size() : 0;
  usable_ = false;
  hull_.clear();
  if (!m || m->triangles.empty() || !m->IsValid()) return;

  Vector3 lo = m->vertices.front(), hi = lo;
  for (const Vector3& v : m->vertices) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return;
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  usable_ = true;
  boundsMin_ = lo;
  boundsMax_ = hi;
  if (!convex) return;

  // Tolerance for "on the face": well above float rounding of the vertex
  // coordinates, well below any feature worth hitting.
  double scale = 0.0;
  for (float c : {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z}) scale = std::max(scale, std::fabs(static_cast<double>(c)));
  scale = std::max(scale, static_cast<double>((hi - lo).magnitude()));
  const double eps = std::max(scale, 1e-30) * 1e-6;

  std::vector<D3> points;
  points.reserve(m->vertices.size());
  for (const Vector3& v : m->vertices) points.push_back(ToD3(v));
  std::sort(points.begin(), points.end(),
            [](D3 a, D3 b) { return a.x != b.x ? a.x < b.x : (a.y != b.y ? a.y < b.y : a.z < b.z); });
  points.erase(std::unique(points.begin(), points.end(),
                           [](D3 a, D3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }),
               points.end());
  HullBuilder(points, eps).Build(hull_);  // flat sets leave hull_ empty
}

bool MeshCollider::RaycastLocal(Vector3 origin, Vector3 direction, float maxT, float& t,
                                Vector3& normal) const {
  Refresh();
  if (!usable_) return false;
  return hull_.empty() ? RaycastTriangles(origin, direction, maxT, t, normal)
                       : RaycastHull(origin, direction, maxT, t, normal);
}

bool MeshCollider::RaycastTriangles(Vector3 origin, Vector3 direction, float maxT, float& t,
                                    Vector3& normal) const {
  const D3 o = ToD3(origin), d = ToD3(direction);
  if (!RayMeetsBox(o, d, ToD3(boundsMin_), ToD3(boundsMax_), maxT)) return false;
  const Mesh& m = *sharedMesh_;
  double best = maxT;
  bool found = false;
  D3 bestNormal{0, 0, 0};
  for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    // Moller-Trumbore, both faces.
    const D3 a = ToD3(m.vertices[static_cast<size_t>(m.triangles[i])]);
    const D3 e1 = ToD3(m.vertices[static_cast<size_t>(m.triangles[i + 1])]) - a;
    const D3 e2 = ToD3(m.vertices[static_cast<size_t>(m.triangles[i + 2])]) - a;
    const D3 pv = Cross(d, e2);
    const double det = Dot(e1, pv);
    if (det == 0.0) continue;  // parallel or degenerate
    const double inv = 1.0 / det;
    const D3 tv = o - a;
    const double u = Dot(tv, pv) * inv;
    if (u < 0.0 || u > 1.0) continue;
    const D3 qv = Cross(tv, e1);
    const double v = Dot(d, qv) * inv;
    if (v < 0.0 || u + v > 1.0) continue;
    const double hitT = Dot(e2, qv) * inv;
    if (hitT < 0.0 || hitT > best || (found && hitT == best)) continue;
    best = hitT;
    found = true;
    bestNormal = Cross(e1, e2);
  }
  if (!found) return false;
  if (Dot(bestNormal, d) > 0.0) bestNormal = bestNormal * -1.0;
  t = static_cast<float>(best);
  normal = Vector3{static_cast<float>(bestNormal.x), static_cast<float>(bestNormal.y),
                   static_cast<float>(bestNormal.z)};
  if (normal.sqrMagnitude() == 0.0f) normal = -direction;  // underflow of a tiny triangle
  return true;
}

bool MeshCollider::RaycastHull(Vector3 origin, Vector3 direction, float maxT, float& t,
                               Vector3& normal) const {
  // Clip the ray by every half-space; the entry is the latest entering plane.
  const D3 o = ToD3(origin), d = ToD3(direction);
  double tEnter = -kInf, tExit = kInf;
  const Plane* entry = nullptr;
  for (const Plane& pl : hull_) {
    const D3 n{pl.nx, pl.ny, pl.nz};
    const double denom = Dot(n, d);
    const double gap = pl.d - Dot(n, o);  // >= 0: origin on the inner side
    if (denom == 0.0) {
      if (gap < 0.0) return false;
      continue;
    }
    const double tp = gap / denom;
    if (denom < 0.0) {
      if (tp > tEnter) {
        tEnter = tp;
        entry = &pl;
      }
    } else if (tp < tExit) {
      tExit = tp;
    }
    if (tEnter > tExit) return false;
  }
  if (!entry || tEnter < 0.0 || tEnter > static_cast<double>(maxT)) return false;
  t = static_cast<float>(tEnter);
  normal = Vector3{static_cast<float>(entry->nx), static_cast<float>(entry->ny), static_cast<float>(entry->nz)};
  return true;
}

}  // namespace engine

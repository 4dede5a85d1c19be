/*
 * Merges surfaces that have stopped changing into shared GPU buffers, so that many small draws
 * become a few. Each frame the caller passes its surfaces to Offer and then calls Finish. Offer
 * compares a surface with its record from the frame before and, once it has held still long
 * enough, lists it in the group of its look and shape. Finish forgets what was not offered,
 * rebuilds groups whose summed member hash changed and returns the batches to draw. Records and
 * groups carry over between frames, while the member lists are filled and emptied within one.
 */
#include "render/StaticBatches.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

#include "engine/Mesh.h"
#include "render/MeshHoles.h"
#include "render/Projection.h"

namespace render {
namespace {

void Mix(size_t& hash, size_t value) { hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2); }
// Hashes the bit pattern, so 0.0 and -0.0 hash differently although they compare equal.
void MixFloat(size_t& hash, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  Mix(hash, bits);
}

// Compares bits, as MemberHash hashes them: a place that differs in one bit counts as moved.
bool SameMatrix(const engine::Matrix4x4& a, const engine::Matrix4x4& b) {
  return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}
bool SameLook(const StaticBatches::Look& a, const StaticBatches::Look& b) {
  return a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a &&
         a.texture == b.texture && a.castShadows == b.castShadows && a.receiveShadows == b.receiveShadows &&
         a.layer == b.layer;
}

// The largest factor by which `model` stretches a length.
float LargestScale(const engine::Matrix4x4& m) {
  // The first three columns are where the model takes the unit axes, so their lengths are the
  // scales: a scale of (2, 1, 3) gives 3.
  float largest = 0.0f;
  for (int c = 0; c < 3; ++c)
    largest = std::max(largest, std::sqrt(m.m[0][c] * m.m[0][c] + m.m[1][c] * m.m[1][c] + m.m[2][c] * m.m[2][c]));
  return largest;
}

// Negative when `model` mirrors (turns the winding of triangles around).
float Determinant3(const engine::Matrix4x4& m) {
  const auto& a = m.m;
  return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
         a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

}  // namespace

StaticBatches::~StaticBatches() {
  for (auto& [key, group] : batches_) Release(*group);
}

// The shadow flags share one value: 1 casts, 2 receives, 3 does both. Shape is part of the key, so
// the members of a group can be built and drawn one way.
size_t StaticBatches::LookKey(const Look& look, Shape shape) {
  size_t key = 0;
  MixFloat(key, look.color.r);
  MixFloat(key, look.color.g);
  MixFloat(key, look.color.b);
  MixFloat(key, look.color.a);
  Mix(key, look.texture);
  Mix(key, (look.castShadows ? 1u : 0u) | (look.receiveShadows ? 2u : 0u));
  Mix(key, static_cast<size_t>(look.layer));
  Mix(key, static_cast<size_t>(shape));
  return key;
}

// Look is left out because the group's key already carries it. The mesh version is in, so that
// editing a mesh in place changes the signature and forces a rebuild.
size_t StaticBatches::MemberHash(const Surface& s) {
  size_t member = 0;
  Mix(member, reinterpret_cast<size_t>(s.owner));
  Mix(member, reinterpret_cast<size_t>(s.mesh->get()));
  Mix(member, (*s.mesh)->version());
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) MixFloat(member, s.model.m[r][c]);
  return member;
}

// Writes `tube` only when it returns Tubes. A tube that cannot be placed or comes out too thick
// falls through to the hole test: a hole of 0.004 scaled by 2 is 0.008 and passes as one-sided,
// scaled by 3 it is 0.012 and stays two-sided.
StaticBatches::Shape StaticBatches::ShapeOf(const Surface& s, TubeAxis& tube) {
  const float scale = LargestScale(s.model);
  const Look& look = s.look;
  if (look.texture == 0 && !look.castShadows && !look.receiveShadows) {
    if (const std::optional<TubeAxis> own = OpenTubeAxis(**s.mesh)) {
      const std::optional<TubeAxis> placed = PlacedTube(*own, s.model);
      if (placed && placed->radius <= kMaxTubeRadius) {
        tube = *placed;
        return Shape::Tubes;
      }
    }
  }
  return LargestHole(**s.mesh) * scale <= kMaxHole ? Shape::OneSided : Shape::TwoSided;
}

bool StaticBatches::Offer(const Surface& s) {
  const size_t at = offered_.size();
  // The records of the surfaces offered next, and their meshes, scattered
  // over the heap: asked for ahead, so that a frame's thousands of offers
  // do not each wait on memory.
  constexpr size_t kAhead = 8;
  // The record is fetched sixteen offers ahead and its mesh eight ahead, so that reading the
  // record's mesh pointer below finds it already in cache.
  if (at + 2 * kAhead < lastOffered_.size()) {
    const char* record = reinterpret_cast<const char*>(lastOffered_[at + 2 * kAhead]);
    for (size_t line = 0; line < sizeof(Record); line += 64) __builtin_prefetch(record + line);
  }
  if (at + kAhead < lastOffered_.size())
    if (const engine::Mesh* mesh = lastOffered_[at + kAhead]->mesh) {
      // The pointer may be stale, since the record does not keep its mesh alive; it is used for
      // prefetching alone, which does not fault on a bad address.
      __builtin_prefetch(mesh);
      __builtin_prefetch(reinterpret_cast<const char*>(mesh) + sizeof(engine::Mesh) - 1);
    }
  Record& r = at < lastOffered_.size() && lastOffered_[at]->owner == s.owner ? *lastOffered_[at] : records_[s.owner];
  r.owner = s.owner;
  offered_.push_back(&r);
  const engine::Mesh& mesh = **s.mesh;
  // Neither owner ordered before the other means one shared control block. The weak pointer keeps
  // that block allocated, so a new mesh cannot pass for the old one by reusing its address.
  const bool sameMesh = !r.source.owner_before(*s.mesh) && !s.mesh->owner_before(r.source);
  const bool same = sameMesh && r.version == mesh.version() && SameMatrix(r.model, s.model) && SameLook(r.look, s.look);
  if (!same) {
    r.source = *s.mesh;
    r.mesh = &mesh;
    r.version = mesh.version();
    r.drawable = !mesh.triangles.empty() && mesh.IsValid();
    r.model = s.model;
    r.look = s.look;
    if (r.drawable) {
      r.shape = ShapeOf(s, r.tube);
      r.lookKey = LookKey(r.look, r.shape);
      r.memberHash = MemberHash(s);
    }
    // Counting starts over on a change: a surface changed in frame 10 has 1 in frame 11 and 2 in
    // frame 12, when it joins its batch.
    r.stableFrames = 0;
  } else if (r.seenFrame != frame_) {
    r.stableFrames = std::min(r.stableFrames + 1, kSettleFrames);
  }
  // Counted once per record even if an owner is offered twice, because Finish compares this count
  // with the number of records.
  if (r.seenFrame != frame_) ++seenThisFrame_;
  r.seenFrame = frame_;
  if (!r.drawable || r.stableFrames < kSettleFrames) return false;
  auto& group = batches_[r.lookKey];
  if (!group) group = std::make_unique<Group>();
  group->members.push_back(&r);
  return true;
}

// Must follow the frame's offers: it advances the frame number against which Offer tells a first
// offer from a repeated one.
const std::vector<const StaticBatches::Batch*>& StaticBatches::Finish() {
  // Surfaces not offered this frame are forgotten (their renderer may be
  // gone); when every one was, there are none to look for.
  if (seenThisFrame_ != records_.size())
    for (auto it = records_.begin(); it != records_.end();)
      it = it->second.seenFrame != frame_ ? records_.erase(it) : std::next(it);
  seenThisFrame_ = 0;
  ++frame_;
  // The records in offered_ were seen this frame, so none was erased above, and map nodes keep
  // their address; the pointers stay good for the next frame's offers.
  lastOffered_.swap(offered_);
  offered_.clear();
  drawn_.clear();
  for (auto it = batches_.begin(); it != batches_.end();) {
    Group& group = *it->second;
    if (group.members.empty()) {
      // Group has no destructor that frees its GL objects, so they go before the erase.
      Release(group);
      it = batches_.erase(it);
      continue;
    }
    // The same set of members gives the same sum, whatever order they came in.
    size_t signature = 0;
    for (const Record* r : group.members) signature += r->memberHash;
    if (signature != group.signature || !group.batch.gpu.vertexArray) {
      group.signature = signature;
      if (group.members.front()->shape == Shape::Tubes)
        BuildTubes(group);
      else
        Build(group);
    }
    // Emptied now, as a record may be erased before the next build. The batch itself lives behind
    // a unique_ptr, so its address in drawn_ survives a rehash of the map.
    group.members.clear();
    drawn_.push_back(&group.batch);
    ++it;
  }
  return drawn_;
}

void StaticBatches::Build(Group& group) {
  size_t vertices = 0, indices = 0;
  for (const Record* s : group.members) {
    vertices += s->mesh->vertices.size();
    indices += s->mesh->triangles.size();
  }
  std::vector<float> data;
  data.reserve(vertices * 8);
  std::vector<uint32_t> index;
  index.reserve(indices);
  constexpr float kBig = std::numeric_limits<float>::max();
  engine::Vector3 lo{kBig, kBig, kBig}, hi{-kBig, -kBig, -kBig};
  for (const Record* member : group.members) {
    const Record& s = *member;
    const engine::Mesh& mesh = *s.mesh;
    // Eight floats a vertex: after a first mesh of 24 vertices, data holds 192 floats and the next
    // mesh's indices start at 24.
    const uint32_t base = static_cast<uint32_t>(data.size() / 8);
    float n[9];
    NormalMatrix(s.model, n);  // column-major
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      const engine::Vector3 p = s.model.MultiplyPoint3x4(mesh.vertices[i]);
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      // A mesh with fewer normals or texture coordinates than vertices gets zeros for the rest,
      // keeping the stride.
      const engine::Vector3 a = i < mesh.normals.size() ? mesh.normals[i] : engine::Vector3{};
      const engine::Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : engine::Vector2{};
      const float v[8] = {p.x,
                          p.y,
                          p.z,
                          n[0] * a.x + n[3] * a.y + n[6] * a.z,
                          n[1] * a.x + n[4] * a.y + n[7] * a.z,
                          n[2] * a.x + n[5] * a.y + n[8] * a.z,
                          uv.x,
                          uv.y};
      data.insert(data.end(), v, v + 8);
    }
    // A mirroring place turns the winding around: turned back here, so that
    // the batch's front faces are the members' own.
    const bool mirrored = Determinant3(s.model) < 0.0f;
    // Leftover indices that make no triangle are dropped: 7 become 6.
    const size_t whole = mesh.triangles.size() / 3 * 3;
    for (size_t t = 0; t < whole; t += 3) {
      const int a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
      for (int v : {a, mirrored ? c : b, mirrored ? b : c}) index.push_back(base + static_cast<uint32_t>(v));
    }
  }
  Upload(group, data, index, lo, hi);
}

void StaticBatches::BuildTubes(Group& group) {
  std::vector<float> data;
  data.reserve(group.members.size() * 4 * 8);
  std::vector<uint32_t> index;
  index.reserve(group.members.size() * 6);
  constexpr float kBig = std::numeric_limits<float>::max();
  engine::Vector3 lo{kBig, kBig, kBig}, hi{-kBig, -kBig, -kBig};
  for (const Record* member : group.members) {
    const TubeAxis& t = member->tube;
    const uint32_t base = static_cast<uint32_t>(data.size() / 8);
    // Corners 0 and 1 lie at the start with radius -r and +r, corners 2 and 3 at the end likewise;
    // the triangles 0 1 2 and 2 1 3 share the edge 1-2.
    for (int corner = 0; corner < 4; ++corner) {
      const float v[8] = {t.from.x, t.from.y, t.from.z, t.to.x, t.to.y, t.to.z,
                          static_cast<float>(corner / 2), corner % 2 ? t.radius : -t.radius};
      data.insert(data.end(), v, v + 8);
    }
    for (uint32_t i : {0u, 1u, 2u, 2u, 1u, 3u}) index.push_back(base + i);
    // Growing both ends by the radius along each axis holds the tube whichever way it runs.
    const engine::Vector3 r{t.radius, t.radius, t.radius};
    for (const engine::Vector3& p : {t.from, t.to}) {
      lo = {std::min(lo.x, p.x - r.x), std::min(lo.y, p.y - r.y), std::min(lo.z, p.z - r.z)};
      hi = {std::max(hi.x, p.x + r.x), std::max(hi.y, p.y + r.y), std::max(hi.z, p.z + r.z)};
    }
  }
  Upload(group, data, index, lo, hi);
}

void StaticBatches::Upload(Group& group, const std::vector<float>& data, const std::vector<uint32_t>& index,
                           engine::Vector3 lo, engine::Vector3 hi) {
  Batch& batch = group.batch;
  batch.look = group.members.front()->look;
  batch.shape = group.members.front()->shape;
  UploadInterleaved(batch.gpu, group.vertexBuffer, group.indexBuffer, data.data(), data.size(), index.data(),
                    index.size());
  batch.gpu.lo = lo;
  batch.gpu.hi = hi;
  // A fresh number for each build, so two uploads of this object never share one.
  batch.gpu.upload = ++uploads_;
}

void StaticBatches::Release(Group& group) {
  // Nothing was built yet, so there is nothing to free. Resetting gpu afterwards makes a second
  // call harmless.
  if (!group.batch.gpu.vertexArray) return;
  ReleaseInterleaved(group.batch.gpu, group.vertexBuffer, group.indexBuffer);
  group.batch.gpu = GpuMesh{};
}

}  // namespace render

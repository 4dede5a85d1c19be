/*
 * Keeps a vertex array and two buffers on the GPU for each mesh drawn. Get finds the entry by the
 * mesh's address and, when its owner or version differs, sends the vertices through Upload and
 * UploadInterleaved. Each Get also sets the entry's used mark, which EndFrame reads and clears, so
 * EndFrame belongs after the frame's last Get.
 */
#include "render/GpuMeshCache.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <vector>

#include "engine/Mesh.h"

namespace render {

GpuMeshCache::~GpuMeshCache() { Clear(); }

const GpuMesh* GpuMeshCache::Get(const std::shared_ptr<engine::Mesh>& mesh) {
  if (!mesh || mesh->triangles.empty()) return nullptr;
  auto [it, fresh] = entries_.try_emplace(mesh.get());
  Entry& entry = it->second;
  // The same owner is the same mesh, alive: compared without taking a
  // reference (an atomic count up and down, a thousand times a frame).
  const bool stale = !fresh && (entry.source.owner_before(mesh) || mesh.owner_before(entry.source));
  // A stale entry keeps its GL names: the new mesh's data simply replaces the old contents.
  // Validity is checked only on this path, so changing a mesh without changing its version goes
  // unnoticed here.
  if (fresh || stale || entry.version != mesh->version()) {
    if (!mesh->IsValid()) {
      Release(entry);
      entries_.erase(it);
      return nullptr;
    }
    entry.source = mesh;
    entry.version = mesh->version();
    Upload(*mesh, entry);
    // Numbers start at 1, so 0 in a GpuMesh means it was never uploaded through the cache.
    entry.gpu.upload = ++uploads_;
  }
  entry.used = true;
  return &entry.gpu;
}

void GpuMeshCache::Upload(const engine::Mesh& mesh, Entry& entry) {
  const size_t n = mesh.vertices.size();
  // Zero-filled, so a vertex without a normal or texture coordinate gets zeros. Vertex 2 starts at
  // data[16], its normal at 19 and its texture coordinates at 22.
  std::vector<float> data(n * 8, 0.0f);
  // The box starts from the first vertex, not from zero, which would stretch it to the origin for
  // a mesh lying away from it.
  engine::Vector3 lo = n ? mesh.vertices[0] : engine::Vector3{}, hi = lo;
  for (size_t i = 0; i < n; ++i) {
    const engine::Vector3 p = mesh.vertices[i];
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    float* v = &data[i * 8];
    v[0] = mesh.vertices[i].x;
    v[1] = mesh.vertices[i].y;
    v[2] = mesh.vertices[i].z;
    if (i < mesh.normals.size()) {
      v[3] = mesh.normals[i].x;
      v[4] = mesh.normals[i].y;
      v[5] = mesh.normals[i].z;
    }
    if (i < mesh.uv.size()) {
      v[6] = mesh.uv[i].x;
      v[7] = mesh.uv[i].y;
    }
  }
  static_assert(sizeof(int) == sizeof(uint32_t), "mesh indices upload as 32-bit indices");
  UploadInterleaved(entry.gpu, entry.vertexBuffer, entry.indexBuffer, data.data(), data.size(),
                    reinterpret_cast<const uint32_t*>(mesh.triangles.data()), mesh.triangles.size());
  entry.gpu.lo = lo;
  entry.gpu.hi = hi;
}

void GpuMeshCache::Release(Entry& entry) {
  if (!entry.gpu.vertexArray) return;
  ReleaseInterleaved(entry.gpu, entry.vertexBuffer, entry.indexBuffer);
  entry = Entry{};
}

void UploadInterleaved(GpuMesh& mesh, unsigned& vertexBuffer, unsigned& indexBuffer, const float* vertices,
                       size_t floats, const uint32_t* indices, size_t count) {
  if (!mesh.vertexArray) {
    glGenVertexArrays(1, &mesh.vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
  }
  // The vertex array records the index buffer binding and the attribute pointers, so it is bound
  // before them and unbound at the end, before other code can bind another index buffer into it.
  glBindVertexArray(mesh.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floats * sizeof(float)), vertices, GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(uint32_t)), indices, GL_STATIC_DRAW);
  // 32 bytes a vertex: position at byte 0, normal at 12, texture coordinates at 24.
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
  glBindVertexArray(0);
  mesh.indexCount = static_cast<int>(count);
}

void ReleaseInterleaved(GpuMesh& mesh, unsigned& vertexBuffer, unsigned& indexBuffer) {
  glDeleteVertexArrays(1, &mesh.vertexArray);
  glDeleteBuffers(1, &vertexBuffer);
  glDeleteBuffers(1, &indexBuffer);
  mesh.vertexArray = vertexBuffer = indexBuffer = 0;
}

void GpuMeshCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.used || it->second.source.expired()) {
      // Erasing an Entry frees no GL objects, so they are released first.
      Release(it->second);
      it = entries_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

void GpuMeshCache::Clear() {
  for (auto& [mesh, entry] : entries_) Release(entry);
  entries_.clear();
}

}  // namespace render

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
  const bool stale = !fresh && (entry.source.expired() || entry.source.lock() != mesh);
  if (fresh || stale || entry.version != mesh->version()) {
    if (!mesh->IsValid()) {
      Release(entry);
      entries_.erase(it);
      return nullptr;
    }
    entry.source = mesh;
    entry.version = mesh->version();
    Upload(*mesh, entry);
    entry.gpu.upload = ++uploads_;
  }
  entry.used = true;
  return &entry.gpu;
}

void GpuMeshCache::Upload(const engine::Mesh& mesh, Entry& entry) {
  const size_t n = mesh.vertices.size();
  std::vector<float> data(n * 8, 0.0f);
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
  if (!entry.gpu.vertexArray) {
    glGenVertexArrays(1, &entry.gpu.vertexArray);
    glGenBuffers(1, &entry.vertexBuffer);
    glGenBuffers(1, &entry.indexBuffer);
  }
  glBindVertexArray(entry.gpu.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(int)),
               mesh.triangles.data(), GL_STATIC_DRAW);
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
  glBindVertexArray(0);
  entry.gpu.indexCount = static_cast<int>(mesh.triangles.size());
  entry.gpu.lo = lo;
  entry.gpu.hi = hi;
}

void GpuMeshCache::Release(Entry& entry) {
  if (!entry.gpu.vertexArray) return;
  glDeleteVertexArrays(1, &entry.gpu.vertexArray);
  glDeleteBuffers(1, &entry.vertexBuffer);
  glDeleteBuffers(1, &entry.indexBuffer);
  entry = Entry{};
}

void GpuMeshCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.used || it->second.source.expired()) {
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

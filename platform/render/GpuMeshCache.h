#pragma once
// GPU copies of engine meshes: a vertex array with interleaved positions,
// normals and texture coordinates, and 32-bit indices. A mesh is uploaded on
// first use and again when its version() changed; a copy not used during a
// frame is released at that frame's end (EndFrame), so a destroyed object's
// mesh goes with it. Keys are the meshes' addresses, guarded by a weak
// reference so that a new mesh at an old address is never mistaken for it.
// Needs the renderer's context current.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/Vector3.h"

namespace engine {
class Mesh;
}

namespace render {

struct GpuMesh {
  unsigned vertexArray = 0;
  int indexCount = 0;
  engine::Vector3 lo, hi;  // box around the vertices, in the mesh's space
  long upload = 0;         // which upload made it (unique): a new one means new contents
};

// Fills `mesh`'s vertex array (made on first use, with its two buffers) from
// interleaved vertices (position, normal, texture coordinates: 8 floats each)
// and 32-bit indices, and sets its index count. ReleaseInterleaved deletes
// what it made. The renderer's context must be current.
void UploadInterleaved(GpuMesh& mesh, unsigned& vertexBuffer, unsigned& indexBuffer, const float* vertices,
                       size_t floats, const uint32_t* indices, size_t count);
void ReleaseInterleaved(GpuMesh& mesh, unsigned& vertexBuffer, unsigned& indexBuffer);

class GpuMeshCache {
 public:
  GpuMeshCache() = default;
  ~GpuMeshCache();
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;

  // The mesh ready to draw, or nullptr for an empty or invalid mesh.
  const GpuMesh* Get(const std::shared_ptr<engine::Mesh>& mesh);
  // Releases every copy not asked for since the previous EndFrame.
  void EndFrame();
  void Clear();

  size_t liveCount() const { return entries_.size(); }
  // Uploads since construction (a test or a benchmark reads it).
  long uploads() const { return uploads_; }

 private:
  struct Entry {
    std::weak_ptr<engine::Mesh> source;
    unsigned version = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    GpuMesh gpu;
    bool used = false;
  };
  static void Upload(const engine::Mesh& mesh, Entry& entry);
  static void Release(Entry& entry);

  std::unordered_map<const engine::Mesh*, Entry> entries_;
  long uploads_ = 0;
};

}  // namespace render

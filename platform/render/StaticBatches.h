#pragma once
// Opaque surfaces that stay put, merged: what one camera draws is offered
// here each frame, and a surface unchanged (same mesh contents, place,
// colour, texture and shadow flags) for kSettleFrames frames joins the
// batch of its look, one vertex buffer in world space drawn by one call.
// A surface that changes leaves its batch and is drawn alone until it
// settles again; a batch is built again only when its members change.
// A batch of surfaces whose holes are at most kMaxHole across (closed ones,
// or thin tubes open at their ends: what they show of their insides is a
// few pixels) is drawn without back faces, which halves its triangles.
// Open tubes at most kMaxTubeRadius thick that neither cast nor take
// shadows and have no texture go into a batch of ribbons (OpenTube.h):
// four vertices a tube instead of its mesh's.
// Over a thousand measured segments that turns some three thousand draws
// (a tube and two markers each) into a handful, and the layout's walls
// into one draw per material.
//
// One per camera. Needs the renderer's context current.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Color.h"
#include "engine/Matrix4x4.h"
#include "render/GpuMeshCache.h"
#include "render/OpenTube.h"

namespace engine {
class Mesh;
}

namespace render {

class StaticBatches {
 public:
  static constexpr int kSettleFrames = 2;
  static constexpr float kMaxHole = 0.01f;  // world units (metres)
  static constexpr float kMaxTubeRadius = 0.01f;

  enum class Shape {
    TwoSided,
    OneSided,  // back faces left out (front faces wound clockwise on screen)
    // Ribbons: per vertex the position is a tube's start, the normal its
    // end, uv.x 0 at the start and 1 at the end, uv.y the radius, negative
    // on one side of the ribbon and positive on the other.
    Tubes,
  };

  // How a surface is drawn: surfaces of one look (and sidedness) share a batch.
  struct Look {
    engine::Color color;
    unsigned texture = 0;
    bool castShadows = false;
    bool receiveShadows = false;
    int layer = 0;
  };
  struct Surface {
    const void* owner;                           // the renderer: who the surface is from frame to frame
    const std::shared_ptr<engine::Mesh>* mesh;  // its data, read when a batch is built this frame
    engine::Matrix4x4 model;
    Look look;
  };
  struct Batch {
    GpuMesh gpu;  // world space: lo, hi the batch's box
    Look look;
    Shape shape = Shape::TwoSided;
  };

  StaticBatches() = default;
  ~StaticBatches();
  StaticBatches(const StaticBatches&) = delete;
  StaticBatches& operator=(const StaticBatches&) = delete;

  // True when the surface is settled and goes into a batch this frame
  // (the caller then leaves it out); false when it is to be drawn alone,
  // or not at all (an empty or broken mesh). Surfaces offered in the same
  // order as the frame before are found without a lookup.
  bool Offer(const Surface& surface);
  // After this frame's offers: builds what changed, drops what emptied.
  // The batches stay valid until the next call.
  const std::vector<const Batch*>& Finish();
  long uploads() const { return uploads_; }
  size_t liveCount() const { return batches_.size(); }

 private:
  // A surface as last offered, and what follows from it, worked out when
  // it changed rather than every frame.
  struct Record {
    const void* owner = nullptr;
    std::weak_ptr<engine::Mesh> source;  // tells a new mesh at an old address apart
    const engine::Mesh* mesh = nullptr;
    unsigned version = 0;
    bool drawable = false;  // triangles, every index naming a vertex
    engine::Matrix4x4 model;
    Look look;
    Shape shape = Shape::TwoSided;
    TubeAxis tube;          // in world space, for Shape::Tubes
    size_t lookKey = 0;     // its batch's
    size_t memberHash = 0;  // of owner, mesh and place, summed into its batch's signature
    int stableFrames = 0;
    long seenFrame = -1;  // the last frame it was offered in
  };
  struct Group {
    Batch batch;
    size_t signature = 0;  // of the members it was built from
    unsigned vertexBuffer = 0, indexBuffer = 0;
    std::vector<const Record*> members;  // this frame's
  };
  static size_t LookKey(const Look& look, Shape shape);
  static size_t MemberHash(const Surface& s);
  static Shape ShapeOf(const Surface& s, TubeAxis& tube);
  void Build(Group& group);
  void BuildTubes(Group& group);
  // Into the group's buffers, with its members' look and shape.
  void Upload(Group& group, const std::vector<float>& data, const std::vector<uint32_t>& index, engine::Vector3 lo,
              engine::Vector3 hi);
  static void Release(Group& group);

  std::unordered_map<const void*, Record> records_;
  // This frame's offers in order, and the last frame's, tried first.
  std::vector<Record*> offered_, lastOffered_;
  long frame_ = 0;             // counts Finish calls
  size_t seenThisFrame_ = 0;  // records offered this frame
  std::unordered_map<size_t, std::unique_ptr<Group>> batches_;  // by look
  std::vector<const Batch*> drawn_;
  long uploads_ = 0;
};

}  // namespace render

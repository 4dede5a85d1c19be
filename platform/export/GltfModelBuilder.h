#pragma once
// Builds the glTF document of scene objects: its JSON text, written as the
// objects are walked, and its binary buffer. Used by WriteGltf (see
// GltfExporter.h for what is written and the change of handedness).
//
// Lean by construction: nodes leave out an identity translation, rotation
// and scale; every distinct geometry is stored once, whatever materials it
// is drawn with (a glTF mesh per geometry and material refers to the same
// accessors), and so is every distinct array of vertex data or indices;
// materials of equal content are one; defaults (triangle mode,
// opaque, offsets of 0) are not written. Nodes are listed children first.

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Mesh;
struct Material;
}  // namespace engine

namespace exporter {

class GltfModelBuilder {
 public:
  GltfModelBuilder();

  void AddRoot(const engine::GameObject& root);

  // The JSON document. bufferUri names the binary buffer (a data: URI for
  // the text form; empty for the binary form, whose buffer is the file's BIN
  // chunk). Call once, after the last AddRoot. False, with `error` set, when
  // the objects hold a value JSON cannot express (not a number, infinite).
  bool Finish(std::string_view bufferUri, std::string& json, std::string& error);

  const std::vector<unsigned char>& buffer() const { return buffer_; }

 private:
  struct Geometry {
    int position = -1, normal = -1, indices = -1;
    std::string name;
  };

  int AddNode(const engine::GameObject& object);
  int GeometryIndex(const engine::Mesh& mesh);
  int MeshIndex(const engine::Mesh& mesh, const engine::Material* material);
  int MaterialIndex(const engine::Material& material);
  int AddLight(const engine::GameObject& object);
  int AddAccessor(const void* data, size_t bytes, int componentType, int count, const char* type, int target,
                  const float* min = nullptr, const float* max = nullptr);
  bool Finite(const float* values, int count, const engine::GameObject& where);
  static void Separate(std::string& list, int& count);

  std::string json_;  // starts as the nodes array; the rest is added by Finish
  int nodeCount_ = 0;
  std::vector<int> roots_;
  std::string meshes_, materials_, accessors_, bufferViews_, lights_;
  int meshCount_ = 0, materialCount_ = 0, accessorCount_ = 0, bufferViewCount_ = 0, lightCount_ = 0;
  std::vector<unsigned char> buffer_;
  std::vector<Geometry> geometries_;
  std::unordered_map<const engine::Mesh*, int> geometryByMesh_;    // the objects share a few meshes
  std::map<std::string, int> geometryByContent_;                    // distinct meshes of equal content
  std::map<std::pair<int, int>, int> meshByGeometryAndMaterial_;
  std::unordered_map<std::string, int> accessorByContent_;  // target, type and bytes -> accessor
  std::unordered_map<const engine::Material*, int> materialByPointer_;
  std::map<std::string, int> materialByContent_;
  std::string error_;
};

}  // namespace exporter

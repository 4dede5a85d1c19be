#pragma once
// Builds a tinygltf model from scene objects; used by WriteGltf (see
// GltfExporter.h for what is written and the change of handedness).

#include <tiny_gltf.h>

#include <map>
#include <memory>
#include <string>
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
  tinygltf::Model Finish();

 private:
  int AddNode(const engine::GameObject& object);
  int MeshIndex(const engine::Mesh& mesh, int material);
  int MaterialIndex(const engine::Material& material);
  int LightIndex(const engine::GameObject& object);
  int AddAccessor(const void* data, size_t bytes, int componentType, int count, int type, int target,
                  const std::vector<double>& min = {}, const std::vector<double>& max = {});

  tinygltf::Model model_;
  std::vector<unsigned char> buffer_;
  std::map<std::string, int> meshes_;     // content key -> mesh index
  std::map<std::string, int> materials_;  // content key -> material index
};

}  // namespace exporter

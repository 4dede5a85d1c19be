#include "GltfModelBuilder.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Transform.h"

namespace exporter {
namespace {

constexpr const char* kLightsExtension = "KHR_lights_punctual";

template <class T>
void AppendBytes(std::string& key, const std::vector<T>& values) {
  const size_t n = values.size();
  key.append(reinterpret_cast<const char*>(&n), sizeof n);
  key.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

// Mirrors z: the engine's left-handed frame into glTF's right-handed one.
engine::Vector3 Mirror(engine::Vector3 v) { return {v.x, v.y, -v.z}; }

}  // namespace

GltfModelBuilder::GltfModelBuilder() {
  model_.asset.version = "2.0";
  model_.asset.generator = "Halvorn";
  model_.scenes.emplace_back();
  model_.defaultScene = 0;
}

void GltfModelBuilder::AddRoot(const engine::GameObject& root) {
  if (!root.activeInHierarchy()) return;
  model_.scenes[0].nodes.push_back(AddNode(root));
}

int GltfModelBuilder::AddNode(const engine::GameObject& object) {
  const engine::Transform& t = *object.transform();
  tinygltf::Node node;
  node.name = object.name();
  const engine::Vector3 p = Mirror(t.localPosition());
  const engine::Quaternion q = t.localRotation();
  const engine::Vector3 s = t.localScale();
  node.translation = {p.x, p.y, p.z};
  node.rotation = {-q.x, -q.y, q.z, q.w};
  node.scale = {s.x, s.y, s.z};

  const auto* filter = object.GetComponent<engine::MeshFilter>();
  const auto* renderer = object.GetComponent<engine::MeshRenderer>();
  if (filter && filter->mesh && renderer && renderer->enabled() && filter->mesh->IsValid() &&
      !filter->mesh->triangles.empty()) {
    const int material = renderer->sharedMaterial ? MaterialIndex(*renderer->sharedMaterial) : -1;
    node.mesh = MeshIndex(*filter->mesh, material);
  }
  if (const auto* light = object.GetComponent<engine::Light>(); light && light->enabled()) {
    const int index = LightIndex(object);
    if (index >= 0) {
      tinygltf::Value::Object ext;
      ext["light"] = tinygltf::Value(index);
      node.extensions[kLightsExtension] = tinygltf::Value(ext);
    }
  }

  const int index = static_cast<int>(model_.nodes.size());
  model_.nodes.push_back(std::move(node));
  for (const engine::Transform* child : t.children()) {
    if (!child->gameObject()->activeInHierarchy()) continue;
    const int childIndex = AddNode(*child->gameObject());
    model_.nodes[index].children.push_back(childIndex);
  }
  return index;
}

int GltfModelBuilder::MaterialIndex(const engine::Material& material) {
  std::string key = material.name;
  key.append(reinterpret_cast<const char*>(&material.color), sizeof material.color);
  if (auto it = materials_.find(key); it != materials_.end()) return it->second;
  tinygltf::Material m;
  m.name = material.name;
  const engine::Color c = material.color;
  m.pbrMetallicRoughness.baseColorFactor = {c.r, c.g, c.b, c.a};
  m.pbrMetallicRoughness.metallicFactor = 0.0;
  m.pbrMetallicRoughness.roughnessFactor = 0.8;
  if (c.a < 1.0f) {
    m.alphaMode = "BLEND";
    m.doubleSided = true;
  }
  const int index = static_cast<int>(model_.materials.size());
  model_.materials.push_back(std::move(m));
  materials_.emplace(std::move(key), index);
  return index;
}

int GltfModelBuilder::MeshIndex(const engine::Mesh& mesh, int material) {
  std::string key = mesh.name;
  key.append(reinterpret_cast<const char*>(&material), sizeof material);
  AppendBytes(key, mesh.vertices);
  AppendBytes(key, mesh.triangles);
  AppendBytes(key, mesh.normals);
  if (auto it = meshes_.find(key); it != meshes_.end()) return it->second;

  std::vector<float> positions;
  positions.reserve(mesh.vertices.size() * 3);
  std::vector<double> lo(3, std::numeric_limits<double>::max()), hi(3, std::numeric_limits<double>::lowest());
  for (engine::Vector3 v : mesh.vertices) {
    const engine::Vector3 m = Mirror(v);
    const float xyz[3] = {m.x, m.y, m.z};
    for (int i = 0; i < 3; ++i) {
      positions.push_back(xyz[i]);
      lo[i] = std::min(lo[i], static_cast<double>(xyz[i]));
      hi[i] = std::max(hi[i], static_cast<double>(xyz[i]));
    }
  }
  // Mirroring turns the engine's clockwise front faces into clockwise ones
  // seen from the mirrored side; glTF wants counter-clockwise: swap two corners.
  std::vector<uint32_t> indices;
  indices.reserve(mesh.triangles.size());
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    indices.push_back(static_cast<uint32_t>(mesh.triangles[i]));
    indices.push_back(static_cast<uint32_t>(mesh.triangles[i + 2]));
    indices.push_back(static_cast<uint32_t>(mesh.triangles[i + 1]));
  }

  tinygltf::Primitive primitive;
  primitive.mode = TINYGLTF_MODE_TRIANGLES;
  primitive.material = material;
  primitive.attributes["POSITION"] =
      AddAccessor(positions.data(), positions.size() * sizeof(float), TINYGLTF_COMPONENT_TYPE_FLOAT,
                  static_cast<int>(mesh.vertices.size()), TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER, lo, hi);
  if (mesh.normals.size() == mesh.vertices.size()) {
    std::vector<float> normals;
    normals.reserve(mesh.normals.size() * 3);
    for (engine::Vector3 n : mesh.normals) {
      const engine::Vector3 m = Mirror(n);
      normals.insert(normals.end(), {m.x, m.y, m.z});
    }
    primitive.attributes["NORMAL"] =
        AddAccessor(normals.data(), normals.size() * sizeof(float), TINYGLTF_COMPONENT_TYPE_FLOAT,
                    static_cast<int>(mesh.normals.size()), TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
  }
  primitive.indices = AddAccessor(indices.data(), indices.size() * sizeof(uint32_t),
                                  TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, static_cast<int>(indices.size()),
                                  TINYGLTF_TYPE_SCALAR, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);

  tinygltf::Mesh out;
  out.name = mesh.name;
  out.primitives.push_back(std::move(primitive));
  const int index = static_cast<int>(model_.meshes.size());
  model_.meshes.push_back(std::move(out));
  meshes_.emplace(std::move(key), index);
  return index;
}

int GltfModelBuilder::AddAccessor(const void* data, size_t bytes, int componentType, int count, int type,
                                  int target, const std::vector<double>& min, const std::vector<double>& max) {
  while (buffer_.size() % 4 != 0) buffer_.push_back(0);  // accessors stay 4-byte aligned
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = buffer_.size();
  view.byteLength = bytes;
  view.target = target;
  const auto* p = static_cast<const unsigned char*>(data);
  buffer_.insert(buffer_.end(), p, p + bytes);
  model_.bufferViews.push_back(view);

  tinygltf::Accessor accessor;
  accessor.bufferView = static_cast<int>(model_.bufferViews.size()) - 1;
  accessor.componentType = componentType;
  accessor.count = count;
  accessor.type = type;
  accessor.minValues = min;
  accessor.maxValues = max;
  model_.accessors.push_back(std::move(accessor));
  return static_cast<int>(model_.accessors.size()) - 1;
}

int GltfModelBuilder::LightIndex(const engine::GameObject& object) {
  const auto* light = object.GetComponent<engine::Light>();
  if (light->type != engine::LightType::Directional) return -1;
  tinygltf::Light out;
  out.name = object.name();
  out.type = "directional";
  out.color = {light->color.r, light->color.g, light->color.b};
  out.intensity = light->intensity;
  model_.lights.push_back(std::move(out));
  return static_cast<int>(model_.lights.size()) - 1;
}

tinygltf::Model GltfModelBuilder::Finish() {
  if (!buffer_.empty()) {
    tinygltf::Buffer buffer;
    buffer.data = std::move(buffer_);
    model_.buffers.push_back(std::move(buffer));
  }
  if (!model_.lights.empty()) model_.extensionsUsed.push_back(kLightsExtension);
  return std::move(model_);
}

}  // namespace exporter

/*
 * Walks objects depth first and writes glTF JSON as it goes, keeping one comma-separated text and
 * one counter per top-level array. AddRoot starts AddNode, which asks MeshIndex for a mesh; that
 * in turn uses GeometryIndex and MaterialIndex, and vertex data ends in AddAccessor, which fills
 * the binary buffer. Each step hands back an array index for its caller to write, with -1 for
 * nothing. Caches by pointer and by content make repeated data share an index. The first error is
 * remembered in error_ and makes Finish fail, after the walk has gone on.
 */
#include "GltfModelBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Transform.h"
#include "export/JsonText.h"

namespace exporter {
namespace {

constexpr const char* kLightsExtension = "KHR_lights_punctual";
constexpr int kFloat = 5126;         // accessor component types
constexpr int kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962;  // buffer view targets
constexpr int kElementArrayBuffer = 34963;

template <class T>
void AppendBytes(std::string& key, const std::vector<T>& values) {
  // The element count goes in front of the bytes so that arrays placed one after another in a key
  // cannot be confused: without it, a value moved from the end of one to the start of the next
  // would give the same key. The bytes are copied raw, so T must be trivially copyable.
  const size_t n = values.size();
  key.append(reinterpret_cast<const char*>(&n), sizeof n);
  key.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

// Mirrors z: the engine's left-handed frame into glTF's right-handed one.
engine::Vector3 Mirror(engine::Vector3 v) { return {v.x, v.y, -v.z}; }

// Reads as many floats as `expected` holds, so `values` must be at least that long.
bool Equal(const float* values, std::initializer_list<float> expected) {
  return std::equal(expected.begin(), expected.end(), values);
}

}  // namespace

// Opens the nodes array that AddNode appends to and Finish closes.
GltfModelBuilder::GltfModelBuilder() { json_ = "{\"nodes\":["; }

// Call right before appending an item: it writes the comma for all but the first and counts the
// item, whose index is then count - 1.
void GltfModelBuilder::Separate(std::string& list, int& count) {
  if (count++) list += ',';
}

bool GltfModelBuilder::Finite(const float* values, int count, const engine::GameObject& where) {
  for (int i = 0; i < count; ++i) {
    if (std::isfinite(values[i])) continue;
    // Only the first bad value is reported; later ones do not overwrite the message. Callers skip
    // the item, and Finish refuses the document.
    if (error_.empty()) error_ = "the object '" + where.name() + "' holds a value that is not a finite number";
    return false;
  }
  return true;
}

void GltfModelBuilder::AddRoot(const engine::GameObject& root) {
  // AddNode does not test its own object for being active, so the root is tested here and children
  // before each recursive call.
  if (!root.activeInHierarchy()) return;
  const int index = AddNode(root);
  if (index >= 0) roots_.push_back(index);
}

int GltfModelBuilder::AddNode(const engine::GameObject& object) {
  const engine::Transform& t = *object.transform();
  std::vector<int> children;
  // Children are written completely before their parent, since the parent's text needs their
  // indices and a child started midway would land inside the parent's braces. A root with two
  // leaves gives nodes 0 and 1 for the leaves and 2 for the root, with children [0,1].
  for (const engine::Transform* child : t.children()) {
    if (!child->gameObject()->activeInHierarchy()) continue;
    const int index = AddNode(*child->gameObject());
    if (index >= 0) children.push_back(index);
  }

  const engine::Vector3 p = Mirror(t.localPosition());
  const engine::Quaternion q = t.localRotation();
  const engine::Vector3 s = t.localScale();
  const float translation[3] = {p.x, p.y, p.z};
  // Mirroring z reverses the sense of turns about x and y but keeps those about z, so x and y
  // change sign. A quarter turn about y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707).
  // Scale needs no change, as it acts along the same axes.
  const float rotation[4] = {-q.x, -q.y, q.z, q.w};
  const float scale[3] = {s.x, s.y, s.z};
  // Tested before the node's own text is begun, so a rejected object leaves no partial node in
  // json_.
  if (!Finite(translation, 3, object) || !Finite(rotation, 4, object) || !Finite(scale, 3, object)) return -1;

  int mesh = -1;
  const auto* filter = object.GetComponent<engine::MeshFilter>();
  const auto* renderer = object.GetComponent<engine::MeshRenderer>();
  // A mesh without triangles is passed over, which avoids an index accessor with a count of 0. A
  // missing material is no obstacle: MeshIndex accepts null.
  if (filter && filter->mesh && renderer && renderer->enabled() && filter->mesh->IsValid() &&
      !filter->mesh->triangles.empty())
    mesh = MeshIndex(*filter->mesh, renderer->sharedMaterial.get());
  int light = -1;
  if (const auto* l = object.GetComponent<engine::Light>(); l && l->enabled()) light = AddLight(object);

  Separate(json_, nodeCount_);
  JsonText j(json_);
  j.Raw("{");
  const char* comma = "";
  // Writes the separator and key and returns the writer, so the caller must chain the value
  // directly. The comma starts out empty, which lets any of the optional members come first.
  auto member = [&](const char* key) -> JsonText& {
    j.Raw(comma).Key(key);
    comma = ",";
    return j;
  };
  if (!object.name().empty()) member("name").String(object.name());
  // -0 and 0 alike: both are written as 0 and both are the identity here.
  if (!Equal(translation, {0, 0, 0})) member("translation").Numbers(translation, 3);
  if (!Equal(rotation, {0, 0, 0, 1})) member("rotation").Numbers(rotation, 4);
  if (!Equal(scale, {1, 1, 1})) member("scale").Numbers(scale, 3);
  if (mesh >= 0) member("mesh").Integer(mesh);
  if (!children.empty()) {
    member("children").Raw("[");
    for (size_t i = 0; i < children.size(); ++i) (i ? j.Raw(",") : j).Integer(children[i]);
    j.Raw("]");
  }
  if (light >= 0)
    member("extensions").Raw("{").Key(kLightsExtension).Raw("{").Key("light").Integer(light).Raw("}}");
  j.Raw("}");
  return nodeCount_ - 1;
}

int GltfModelBuilder::MaterialIndex(const engine::Material& material) {
  // The pointer lookup spares building the content key for a material already met. It relies on
  // materials staying alive and unchanged while the builder is in use, since an address is taken
  // to mean the same content.
  if (auto it = materialByPointer_.find(&material); it != materialByPointer_.end()) return it->second;
  // The name is part of the key, so two materials of the same colour but different names stay
  // separate.
  std::string key = material.name;
  key.append(reinterpret_cast<const char*>(&material.color), sizeof material.color);
  if (auto it = materialByContent_.find(key); it != materialByContent_.end()) {
    materialByPointer_.emplace(&material, it->second);
    return it->second;
  }
  const engine::Color c = material.color;
  // glTF limits these factors to 0..1, so a brighter channel such as 1.5 is written as 1.
  const float color[4] = {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
                          std::clamp(c.a, 0.0f, 1.0f)};
  Separate(materials_, materialCount_);
  JsonText j(materials_);
  j.Raw("{").Key("name").String(material.name).Raw(",").Key("pbrMetallicRoughness").Raw("{");
  if (!Equal(color, {1, 1, 1, 1})) j.Key("baseColorFactor").Numbers(color, 4).Raw(",");
  // The metallic factor is written although it is 0, because glTF takes 1 when it is absent.
  j.Key("metallicFactor").Raw("0,").Key("roughnessFactor").Number(0.8f).Raw("}");
  if (c.a < 1.0f) j.Raw(",").Key("alphaMode").String("BLEND").Raw(",").Key("doubleSided").Raw("true");
  j.Raw("}");
  const int index = materialCount_ - 1;
  materialByContent_.emplace(std::move(key), index);
  materialByPointer_.emplace(&material, index);
  return index;
}

int GltfModelBuilder::GeometryIndex(const engine::Mesh& mesh) {
  // As with materials, first by address and then by content, so meshes must not change or be
  // destroyed during the build.
  if (auto it = geometryByMesh_.find(&mesh); it != geometryByMesh_.end()) return it->second;
  std::string key = mesh.name;
  AppendBytes(key, mesh.vertices);
  AppendBytes(key, mesh.triangles);
  AppendBytes(key, mesh.normals);
  if (auto it = geometryByContent_.find(key); it != geometryByContent_.end()) {
    geometryByMesh_.emplace(&mesh, it->second);
    return it->second;
  }

  Geometry g;
  g.name = mesh.name;
  std::vector<float> positions;
  positions.reserve(mesh.vertices.size() * 3);
  // Starting from the opposite extremes makes the first vertex set both bounds. glTF requires min
  // and max on position accessors.
  float lo[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                 std::numeric_limits<float>::max()};
  float hi[3] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
                 std::numeric_limits<float>::lowest()};
  for (engine::Vector3 v : mesh.vertices) {
    const engine::Vector3 m = Mirror(v);
    const float xyz[3] = {m.x, m.y, m.z};
    for (int i = 0; i < 3; ++i) {
      positions.push_back(xyz[i]);
      lo[i] = std::min(lo[i], xyz[i]);
      hi[i] = std::max(hi[i], xyz[i]);
    }
  }
  // Mirroring turns the engine's clockwise front faces into clockwise ones
  // seen from the mirrored side; glTF wants counter-clockwise: swap two corners.
  std::vector<uint32_t> indices;
  indices.reserve(mesh.triangles.size());
  // Takes whole triangles only: 7 indices give two triangles and the last index is left out.
  // Corners 0, 1, 2 are written as 0, 2, 1.
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    indices.push_back(static_cast<uint32_t>(mesh.triangles[i]));
    indices.push_back(static_cast<uint32_t>(mesh.triangles[i + 2]));
    indices.push_back(static_cast<uint32_t>(mesh.triangles[i + 1]));
  }
  const int count = static_cast<int>(mesh.vertices.size());
  // The bounds are written into the JSON as numbers, so a position that is not finite must be
  // stopped before AddAccessor. The geometry then keeps position -1 and error_ makes Finish fail.
  if (std::all_of(positions.begin(), positions.end(), [](float f) { return std::isfinite(f); }))
    g.position = AddAccessor(positions.data(), positions.size() * sizeof(float), kFloat, count, "VEC3",
                             kArrayBuffer, lo, hi);
  else if (error_.empty())
    error_ = "the mesh '" + mesh.name + "' holds a vertex that is not a finite number";
  // glTF wants the same count in every attribute of a primitive, so normals are used only when
  // there is one per vertex. If one is not finite, the geometry goes out without normals and no
  // error is set.
  if (mesh.normals.size() == mesh.vertices.size()) {
    std::vector<float> normals;
    normals.reserve(mesh.normals.size() * 3);
    for (engine::Vector3 n : mesh.normals) {
      const engine::Vector3 m = Mirror(n);
      normals.insert(normals.end(), {m.x, m.y, m.z});
    }
    if (std::all_of(normals.begin(), normals.end(), [](float f) { return std::isfinite(f); }))
      g.normal =
          AddAccessor(normals.data(), normals.size() * sizeof(float), kFloat, count, "VEC3", kArrayBuffer);
  }
  g.indices = AddAccessor(indices.data(), indices.size() * sizeof(uint32_t), kUnsignedInt,
                          static_cast<int>(indices.size()), "SCALAR", kElementArrayBuffer);

  const int index = static_cast<int>(geometries_.size());
  geometries_.push_back(std::move(g));
  geometryByContent_.emplace(std::move(key), index);
  geometryByMesh_.emplace(&mesh, index);
  return index;
}

int GltfModelBuilder::MeshIndex(const engine::Mesh& mesh, const engine::Material* material) {
  const int geometry = GeometryIndex(mesh);
  const int materialIndex = material ? MaterialIndex(*material) : -1;
  // -1 stands for no material and is a key value like any other. One box drawn in two colours
  // gives two meshes that share the same accessors.
  const std::pair<int, int> key{geometry, materialIndex};
  if (auto it = meshByGeometryAndMaterial_.find(key); it != meshByGeometryAndMaterial_.end()) return it->second;

  // The reference stays valid because nothing is added to geometries_ before this method returns.
  const Geometry& g = geometries_[static_cast<size_t>(geometry)];
  Separate(meshes_, meshCount_);
  JsonText j(meshes_);
  j.Raw("{");
  if (!g.name.empty()) j.Key("name").String(g.name).Raw(",");
  j.Key("primitives").Raw("[{").Key("attributes").Raw("{");
  if (g.position >= 0) j.Key("POSITION").Integer(g.position);
  // The comma depends on whether POSITION was written before it.
  if (g.normal >= 0) j.Raw(g.position >= 0 ? "," : "").Key("NORMAL").Integer(g.normal);
  j.Raw("},").Key("indices").Integer(g.indices);
  if (materialIndex >= 0) j.Raw(",").Key("material").Integer(materialIndex);
  j.Raw("}]}");
  const int index = meshCount_ - 1;
  meshByGeometryAndMaterial_.emplace(key, index);
  return index;
}

int GltfModelBuilder::AddAccessor(const void* data, size_t bytes, int componentType, int count, const char* type,
                                  int target, const float* min, const float* max) {
  // Different geometries often have equal parts (the index list of every
  // four-cornered floor, the normals of flat pieces): each is stored once.
  const auto* p = static_cast<const unsigned char*>(data);
  // The key covers target, component type, type and data; the zero byte ends the type text so that
  // it cannot run into the data. The count is left out, as it follows from the type and the number
  // of bytes.
  std::string key(reinterpret_cast<const char*>(&target), sizeof target);
  key.append(reinterpret_cast<const char*>(&componentType), sizeof componentType).append(type).append(1, '\0');
  key.append(reinterpret_cast<const char*>(p), bytes);
  if (auto it = accessorByContent_.find(key); it != accessorByContent_.end()) return it->second;

  while (buffer_.size() % 4 != 0) buffer_.push_back(0);  // accessors stay 4-byte aligned
  Separate(bufferViews_, bufferViewCount_);
  JsonText views(bufferViews_);
  views.Raw("{").Key("buffer").Raw("0");
  // The offset is the buffer's size after padding and before the data is appended, so this must
  // stay ahead of the insert. For one triangle, positions take bytes 0 to 35 (offset left out),
  // normals start at 36 and the three indices at 72.
  if (!buffer_.empty()) views.Raw(",").Key("byteOffset").Integer(static_cast<long long>(buffer_.size()));
  views.Raw(",").Key("byteLength").Integer(static_cast<long long>(bytes)).Raw(",").Key("target").Integer(target);
  views.Raw("}");
  buffer_.insert(buffer_.end(), p, p + bytes);

  Separate(accessors_, accessorCount_);
  JsonText j(accessors_);
  // Each accessor has its own buffer view, so the one just written is the last.
  j.Raw("{").Key("bufferView").Integer(bufferViewCount_ - 1).Raw(",").Key("componentType").Integer(componentType);
  j.Raw(",").Key("count").Integer(count).Raw(",").Key("type").String(type);
  if (min && max) j.Raw(",").Key("min").Numbers(min, 3).Raw(",").Key("max").Numbers(max, 3);
  j.Raw("}");
  accessorByContent_.emplace(std::move(key), accessorCount_ - 1);
  return accessorCount_ - 1;
}

int GltfModelBuilder::AddLight(const engine::GameObject& object) {
  // Not tested for null: the object must have a Light, which AddNode has checked.
  const auto* light = object.GetComponent<engine::Light>();
  // Lights of other types are not exported; -1 makes the node leave out its light reference.
  if (light->type != engine::LightType::Directional) return -1;
  const float color[3] = {light->color.r, light->color.g, light->color.b};
  if (!Finite(color, 3, object) || !Finite(&light->intensity, 1, object)) return -1;
  Separate(lights_, lightCount_);
  JsonText j(lights_);
  j.Raw("{");
  if (!object.name().empty()) j.Key("name").String(object.name()).Raw(",");
  j.Key("type").String("directional");
  if (!Equal(color, {1, 1, 1})) j.Raw(",").Key("color").Numbers(color, 3);
  if (light->intensity != 1.0f) j.Raw(",").Key("intensity").Number(light->intensity);
  j.Raw("}");
  return lightCount_ - 1;
}

bool GltfModelBuilder::Finish(std::string_view bufferUri, std::string& json, std::string& error) {
  // On failure `json` is left as it was.
  if (!error_.empty()) {
    error = error_;
    return false;
  }
  // Drops the array opened by the constructor and keeps just the document's opening brace, since
  // no item was added.
  if (nodeCount_ == 0) json_ = "{";  // glTF allows no empty arrays
  else json_ += "],";
  JsonText j(json_);
  j.Key("asset").Raw("{").Key("version").String("2.0").Raw(",").Key("generator").String("Halvorn").Raw("},");
  j.Key("scene").Raw("0,").Key("scenes").Raw("[{");
  if (!roots_.empty()) {
    j.Key("nodes").Raw("[");
    for (size_t i = 0; i < roots_.size(); ++i) (i ? j.Raw(",") : j).Integer(roots_[i]);
    j.Raw("]");
  }
  j.Raw("}]");
  // Adds a whole top-level array, or nothing when it has no items. The comma can always come first
  // because the scenes member is already written.
  auto list = [&](const char* key, const std::string& items) {
    if (!items.empty()) j.Raw(",").Key(key).Raw("[").Raw(items).Raw("]");
  };
  list("meshes", meshes_);
  list("materials", materials_);
  list("accessors", accessors_);
  list("bufferViews", bufferViews_);
  if (!buffer_.empty()) {
    j.Raw(",").Key("buffers").Raw("[{").Key("byteLength").Integer(static_cast<long long>(buffer_.size()));
    // Without a uri, glTF takes the first buffer from the file's BIN chunk.
    if (!bufferUri.empty()) j.Raw(",").Key("uri").String(bufferUri);
    j.Raw("}]");
  }
  if (!lights_.empty()) {
    // glTF requires an extension in use to be named here as well as under extensions.
    j.Raw(",").Key("extensionsUsed").Raw("[").String(kLightsExtension).Raw("]");
    j.Raw(",").Key("extensions").Raw("{").Key(kLightsExtension).Raw("{").Key("lights").Raw("[").Raw(lights_);
    j.Raw("]}}");
  }
  j.Raw("}");
  // Moves the text out and leaves the builder without its document, which is why Finish can run
  // only once.
  json = std::move(json_);
  return true;
}

}  // namespace exporter

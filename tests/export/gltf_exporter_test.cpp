/*
 * Exports a small scene to glTF, reads the file back with tinygltf and compares the result with
 * what was built. The fixture builds the same model before each test; a test may add pieces to it,
 * then calls the exporter and looks nodes up by name. From a node the checks follow indices to its
 * mesh, primitive, material and accessors, so shared data shows up as equal indices. The last
 * tests cover exports that must fail with a message.
 */
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "export/GltfExporter.h"
#include "engine/Light.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Primitives.h"
#include "engine/Runtime.h"

namespace {

using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;

// Position and scale are set after parenting, so both are relative to the parent. The material is
// shared, not copied, which is what lets two pieces count as having the same one; null gives a
// piece without a material.
GameObject* Piece(PrimitiveType type, const char* name, GameObject* parent, Vector3 at, Vector3 size,
                  std::shared_ptr<engine::Material> material) {
  GameObject* g = engine::Primitives::CreatePrimitive(type);
  g->SetName(name);
  g->transform()->SetParent(parent->transform(), false);
  g->transform()->SetLocalPosition(at);
  g->transform()->SetLocalScale(size);
  g->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
  return g;
}

class GltfExport : public ::testing::Test {
 protected:
  engine::Runtime rt;
  GameObject* root = nullptr;
  // The folder is the same for every test and is not emptied between them, so each test writes
  // under file names of its own.
  std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "gltf-export";

  void SetUp() override {
    std::filesystem::create_directories(dir);
    auto wall = std::make_shared<engine::Material>(engine::Material{"Wall", {0.9f, 0.9f, 0.85f, 1}, ""});
    auto glass = std::make_shared<engine::Material>(engine::Material{"Glass", {0.6f, 0.8f, 1, 0.3f}, ""});
    root = rt.CreateObject("Model");
    // The turn sits on the root alone, so the children's exported translations can be compared
    // with their local positions without undoing it.
    root->transform()->SetLocalEulerAngles({0, 30, 0});
    Piece(PrimitiveType::Cube, "Wall A", root, {1, 1.35f, 2}, {3, 2.7f, 0.2f}, wall);
    Piece(PrimitiveType::Cube, "Wall B", root, {-1, 1.35f, 0}, {2, 2.7f, 0.2f}, wall);
    Piece(PrimitiveType::Cube, "Pane", root, {0, 1.5f, 0}, {1, 1, 0.01f}, glass);
    Piece(PrimitiveType::Cylinder, "Post", root, {2, 1.35f, 2}, {0.2f, 1.35f, 0.2f}, wall);
    // Inactive, so it must not reach the file. That leaves five children under the root: two
    // walls, the pane, the post and the sun.
    Piece(PrimitiveType::Cube, "Hidden", root, {0, 0, 0}, {1, 1, 1}, wall)->SetActive(false);
    GameObject* sun = rt.CreateObject("Sun", root->transform());
    sun->AddComponent<engine::Light>()->intensity = 2.0f;
  }

  // The extension picks the reader, so one helper serves both forms. A failed load is reported
  // with EXPECT because ASSERT cannot be used in a function that returns a value; the caller then
  // still gets a model, perhaps an empty one.
  tinygltf::Model Load(const std::filesystem::path& path) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    const bool ok = path.extension() == ".glb"
                        ? loader.LoadBinaryFromFile(&model, &error, &warning, path.string())
                        : loader.LoadASCIIFromFile(&model, &error, &warning, path.string());
    EXPECT_TRUE(ok) << error;
    return model;
  }

  // Gives the first node of that name, or null. The pointer leads into the model's own node list,
  // so the model must outlive it.
  const tinygltf::Node* Node(const tinygltf::Model& m, const std::string& name) {
    for (const auto& n : m.nodes)
      if (n.name == name) return &n;
    return nullptr;
  }
};

TEST_F(GltfExport, TextAndBinaryFormsReadBackWithNodesMeshesMaterialsAndLight) {
  for (const char* file : {"room.gltf", "room.glb"}) {
    SCOPED_TRACE(file);
    std::string error;
    ASSERT_TRUE(exporter::WriteGltf({root}, dir / file, error)) << error;
    const tinygltf::Model m = Load(dir / file);

    ASSERT_EQ(m.scenes.size(), 1u);
    ASSERT_EQ(m.scenes[0].nodes.size(), 1u);
    const tinygltf::Node& top = m.nodes[m.scenes[0].nodes[0]];
    EXPECT_EQ(top.name, "Model");
    EXPECT_EQ(top.children.size(), 5u);  // the hidden piece is left out
    EXPECT_EQ(Node(m, "Hidden"), nullptr);

    // z is mirrored into glTF's right-handed frame, and so is the turn.
    const tinygltf::Node* a = Node(m, "Wall A");
    ASSERT_TRUE(a);
    // Wall A was placed at z = 2, so the mirrored value is -2. Its scale is a size and keeps its
    // sign.
    EXPECT_NEAR(a->translation[2], -2.0, 1e-6);
    EXPECT_NEAR(a->scale[0], 3.0, 1e-6);
    const engine::Quaternion q = engine::Quaternion::Euler(0, 30, 0);
    // Mirroring z negates the x and y parts of a rotation and keeps z and w. For 30 degrees about
    // y, q is about (0, 0.259, 0, 0.966), so the file should hold -0.259 and 0.966.
    EXPECT_NEAR(top.rotation[1], -q.y, 1e-6);
    EXPECT_NEAR(top.rotation[3], q.w, 1e-6);

    // Two walls of one material share one box mesh; the pane and the post have their own.
    EXPECT_EQ(a->mesh, Node(m, "Wall B")->mesh);
    EXPECT_NE(a->mesh, Node(m, "Pane")->mesh);
    // One mesh for each pairing of geometry and material: box with Wall, box with Glass, cylinder
    // with Wall.
    EXPECT_EQ(m.meshes.size(), 3u);
    const auto& pane = m.materials[m.meshes[Node(m, "Pane")->mesh].primitives[0].material];
    EXPECT_EQ(pane.name, "Glass");
    // The pane's alpha of 0.3 calls for blending, while the wall's alpha of 1 leaves it opaque.
    EXPECT_EQ(pane.alphaMode, "BLEND");
    EXPECT_NEAR(pane.pbrMetallicRoughness.baseColorFactor[3], 0.3, 1e-6);
    EXPECT_EQ(m.materials[m.meshes[a->mesh].primitives[0].material].alphaMode, "OPAQUE");

    ASSERT_EQ(m.lights.size(), 1u);
    EXPECT_EQ(m.lights[0].type, "directional");
    EXPECT_NEAR(m.lights[0].intensity, 2.0, 1e-6);
    EXPECT_TRUE(Node(m, "Sun")->extensions.count("KHR_lights_punctual"));
  }
}

TEST_F(GltfExport, MirroredBoxKeepsOutwardNormalsAndCounterClockwiseFronts) {
  std::string error;
  ASSERT_TRUE(exporter::WriteGltf({root}, dir / "box.gltf", error)) << error;
  const tinygltf::Model m = Load(dir / "box.gltf");
  const tinygltf::Primitive& p = m.meshes[Node(m, "Wall A")->mesh].primitives[0];
  // Follows accessor to view to buffer and adds both offsets, since either may be non-zero. The
  // result is read as tightly packed floats, three to a vertex, and points into the model's
  // buffer.
  auto floats = [&](int accessor) {
    const auto& acc = m.accessors[accessor];
    const auto& view = m.bufferViews[acc.bufferView];
    return reinterpret_cast<const float*>(m.buffers[view.buffer].data.data() + view.byteOffset + acc.byteOffset);
  };
  const float* pos = floats(p.attributes.at("POSITION"));
  const auto& ia = m.accessors[p.indices];
  const auto& iv = m.bufferViews[ia.bufferView];
  // The indices are taken to be 32 bits wide and to start at the first byte of their view.
  const auto* idx = reinterpret_cast<const uint32_t*>(m.buffers[iv.buffer].data.data() + iv.byteOffset);
  // Every triangle of the unit cube, counter-clockwise in a right-handed
  // frame, has its cross product pointing away from the centre.
  for (size_t t = 0; t < ia.count; t += 3) {
    const float* a = pos + 3 * idx[t];
    const float* b = pos + 3 * idx[t + 1];
    const float* c = pos + 3 * idx[t + 2];
    const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const float centre[3] = {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
    // The box is centred on the origin, so a triangle's centre also gives the outward direction.
    // On the +x face the cross product is (1, 0, 0) and the centre's x is 0.5, giving 0.5; the
    // opposite winding would give -0.5.
    EXPECT_GT(n[0] * centre[0] + n[1] * centre[1] + n[2] * centre[2], 0.0f) << "triangle " << t / 3;
  }
}

TEST_F(GltfExport, LeavesOutDefaultsAndNegativeZeroAndSharesGeometryAcrossMaterials) {
  // A piece turned half round about y has rotation (0, 1, 0, ~0) whose
  // mirrored x is -0; a name needs escaping and holds a byte that is not UTF-8.
  GameObject* turned = Piece(PrimitiveType::Cube, "Turned \"q\"\t\xFF", root, {0, 0, 0}, {1, 1, 1}, nullptr);
  turned->transform()->SetLocalRotation({0.0f, 1.0f, 0.0f, 0.0f});
  // A box of its own, moved by a metre: another geometry whose normals and
  // indices are those of the cube.
  GameObject* moved = Piece(PrimitiveType::Cube, "Moved", root, {0, 0, 0}, {1, 1, 1}, nullptr);
  // A reference to the filter's own pointer, so the next line swaps the mesh this piece uses.
  // Copying before the vertices are moved keeps the change away from any other piece that uses the
  // same mesh.
  auto& movedMesh = moved->GetComponent<engine::MeshFilter>()->mesh;
  movedMesh = std::make_shared<engine::Mesh>(*movedMesh);
  for (Vector3& v : movedMesh->vertices) v.x += 1.0f;
  std::string error;
  ASSERT_TRUE(exporter::WriteGltf({root}, dir / "lean.gltf", error)) << error;
  std::ifstream in(dir / "lean.gltf");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The character after the zero matters: a comma or bracket means the whole number is -0, while a
  // value such as -0.5 is not matched.
  EXPECT_EQ(text.find("-0,"), std::string::npos);
  EXPECT_EQ(text.find("-0]"), std::string::npos);
  EXPECT_EQ(text.find("OPAQUE"), std::string::npos);

  const tinygltf::Model m = Load(dir / "lean.gltf");
  const tinygltf::Node* sun = Node(m, "Sun");
  ASSERT_TRUE(sun);
  // tinygltf leaves these lists empty when the file has no such property, so empty means the
  // default was not written.
  EXPECT_TRUE(sun->translation.empty() && sun->rotation.empty() && sun->scale.empty());
  // The three bytes at the end are the UTF-8 form of U+FFFD, the replacement character.
  const tinygltf::Node* t = Node(m, "Turned \"q\"\t\xEF\xBF\xBD");
  ASSERT_TRUE(t) << "the name is escaped, its stray byte replaced";
  EXPECT_TRUE(t->translation.empty() && t->scale.empty());
  ASSERT_EQ(t->rotation.size(), 4u);
  // Negative zero compares equal to zero, so only the sign bit can show it.
  EXPECT_FALSE(std::signbit(t->rotation[0]));
  EXPECT_EQ(t->rotation[1], -1.0);

  // The wall box and the glass pane: two meshes, one geometry.
  const tinygltf::Primitive& wall = m.meshes[Node(m, "Wall A")->mesh].primitives[0];
  const tinygltf::Primitive& pane = m.meshes[Node(m, "Pane")->mesh].primitives[0];
  EXPECT_NE(wall.material, pane.material);
  EXPECT_EQ(wall.attributes.at("POSITION"), pane.attributes.at("POSITION"));
  EXPECT_EQ(wall.attributes.at("NORMAL"), pane.attributes.at("NORMAL"));
  EXPECT_EQ(wall.indices, pane.indices);
  const tinygltf::Primitive& own = m.meshes[Node(m, "Moved")->mesh].primitives[0];
  EXPECT_NE(own.attributes.at("POSITION"), wall.attributes.at("POSITION"));
  EXPECT_EQ(own.attributes.at("NORMAL"), wall.attributes.at("NORMAL"));
  EXPECT_EQ(own.indices, wall.indices);
  // Positions, normals and indices of the box and the cylinder, and the moved box's positions.
  EXPECT_EQ(m.accessors.size(), 7u);
  // tinygltf gives -1 for a primitive without a material. The -2 stands for a node without a mesh,
  // which then fails the comparison instead of indexing the list with -1.
  EXPECT_EQ(t->mesh >= 0 ? m.meshes[t->mesh].primitives[0].material : -2, -1) << "no material: none written";
}

TEST_F(GltfExport, AValueThatIsNotANumberIsAnErrorNotABrokenFile) {
  Piece(PrimitiveType::Cube, "Lost", root, {std::nanf(""), 0, 0}, {1, 1, 1}, nullptr);
  std::string error;
  EXPECT_FALSE(exporter::WriteGltf({root}, dir / "nan.glb", error));
  // The message has to name the piece, so that the bad value can be found in a large model.
  EXPECT_NE(error.find("'Lost'"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(dir / "nan.glb"));
}

TEST_F(GltfExport, UnwritablePathIsAnErrorNotACrash) {
  std::string error;
  EXPECT_FALSE(exporter::WriteGltf({root}, dir / "no-such-folder" / "x.gltf", error));
  EXPECT_NE(error.find("x.gltf"), std::string::npos);
}

}  // namespace

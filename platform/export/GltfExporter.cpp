#include "export/GltfExporter.h"

#include <tiny_gltf.h>





#include "GltfModelBuilder.h"

namespace exporter {

bool WriteGltf(const std::vector<const engine::GameObject*>& roots, const std::filesystem::path& path,
               std::string& error) {
  GltfModelBuilder builder;
  for (const engine::GameObject* root : roots)
    if (root) builder.AddRoot(*root);
  tinygltf::Model model = builder.Finish();

  const bool binary = path.extension() == ".glb";
  tinygltf::TinyGLTF writer;
  if (!writer.WriteGltfSceneToFile(&model, path.string(), /*embedImages=*/true, /*embedBuffers=*/true,
                                   /*prettyPrint=*/!binary, binary)) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace exporter

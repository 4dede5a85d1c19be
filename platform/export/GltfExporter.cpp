#include "export/GltfExporter.h"

#include <tiny_gltf.h>

#include <sstream>

#include "GltfModelBuilder.h"
#include "files/AtomicFile.h"

namespace exporter {

bool WriteGltf(const std::vector<const engine::GameObject*>& roots, const std::filesystem::path& path,
               std::string& error) {
  GltfModelBuilder builder;
  for (const engine::GameObject* root : roots)
    if (root) builder.AddRoot(*root);
  tinygltf::Model model = builder.Finish();

  const bool binary = path.extension() == ".glb";
  tinygltf::TinyGLTF writer;
  std::ostringstream bytes;
  // Buffers and images are embedded, as a single file needs them.
  if (!writer.WriteGltfSceneToStream(&model, bytes, /*prettyPrint=*/!binary, binary) || !bytes) {
    error = "cannot encode the model for " + path.string();
    return false;
  }
  return files::AtomicFile::WriteReplacing(path, bytes.view(), error);
}

}  // namespace exporter

/*
 * Turns a set of scene roots into one glTF file on disk. WriteGltf feeds the roots to a
 * GltfModelBuilder, then asks it for the JSON, which embeds the buffer as Base64 text or leaves it
 * to the binary container that Glb assembles. The roots must all be added before the buffer is
 * read, because adding them is what fills it. The finished bytes go to AtomicFile in a single
 * call.
 */
#include "export/GltfExporter.h"

#include <cstdint>

#include "GltfModelBuilder.h"
#include "files/AtomicFile.h"

namespace exporter {
namespace {

void AppendUint32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);  // little-endian
}

std::string Base64(const std::vector<unsigned char>& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // The last group may hold 1 or 2 bytes; n + 1 digits carry them and '=' fills up to four. The
    // single byte 0x4D gives v = 0x4D0000, digits 19 and 16, hence "TQ==".
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t v = uint32_t{bytes[i]} << 16;
    if (n > 1) v |= uint32_t{bytes[i + 1]} << 8;
    if (n > 2) v |= bytes[i + 2];
    for (size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// The binary form: a 12-byte header, the JSON chunk padded with spaces and
// the BIN chunk padded with zeros, each to a multiple of 4 bytes.
std::string Glb(std::string json, const std::vector<unsigned char>& bin) {
  while (json.size() % 4) json += ' ';
  // Rounds up to a multiple of 4: 5 bytes become 8, and 8 stay 8.
  const size_t binPadded = (bin.size() + 3) / 4 * 4;
  const size_t total = 12 + 8 + json.size() + (bin.empty() ? 0 : 8 + binPadded);
  std::string out;
  out.reserve(total);
  out += "glTF";
  AppendUint32(out, 2);
  AppendUint32(out, static_cast<uint32_t>(total));
  AppendUint32(out, static_cast<uint32_t>(json.size()));
  out += "JSON";
  out += json;
  json = std::string();  // the largest part: freed before the buffer is added
  if (!bin.empty()) {
    AppendUint32(out, static_cast<uint32_t>(binPadded));
    out += "BIN";
    out += '\0';
    out.append(reinterpret_cast<const char*>(bin.data()), bin.size());
    out.append(binPadded - bin.size(), '\0');
  }
  return out;
}

}  // namespace

bool WriteGltf(const std::vector<const engine::GameObject*>& roots, const std::filesystem::path& path,
               std::string& error) {
  GltfModelBuilder builder;
  // Null roots are skipped.
  for (const engine::GameObject* root : roots)
    if (root) builder.AddRoot(*root);

  const bool binary = path.extension() == ".glb";
  const std::string uri = binary ? "" : "data:application/octet-stream;base64," + Base64(builder.buffer());
  std::string json;
  if (!builder.Finish(uri, json, error)) {
    error = "cannot encode the model for " + path.string() + ": " + error;
    return false;
  }
  if (!binary) return files::AtomicFile::WriteReplacing(path, json, error);
  // The container stores its lengths in 32 bits. The limit leaves 255 bytes below the maximum,
  // enough for the 28 bytes of headers and at most 6 of padding that Glb adds.
  if (json.size() + builder.buffer().size() > 0xFFFFFF00u) {
    error = "cannot encode the model for " + path.string() + ": larger than the binary form's 4 GB";
    return false;
  }
  return files::AtomicFile::WriteReplacing(path, Glb(std::move(json), builder.buffer()), error);
}

}  // namespace exporter

// Resource paths: whatever path is asked for, nothing outside the resource
// root is ever read. The root holds a few files and links (one leading out);
// a secret file lies beside it.

#include "FuzzSupport.h"
#include "engine/Resources.h"

namespace {

constexpr std::string_view kSecret = "SECRET-OUTSIDE-THE-ROOT";

void SetUpRoot() {
  namespace fs = std::filesystem;
  const fs::path root = fuzz::Scratch() / "root";
  fs::create_directories(root / "UI" / "Tools");
  fuzz::WriteFile(fuzz::Scratch() / "secret.txt", kSecret);
  fuzz::WriteFile(fuzz::Scratch() / "secret.png", kSecret);
  fuzz::WriteFile(root / "tools.xml", "<Categorys/>");
  fuzz::WriteFile(root / "UI" / "Tools" / "icon.png", "not really a png");
  std::error_code ec;
  fs::create_symlink(fuzz::Scratch() / "secret.txt", root / "leak.txt", ec);
  fs::create_symlink(fuzz::Scratch() / "secret.png", root / "UI" / "leak.png", ec);
  fs::create_directory_symlink(fuzz::Scratch(), root / "escape", ec);
  fs::create_directory_symlink(root / "UI", root / "alias", ec);
  engine::Resources::SetRoot(root);
}

bool HoldsSecret(const std::optional<std::string>& text) {
  return text && text->find(kSecret) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (SetUpRoot(), true);
  (void)ready;
  fuzz::QuietLog();
  const std::string_view path = fuzz::Text(data, size);
  FUZZ_CHECK(!HoldsSecret(engine::Resources::LoadText(path)));
  const std::optional<std::vector<uint8_t>> bytes = engine::Resources::LoadBytes(path);
  FUZZ_CHECK(!bytes || !HoldsSecret(std::string(bytes->begin(), bytes->end())));
  engine::Resources::LoadSprite(path);  // the secret is no image: it must not even be decoded
  if (const std::optional<std::filesystem::path> resolved = engine::Resources::Resolve(path))
    FUZZ_CHECK(resolved->string().rfind(engine::Resources::root().string(), 0) == 0);
  engine::Resources::ClearCache();
  return 0;
}

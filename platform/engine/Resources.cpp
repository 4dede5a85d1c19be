#include "Resources.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// This file's own path gives the repository at compile time:
// <repo>/platform/engine/Resources.cpp.
fs::path CompiledAssetsFolder() {
#ifdef HALVORN_SOURCE_DIR
  return fs::path(HALVORN_SOURCE_DIR) / "assets";
#else
  fs::path self(__FILE__);
  if (!self.is_absolute()) return {};
  return self.parent_path().parent_path().parent_path() / "assets";
#endif
}

fs::path DefaultRoot() {
  if (const char* env = std::getenv("HALVORN_ASSETS"); env && *env) return fs::path(env);
  std::error_code ec;
  fs::path compiled = CompiledAssetsFolder();
  if (!compiled.empty() && fs::is_directory(compiled, ec)) return compiled;
  return fs::path("assets");
}

struct State {
  bool rootSet = false;
  fs::path root;
  std::unordered_map<std::string, std::shared_ptr<Texture2D>> textures;
  std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites;
};

State& S() {
  static State state;
  return state;
}

std::string Quote(std::string_view s) {
  std::string out;  // built piecewise: "'" + string trips a false -Wrestrict in GCC 12 at -O3
  out.reserve(s.size() + 2);
  out += '\'';
  out.append(s);
  out += '\'';
  return out;
}

// True when `inner` is `outer` or lies below it (both already normalised).
bool IsWithin(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // trailing separator of a folder path
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

std::optional<std::vector<uint8_t>> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

// A symbolic link inside the root may still point elsewhere: compare where
// the path really leads with where the root really is.
bool Resources::InsideRoot(const fs::path& file, std::string_view asked) {
  std::error_code ec;
  fs::path base = fs::weakly_canonical(root(), ec);
  if (ec) base = root().lexically_normal();
  fs::path real = fs::weakly_canonical(file, ec);
  if (ec) real = file.lexically_normal();
  if (IsWithin(real, base)) return true;
  Log::Error("Resources: refused path " + Quote(asked) + ": it leads to " + real.string() +
             ", outside the resource root " + base.string());
  return false;
}

const fs::path& Resources::root() {
  State& s = S();
  if (!s.rootSet) {
    s.root = DefaultRoot();
    s.rootSet = true;
  }
  return s.root;
}

void Resources::SetRoot(fs::path root) {
  State& s = S();
  s.root = std::move(root);
  s.rootSet = true;
  ClearCache();
}

void Resources::ResetRoot() {
  S().rootSet = false;
  ClearCache();
}

void Resources::ClearCache() {
  S().textures.clear();
  S().sprites.clear();
}

std::optional<fs::path> Resources::Resolve(std::string_view relative) {
  if (relative.empty()) {
    Log::Error("Resources: refused an empty resource path");
    return std::nullopt;
  }
  if (relative.find('\0') != std::string_view::npos) {
    Log::Error("Resources: refused a resource path with a NUL character");
    return std::nullopt;
  }
  fs::path rel{std::string(relative)};
  if (rel.has_root_path()) {
    Log::Error("Resources: refused absolute path " + Quote(relative) + "; resource paths are relative to " +
               root().string());
    return std::nullopt;
  }
  for (const fs::path& part : rel) {
    if (part == "..") {
      Log::Error("Resources: refused path " + Quote(relative) + ": '..' leads out of the resource root");
      return std::nullopt;
    }
  }
  fs::path full = root() / rel;
  if (!InsideRoot(full, relative)) return std::nullopt;
  return root() / rel;
}

std::shared_ptr<Texture2D> Resources::LoadTexture(std::string_view path) {
  State& s = S();
  std::string key(path);
  if (auto it = s.textures.find(key); it != s.textures.end()) return it->second;
  std::optional<fs::path> base = Resolve(path);
  if (!base) return nullptr;
  fs::path file;
  for (const char* ext : {".png", ".jpg"}) {
    fs::path candidate = base->string() + ext;
    if (IsFile(candidate)) {
      file = candidate;
      break;
    }
  }
  if (file.empty()) {
    Log::Error("Resources: no image file " + (base->string() + ".png") + " for " + Quote(path));
    return nullptr;
  }
  if (!InsideRoot(file, path)) return nullptr;
  std::optional<std::vector<uint8_t>> bytes = ReadFile(file);
  if (!bytes) {
    Log::Error("Resources: cannot read " + file.string());
    return nullptr;
  }
  std::shared_ptr<Texture2D> texture = Texture2D::Decode(*bytes);
  if (!texture) {
    Log::Error("Resources: " + file.string() + " is not a usable image");
    return nullptr;
  }
  texture->name = key;
  s.textures.emplace(key, texture);
  return texture;
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view path) {
  State& s = S();
  std::string key(path);
  if (auto it = s.sprites.find(key); it != s.sprites.end()) return it->second;
  std::shared_ptr<Texture2D> texture = LoadTexture(path);
  if (!texture) return nullptr;
  auto sprite = std::make_shared<Sprite>(Sprite{key, std::move(texture)});
  s.sprites.emplace(key, sprite);
  return sprite;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  std::optional<fs::path> base = Resolve(name);
  if (!base) return std::nullopt;
  fs::path file;
  for (const char* ext : {".xml", ".txt", ".json"}) {
    fs::path candidate = base->string() + ext;
    if (IsFile(candidate)) {
      file = candidate;
      break;
    }
  }
  if (file.empty() && IsFile(*base)) file = *base;
  if (file.empty()) {
    Log::Error("Resources: no text resource " + Quote(name) + " (looked for " + base->string() +
               " with .xml, .txt or .json)");
    return std::nullopt;
  }
  if (!InsideRoot(file, name)) return std::nullopt;
  std::optional<std::vector<uint8_t>> bytes = ReadFile(file);
  if (!bytes) {
    Log::Error("Resources: cannot read " + file.string());
    return std::nullopt;
  }
  return std::string(bytes->begin(), bytes->end());
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path) {
  std::optional<fs::path> file = Resolve(path);
  if (!file) return std::nullopt;
  if (!IsFile(*file)) {
    Log::Error("Resources: no file " + file->string());
    return std::nullopt;
  }
  std::optional<std::vector<uint8_t>> bytes = ReadFile(*file);
  if (!bytes) Log::Error("Resources: cannot read " + file->string());
  return bytes;
}

}  // namespace engine

/*
 * Loads textures, sprites, text and raw bytes from below one root folder. A request that is not
 * cached goes through Resolve, which vets the relative path; the loader then picks an existing
 * file, and ReadInside opens it and checks where the opened file lies before reading. Failures are
 * logged and returned as null or nullopt, and are not cached, so a later call tries again. The
 * root and both caches live in one static State that has no lock.
 */
#include "Resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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
  // __FILE__ may be relative, depending on how the compiler was called; the empty result then
  // makes DefaultRoot fall through to its last choice.
  fs::path self(__FILE__);
  if (!self.is_absolute()) return {};
  return self.parent_path().parent_path().parent_path() / "assets";
#endif
}

fs::path DefaultRoot() {
  // An empty variable counts as unset. A non-empty one wins without a test that the folder exists.
  if (const char* env = std::getenv("HALVORN_ASSETS"); env && *env) return fs::path(env);
  std::error_code ec;
  fs::path compiled = CompiledAssetsFolder();
  if (!compiled.empty() && fs::is_directory(compiled, ec)) return compiled;
  // Relative, so it depends on the working directory of the process.
  return fs::path("assets");
}

struct State {
  // Tells a root not chosen yet from one that was set, even to an empty path.
  bool rootSet = false;
  fs::path root;
  std::unordered_map<std::string, std::shared_ptr<Texture2D>> textures;
  std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites;
};

State& S() {
  // Built on first use, so it is ready even for calls made while other statics are being
  // initialised.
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
  // Compares whole components: /data/assets2 does not count as below /data/assets, though a string
  // prefix test would say so.
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // trailing separator of a folder path
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

// All bytes from an open file.
std::optional<std::vector<uint8_t>> ReadAll(int fd) {
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal arrived before any byte was read; this is no failure, so the read is repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return bytes;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
}

// Where an open file really is: the kernel's name for it, whatever links the
// path went through and whatever changed since.
std::optional<fs::path> OpenedPath(int fd) {
  std::error_code ec;
  fs::path real = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
  if (ec) return std::nullopt;
  return real;
}

// Closes a descriptor when leaving the scope.
struct Closer {
  int fd;
  ~Closer() {
    if (fd >= 0) ::close(fd);
  }
};

bool IsFile(const fs::path& p) {
  // With an error code, a missing or unreachable path gives false instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

fs::path Resources::RealRoot() {
  std::error_code ec;
  // Resolves links in the part of the path that exists and tolerates a missing rest. It is worked
  // out on every call, so a root that is itself a link is followed to its present target.
  fs::path base = fs::weakly_canonical(root(), ec);
  return ec ? root().lexically_normal() : base;
}

// A symbolic link inside the root may still point elsewhere: compare where
// the path really leads with where the root really is.
bool Resources::InsideRoot(const fs::path& file, std::string_view asked) {
  const fs::path base = RealRoot();
  std::error_code ec;
  fs::path real = fs::weakly_canonical(file, ec);
  if (ec) real = file.lexically_normal();
  if (IsWithin(real, base)) return true;
  Log::Error("Resources: refused path " + Quote(asked) + ": it leads to " + real.string() +
             ", outside the resource root " + base.string());
  return false;
}

// The path is checked again after opening, on the file actually opened: a
// link changed between a check and the open cannot lead outside the root.
std::optional<std::vector<uint8_t>> Resources::ReadInside(const fs::path& file, std::string_view asked) {
  // O_NONBLOCK keeps the open from waiting on a pipe without a writer, and O_NOCTTY keeps a
  // terminal from becoming the controlling one. Both matter because the file type is known only
  // after the fstat below. O_CLOEXEC keeps the descriptor out of programs started meanwhile.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    Log::Error("Resources: cannot read " + file.string());
    return std::nullopt;
  }
  // Declared right after the successful open, so every return below closes the descriptor.
  Closer closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    Log::Error("Resources: " + file.string() + " is not a file");
    return std::nullopt;
  }
  const std::optional<fs::path> opened = OpenedPath(fd);
  const fs::path base = RealRoot();
  if (!opened || !IsWithin(*opened, base)) {
    Log::Error("Resources: refused path " + Quote(asked) + ": it leads to " +
               (opened ? opened->string() : std::string("a file of unknown place")) + ", outside the resource root " +
               base.string());
    return std::nullopt;
  }
  std::optional<std::vector<uint8_t>> bytes = ReadAll(fd);
  // An empty file is not a failure: it gives an engaged optional holding no bytes.
  if (!bytes) Log::Error("Resources: cannot read " + file.string());
  return bytes;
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
  // Cache keys are relative paths, so under a new root the same key may mean another file.
  ClearCache();
}

void Resources::ResetRoot() {
  S().rootSet = false;
  ClearCache();
}

void Resources::ClearCache() {
  // This drops only the cache's references; textures and sprites still held elsewhere stay alive.
  S().textures.clear();
  S().sprites.clear();
}

std::optional<fs::path> Resources::Resolve(std::string_view relative) {
  if (relative.empty()) {
    Log::Error("Resources: refused an empty resource path");
    return std::nullopt;
  }
  // System calls stop reading a path at the first NUL, so the file opened could differ from the
  // path that was checked.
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
  // Any '..' component is refused, even in "a/../b", which would stay inside; a name such as
  // "a..b" is accepted.
  for (const fs::path& part : rel) {
    if (part == "..") {
      Log::Error("Resources: refused path " + Quote(relative) + ": '..' leads out of the resource root");
      return std::nullopt;
    }
  }
  // The file need not exist at this point, since callers still append extensions and look for it
  // themselves.
  fs::path full = root() / rel;
  if (!InsideRoot(full, relative)) return std::nullopt;
  return root() / rel;
}

std::shared_ptr<Texture2D> Resources::LoadTexture(std::string_view path) {
  State& s = S();
  std::string key(path);
  // The key is the text as asked, without normalising: "a/b" and "a//b" load and cache separately.
  if (auto it = s.textures.find(key); it != s.textures.end()) return it->second;
  std::optional<fs::path> base = Resolve(path);
  if (!base) return nullptr;
  fs::path file;
  for (const char* ext : {".png", ".jpg"}) {
    // The extension is appended, not substituted: "icon.v2" looks for "icon.v2.png". When both
    // images exist, .png wins.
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
  // Resolve saw the path without its extension, and the file with it may be a link of its own;
  // ReadInside checks the file really opened.
  std::optional<std::vector<uint8_t>> bytes = ReadInside(file, path);
  if (!bytes) return nullptr;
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
  // Uses the same path as key, so the sprite shares the cached texture with direct LoadTexture
  // callers.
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
  // The exact name comes last: "one.xml" first tries "one.xml.xml" and the other two, and is then
  // taken as it stands.
  if (file.empty() && IsFile(*base)) file = *base;
  if (file.empty()) {
    Log::Error("Resources: no text resource " + Quote(name) + " (looked for " + base->string() +
               " with .xml, .txt or .json)");
    return std::nullopt;
  }
  std::optional<std::vector<uint8_t>> bytes = ReadInside(file, name);
  if (!bytes) return std::nullopt;
  // The bytes are copied unchanged, so line endings and any byte order mark reach the caller.
  return std::string(bytes->begin(), bytes->end());
}

// Takes the path with its extension as given and caches nothing, so each call reads the disk
// again.
std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path) {
  std::optional<fs::path> file = Resolve(path);
  if (!file) return std::nullopt;
  if (!IsFile(*file)) {
    Log::Error("Resources: no file " + file->string());
    return std::nullopt;
  }
  return ReadInside(*file, path);
}

}  // namespace engine

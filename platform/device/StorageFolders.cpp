/*
 * Picks the data and album folders by running one shared fallback chain over two tables of names.
 * Each public method supplies its own table, and the chain returns the first source that gives a
 * usable path, without touching the disk.
 */
#include "device/StorageFolders.h"

#include "engine/Log.h"

namespace device {
namespace {

struct Rule {
  const char* what;       // for the log line
  const char* own;        // HALVORN_DATA / HALVORN_ALBUM
  const char* xdg;        // XDG_DATA_HOME / XDG_PICTURES_DIR
  const char* xdgChild;   // folder under the XDG one
  const char* homeChild;  // path under $HOME when no XDG variable applies
};

std::filesystem::path Resolve(const Rule& rule, const std::optional<std::string>& flag, const Environment& env) {
  // An empty flag counts as not given.
  if (flag && !flag->empty()) return *flag;
  if (auto own = env.Get(rule.own)) return *own;
  // The variable above is taken as it stands, relative or not, but a relative value here drops
  // through to HOME: XDG_DATA_HOME=data with HOME=/home/u gives /home/u/.local/share/halvorn.
  if (auto xdg = env.Get(rule.xdg)) {
    std::filesystem::path p(*xdg);
    if (p.is_absolute()) return p / rule.xdgChild;
    engine::Log::Warning(std::string("Ignoring ") + rule.xdg + ": not an absolute path");
  }
  if (auto home = env.Get("HOME")) return std::filesystem::path(*home) / rule.homeChild;
  engine::Log::Error(std::string("No ") + rule.what + " folder: none of the command-line flag, " + rule.own + ", " +
                     rule.xdg + " or HOME is set");
  return {};
}

}  // namespace

std::filesystem::path StorageFolders::DataFolder(const std::optional<std::string>& flag, const Environment& env) {
  static const Rule rule{"data", "HALVORN_DATA", "XDG_DATA_HOME", "halvorn", ".local/share/halvorn"};
  return Resolve(rule, flag, env);
}

std::filesystem::path StorageFolders::AlbumFolder(const std::optional<std::string>& flag, const Environment& env) {
  static const Rule rule{"photo album", "HALVORN_ALBUM", "XDG_PICTURES_DIR", "Halvorn", "Pictures/Halvorn"};
  return Resolve(rule, flag, env);
}

}  // namespace device

#include "storage/FileManager.h"

#include <fstream>
#include <limits>
#include <pugixml.hpp>
#include <string_view>

#include "engine/Log.h"
#include "engine/NumberText.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExtension = ".yxml";

// A value quoted in a log line, cut short so that a huge attribute cannot
// flood the log.
std::string Quoted(std::string_view value) {
  constexpr size_t kMax = 40;
  std::string quoted = "\"";
  quoted += value.substr(0, kMax);
  quoted += value.size() > kMax ? "...\"" : "\"";
  return quoted;
}

// Loads the file into doc. Returns an empty text on success, else why not.
std::string Load(const std::string& fileName, std::string& bytes, pugi::xml_document& doc) {
  std::error_code ec;
  const fs::file_status status = fs::status(fileName, ec);
  if (ec || !fs::exists(status)) return "no such file";
  if (!fs::is_regular_file(status)) return "not a regular file";
  const std::uintmax_t size = fs::file_size(fileName, ec);
  if (ec) return ec.message();
  if (size > FileManager::kMaxFileBytes) return "too large (" + std::to_string(size) + " bytes)";

  std::ifstream in(fileName, std::ios::binary);
  if (!in) return "cannot open it";
  bytes.resize(static_cast<size_t>(size));
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  if (in.bad()) return "read error";

  const pugi::xml_parse_result parsed = doc.load_buffer_inplace(bytes.data(), bytes.size());
  if (!parsed)
    return std::string("not well-formed XML (") + parsed.description() + " at byte " +
           std::to_string(parsed.offset) + ")";
  const pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "Layout") return "no root element Layout";
  return {};
}

// A float as written by engine::FormatFloat, including its words for the
// values that are not finite, so that whatever was written reads back.
std::optional<float> ParseStoredFloat(std::string_view text) {
  if (std::optional<float> f = engine::ParseFloat(text)) return f;
  const std::string_view t = engine::Trim(text);
  if (t == "NaN") return std::numeric_limits<float>::quiet_NaN();
  if (t == "Infinity") return std::numeric_limits<float>::infinity();
  if (t == "-Infinity") return -std::numeric_limits<float>::infinity();
  return std::nullopt;
}

// Reads a float attribute; on failure sets why and returns nullopt.
std::optional<float> FloatAttribute(pugi::xml_node node, const char* name, std::string& why) {
  const pugi::xml_attribute a = node.attribute(name);
  if (!a) {
    why = std::string(node.name()) + " has no attribute " + name;
    return std::nullopt;
  }
  std::optional<float> f = ParseStoredFloat(a.value());
  if (!f) why = std::string(node.name()) + "/" + name + " " + Quoted(a.value()) + " is not a number";
  return f;
}

std::optional<engine::Vector3> PointElement(pugi::xml_node line, const char* name, std::string& why) {
  const pugi::xml_node node = line.child(name);
  if (!node) {
    why = std::string("no ") + name + " element";
    return std::nullopt;
  }
  engine::Vector3 v;
  for (auto [field, out] : {std::pair{"x", &v.x}, std::pair{"y", &v.y}, std::pair{"z", &v.z}}) {
    std::optional<float> f = FloatAttribute(node, field, why);
    if (!f) return std::nullopt;
    *out = *f;
  }
  return v;
}

void Unreadable(const std::string& fileName, const std::string& why) {
  engine::Log::Warning("FileManager: cannot read layout file " + fileName + ": " + why);
}

}  // namespace

FileManager::FileManager(fs::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

int FileManager::GetFiles() {
  headers.clear();
  fileInfos.clear();
  std::error_code ec;
  if (dataFolder_.empty() || !fs::is_directory(dataFolder_, ec)) return 0;

  fs::recursive_directory_iterator it(dataFolder_, fs::directory_options::skip_permission_denied, ec);
  for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    std::error_code typeError;
    if (!entry.is_regular_file(typeError)) continue;
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(kExtension)) continue;

    FileInfo info{name, entry.path().string(), entry.path().parent_path().string()};
    engine::Log::Debug("Name:" + info.name);
    engine::Log::Debug("FullName:" + info.fullName);
    engine::Log::Debug("DirectoryName:" + info.directoryName);
    std::optional<Header> header = ParserXML(info.fullName);
    if (!header) continue;  // ParserXML logged why
    headers.push_back(std::move(*header));
    fileInfos.push_back(std::move(info));
  }
  if (ec)
    engine::Log::Warning("FileManager: listing of " + dataFolder_.string() + " stopped early: " + ec.message());
  return static_cast<int>(headers.size());
}

std::optional<Header> FileManager::ParserXML(const std::string& fileName) {
  std::string bytes;
  pugi::xml_document doc;
  std::string why = Load(fileName, bytes, doc);
  if (!why.empty()) {
    Unreadable(fileName, why);
    return std::nullopt;
  }
  const pugi::xml_node attribute = doc.document_element().child("Attribute");
  if (!attribute) {
    Unreadable(fileName, "no Attribute element under Layout");
    return std::nullopt;
  }
  Header header;
  header.filePathName = fileName;
  header.name = attribute.attribute("name").value();
  header.address = attribute.attribute("address").value();
  header.dateTime = attribute.attribute("time").value();
  const std::optional<float> angle = FloatAttribute(attribute, "angle", why);
  const std::optional<float> longitude = angle ? FloatAttribute(attribute, "longtitude", why) : std::nullopt;
  const std::optional<float> latitude = longitude ? FloatAttribute(attribute, "latitude", why) : std::nullopt;
  if (!latitude) {
    Unreadable(fileName, why);
    return std::nullopt;
  }
  header.angle = *angle;
  header.longitude = *longitude;
  header.latitude = *latitude;
  return header;
}

std::optional<std::vector<std::unique_ptr<Line>>> FileManager::ParserXML2(const std::string& fileName) {
  std::string bytes;
  pugi::xml_document doc;
  std::string why = Load(fileName, bytes, doc);
  const pugi::xml_node data = why.empty() ? doc.document_element().child("Data") : pugi::xml_node();
  if (why.empty() && !data) why = "no Data element under Layout";
  if (!why.empty()) {
    Unreadable(fileName, why);
    return std::nullopt;
  }

  std::vector<std::unique_ptr<Line>> lines;
  int index = 0;
  for (const pugi::xml_node child : data.children()) {
    ++index;
    if (child.type() != pugi::node_element) {
      Unreadable(fileName, "child " + std::to_string(index) + " of Data is not an element");
      return std::nullopt;
    }
    auto line = std::make_unique<Line>();
    line->toolName = child.attribute("name").value();
    const pugi::xml_attribute id = child.attribute("id");
    const std::optional<int> group = id ? engine::ParseInt(id.value()) : std::nullopt;
    if (!group) {
      Unreadable(fileName, "child " + std::to_string(index) + " of Data: " +
                               (id ? "id " + Quoted(id.value()) + " is not an integer" : std::string("no attribute id")));
      return std::nullopt;
    }
    line->groupID = *group;
    const std::optional<engine::Vector3> start = PointElement(child, "Start", why);
    const std::optional<engine::Vector3> end = start ? PointElement(child, "End", why) : std::nullopt;
    if (!end) {
      Unreadable(fileName, "child " + std::to_string(index) + " of Data: " + why);
      return std::nullopt;
    }
    line->SetStart(*start);
    line->SetEnd(*end);
    lines.push_back(std::move(line));
  }
  return lines;
}

#include "storage/FileManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <pugixml.hpp>
#include <string_view>

#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/OutsideText.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExtension = ".yxml";

using engine::OutsideText;

// A value quoted in a log line, cut short so that a huge attribute cannot
// flood the log, its control characters shown escaped.
std::string Quoted(std::string_view value) {
  return "\"" + OutsideText::ForTerminal(OutsideText::Shortened(OutsideText::Carryable(value), 40)) + "\"";
}

// A text of the layout as every reader and writer gets it: carryable in any
// output format and cut to a length that can be shown.
std::string LayoutText(const char* value) { return OutsideText::Shortened(OutsideText::Carryable(value)); }

// Reads the whole file into bytes. Returns an empty text on success, else
// why not. One open, one fstat and the reads: listing calls this for every
// file. Opened without blocking, so that a FIFO named *.yxml is refused
// rather than waited on.
std::string ReadAll(const std::string& fileName, std::string& bytes) {
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? "no such file" : "cannot open it";
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  const auto size = static_cast<std::uintmax_t>(st.st_size);
  if (size > FileManager::kMaxFileBytes) return "too large (" + std::to_string(size) + " bytes)";

  bytes.resize(static_cast<size_t>(size));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return "read error";
    if (n == 0) break;  // shrank while being read
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return {};
}

// Loads the file into doc. Returns an empty text on success, else why not.
std::string Load(const std::string& fileName, std::string& bytes, pugi::xml_document& doc) {
  if (std::string why = ReadAll(fileName, bytes); !why.empty()) return why;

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

// Loads the file into doc (its text in bytes, which doc refers to) and reads
// the header; nullopt and one warning line when it cannot be read.
std::optional<Header> ReadHeader(const std::string& fileName, std::string& bytes, pugi::xml_document& doc) {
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
  header.name = LayoutText(attribute.attribute("name").value());
  header.address = LayoutText(attribute.attribute("address").value());
  header.dateTime = LayoutText(attribute.attribute("time").value());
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

// True when the element has attributes x, y and z (one letter each).
bool HasXyz(pugi::xml_node point) {
  unsigned seen = 0;
  for (pugi::xml_attribute a = point.first_attribute(); a; a = a.next_attribute()) {
    const char* n = a.name();
    if (n[0] >= 'x' && n[0] <= 'z' && n[1] == '\0') seen |= 1u << (n[0] - 'x');
  }
  return seen == 7u;
}

// True when the segment element has an integer id and Start and End
// elements with x, y and z. One pass over its attributes and children, since
// the listing runs this for every segment of every file.
bool IsCountableSegment(pugi::xml_node line) {
  bool id = false;
  for (pugi::xml_attribute a = line.first_attribute(); a; a = a.next_attribute()) {
    if (std::strcmp(a.name(), "id") == 0) {
      id = engine::ParseInt(a.value()).has_value();
      break;
    }
  }
  pugi::xml_node start, end;  // the first of each name, as child() finds them
  for (pugi::xml_node child = line.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if (!start && std::strcmp(child.name(), "Start") == 0)
      start = child;
    else if (!end && std::strcmp(child.name(), "End") == 0)
      end = child;
  }
  return id && start && end && HasXyz(start) && HasXyz(end);
}

// The segments under Data, counted with the structure checks of ParserXML2
// but without converting the coordinates.
std::optional<size_t> CountSegments(const pugi::xml_document& doc) {
  const pugi::xml_node data = doc.document_element().child("Data");
  if (!data) return std::nullopt;
  size_t count = 0;
  for (const pugi::xml_node child : data.children()) {
    if (child.type() != pugi::node_element || !IsCountableSegment(child)) return std::nullopt;
    ++count;
  }
  return count;
}

}  // namespace

FileManager::FileManager(fs::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

int FileManager::GetFiles() {
  headers.clear();
  fileInfos.clear();
  segmentCounts.clear();
  std::error_code ec;
  if (dataFolder_.empty() || !fs::is_directory(dataFolder_, ec)) return 0;

  std::string bytes;  // one buffer for the whole walk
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
    pugi::xml_document doc;
    std::optional<Header> header = ReadHeader(info.fullName, bytes, doc);
    if (!header) continue;  // ReadHeader logged why
    headers.push_back(std::move(*header));
    fileInfos.push_back(std::move(info));
    segmentCounts.push_back(CountSegments(doc));
  }
  if (ec)
    engine::Log::Warning("FileManager: listing of " + dataFolder_.string() + " stopped early: " + ec.message());
  return static_cast<int>(headers.size());
}

std::optional<Header> FileManager::ParserXML(const std::string& fileName) {
  std::string bytes;
  pugi::xml_document doc;
  return ReadHeader(fileName, bytes, doc);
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
    line->toolName = LayoutText(child.attribute("name").value());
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

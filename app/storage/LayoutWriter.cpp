/*
 * Turns the current segments and header values into an XML text in memory and hands it, with a
 * path made from the creation time, to the atomic writer. SaveDataToLocal runs the steps in order:
 * the folder and time are checked, the folder is made, the name is tested, and then Document
 * builds the text. One LocalDateTime gives both the file name and the time attribute, so the two
 * agree. The written count rises only when a new file has been made.
 */
#include "storage/LayoutWriter.h"

#include <cstdio>
#include <pugixml.hpp>

#include "engine/Log.h"
#include "engine/NumberText.h"
#include "files/AtomicFile.h"

namespace {

// pugixml hands over its output in pieces, so write appends. Only a reference is kept: the string
// must outlive the writer.
class StringWriter : public pugi::xml_writer {
 public:
  explicit StringWriter(std::string& out) : out_(out) {}
  void write(const void* data, size_t size) override { out_.append(static_cast<const char*>(data), size); }

 private:
  std::string& out_;
};

void SetPoint(pugi::xml_node node, const engine::Vector3& v) {
  node.append_attribute("x").set_value(engine::FormatFloat(v.x).c_str());
  node.append_attribute("y").set_value(engine::FormatFloat(v.y).c_str());
  node.append_attribute("z").set_value(engine::FormatFloat(v.z).c_str());
}

// Longitude comes before latitude here, and both are floats, so swapped arguments would still
// compile.
std::string Document(const std::string& name, const std::string& address, const std::string& time,
                     float northAngle, float longitude, float latitude, const LinesManager& lines) {
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version").set_value("1.0");
  decl.append_attribute("encoding").set_value("UTF-8");

  pugi::xml_node layout = doc.append_child("Layout");
  pugi::xml_node attribute = layout.append_child("Attribute");
  attribute.append_attribute("name").set_value(name.c_str());
  attribute.append_attribute("address").set_value(address.c_str());
  attribute.append_attribute("time").set_value(time.c_str());
  attribute.append_attribute("angle").set_value(engine::FormatFloat(northAngle).c_str());
  // The key's spelling belongs to the file format, see Header::longitude; it must stay as it is.
  attribute.append_attribute("longtitude").set_value(engine::FormatFloat(longitude).c_str());
  attribute.append_attribute("latitude").set_value(engine::FormatFloat(latitude).c_str());

  pugi::xml_node data = layout.append_child("Data");
  const int count = lines.Count();
  for (int i = 0; i < count; ++i) {
    const Line* line = lines.Get(i);
    pugi::xml_node node = data.append_child("Line");
    node.append_attribute("name").set_value(line->toolName.c_str());
    node.append_attribute("id").set_value(std::to_string(line->groupID).c_str());
    SetPoint(node.append_child("Start"), line->GetStart());
    SetPoint(node.append_child("End"), line->GetEnd());
  }

  std::string text;
  StringWriter writer(text);
  doc.save(writer, "  ", pugi::format_indent | pugi::format_write_bom, pugi::encoding_utf8);
  return text;
}

// The format needs six int conversions, year to second. Out-of-range values, which reach here
// through the log text of a rejected time, are cut at 63 characters by snprintf instead of
// overflowing the buffer.
std::string Stamp(const char* format, const LocalDateTime& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, t.year, t.month, t.day, t.hour, t.minute, t.second);
  return buf;
}

}  // namespace

// The name resolves to one second, so a second save into the same folder with an equal time meets
// the first file and gives kExists.
std::string LayoutWriter::FileName(const LocalDateTime& now) {
  return Stamp("%04d%02d%02d%02d%02d%02d", now) + ".yxml";
}

std::string LayoutWriter::TimeText(const LocalDateTime& now) {
  return Stamp("%04d-%02d-%02d %02d:%02d:%02d", now);
}

LayoutWriter::Result LayoutWriter::SaveDataToLocal(const std::filesystem::path& folder, const std::string& name,
                                                   const std::string& address, const LocalDateTime& now,
                                                   float northAngle, float longitude, float latitude,
                                                   const LinesManager& lines) {
  if (folder.empty()) {
    engine::Log::Error("LayoutWriter: no data folder; layout not saved");
    return Result::kFailed;
  }
  // A default LocalDateTime has month 0 and is stopped here, before any folder is made.
  if (!now.IsValid()) {
    engine::Log::Error("LayoutWriter: creation time " + TimeText(now) +
                       " is not a valid date and time; layout not saved");
    return Result::kFailed;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    engine::Log::Error("LayoutWriter: cannot make data folder " + folder.string() + ": " + ec.message() +
                       "; layout not saved");
    return Result::kFailed;
  }

  const std::filesystem::path path = folder / FileName(now);
  // The early test below looks at the name without following links, so a dangling link also counts
  // as taken.
  auto kept = [&path] {
    engine::Log::Info("LayoutWriter: " + path.string() + " already exists; kept unchanged");
    return Result::kExists;
  };
  // Checked before the document is built; the writer checks again when it
  // gives the finished file its name.
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return kept();
  std::string error;
  const files::AtomicFile::Result result = files::AtomicFile::WriteNew(
      path, Document(name, address, TimeText(now), northAngle, longitude, latitude, lines), error);
  switch (result) {
    case files::AtomicFile::Result::kWritten:
      engine::Log::Info("LayoutWriter: layout saved to " + path.string());
      ++written_;
      return Result::kWritten;
    case files::AtomicFile::Result::kExists:
      return kept();
    case files::AtomicFile::Result::kFailed:
      break;
  }
  engine::Log::Error("LayoutWriter: " + error + "; layout not saved");
  return Result::kFailed;
}

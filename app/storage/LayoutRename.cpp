/*
 * Loads the file into a pugixml tree, sets one attribute there and writes the serialized tree back
 * over the file; the disk is untouched until that last step, so an earlier return changes nothing.
 */
#include "storage/LayoutRename.h"

#include <pugixml.hpp>
#include <sstream>

#include "files/AtomicFile.h"
#include "storage/FileManager.h"

bool LayoutRename::Rename(const std::filesystem::path& file, const std::string& name, std::string& error) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > FileManager::kMaxFileBytes) {
    error = file.string() + ": cannot be read" + (ec ? " (" + ec.message() + ")" : " (too large)");
    return false;
  }
  pugi::xml_document doc;
  // The declaration is kept as it was, with its encoding.
  const pugi::xml_parse_result parsed = doc.load_file(file.c_str(), pugi::parse_default | pugi::parse_declaration);
  // A missing child is a null node whose own lookups are null too, so the one test below covers a
  // missing Layout as well as a missing Attribute.
  pugi::xml_node attribute = doc.child("Layout").child("Attribute");
  if (!parsed || !attribute) {
    error = file.string() + ": not a layout file";
    return false;
  }
  pugi::xml_attribute stored = attribute.attribute("name");
  if (!stored) stored = attribute.prepend_attribute("name");
  stored.set_value(name.c_str());
  std::ostringstream text;
  doc.save(text, "  ", pugi::format_indent | pugi::format_write_bom, pugi::encoding_utf8);
  std::string why;
  if (!files::AtomicFile::WriteReplacing(file, text.str(), why)) {
    error = why;
    return false;
  }
  return true;
}

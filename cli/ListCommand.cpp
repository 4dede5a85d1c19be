/*
 * Lists the saved layouts of one data folder, as text for a terminal or as CSV for other programs.
 * RunList settles the folder, lets a FileManager scan it, and passes the filled manager to one of
 * the two printers, which read its headers and segment counts side by side by index.
 * AddListCommand ties this to the command line: parsing just stores the job in `chosen`, which is
 * run later.
 */
#include "ListCommand.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include "Commands.h"
#include "device/Environment.h"
#include "device/StorageFolders.h"
#include "engine/NumberText.h"
#include "engine/OutsideText.h"
#include "quantities/TextFormat.h"
#include "storage/FileManager.h"

namespace cli {
namespace {

using engine::OutsideText;
using quantities::TextFormat;

void PrintText(const FileManager& files, const std::filesystem::path& folder, std::ostream& out) {
  out << "Saved layouts in " << folder.string() << " (" << files.headers.size() << "):\n";
  for (size_t i = 0; i < files.headers.size(); ++i) {
    const Header& h = files.headers[i];
    // Entry i of segmentCounts belongs to entry i of headers. An unset count means the segments
    // could not be read; the layout is still listed.
    const std::optional<size_t> count = files.segmentCounts[i];
    // The layout's texts and its path with their control characters shown.
    out << (h.name.empty() ? "No Name" : OutsideText::ForTerminal(h.name)) << " | "
        << (h.address.empty() ? "---------" : OutsideText::ForTerminal(h.address)) << " | "
        << OutsideText::ForTerminal(h.dateTime) << " | ";
    if (count)
      out << *count << (*count == 1 ? " segment" : " segments");
    else
      out << "segments unreadable";
    out << " | " << OutsideText::ForTerminal(OutsideText::Carryable(h.filePathName)) << "\n";
  }
}

// Writes the stored texts without the terminal escaping or the "No Name" placeholders of
// PrintText. An unknown segment count becomes an empty field, so each row keeps the eight columns
// of the header line.
void PrintCsv(const FileManager& files, std::ostream& out) {
  out << "name,address,time,angle,longitude,latitude,segments,path\n";
  for (size_t i = 0; i < files.headers.size(); ++i) {
    const Header& h = files.headers[i];
    const std::optional<size_t> count = files.segmentCounts[i];
    out << TextFormat::CsvField(h.name) << ',' << TextFormat::CsvField(h.address) << ',' << TextFormat::CsvField(h.dateTime) << ','
        << engine::FormatFloat(h.angle) << ',' << engine::FormatFloat(h.longitude) << ','
        << engine::FormatFloat(h.latitude) << ',' << (count ? std::to_string(*count) : std::string()) << ','
        << TextFormat::CsvField(h.filePathName) << "\n";
  }
}

}  // namespace

int RunList(const ListOptions& options, std::ostream& out, std::ostream& err) {
  const std::filesystem::path folder =
      device::StorageFolders::DataFolder(options.data, device::Environment::Process());
  if (folder.empty()) {
    err << "halvorn list: no data folder: pass --data DIR or set HALVORN_DATA\n";
    return 1;
  }
  // The error_code overloads report trouble by returning false instead of throwing, so a folder
  // that cannot be examined goes on to the scan like a missing one.
  std::error_code ec;
  if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec)) {
    err << "halvorn list: " << folder.string() << " is a file, not a data folder\n";
    return 2;
  }
  FileManager fileManager(folder);
  // Fills headers and segmentCounts, so it has to come before anything is read from the manager.
  fileManager.GetFiles();
  if (fileManager.headers.empty()) {
    const std::string message = std::filesystem::is_directory(folder, ec)
                                    ? "No saved layouts in " + folder.string() + "\n"
                                    : "No saved layouts: the data folder " + folder.string() + " does not exist\n";
    // With --csv the message goes to `err` and the header line alone to `out`, so a program
    // reading the CSV sees a table with no rows.
    if (options.csv) {
      out << "name,address,time,angle,longitude,latitude,segments,path\n";
      err << message;
    } else {
      out << message;
    }
    return 0;
  }
  if (options.csv)
    PrintCsv(fileManager, out);
  else
    PrintText(fileManager, folder, out);
  return 0;
}

void AddListCommand(CLI::App& app, ChosenCommand& chosen) {
  auto options = std::make_shared<ListOptions>();
  // Shared pointers, because the parser writes into these values and the stored job reads them
  // after this function has returned.
  auto data = std::make_shared<std::string>();
  CLI::App* list = app.add_subcommand("list", "List the saved layouts (name, address, time, segments, file)");
  list->add_option("--data", *data, "Persistent data folder (default: $HALVORN_DATA, else ~/.local/share/halvorn)");
  list->add_flag("--csv", options->csv,
                 "Print CSV: name,address,time,angle,longitude,latitude,segments,path (empty name and address "
                 "stay empty)");
  list->callback([&chosen, options, data] {
    chosen = [options, data] {
      // An empty text counts as not given, so `--data ""` behaves like leaving the option out.
      if (!data->empty()) options->data = *data;
      return RunList(*options, std::cout, std::cerr);
    };
  });
}

}  // namespace cli

#pragma once
// The segments being measured, kept in the data folder while they are not
// in a saved layout, so that a phone ending the app without warning loses
// nothing: "<data>/measuring-draft.json". The start screen lists only
// layout files (*.yxml), so the draft never shows up there.
//
// The file holds what the measuring screen needs to go on where it
// stopped: the collected segments with their groups, the open run's first
// point, the group counter, the chosen tool, the north angle and when it
// was last changed (local time, "YYYY-MM-DD hh:mm:ss").
//
// Save makes the folder when missing and replaces the file atomically (files::AtomicFile): a kill while
// writing leaves the previous draft whole. Load returns nullopt for a
// missing file, and logs one line and returns nullopt for one it cannot
// read. Main thread; blocks while reading or writing.

#include <filesystem>
#include <optional>
#include <string>

#include "model/MeasuringState.h"

struct MeasuringDraft {
  static constexpr const char* kFileName = "measuring-draft.json";

  MeasuringState state;
  std::string toolName;    // the tool chosen at the last change; "" for none
  float northAngle = 0.0f;
  std::string measuredAt;  // "2027-01-02 16:30:05"

  static std::filesystem::path PathIn(const std::filesystem::path& dataFolder);
  // The file's text.
  static std::string ToText(const MeasuringDraft& draft);
  // nullopt (with `error`) for text that is not a draft.
  static std::optional<MeasuringDraft> FromText(const std::string& text, std::string& error);

  // False (one log line) when the folder is missing or cannot be written.
  static bool Save(const std::filesystem::path& dataFolder, const MeasuringDraft& draft);
  static std::optional<MeasuringDraft> Load(const std::filesystem::path& dataFolder);
  // Removes the draft; nothing when there is none.
  static void Remove(const std::filesystem::path& dataFolder);
};

#pragma once
// The header of one saved layout, as FileManager reads it from the file's
// Attribute element. A plain value, copied freely.

#include <string>

struct Header {
  std::string filePathName;  // full path of the layout file
  std::string name;          // may be empty
  std::string address;       // may be empty
  std::string dateTime;      // "YYYY-MM-DD hh:mm:ss" as stored
  float angle = 0.0f;        // north angle, degrees
  float latitude = 0.0f;     // degrees north
  float longitude = 0.0f;    // degrees east (stored as `longtitude`)

  bool operator==(const Header&) const = default;
};

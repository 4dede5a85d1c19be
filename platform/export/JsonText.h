#pragma once
// Appends JSON values to a text, as the glTF writer needs them: numbers in
// the shortest form that reads back as the same float (0 for -0), and
// strings escaped, with bytes that are not valid UTF-8 replaced by U+FFFD so
// that any name gives a valid document.

#include <string>
#include <string_view>

namespace exporter {

class JsonText {
 public:
  explicit JsonText(std::string& out) : out_(out) {}

  // Precondition: value is finite (JSON has no NaN or infinity).
  JsonText& Number(float value);
  JsonText& Integer(long long value);
  JsonText& String(std::string_view value);
  // Text that is already JSON (punctuation, keys, literals).
  JsonText& Raw(std::string_view json) {
    out_ += json;
    return *this;
  }
  // "key": as the start of a member.
  JsonText& Key(std::string_view key) {
    String(key);
    out_ += ':';
    return *this;
  }
  // [a,b,c] of floats.
  JsonText& Numbers(const float* values, int count);

 private:
  std::string& out_;
};

}  // namespace exporter

#pragma once
// Text that came from outside (a layout made on another phone, a file, a
// reply) made safe to hold and to show:
//
// - Carryable: well-formed UTF-8 with nothing that XML 1.0 or a PDF string
//   cannot carry. Ill-formed bytes become U+FFFD (one per maximal ill-formed
//   part, as net::ToValidUtf8), and so do the C0 controls other than tab,
//   line feed and carriage return, and U+FFFE and U+FFFF. Well-formed,
//   carryable text comes back unchanged.
// - Shortened: at most `maxCodePoints` code points, a cut one ending in "…".
// - ForTerminal: what a terminal may be given: every control character (C0,
//   DEL, C1) shown as a visible escape (\e, \a, \n, \t, \x9b, ...), so that
//   no byte of the text can move the cursor, retitle the window or fake a
//   line. Ill-formed bytes are shown as \xNN too.
//
// Stateless; linear in the text.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class OutsideText {
 public:
  // Names and addresses are shown at most this long everywhere.
  static constexpr size_t kShownCodePoints = 200;

  static std::string Carryable(std::string_view bytes);
  // `utf8` must be well-formed (Carryable's result).
  static std::string Shortened(std::string_view utf8, size_t maxCodePoints = kShownCodePoints);
  static std::string ForTerminal(std::string_view utf8);
};

}  // namespace engine

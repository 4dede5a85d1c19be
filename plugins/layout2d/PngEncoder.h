#pragma once
// Encodes a Cairo image surface (RGB24 or ARGB32) as PNG bytes with libpng,
// tuned for plans, which are mostly flat white with thin lines: no row
// filter and deflate level 3. A 1080 x 1920 plan encodes about four times
// faster than with libpng's adaptive filters (Cairo's own PNG writer) and
// comes out a little smaller. The PNG is 8-bit RGB, opaque; alpha is dropped.
//
// Returns empty bytes (one log line) when the surface is not an image
// surface, is in an error state, or libpng fails.

#include <cstdint>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace layout2d {

class PngEncoder {
 public:
  static std::vector<std::uint8_t> Encode(cairo_surface_t* surface);
};

}  // namespace layout2d

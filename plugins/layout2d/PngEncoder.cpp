/*
 * Turns the pixels of a Cairo image surface into a PNG held in memory. Encode checks the surface,
 * sets up libpng with the callbacks below, then converts and writes one row at a time while Append
 * collects the output. A libpng failure goes through OnError, which stores the message and jumps
 * back into Encode, where the partial output is dropped.
 */
#include "layout2d/PngEncoder.h"

#include <csetjmp>
#include <cstring>

#include <cairo.h>
#include <png.h>
#include <zlib.h>

#include "engine/Log.h"

namespace layout2d {

namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Memory output has nothing to flush, but the callback must be given: for a null one libpng falls
// back to its stdio flush, which expects a FILE.
void Flush(png_structp) {}

// libpng reports errors by longjmp; keep the message for the log line.
void OnError(png_structp png, png_const_charp message) {
  auto* text = static_cast<std::string*>(png_get_error_ptr(png));
  if (text) *text = message ? message : "unknown error";
  // libpng requires that an error handler does not return, so control leaves by the jump.
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

}  // namespace

std::vector<std::uint8_t> PngEncoder::Encode(cairo_surface_t* surface) {
  if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
    engine::Log::Error("layout2d: PNG encoding needs a valid image surface");
    return {};
  }
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) {
    engine::Log::Error("layout2d: PNG encoding needs an RGB24 or ARGB32 surface");
    return {};
  }
  // Finishes pending drawing, so that the pixels read directly below are up to date.
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);

  std::vector<std::uint8_t> out;
  std::string error;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, &OnError, &OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Covers both failures: png may be null here, which the destroy call accepts, and info was never
  // made, so none is passed.
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    engine::Log::Error("layout2d: out of memory for the PNG encoder");
    return {};
  }
  // libpng jumps back here on failure: every local that outlives the jump
  // is made before setjmp and not reassigned after it.
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    engine::Log::Error("layout2d: PNG encoding failed: " + error);
    return {};
  }
  png_set_write_fn(png, &out, &Append, &Flush);
  // libpng rejects a zero width or height as an error, which ends in the setjmp branch above.
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 3);
  png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      // Cairo pixels are native-endian 0xAARRGGBB; RGB24 ignores alpha, and
      // the page is painted opaque, so premultiplication changes nothing.
      const std::uint32_t p = pixels[x];
      // The casts keep the low byte: 0xFF336699 gives 0x33, 0x66, 0x99.
      row[static_cast<size_t>(x) * 3 + 0] = static_cast<png_byte>(p >> 16);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(p >> 8);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  // Writes the remaining compressed data and the end chunk; until then `out` is not a complete
  // PNG.
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace layout2d

/*
 * Turns a texture into an opaque PNG held in a string, then hands the finished bytes to the atomic
 * file writer. WritePng refuses an empty picture and builds the row table that Encode feeds to
 * libpng, whose callbacks append to the string. The disk is not touched until the encode has
 * succeeded.
 */
#include "render/PngFile.h"

#include <png.h>

#include <vector>

#include "engine/Texture2D.h"
#include "files/AtomicFile.h"

namespace render {
namespace {

struct PngWriteState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWriteState() { png_destroy_write_struct(&png, &info); }
};

void Append(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void Flush(png_structp) {}

// The whole encode into `bytes`; a libpng error jumps back here and returns false.
bool Encode(std::string& bytes, const engine::Texture2D& image, std::vector<png_bytep>& rows) {
  // Declared before setjmp so that its destructor still runs when a libpng error jumps back and
  // the function returns. The row vector belongs to the caller for a like reason: a jump must not
  // skip the destructor of anything built after setjmp.
  PngWriteState state;
  state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!state.png) return false;
  state.info = png_create_info_struct(state.png);
  if (!state.info) return false;
  if (setjmp(png_jmpbuf(state.png))) return false;
  png_set_write_fn(state.png, &bytes, Append, Flush);
  png_set_IHDR(state.png, state.info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(state.png, 6);
  png_write_info(state.png, state.info);
  png_set_filler(state.png, 0, PNG_FILLER_AFTER);  // rows are RGBA; the file is RGB
  png_write_image(state.png, rows.data());
  png_write_end(state.png, nullptr);
  return true;
}

}  // namespace

bool WritePng(const engine::Texture2D& image, const std::string& path, std::string& error) {
  if (image.width() <= 0 || image.height() <= 0) {
    error = "cannot write " + path + ": the picture is empty";
    return false;
  }
  // PNG rows go top first; textures keep the bottom row first.
  std::vector<png_bytep> rows(static_cast<size_t>(image.height()));
  auto* pixels = const_cast<uint8_t*>(image.pixels().data());
  // With a picture 2 wide and 3 high, file row 0 points at texture row 2, which starts at byte 2 x
  // 2 x 4 = 16.
  for (int y = 0; y < image.height(); ++y)
    rows[static_cast<size_t>(y)] = pixels + static_cast<size_t>(image.height() - 1 - y) * static_cast<size_t>(image.width()) * 4;
  std::string bytes;
  if (!Encode(bytes, image, rows)) {
    error = "cannot write " + path + ": the picture could not be encoded";
    return false;
  }
  return files::AtomicFile::WriteReplacing(path, bytes, error);
}

}  // namespace render

/*
 * Writes a texture as an RGB PNG by way of a hidden temporary file beside the target. WritePng
 * checks the size, opens the file and lists the rows top first; Encode runs libpng over them. The
 * target's name is touched only by the final rename, so a failed write leaves an older picture in
 * place.
 */
#include "render/PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/Texture2D.h"

namespace render {
namespace {

// Frees the libpng structs on each way out of Encode, also when creation stopped halfway and a
// pointer is still null.
struct PngWriteState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWriteState() { png_destroy_write_struct(&png, &info); }
};

// The whole encode; a libpng error jumps back here and returns false.
bool Encode(FILE* file, const engine::Texture2D& image, std::vector<png_bytep>& rows) {
  PngWriteState state;
  state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!state.png) return false;
  state.info = png_create_info_struct(state.png);
  if (!state.info) return false;
  // libpng reports errors by jumping back here. State is filled before this point and the rows
  // belong to the caller, so nothing with a destructor is created between here and the jump.
  if (setjmp(png_jmpbuf(state.png))) return false;
  png_init_io(state.png, file);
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
  namespace fs = std::filesystem;
  if (image.width() <= 0 || image.height() <= 0) {
    error = "cannot write " + path + ": the picture is empty";
    return false;
  }
  const fs::path target(path);
  // For "shots/a.png" this is "shots/.a.png.part". The same directory keeps the rename within one
  // file system.
  const fs::path temporary = target.parent_path() / ("." + target.filename().string() + ".part");
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  // PNG rows go top first; textures keep the bottom row first.
  std::vector<png_bytep> rows(static_cast<size_t>(image.height()));
  auto* pixels = const_cast<uint8_t*>(image.pixels().data());
  // In a picture 3 rows high, file row 0 points at texture row 2. No pixels are copied.
  for (int y = 0; y < image.height(); ++y)
    rows[static_cast<size_t>(y)] = pixels + static_cast<size_t>(image.height() - 1 - y) * static_cast<size_t>(image.width()) * 4;
  const bool encoded = Encode(file, image, rows);
  // Closed even after a failed encode. Closing flushes the buffer, so a full disk may show up only
  // here.
  const bool closed = std::fclose(file) == 0;
  std::error_code ec;
  if (!encoded || !closed) {
    fs::remove(temporary, ec);
    error = "cannot write " + path + ": the disk refused the picture";
    return false;
  }
  fs::rename(temporary, target, ec);
  if (ec) {
    // The message is built before the removal below, which overwrites ec.
    error = "cannot write " + path + ": " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace render

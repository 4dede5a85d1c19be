// The leak suppressions (scripts/lsan.supp) hide only the libraries' own
// process-wide caches: a surface or text layout that our code forgets is
// still reported. Runs in the sanitizer build (make sanitize), which sets
// LSAN_OPTIONS to the project's suppressions; skipped elsewhere.

#include <gtest/gtest.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define HALVORN_LEAK_CHECKING 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALVORN_LEAK_CHECKING 1
#endif
#endif

#ifdef HALVORN_LEAK_CHECKING
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Draws a line of Chinese and Latin text, as the plan does, so that the font
// libraries fill their caches. With `keep`, the surface and the layout are
// not freed; their addresses go to `kept`, disguised so that the leak
// checker does not see them as pointers.
void DrawText(bool keep, std::vector<std::uintptr_t>& kept) {
  constexpr std::uintptr_t kDisguise = 0x5a5a5a5a5a5a5a5aULL;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 32);
  cairo_t* cr = cairo_create(surface);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Noto Sans CJK SC 12");
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_text(layout, "客厅 4.00 m", -1);
  pango_cairo_show_layout(cr, layout);
  cairo_destroy(cr);
  if (keep) {
    kept.push_back(reinterpret_cast<std::uintptr_t>(surface) ^ kDisguise);
    kept.push_back(reinterpret_cast<std::uintptr_t>(layout) ^ kDisguise);
    return;
  }
  g_object_unref(layout);
  cairo_surface_destroy(surface);
}

void FreeKept(const std::vector<std::uintptr_t>& kept) {
  constexpr std::uintptr_t kDisguise = 0x5a5a5a5a5a5a5a5aULL;
  for (size_t i = 0; i + 1 < kept.size(); i += 2) {
    g_object_unref(reinterpret_cast<PangoLayout*>(kept[i + 1] ^ kDisguise));
    cairo_surface_destroy(reinterpret_cast<cairo_surface_t*>(kept[i] ^ kDisguise));
  }
}

}  // namespace

TEST(LeakSuppressions, OnlyTheLibrariesCachesAreHiddenNotAForgottenSurface) {
#ifndef HALVORN_LEAK_CHECKING
  GTEST_SKIP() << "leak checking needs the sanitizer build (make sanitize)";
#else
  const char* options = std::getenv("LSAN_OPTIONS");
  if (!options || !std::strstr(options, "lsan.supp"))
    GTEST_SKIP() << "run with the project's suppressions in LSAN_OPTIONS (make sanitize does)";
  std::vector<std::uintptr_t> kept;
  for (int i = 0; i < 3; ++i) DrawText(false, kept);
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "drawing and freeing leaves only suppressed caches";

  for (int i = 0; i < 100; ++i) DrawText(true, kept);
  EXPECT_NE(__lsan_do_recoverable_leak_check(), 0) << "100 forgotten surfaces and layouts must be reported";
  FreeKept(kept);
#endif
}

/*
 * Pauses leak tracking around cairo_surface_finish when GCC's macro or Clang's feature test
 * reports the address sanitizer; other builds make just the cairo call.
 */
#include "layout2d/DocumentFinish.h"

#if defined(__SANITIZE_ADDRESS__)
#define HALVORN_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALVORN_LEAK_CHECKER 1
#endif
#endif

#ifdef HALVORN_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace layout2d {

void FinishDocument(cairo_surface_t* surface) {
#ifdef HALVORN_LEAK_CHECKER
  __lsan_disable();
#endif
  cairo_surface_finish(surface);
#ifdef HALVORN_LEAK_CHECKER
  __lsan_enable();
#endif
}

}  // namespace layout2d

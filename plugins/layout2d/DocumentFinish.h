#pragma once
// Finishes a PDF or SVG surface: cairo writes the rest of the document.
// cairo 1.16 loses one block of every PDF that embeds a CJK font subset while
// it finishes. In the sanitizer build the leak checker is told to ignore
// what is allocated during this one call, so that no suppression has to
// name cairo as a whole (which would hide a forgotten surface of ours).

#include <cairo.h>

namespace layout2d {

void FinishDocument(cairo_surface_t* surface);

}  // namespace layout2d

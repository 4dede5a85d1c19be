// The browser build's <cairo.h>: the few path and paint calls the 2D plan's
// drawing code makes (plugins/layout2d), drawn on the page's Canvas 2D
// context of the moment (platform/web/js/library_canvas2d.js; the page
// chooses the canvas before it asks the module to paint). There are no
// surfaces and no state in this header: the canvas holds both. A call
// needs that context; without one it does nothing.
//
// Canvas and Cairo paths differ in one way only: Cairo's fill and stroke
// consume the path, Canvas's keep it, so those calls start a new path here
// (fill_preserve keeps it, as in Cairo).
#pragma once

typedef struct _cairo cairo_t;
typedef enum { CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL } cairo_line_join_t;
typedef enum { CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE } cairo_line_cap_t;

extern "C" {
void halvorn_canvas_save();
void halvorn_canvas_restore();
void halvorn_canvas_colour(double r, double g, double b);
void halvorn_canvas_paint();
void halvorn_canvas_begin_path();
void halvorn_canvas_move_to(double x, double y);
void halvorn_canvas_line_to(double x, double y);
void halvorn_canvas_close_path();
void halvorn_canvas_rectangle(double x, double y, double w, double h);
void halvorn_canvas_arc(double x, double y, double r, double from, double to, int negative);
void halvorn_canvas_fill(int keepPath);
void halvorn_canvas_stroke();
void halvorn_canvas_line_width(double width);
void halvorn_canvas_line_join(int join);
void halvorn_canvas_line_cap(int cap);
void halvorn_canvas_dash(const double* dashes, int count, double offset);
void halvorn_canvas_translate(double x, double y);
void halvorn_canvas_rotate(double angle);
}

inline void cairo_save(cairo_t*) { halvorn_canvas_save(); }
inline void cairo_restore(cairo_t*) { halvorn_canvas_restore(); }
inline void cairo_set_source_rgb(cairo_t*, double r, double g, double b) { halvorn_canvas_colour(r, g, b); }
inline void cairo_paint(cairo_t*) { halvorn_canvas_paint(); }
inline void cairo_new_path(cairo_t*) { halvorn_canvas_begin_path(); }
inline void cairo_move_to(cairo_t*, double x, double y) { halvorn_canvas_move_to(x, y); }
inline void cairo_line_to(cairo_t*, double x, double y) { halvorn_canvas_line_to(x, y); }
inline void cairo_close_path(cairo_t*) { halvorn_canvas_close_path(); }
inline void cairo_rectangle(cairo_t*, double x, double y, double w, double h) { halvorn_canvas_rectangle(x, y, w, h); }
inline void cairo_arc(cairo_t*, double x, double y, double r, double a0, double a1) { halvorn_canvas_arc(x, y, r, a0, a1, 0); }
inline void cairo_arc_negative(cairo_t*, double x, double y, double r, double a0, double a1) {
  halvorn_canvas_arc(x, y, r, a0, a1, 1);
}
inline void cairo_fill(cairo_t*) { halvorn_canvas_fill(0); }
inline void cairo_fill_preserve(cairo_t*) { halvorn_canvas_fill(1); }
inline void cairo_stroke(cairo_t*) { halvorn_canvas_stroke(); }
inline void cairo_set_line_width(cairo_t*, double width) { halvorn_canvas_line_width(width); }
inline void cairo_set_line_join(cairo_t*, cairo_line_join_t join) { halvorn_canvas_line_join(join); }
inline void cairo_set_line_cap(cairo_t*, cairo_line_cap_t cap) { halvorn_canvas_line_cap(cap); }
inline void cairo_set_dash(cairo_t*, const double* dashes, int count, double offset) {
  halvorn_canvas_dash(dashes, count, offset);
}
inline void cairo_translate(cairo_t*, double x, double y) { halvorn_canvas_translate(x, y); }
inline void cairo_rotate(cairo_t*, double angle) { halvorn_canvas_rotate(angle); }

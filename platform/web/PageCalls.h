#pragma once
// Calls from C++ into the page: implemented in platform/web/js/library_halvorn.js,
// which forwards each to the page's objects (Module.halvorn.*). Strings are
// UTF-8, read by the page during the call. Main thread only.

extern "C" {
// Sensors and services.
void halvorn_page_compass(int on);
void halvorn_page_location_start(int timeoutMs);
void halvorn_page_location_stop();
// HTTP: starts GET `id`; the page answers with halvorn_http_done(id, ...).
// A body longer than maxBodyBytes fails the request as soon as it is passed.
void halvorn_page_http_start(int id, const char* url, const char* headersJson, int timeoutMs, double maxBodyBytes);
void halvorn_page_http_abort(int id);
// Time zones through Intl. Offset from UTC in seconds of `zone` at the
// instant `utcSeconds`; a zone name the browser does not know gives -1e9.
double halvorn_page_zone_offset(const char* zone, double utcSeconds);
// Writes the abbreviation of `zone` at the instant into out (size bytes, UTF-8).
void halvorn_page_zone_abbreviation(const char* zone, double utcSeconds, char* out, int size);
// The browser's own zone name into out.
void halvorn_page_zone_name(char* out, int size);
// Plug-in calls by Java class name: whether the page has the class, making
// an instance (its handle), calling a method with a JSON array of arguments
// and dropping the instance. A call returns a malloc'ed JSON text the caller
// frees: {"result": null | true | false | "<base64 bytes>"}, or
// {"exception": "java.lang.SomeException: message"} when the method threw.
int halvorn_page_plugin_has(const char* className);
int halvorn_page_plugin_new(const char* className);
char* halvorn_page_plugin_call(int handle, const char* method, const char* argsJson);
void halvorn_page_plugin_delete(int handle);
// The keyboard (WebKeyboard.h): open the page's text element with the
// field's text and limit (in characters, 0 none), place it over the field
// (screen pixels, origin lower left; text size in pixels), close it.
void halvorn_page_keyboard_open(const char* text, int characterLimit);
void halvorn_page_keyboard_place(float x, float y, float width, float height, float fontPixels);
void halvorn_page_keyboard_close();
// The app asked to end.
void halvorn_page_quit(int exitCode);
}

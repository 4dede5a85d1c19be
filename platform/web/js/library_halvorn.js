// The page's side of platform/web/PageCalls.h, linked into the module
// (emcc --js-library). Each call forwards to the objects the page puts on
// Module.halvorn before it boots the app (web/halvorn-page.js); without
// them a call does nothing and answers "unknown".
mergeInto(LibraryManager.library, {
  $halvornPage: function () {
    return Module['halvorn'] || {};
  },
  $halvornWrite__deps: ['$halvornPage'],
  $halvornWrite: function (text, out, size) {
    stringToUTF8(String(text), out, size);
  },

  halvorn_page_compass__deps: ['$halvornPage'],
  halvorn_page_compass: function (on) {
    var p = halvornPage();
    if (p.device) p.device.compass(!!on);
  },
  halvorn_page_location_start__deps: ['$halvornPage'],
  halvorn_page_location_start: function (timeoutMs) {
    var p = halvornPage();
    if (p.device) p.device.locationStart(timeoutMs);
  },
  halvorn_page_location_stop__deps: ['$halvornPage'],
  halvorn_page_location_stop: function () {
    var p = halvornPage();
    if (p.device) p.device.locationStop();
  },

  halvorn_page_http_start__deps: ['$halvornPage'],
  halvorn_page_http_start: function (id, url, headersJson, timeoutMs, maxBodyBytes) {
    var p = halvornPage();
    if (p.net) p.net.start(id, UTF8ToString(url), JSON.parse(UTF8ToString(headersJson)), timeoutMs, maxBodyBytes);
  },
  halvorn_page_http_abort__deps: ['$halvornPage'],
  halvorn_page_http_abort: function (id) {
    var p = halvornPage();
    if (p.net) p.net.abort(id);
  },

  halvorn_page_zone_offset__deps: ['$halvornPage'],
  halvorn_page_zone_offset: function (zone, utcSeconds) {
    var p = halvornPage();
    return p.zones ? p.zones.offset(UTF8ToString(zone), utcSeconds) : -1e9;
  },
  halvorn_page_zone_abbreviation__deps: ['$halvornPage', '$halvornWrite'],
  halvorn_page_zone_abbreviation: function (zone, utcSeconds, out, size) {
    var p = halvornPage();
    halvornWrite(p.zones ? p.zones.abbreviation(UTF8ToString(zone), utcSeconds) : 'UTC', out, size);
  },
  halvorn_page_zone_name__deps: ['$halvornPage', '$halvornWrite'],
  halvorn_page_zone_name: function (out, size) {
    var p = halvornPage();
    halvornWrite(p.zones ? p.zones.local() : 'UTC', out, size);
  },

  halvorn_page_plugin_has__deps: ['$halvornPage'],
  halvorn_page_plugin_has: function (className) {
    var p = halvornPage();
    return p.plugins && p.plugins.has(UTF8ToString(className)) ? 1 : 0;
  },
  halvorn_page_plugin_new__deps: ['$halvornPage'],
  halvorn_page_plugin_new: function (className) {
    var p = halvornPage();
    return p.plugins ? p.plugins.create(UTF8ToString(className)) : 0;
  },
  halvorn_page_plugin_call__deps: ['$halvornPage', 'malloc'],
  halvorn_page_plugin_call: function (handle, method, argsJson) {
    var p = halvornPage();
    var answer = p.plugins
      ? p.plugins.call(handle, UTF8ToString(method), JSON.parse(UTF8ToString(argsJson)))
      : '{"exception": "java.lang.ClassNotFoundException: no plug-ins in this page"}';
    var size = lengthBytesUTF8(answer) + 1;
    var out = _malloc(size);
    stringToUTF8(answer, out, size);
    return out;
  },
  halvorn_page_plugin_delete__deps: ['$halvornPage'],
  halvorn_page_plugin_delete: function (handle) {
    var p = halvornPage();
    if (p.plugins) p.plugins.drop(handle);
  },

  halvorn_page_keyboard_open__deps: ['$halvornPage'],
  halvorn_page_keyboard_open: function (text, limit) {
    var p = halvornPage();
    if (p.keyboard) p.keyboard.open(UTF8ToString(text), limit);
  },
  halvorn_page_keyboard_place__deps: ['$halvornPage'],
  halvorn_page_keyboard_place: function (x, y, width, height, fontPixels) {
    var p = halvornPage();
    if (p.keyboard) p.keyboard.place(x, y, width, height, fontPixels);
  },
  halvorn_page_keyboard_close__deps: ['$halvornPage'],
  halvorn_page_keyboard_close: function () {
    var p = halvornPage();
    if (p.keyboard) p.keyboard.close();
  },

  halvorn_page_quit__deps: ['$halvornPage'],
  halvorn_page_quit: function (exitCode) {
    var p = halvornPage();
    if (p.quit) p.quit(exitCode);
  },
});

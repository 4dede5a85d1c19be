// The module's Canvas 2D calls (platform/web/shim/cairo.h and
// CanvasTextPainter.cpp), drawn on Module.halvornCanvas2d, the context the
// page sets before it asks the module to paint; without one they do nothing.
mergeInto(LibraryManager.library, {
  $canvas2d: function () {
    return Module['halvornCanvas2d'] || null;
  },
  $canvas2dRgb: function (r, g, b) {
    var c = function (v) { return Math.round(Math.max(0, Math.min(1, v)) * 255); };
    return 'rgb(' + c(r) + ',' + c(g) + ',' + c(b) + ')';
  },
  halvorn_canvas_save__deps: ['$canvas2d'],
  halvorn_canvas_save: function () { var c = canvas2d(); if (c) c.save(); },
  halvorn_canvas_restore__deps: ['$canvas2d'],
  halvorn_canvas_restore: function () { var c = canvas2d(); if (c) c.restore(); },
  halvorn_canvas_colour__deps: ['$canvas2d', '$canvas2dRgb'],
  halvorn_canvas_colour: function (r, g, b) {
    var c = canvas2d();
    if (c) c.fillStyle = c.strokeStyle = canvas2dRgb(r, g, b);
  },
  halvorn_canvas_paint__deps: ['$canvas2d'],
  halvorn_canvas_paint: function () {
    var c = canvas2d();
    if (!c) return;
    c.save();
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.fillRect(0, 0, c.canvas.width, c.canvas.height);
    c.restore();
  },
  halvorn_canvas_begin_path__deps: ['$canvas2d'],
  halvorn_canvas_begin_path: function () { var c = canvas2d(); if (c) c.beginPath(); },
  halvorn_canvas_move_to__deps: ['$canvas2d'],
  halvorn_canvas_move_to: function (x, y) { var c = canvas2d(); if (c) c.moveTo(x, y); },
  halvorn_canvas_line_to__deps: ['$canvas2d'],
  halvorn_canvas_line_to: function (x, y) { var c = canvas2d(); if (c) c.lineTo(x, y); },
  halvorn_canvas_close_path__deps: ['$canvas2d'],
  halvorn_canvas_close_path: function () { var c = canvas2d(); if (c) c.closePath(); },
  halvorn_canvas_rectangle__deps: ['$canvas2d'],
  halvorn_canvas_rectangle: function (x, y, w, h) { var c = canvas2d(); if (c) c.rect(x, y, w, h); },
  halvorn_canvas_arc__deps: ['$canvas2d'],
  halvorn_canvas_arc: function (x, y, r, from, to, negative) {
    var c = canvas2d();
    if (c) c.arc(x, y, r, from, to, !!negative);
  },
  halvorn_canvas_fill__deps: ['$canvas2d'],
  halvorn_canvas_fill: function (keepPath) {
    var c = canvas2d();
    if (!c) return;
    c.fill();
    if (!keepPath) c.beginPath();
  },
  halvorn_canvas_stroke__deps: ['$canvas2d'],
  halvorn_canvas_stroke: function () {
    var c = canvas2d();
    if (!c) return;
    c.stroke();
    c.beginPath();
  },
  halvorn_canvas_line_width__deps: ['$canvas2d'],
  halvorn_canvas_line_width: function (w) { var c = canvas2d(); if (c) c.lineWidth = w; },
  halvorn_canvas_line_join__deps: ['$canvas2d'],
  halvorn_canvas_line_join: function (join) {
    var c = canvas2d();
    if (c) c.lineJoin = ['miter', 'round', 'bevel'][join] || 'miter';
  },
  halvorn_canvas_line_cap__deps: ['$canvas2d'],
  halvorn_canvas_line_cap: function (cap) {
    var c = canvas2d();
    if (c) c.lineCap = ['butt', 'round', 'square'][cap] || 'butt';
  },
  halvorn_canvas_dash__deps: ['$canvas2d'],
  halvorn_canvas_dash: function (dashes, count, offset) {
    var c = canvas2d();
    if (!c) return;
    var list = [];
    for (var i = 0; i < count; i++) list.push(HEAPF64[(dashes >> 3) + i]);
    c.setLineDash(list);
    c.lineDashOffset = offset;
  },
  halvorn_canvas_translate__deps: ['$canvas2d'],
  halvorn_canvas_translate: function (x, y) { var c = canvas2d(); if (c) c.translate(x, y); },
  halvorn_canvas_rotate__deps: ['$canvas2d'],
  halvorn_canvas_rotate: function (a) { var c = canvas2d(); if (c) c.rotate(a); },

  // Text in the app's one font ("Noto Sans CJK SC", as on Linux, else the
  // phone's Chinese sans-serif); sizes in the canvas's units.
  $textFont: function (size) {
    return size + 'px "Noto Sans CJK SC", "Noto Sans SC", "PingFang SC", sans-serif';
  },
  halvorn_canvas_font__deps: ['$canvas2d', '$textFont'],
  halvorn_canvas_font: function (size, bold) {
    var c = canvas2d();
    if (c) c.font = (bold ? 'bold ' : '') + textFont(size);
  },
  // Width, ascent and descent of the text's line box into out[0..2].
  halvorn_canvas_measure__deps: ['$canvas2d'],
  halvorn_canvas_measure: function (text, out) {
    var c = canvas2d();
    var m = c ? c.measureText(UTF8ToString(text)) : null;
    HEAPF64[out >> 3] = m ? m.width : 0;
    HEAPF64[(out >> 3) + 1] = m ? m.fontBoundingBoxAscent : 0;
    HEAPF64[(out >> 3) + 2] = m ? m.fontBoundingBoxDescent : 0;
  },
  halvorn_canvas_text__deps: ['$canvas2d'],
  halvorn_canvas_text: function (text, x, baseline) {
    var c = canvas2d();
    if (!c) return;
    c.textBaseline = 'alphabetic';
    c.textAlign = 'left';
    c.fillText(UTF8ToString(text), x, baseline);
  },

  // The renderer's text service (platform/web/CanvasTextRasterizer.cpp):
  // lays out a text in device pixels, word-wrapped (and within a word by
  // character) to boxWidth when that is above 0, each line aligned (0 left,
  // 1 centre, 2 right) in the box. out[0..5]: text width (from the box's
  // left edge), text height, caret x, caret top, caret height, ascent. The
  // layout is kept for the next halvorn_text_draw.
  $textLayout: { canvas: null, lines: [], ascent: 0, lineHeight: 0 },
  halvorn_text_layout__deps: ['$textLayout', '$textFont'],
  halvorn_text_layout: function (text, size, boxWidth, align, out) {
    var L = textLayout;
    if (!L.canvas) L.canvas = document.createElement('canvas');
    var c = L.canvas.getContext('2d');
    c.font = textFont(size);
    var probe = c.measureText('Hg');
    L.ascent = probe.fontBoundingBoxAscent;
    L.lineHeight = probe.fontBoundingBoxAscent + probe.fontBoundingBoxDescent;
    var width = function (s) { return c.measureText(s).width; };
    var lines = [];
    UTF8ToString(text).split('\n').forEach(function (paragraph) {
      if (boxWidth <= 0 || width(paragraph) <= boxWidth) { lines.push(paragraph); return; }
      var line = '';
      // Words with the spaces after them; a word wider than the box breaks by character.
      (paragraph.match(/\S+\s*|\s+/g) || ['']).forEach(function (word) {
        if (width(line + word.trimEnd()) <= boxWidth) { line += word; return; }
        if (line) { lines.push(line.trimEnd()); line = ''; }
        Array.from(word).forEach(function (ch) {
          if (line && width(line + ch) > boxWidth && ch.trim()) { lines.push(line); line = ''; }
          line += ch;
        });
      });
      lines.push(line.trimEnd());
    });
    var textWidth = 0;
    L.lines = lines.map(function (s) {
      var w = width(s);
      var x = boxWidth > 0 ? (align === 1 ? (boxWidth - w) / 2 : align === 2 ? boxWidth - w : 0) : 0;
      textWidth = Math.max(textWidth, x + w);
      return { text: s, x: x, w: w };
    });
    var last = L.lines[L.lines.length - 1];
    var f = out >> 3;
    HEAPF64[f] = Math.ceil(textWidth);
    HEAPF64[f + 1] = Math.ceil(L.lines.length * L.lineHeight);
    HEAPF64[f + 2] = last.x + last.w;
    HEAPF64[f + 3] = (L.lines.length - 1) * L.lineHeight;
    HEAPF64[f + 4] = L.lineHeight;
    HEAPF64[f + 5] = L.ascent;
  },
  // Draws the kept layout in white into a width x height bitmap, its top
  // `top` pixels down, and writes the coverage (alpha) of each pixel, top
  // row first, to `alpha`.
  halvorn_text_draw__deps: ['$textLayout', '$textFont'],
  halvorn_text_draw: function (size, width, height, top, alpha) {
    var L = textLayout;
    L.canvas.width = width;
    L.canvas.height = height;
    var c = L.canvas.getContext('2d', { willReadFrequently: true });
    c.clearRect(0, 0, width, height);
    c.font = textFont(size);
    c.fillStyle = '#fff';
    c.textBaseline = 'alphabetic';
    L.lines.forEach(function (line, i) { c.fillText(line.text, line.x, top + i * L.lineHeight + L.ascent); });
    var pixels = c.getImageData(0, 0, width, height).data;
    for (var i = 0, n = width * height; i < n; i++) HEAPU8[alpha + i] = pixels[4 * i + 3];
  },
});

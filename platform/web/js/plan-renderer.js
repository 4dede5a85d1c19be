// The 2D plan renderer plug-in ("com.nimbrel.layout2d.LayoutDraw2D") of the
// page: the calls of the Linux plug-in, the page painted on a Canvas
// 2D canvas by the module's plan drawing (the Linux plug-in's own code,
// whose Cairo calls the browser build draws on Canvas 2D), the image a PNG
// of that canvas, and save() the album: the share sheet or a download.
// Calls out of order never fail: before init (or after destroy) Set,
// addPoint and draw are ignored with a log line; getBitmap is empty and
// save false until draw has run.
import { saveToAlbum } from './album.js';

// PlanDrawing's page limits: a side out of 1..4096 is clamped into it.
const MAX_SIDE = 4096;
const side = (v) => Math.max(1, Math.min(MAX_SIDE, Math.trunc(Number(v) || 0)));

// Paints `plan` ({width, height, angle, minText, name, address, dateTime, points}) on
// a new canvas of its size; returns the canvas.
export function paintPlan(module, plan) {
  const canvas = document.createElement('canvas');
  canvas.width = side(plan.width);
  canvas.height = side(plan.height);
  module.halvornCanvas2d = canvas.getContext('2d');
  try {
    module.ccall('halvorn_paint_plan', null, ['string'], [JSON.stringify({ ...plan, width: canvas.width, height: canvas.height })]);
  } finally {
    module.halvornCanvas2d = null;
  }
  return canvas;
}

export function planRendererClass(module) {
  return class PlanRenderer {
    constructor() {
      this.plan = null;
      this.png = new Uint8Array();
    }

    init(width, height, angle) {
      this.plan = { width, height, angle, minText: 0, name: '', address: '', dateTime: '', points: [] };
      this.png = new Uint8Array();
    }

    // The least text size of the plan, in image pixels.
    setMinTextSize(pixels) {
      if (this.started('setMinTextSize')) this.plan.minText = Number(pixels) || 0;
    }

    started(call) {
      if (!this.plan) console.warn('LayoutDraw2D: ' + call + ' before init: ignored');
      return !!this.plan;
    }

    Set(name, address, dateTime) {
      if (this.started('Set')) Object.assign(this.plan, { name, address, dateTime });
    }

    addPoint(name, x, y, groupID) {
      if (this.started('addPoint')) this.plan.points.push({ name, x, y, groupID });
    }

    draw() {
      if (!this.started('draw')) return;
      // The bridge's calls are synchronous: the PNG is read from the data URL.
      const base64 = paintPlan(module, this.plan).toDataURL('image/png').split(',')[1];
      this.png = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    }

    getBitmap() {
      return this.png;
    }

    // Where plan metres land on the image drawn: "x0 y0 scale" as bytes.
    getFit() {
      if (!this.plan || !this.png.length) return new Uint8Array();
      const plan = { ...this.plan, width: side(this.plan.width), height: side(this.plan.height) };
      return new TextEncoder().encode(module.ccall('halvorn_plan_fit', 'string', ['string'], [JSON.stringify(plan)]));
    }

    save() {
      if (!this.png.length) return false;
      return saveToAlbum(this.png, this.plan ? this.plan.name : '');
    }

    destroy() {
      this.plan = null;
      this.png = new Uint8Array();
    }
  };
}

// The 2D plan renderer plug-in ("com.nimbrel.layout2d.LayoutDraw2D") drawn
// with Canvas 2D. The seven calls and their rules are those of the Linux
// plug-in: calls out of order never fail (before init, or after destroy,
// Set, addPoint and draw are ignored with a log line; getBitmap is empty and
// save false until draw has run).
import { drawPlan } from './plan-drawing.js';
import { saveToAlbum } from './album.js';

export class PlanRenderer {
  constructor() {
    this.plan = null;
    this.png = new Uint8Array();
  }

  init(width, height, angle) {
    const clamp = (v) => Math.max(16, Math.min(8192, Math.round(v)));
    this.plan = { width: clamp(width), height: clamp(height), angle, name: '', address: '', dateTime: '', points: [] };
    this.png = new Uint8Array();
    this.canvas = null;
  }

  started(call) {
    if (!this.plan) console.warn('LayoutDraw2D: ' + call + ' before init: ignored');
    return !!this.plan;
  }

  Set(name, address, dateTime) {
    if (!this.started('Set')) return;
    Object.assign(this.plan, { name, address, dateTime });
  }

  addPoint(name, x, y, groupID) {
    if (!this.started('addPoint')) return;
    this.plan.points.push({ name, x, y, groupID });
  }

  draw() {
    if (!this.started('draw')) return;
    const canvas = document.createElement('canvas');
    canvas.width = this.plan.width;
    canvas.height = this.plan.height;
    drawPlan(canvas.getContext('2d'), this.plan);
    this.canvas = canvas;
    const base64 = canvas.toDataURL('image/png').split(',')[1];
    this.png = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  }

  getBitmap() {
    return this.png;
  }

  save() {
    if (!this.png.length) return false;
    return saveToAlbum(this.png, this.plan ? this.plan.name : '');
  }

  destroy() {
    this.plan = null;
    this.png = new Uint8Array();
    this.canvas = null;
  }
}

// The page of the browser build: loads the module, keeps its data folder in
// the private file system, offers the AR session (or, in a browser without
// AR, the simulated phone) and runs the app's frames.
import createHalvorn from './halvorn.js';
import { Answer, arSupport, MAX_FRAME_SECONDS, requestArSession, XrDriver } from './xr-session.js';
import { Device } from './device.js';
import { Net } from './net.js';
import { Zones } from './zones.js';
import { OpfsStore } from './opfs-store.js';
import { Plugins } from './plugins.js';
import { definePagePlugins } from './page-plugins.js';
import { SimulatedPhoneKeys } from './sim-keys.js';
import { TextEntry } from './text-entry.js';

const params = new URLSearchParams(location.search);
// ?mode=ar asks for AR even where the browser has none (it then says so);
// ?mode=sim starts the simulated phone. The address service and its key are
// settings (settings.json in the data folder: halvorn.saveSettings below),
// never taken from the address bar, which a link could point elsewhere.
const mode = params.get('mode');

const canvas = document.getElementById('screen');
const overlay = document.getElementById('overlay');
const startPanel = document.getElementById('start');
const startAr = document.getElementById('start-ar');
const startSim = document.getElementById('start-sim');
const startNote = document.getElementById('start-note');

const state = { booted: false, ended: false, frames: 0, appTime: 0, xr: null, loop: 0, answer: null };
// ?step=SECONDS: every frame advances the app's clock by exactly that much,
// whatever the time between frames (for tests on a slow machine, whose
// steps then count in the app's seconds: state.appTime).
const fixedStep = Number(params.get('step')) > 0 ? Number(params.get('step')) : 0;

function fitCanvas() {
  const dpr = window.devicePixelRatio || 1;
  const w = Math.round(canvas.clientWidth * dpr), h = Math.round(canvas.clientHeight * dpr);
  if (canvas.width !== w || canvas.height !== h) {
    canvas.width = w;
    canvas.height = h;
    if (state.booted) module._halvorn_resize(w, h, dpr);
  }
}

const module = await createHalvorn({
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
});
const plugins = new Plugins();
const device = new Device(module);
const textEntry = new TextEntry(module, canvas, overlay);
module.halvorn = {
  device,
  keyboard: textEntry,
  net: new Net(module),
  zones: Zones,
  plugins,
  quit: () => {
    state.ended = true;
    // The ended panel lies in the AR overlay, which a phone shows over the
    // camera; the session ends with the app, which shows the page again.
    startPanel.hidden = true;
    document.getElementById('ended').hidden = false;
    state.xr?.session.end().catch(() => {});
  },
};
definePagePlugins(plugins, module);
// Storage that refuses a file later (quota): the app stops saving (its
// saves then fail as a failed save does), and the page says so over the
// app for a while, letting touches through to it.
const storageLost = document.getElementById('storage-lost');
const STORAGE_LOST_SECONDS = 12;
const store = new OpfsStore(module, '/data', () => {
  module._halvorn_storage_lost();
  storageLost.hidden = false;
  setTimeout(() => { storageLost.hidden = true; }, STORAGE_LOST_SECONDS * 1000);
});
const stored = await store.load();
store.watch();

function boot(simulated, fieldOfView) {
  if (state.booted) return;
  fitCanvas();
  if (!module._halvorn_boot(simulated ? 1 : 0, canvas.width, canvas.height, fieldOfView, store.available ? 1 : 0,
    window.devicePixelRatio || 1)) {
    startNote.textContent = 'Halvorn 无法启动：原因见浏览器的控制台。';
    return;
  }
  state.booted = true;
  device.start();
  addEventListener('resize', fitCanvas);
  listenToTouches();
  listenToBack();
}

// The browser's back is the phone's back key, which the app handles by its
// own rule (it may ask first). The page keeps one history entry of its own
// for it: back takes it, the app gets the key (down before its next frame,
// up after it) and the entry is put back, until the app has ended.
function listenToBack() {
  history.pushState({ halvorn: 'back' }, '');
  addEventListener('popstate', () => {
    if (state.ended) return;
    module._halvorn_key(1);
    state.backHeld = true;
    history.pushState({ halvorn: 'back' }, '');
  });
}

// One app frame, drawn into `framebuffer` (a WebGLFramebuffer; null: the
// canvas) at `viewport` ([x, y, width, height] in its pixels).
function frame(dt, framebuffer = null, viewport = [0, 0, canvas.width, canvas.height]) {
  if (state.ended) return;
  if (fixedStep) dt = fixedStep;
  state.frames++;
  state.appTime += dt;
  module._halvorn_frame(dt, framebufferId(framebuffer), ...viewport);
  if (state.backHeld) {
    state.backHeld = false;
    module._halvorn_key(0);
  }
}

// The module's OpenGL name of a framebuffer the page got from WebXR, made
// known to the module's GL layer on first use.
function framebufferId(framebuffer) {
  if (!framebuffer) return 0;
  const GL = module.GL;
  if (!framebuffer.name) {
    framebuffer.name = GL.getNewId(GL.framebuffers);
    GL.framebuffers[framebuffer.name] = framebuffer;
  }
  return framebuffer.name;
}

// The window's frames, whenever no XR session drives them.
function windowLoop() {
  let last = null;
  const tick = (t) => {
    state.loop = requestAnimationFrame(tick);
    if (state.xr) return;
    const dt = last === null ? 1 / 60 : Math.min(MAX_FRAME_SECONDS, (t - last) / 1000);
    last = t;
    if (state.booted) frame(dt);
  };
  state.loop = requestAnimationFrame(tick);
}

function listenToTouches() {
  const fingers = new Map();
  const pixel = (e) => {
    const r = canvas.getBoundingClientRect();
    const sx = canvas.width / r.width, sy = canvas.height / r.height;
    return [(e.clientX - r.left) * sx, canvas.height - (e.clientY - r.top) * sy];
  };
  // On the document: a WebXR emulator may move the canvas elsewhere in the page.
  document.addEventListener('pointerdown', (e) => {
    if (!startPanel.hidden || e.target.closest?.('#ended') || textEntry.owns(e)) return;
    let id = 0;
    while ([...fingers.values()].includes(id)) id++;
    fingers.set(e.pointerId, id);
    module._halvorn_touch(0, id, ...pixel(e));
    e.preventDefault();
    try {
      e.target.setPointerCapture(e.pointerId);  // a finger that leaves the screen's edge still ends
    } catch { /* a pointer the browser cannot capture */ }
  });
  document.addEventListener('pointermove', (e) => {
    if (fingers.has(e.pointerId)) module._halvorn_touch(1, fingers.get(e.pointerId), ...pixel(e));
  });
  const end = (kind) => (e) => {
    if (!fingers.has(e.pointerId)) return;
    module._halvorn_touch(kind, fingers.get(e.pointerId), ...pixel(e));
    fingers.delete(e.pointerId);
  };
  document.addEventListener('pointerup', end(2));
  document.addEventListener('pointercancel', end(3));
}

async function startArSession() {
  startAr.disabled = true;
  const result = await requestArSession(overlay);
  state.answer = result.answer;
  module._halvorn_xr_session_answer(result.answer, result.planeDetection ? 1 : 0);
  startPanel.hidden = true;
  if (result.answer !== Answer.GRANTED) {
    // The app shows the failure in its own dialog.
    if (!state.booted) boot(false, 60);
    else module._halvorn_pause(0);
    return;
  }
  const gl = canvas.getContext('webgl2', { xrCompatible: true, alpha: true });
  const resuming = state.booted;
  state.xr = new XrDriver(module, result.session, gl, (dt, framebuffer, viewport) => {
    if (!state.booted) boot(false, 0);  // 0: the session's own field of view
    frame(dt, framebuffer, viewport);
  }, () => {
    state.xr = null;
    if (state.ended) return;
    module._halvorn_xr_session_ended();
    module._halvorn_pause(1);
    startAr.textContent = '返回 AR';
    startAr.disabled = false;
    startPanel.hidden = false;
  });
  await state.xr.start();
  if (resuming) module._halvorn_pause(0);
  device.probeTorch();
}

function startSimulated() {
  startPanel.hidden = true;
  boot(true, 60);
  new SimulatedPhoneKeys(module).start();
}

windowLoop();
const support = await arSupport();
// What the start panel says: why there is no AR, and whether layouts are kept.
const notes = [];
if (!window.isSecureContext) {
  notes.push('此页面不是通过安全连接（HTTPS）打开的，浏览器在这里不提供 AR，也不提供存储：请用 https:// 地址打开。');
} else if (support !== 'yes') {
  notes.push('此浏览器不支持 AR（WebXR immersive-ar）。');
}
if (!store.available) {
  notes.push(window.isSecureContext
    ? '测量的户型不会被保存：浏览器不允许此页面使用存储（例如无痕浏览）。'
    : '测量的户型不会被保存：没有安全连接就没有存储。');
}
if (mode === 'sim') {
  startSimulated();
} else if (support === 'yes' || mode === 'ar') {
  startAr.disabled = false;
  startAr.addEventListener('click', startArSession);
} else {
  startAr.hidden = true;
  startSim.hidden = false;
  notes.push('可以在模拟手机上试用 Halvorn：W/S 前进后退，A/D 左右平移，Q/E 放低和抬高手机，' +
    '方向键转动和俯仰手机，Esc 是返回键。');
  startSim.addEventListener('click', startSimulated);
}
startNote.textContent = notes.join(' ');

// For the browser test and for a curious developer's console.
window.halvorn = {
  state,
  module,
  store,
  stored,
  support,
  visibleTexts: () => JSON.parse(module.UTF8ToString(module._halvorn_visible_texts())),
  elementCentre: (path) => JSON.parse(module.ccall('halvorn_element_centre', 'string', ['string'], [path])),
  // The screen pixel (origin lower left) of a plan point in metres on the 2D plan shown.
  planPoint: (x, z) => JSON.parse(module.ccall('halvorn_plan_point', 'string', ['number', 'number'], [x, z])),
  segmentTable: () => module.UTF8ToString(module._halvorn_segment_table()),
  // Writes the app's settings (e.g. {geocoderUrl, geocoderKey}) into
  // settings.json of the data folder, replacing it; read when the app starts.
  saveSettings: (values) => store.replaceFile('settings.json', JSON.stringify(values)),
  ready: true,
};
console.log('halvorn: page ready (' + stored + ' stored files, storage: ' + store.available + ', AR: ' + support + ')');

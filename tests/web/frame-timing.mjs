// The browser build's frame cost on the phone's 1080 x 2340 screen, in
// headless Chromium on its software GPU: the whole app played through the
// default scenario on the emulated AR phone, timed at three places:
//  - the measuring screen with the run open, its segment and label
//    following the reticle while the phone turns;
//  - the measuring screen with the room measured, the phone turning;
//  - the 3D view lit by the sun, with shadows, while the sun walks its day;
//  - the same for a saved layout of 500 segments (50 rooms of ten, as in
//    bench/render_bench), reopened from the start screen.
// A frame is timed from the start of its animation-frame callback (the
// app's step and its draw calls) until the GPU is done (gl.finish()).
// Not a test: run it by hand after `make web`:
//   node tests/web/frame-timing.mjs [frames]
// Prints, per place, the median and the 90th percentile in ms; with
// HALVORN_FRAME_SHOTS=DIR it also keeps a screenshot of each place there.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { REPO, launch, missingPieces, openPage, Player, startServer, until } from './harness.mjs';

const FRAMES = Number(process.argv[2] ?? 60);
const missing = missingPieces();
if (missing) {
  console.log(`frame-timing: skipped: ${missing}`);
  process.exit(0);
}

// Wraps the page's animation frames (the emulated XR session's come from
// them too) so that each callback is timed until the GPU has finished; the
// callbacks of one frame (same timestamp) add up to its time.
function timeFrames() {
  const raf = window.requestAnimationFrame.bind(window);
  const byFrame = new Map();
  window.frameTimes = { clear: () => byFrame.clear(), list: () => [...byFrame.values()] };
  window.requestAnimationFrame = (callback) => raf((t) => {
    const t0 = performance.now();
    callback(t);
    document.getElementById('screen')?.getContext('webgl2')?.finish();
    byFrame.set(t, (byFrame.get(t) ?? 0) + performance.now() - t0);
  });
}

const toXr = ([x, y, z]) => [x, y, -z];

// FRAMES frames while the phone turns a little each frame, from `from`
// looking at `at`, the aim moving along x by `sweep` metres over them.
async function timeTurning(page, player, from, at, sweep) {
  await page.evaluate(() => window.frameTimes.clear());
  for (let i = 0; i < FRAMES; ++i) {
    const aim = [at[0] + (sweep * i) / FRAMES, at[1], at[2]];
    await player.look(from, aim, 0);
  }
  return page.evaluate(() => window.frameTimes.list());
}

async function timeStill(page, player) {
  await page.evaluate(() => window.frameTimes.clear());
  await player.appWait(0, FRAMES);
  return page.evaluate(() => window.frameTimes.list());
}

const SHOTS = process.env.HALVORN_FRAME_SHOTS;
async function shoot(page, name) {
  if (SHOTS) await page.screenshot({ path: join(SHOTS, name.replace(/[^a-z0-9]+/gi, '-') + '.png') });
}

function summary(name, times) {
  const sorted = times.slice(2).sort((a, b) => a - b);  // the first frames still upload
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  console.log(`${name}: ${sorted.length} frames, median ${at(0.5).toFixed(1)} ms, 90% ${at(0.9).toFixed(1)} ms`);
}

// A layout file of 50 rooms of ten segments in a grid.
function layoutOf500() {
  const room = [['墙', 0, 0, 1.5, 0], ['单开门', 1.5, 0, 2.5, 0], ['墙', 2.5, 0, 4, 0], ['墙', 4, 0, 4, 1],
    ['窗', 4, 1, 4, 2.5], ['墙', 4, 2.5, 4, 3], ['落地窗', 4, 3, 2.5, 3], ['墙', 2.5, 3, 0, 3],
    ['推拉门', 0, 3, 0, 1.5], ['墙', 0, 1.5, 0, 0]];
  const lines = [];
  for (let r = 0; r < 50; ++r) {
    const ox = 5 * (r % 10), oz = 4 * Math.floor(r / 10);
    for (const [tool, x0, z0, x1, z1] of room)
      lines.push(`    <Line name="${tool}" id="${r}">\n      <Start x="${ox + x0}" y="0" z="${oz + z0}" />\n` +
        `      <End x="${ox + x1}" y="0" z="${oz + z1}" />\n    </Line>`);
  }
  return '\ufeff<?xml version="1.0" encoding="UTF-8"?>\n<Layout>\n' +
    '  <Attribute name="五百段" address="" time="2026-06-21 09:00:00" angle="0" longtitude="114.40957" latitude="30.460993" />\n' +
    `  <Data>\n${lines.join('\n')}\n  </Data>\n</Layout>\n`;
}

async function time3dOf500(browser, origin) {
  const page = await openPage(browser, origin + '/?step=0.0166667', {}, async (p) => p.evaluateOnNewDocument(timeFrames));
  await page.evaluate(async (text) => {
    const dir = await (await navigator.storage.getDirectory()).getDirectoryHandle('halvorn-data', { create: true });
    const writable = await (await dir.getFileHandle('20260621090000.yxml', { create: true })).createWritable();
    await writable.write(text);
    await writable.close();
  }, layoutOf500());
  await page.reload();
  await page.waitForFunction(() => window.halvorn && window.halvorn.ready);
  await page.click('#start-ar');
  await until(page, () => window.halvorn.state.booted && window.halvorn.state.xr !== null);
  const player = new Player(page);
  await player.expectText('五百段', 10);
  await player.press('Item');
  await player.appWait(0.5);
  await player.press('Layout3DButton');
  await player.appWait(1.0);
  const times = await timeStill(page, player);
  await shoot(page, '3D view, 500 segments');
  return times;
}

const browser = await launch();
const { server, origin } = await startServer();
try {
  const page = await openPage(browser, origin + '/?step=0.0166667', {}, async (p) => p.evaluateOnNewDocument(timeFrames));
  await page.click('#start-ar');
  await until(page, () => window.halvorn.state.booted && window.halvorn.state.xr !== null);
  const player = new Player(page);
  const steps = JSON.parse(readFileSync(join(REPO, 'assets/scenarios/whole-app.json'), 'utf8')).steps;
  for (const [i, step] of steps.entries()) {
    if (step.shot) continue;
    if (i === 9) {
      summary('measuring, run open', await timeTurning(page, player, [-1.422, 1.4, -1.138], [-1.5, 0, -0.8], 1.0));
      await shoot(page, 'measuring, run open');
    }
    if (step.press === 'LayoutButton') {
      summary('measuring, room measured', await timeTurning(page, player, [0.2, 1.5, -0.5], [-0.5, 0, -1.6], 1.0));
      await shoot(page, 'measuring, room measured');
    }
    if (step.press === 'RoamingButton') {
      summary('3D view, sun walking', await timeStill(page, player));
      await shoot(page, '3D view');
      break;
    }
    if (step.waitGone) {
      await player.press('Inputs/Panel/OkButton').catch(() => {});
      continue;
    }
    if (step.press === 'Inputs/Panel/OkButton' || step.press === 'SaveButton' || step.press === 'Dialog/Panel/OkButton' ||
        step.expectText === '文件成功保存至系统相簿！') continue;
    await player.play(step);
  }
  summary('3D view, 500 segments, sun walking', await time3dOf500(browser, origin));
  console.log(`browser: ${await browser.version()}`);
} finally {
  await browser.close();
  server.close();
}

// The browser's 2D plan renderer (platform/web/js/plan-renderer.js): the
// page drawn on Canvas 2D must look like the Linux plug-in's Cairo picture
// of the same plan, and its calls keep the plug-in's rules when they come
// out of order.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, existsSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { REPO, launch, missingPieces, openPage, SMALL_PHONE_VIEWPORT, startServer } from './harness.mjs';

const missing = missingPieces();
const LINUX = process.env.HALVORN_LINUX_BUILD ?? join(REPO, 'build', 'halvorn');
const SHOTS = process.env.HALVORN_WEB_SHOTS ?? mkdtempSync(join(tmpdir(), 'halvorn-web-shots-'));
let browser, served, page;

before(async () => {
  if (missing) return;
  served = await startServer();
  browser = await launch();
  page = await openPage(browser, served.origin + '/', null, async () => {}, SMALL_PHONE_VIEWPORT);
});
after(async () => {
  await browser?.close();
  served?.server.close();
});

// The Linux demo's plan: its points (as the app hands them to the renderer),
// the saved layout's texts and angle, the least text size the view asks
// for (12 points on the demo's phone, 3 UI pixels a point), and the plan
// image it saved.
function linuxPlan() {
  const folder = mkdtempSync(join(tmpdir(), 'halvorn-plan-test-'));
  const out = execFileSync(LINUX, ['demo', '--verbose', '--data', join(folder, 'data'), '--album', join(folder, 'album')],
    { encoding: 'utf8', cwd: folder, stdio: ['ignore', 'pipe', 'pipe'] });
  const points = [];
  for (const [, group, list] of out.matchAll(/^ {2}group (\d+): (.*)$/gm))
    for (const [, name, x, y] of list.matchAll(/(\S+?)\((-?[\d.]+), (-?[\d.]+)\)/g))
      points.push({ name, x: Number(x), y: Number(y), groupID: Number(group) });
  const layoutFile = readdirSync(join(folder, 'data')).find((n) => n.endsWith('.yxml'));
  const attribute = readFileSync(join(folder, 'data', layoutFile), 'utf8').match(/<Attribute ([^>]*)\/>/)[1];
  const attr = (key) => attribute.match(new RegExp(`\\b${key}="([^"]*)"`))[1];
  const album = join(folder, 'album', readdirSync(join(folder, 'album'))[0]);
  return {
    plan: { angle: -Number(attr('angle')), minText: 36, name: attr('name'), address: attr('address'), dateTime: attr('time'),
      points },
    png: readFileSync(album),
  };
}

test('the Canvas 2D plan looks like the Cairo plan of the same layout', {
  skip: missing ?? (!existsSync(LINUX) && `no Linux build at ${LINUX} (make build)`),
}, async () => {
  const { plan, png } = linuxPlan();
  assert.ok(plan.points.length >= 8, `the demo's plan points: ${JSON.stringify(plan.points)}`);
  const result = await page.evaluate(async (plan, cairoBase64) => {
    const { paintPlan } = await import('./plan-renderer.js');
    const cairo = await createImageBitmap(new Blob([Uint8Array.from(atob(cairoBase64), (c) => c.charCodeAt(0))]));
    const canvas = paintPlan(window.halvorn.module, { ...plan, width: cairo.width, height: cairo.height });
    const mine = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const other = document.createElement('canvas');
    other.width = cairo.width;
    other.height = cairo.height;
    const c = other.getContext('2d');
    c.drawImage(cairo, 0, 0);
    const theirs = c.getImageData(0, 0, cairo.width, cairo.height).data;
    let differing = 0, inked = 0;
    for (let i = 0; i < mine.length; i += 4) {
      const d = Math.max(Math.abs(mine[i] - theirs[i]), Math.abs(mine[i + 1] - theirs[i + 1]), Math.abs(mine[i + 2] - theirs[i + 2]));
      if (d > 64) differing++;
      if (theirs[i] < 200) inked++;
    }
    return { differing, inked, pixels: mine.length / 4, png: canvas.toDataURL('image/png').split(',')[1] };
  }, plan, png.toString('base64'));
  writeFileSync(join(SHOTS, 'plan-canvas2d.png'), Buffer.from(result.png, 'base64'));
  writeFileSync(join(SHOTS, 'plan-cairo.png'), png);
  // Only the glyphs' edges (another rasteriser) may differ: about 0.34 % of
  // the page here (texts of 12 points), where a north arrow turned the wrong
  // way adds 0.08 %.
  assert.ok(result.inked > 0.05 * result.pixels, `the Cairo plan has ink: ${result.inked} of ${result.pixels}`);
  assert.ok(result.differing < 0.004 * result.pixels,
    `${result.differing} of ${result.pixels} pixels differ (${(100 * result.differing / result.pixels).toFixed(2)} %); see ${SHOTS}`);
});

test('the renderer\'s calls out of order never fail and give nothing', { skip: missing ?? false }, async () => {
  const got = await page.evaluate(() => {
    const plugins = window.halvorn.module.halvorn.plugins;
    const name = 'com.nimbrel.layout2d.LayoutDraw2D';
    const run = (calls) => {
      const handle = plugins.create(name);
      const answers = calls.map(([method, ...args]) => JSON.parse(plugins.call(handle, method, args)));
      plugins.drop(handle);
      return answers;
    };
    return {
      beforeInit: run([['setMinTextSize', 36], ['addPoint', '墙', 0, 0, 0], ['draw'], ['getBitmap'], ['save']]),
      afterDestroy: run([['init', 100, 100, 0], ['draw'], ['destroy'], ['getBitmap'], ['save'], ['draw'], ['getBitmap']]),
      oversized: run([['init', 100000, -5, 0], ['draw'], ['getBitmap']]),
      unknown: run([['rotate', 1]]),
    };
  });
  const png = (b64) => Buffer.from(b64, 'base64');
  const size = (b64) => [png(b64).readUInt32BE(16), png(b64).readUInt32BE(20)];
  assert.deepEqual(got.beforeInit, [{ result: null }, { result: null }, { result: null }, { result: '' }, { result: false }]);
  assert.deepEqual(got.afterDestroy.slice(2), [{ result: null }, { result: '' }, { result: false }, { result: null }, { result: '' }]);
  assert.deepEqual(size(got.oversized[2].result), [4096, 1], 'sides are clamped into 1..4096 as on Linux');
  assert.match(got.unknown[0].exception, /^java\.lang\.NoSuchMethodError: rotate/);
});

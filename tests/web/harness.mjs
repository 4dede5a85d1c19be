// Shared pieces of the browser tests: the built page served on 127.0.0.1,
// headless Chromium (Debian's, driven by puppeteer-core), the emulated AR
// phone, and the steps of a scenario file played against the page the way
// the Linux scenario driver plays them against the simulated phone.
import { readFileSync, existsSync } from 'node:fs';
import { before, after } from 'node:test';
import { fileURLToPath } from 'node:url';
import { dirname, join } from 'node:path';
import esbuild from 'esbuild';
import puppeteer from 'puppeteer-core';
import { serve } from '../../web/serve.mjs';
import { semRoomFrom } from './sem-room.mjs';

export const REPO = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const BUILD = process.env.HALVORN_WEB_BUILD ?? join(REPO, 'build-web');
export const CHROMIUM = process.env.HALVORN_CHROMIUM ?? '/usr/bin/chromium';
// The phone of the Linux demo: 1080 x 2340 pixels.
export const PHONE_VIEWPORT = { width: 360, height: 780, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// A phone of 720 x 1560 pixels, for tests that do not compare with the
// Linux screen: the software GPU draws its frames twice as fast.
export const SMALL_PHONE_VIEWPORT = { ...PHONE_VIEWPORT, deviceScaleFactor: 2 };

export const world = JSON.parse(readFileSync(join(REPO, 'assets/worlds/room.json'), 'utf8'));

let phoneScript;
async function emulatedPhoneScript() {
  phoneScript ??= (await esbuild.build({
    entryPoints: [join(REPO, 'tests/web/emulated-phone.mjs')], bundle: true, format: 'iife', write: false,
    minify: true, logLevel: 'warning',
  })).outputFiles[0].text;
  return phoneScript;
}

export function missingPieces() {
  if (!existsSync(CHROMIUM)) return `no browser at ${CHROMIUM} (scripts/install-deps.sh web)`;
  if (!existsSync(join(BUILD, 'halvorn.wasm'))) return `no browser build in ${BUILD} (make web)`;
  return null;
}

export async function startServer() {
  const server = await serve({ root: BUILD, port: 0 });
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
}

// extraArgs: more Chromium switches.
export async function launch(extraArgs = []) {
  return puppeteer.launch({
    executablePath: CHROMIUM,
    headless: 'new',
    args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', ...extraArgs],
  });
}

// A host name that the browser launched with INSECURE_HOST_ARGS sends to
// 127.0.0.1: a page served from it is no secure context, as a page opened
// over plain HTTP from a network address is not.
export const INSECURE_HOST = 'halvorn-lan.test';
export const INSECURE_HOST_ARGS = [`--host-resolver-rules=MAP ${INSECURE_HOST} 127.0.0.1`];

// A phone-sized page whose console is kept in page.log. phone: options of
// the emulated AR phone (emulated-phone.mjs), or null for a browser without AR.
// prepare(page): runs before the page is opened (permissions, overrides).
// viewport: the page's size (PHONE_VIEWPORT, whose screen is the Linux demo's).
export async function openPage(browser, url, phone = {}, prepare = async () => {}, viewport = PHONE_VIEWPORT) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await prepare(page);
  page.log = [];
  page.on('console', (m) => page.log.push(m.text()));
  page.on('pageerror', (e) => page.log.push('page error: ' + e.message));
  await page.setViewport(viewport);
  if (phone) {
    const options = { room: semRoomFrom(world), fovyDegrees: world.camera.fieldOfView, ...phone };
    await page.evaluateOnNewDocument(`${await emulatedPhoneScript()}\ninstallHalvornPhone(${JSON.stringify(options)});`);
  } else {
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(navigator, 'xr', { value: undefined });
    });
  }
  await page.goto(url);
  await page.waitForFunction(() => window.halvorn && window.halvorn.ready, { timeout: 30000 });
  return page;
}


// Waits until `fn` (run in the page) returns something truthy.
export async function until(page, fn, arg, timeoutMs = 10000) {
  const handle = await page.waitForFunction(fn, { timeout: timeoutMs, polling: 50 }, arg);
  return handle.jsonValue();
}

// --- scenario steps, as the Linux scenario driver plays them

// Quaternion (WebXR space) of a camera at `from` looking at `at`, upright.
export function lookRotation(from, at) {
  const f = [at[0] - from[0], at[1] - from[1], at[2] - from[2]];
  const n = Math.hypot(...f);
  const z = f.map((c) => -c / n);  // a WebXR camera looks along -z
  let x = [z[2], 0, -z[0]];       // up x z, normalised
  const xn = Math.hypot(...x);
  x = x.map((c) => c / xn);
  const y = [z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]];
  const [m00, m10, m20] = x, [m01, m11, m21] = y, [m02, m12, m22] = z;
  const t = m00 + m11 + m22;
  if (t > 0) {
    const s = 0.5 / Math.sqrt(t + 1);
    return { x: (m21 - m12) * s, y: (m02 - m20) * s, z: (m10 - m01) * s, w: 0.25 / s };
  }
  if (m00 > m11 && m00 > m22) {
    const s = 2 * Math.sqrt(1 + m00 - m11 - m22);
    return { x: 0.25 * s, y: (m01 + m10) / s, z: (m02 + m20) / s, w: (m21 - m12) / s };
  }
  if (m11 > m22) {
    const s = 2 * Math.sqrt(1 + m11 - m00 - m22);
    return { x: (m01 + m10) / s, y: 0.25 * s, z: (m12 + m21) / s, w: (m02 - m20) / s };
  }
  const s = 2 * Math.sqrt(1 + m22 - m00 - m11);
  return { x: (m02 + m20) / s, y: (m12 + m21) / s, z: 0.25 * s, w: (m10 - m01) / s };
}

// The longest real time a wait for the app's clock may take: on a machine
// whose cores are all busy, the software GPU draws the sunlit 3D view at a
// frame or two a second.
const APP_WAIT_MS = 300000;

const toXr = ([x, y, z]) => [x, y, -z];

export class Player {
  // onRestart(): opens the app again (the scenario step "restart").
  constructor(page, onRestart = null) {
    this.page = page;
    this.onRestart = onRestart;
  }

  // Waits until the app's clock has run `seconds` and at least `frames`
  // frames more, or the app has ended (a page opened with ?step= counts the
  // app's own seconds).
  async appWait(seconds, frames = 1) {
    const { appTime, count } = await this.page.evaluate(() => ({ appTime: window.halvorn.state.appTime, count: window.halvorn.state.frames }));
    // An app that has ended runs no more frames.
    await until(this.page, ([t, n]) => window.halvorn.state.ended ||
      (window.halvorn.state.appTime >= t && window.halvorn.state.frames >= n),
      [appTime + seconds, count + frames], APP_WAIT_MS);
  }

  async look(from, at, seconds) {
    const q = lookRotation(toXr(from), toXr(at));
    await this.page.evaluate((p, q) => window.halvornPhone.setPose(p, q), toXr(from), q);
    // Hit-test results follow the pose a frame later: let the app see a few frames.
    await this.appWait(seconds, 4);
  }

  // A screen pixel (origin lower left, as scenarios give them) in CSS pixels of the page.
  async cssOf([x, y]) {
    const { ratio, height } = await this.page.evaluate(() => ({ ratio: devicePixelRatio, height: innerHeight }));
    return [x / ratio, height - y / ratio];
  }

  async tap(pixel) {
    const [x, y] = await this.cssOf(pixel);
    await this.page.touchscreen.tap(x, y);
    await this.appWait(0.05, 3);
  }

  async drag(from, to, seconds) {
    const [x0, y0] = await this.cssOf(from), [x1, y1] = await this.cssOf(to);
    const ts = this.page.touchscreen;
    await ts.touchStart(x0, y0);
    const steps = Math.max(2, Math.round(seconds * 30));
    for (let i = 1; i <= steps; i++) {
      await ts.touchMove(x0 + ((x1 - x0) * i) / steps, y0 + ((y1 - y0) * i) / steps);
      await this.appWait(seconds / steps);
    }
    await ts.touchEnd();
    await this.appWait(0.05, 3);
  }

  async centreOf(name) {
    const c = await this.page.evaluate((n) => window.halvorn.elementCentre(n), name);
    if (c.error) throw new Error(c.error);
    return [c.x, c.y];
  }

  async planPixel([x, z]) {
    const c = await this.page.evaluate((x, z) => window.halvorn.planPoint(x, z), x, z);
    if (c.error) throw new Error(c.error);
    return [c.x, c.y];
  }

  async press(name) {
    await this.tap(await this.centreOf(name));
  }

  // Types into the input field `name` as a person does: a tap on the field
  // (which must give the page's text element the focus, as the phone's
  // keyboard opens for it), key events for ASCII and an IME composition for
  // anything else, then the keyboard's done key. replace: select the
  // field's text first, so the typing replaces it. paste: text put on the
  // clipboard and pasted (Ctrl+V) before the typing (a secure page, whose
  // origin may write the clipboard).
  async type(name, text, { replace = false, paste = '' } = {}) {
    await this.press(name);
    await until(this.page, () => document.activeElement?.id === 'text-entry', undefined, 5000)
      .catch(() => { throw new Error(`tapping ${name} gave no text element the focus`); });
    if (replace) {
      await this.page.keyboard.down('Control');
      await this.page.keyboard.press('KeyA');
      await this.page.keyboard.up('Control');
      await this.page.keyboard.press('Backspace');
    }
    if (paste) {
      await this.page.browserContext().overridePermissions(new URL(this.page.url()).origin,
        ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
      await this.page.evaluate((t) => navigator.clipboard.writeText(t), paste);
      await this.page.keyboard.down('Control');
      await this.page.keyboard.press('KeyV');
      await this.page.keyboard.up('Control');
    }
    for (const run of text.match(/[\x20-\x7e]+|[^\x20-\x7e]+/g) ?? []) {
      if (/^[\x20-\x7e]/.test(run)) await this.page.keyboard.type(run);
      else await this.compose(run);
    }
    await this.page.keyboard.press('Enter');
    await this.appWait(0.1, 2);
  }

  // An IME composition that ends in `text`: the composing text grows a
  // character at a time, then is committed.
  async compose(text) {
    this.cdp ??= await this.page.createCDPSession();
    const chars = [...text];
    for (let i = 1; i <= chars.length; i++) {
      const shown = chars.slice(0, i).join('');
      await this.cdp.send('Input.imeSetComposition', { text: shown, selectionStart: shown.length, selectionEnd: shown.length });
    }
    await this.cdp.send('Input.insertText', { text });
  }

  // Whether `wanted` (shown or not) holds for `text` before the app's clock
  // has run `seconds` more (plus a frame's grace).
  async appWaitFor(text, shown, seconds) {
    const ok = await until(this.page, ([t, want, end]) => {
      const now = window.halvorn.visibleTexts().includes(t) === want;
      return now ? 'yes' : window.halvorn.state.appTime > end ? 'no' : false;
    }, [text, shown, (await this.page.evaluate(() => window.halvorn.state.appTime)) + seconds + 0.1], APP_WAIT_MS);
    if (ok !== 'yes') throw new Error(`"${text}" ${shown ? 'did not show' : 'did not go'} within ${seconds} s of the app's time`);
  }

  expectText(text, seconds) {
    return this.appWaitFor(text, true, seconds);
  }

  waitGone(text, seconds) {
    return this.appWaitFor(text, false, seconds);
  }

  async play(step) {
    if (step.look) return this.look(step.look.from, step.look.at, step.look.seconds ?? 0);
    if (step.tap) return this.tap(step.tap);
    if (step.press && step.ifShown) {
      // Pressed only when it shows; otherwise the step is passed over.
      const c = await this.page.evaluate((n) => window.halvorn.elementCentre(n), step.press);
      return c.error ? undefined : this.tap([c.x, c.y]);
    }
    if (step.press) return this.press(step.press);
    if (step.drag) return this.drag(step.drag.from, step.drag.to, step.drag.seconds ?? 0.3);
    if (step.type) return this.type(step.type.into, step.type.text, { paste: step.type.paste });
    // Both plan points are placed on the plan as drawn when the finger goes down.
    if (step.tapPlan) return this.tap(await this.planPixel(step.tapPlan));
    if (step.dragPlan) {
      const [from, to] = [await this.planPixel(step.dragPlan.from), await this.planPixel(step.dragPlan.to)];
      return this.drag(from, to, step.dragPlan.seconds ?? 0.3);
    }
    if ('wait' in step) return this.appWait(step.wait);
    if (step.expectText) return this.expectText(step.expectText, step.within ?? 5);
    if (step.waitGone) return this.waitGone(step.waitGone, step.within ?? 10);
    if (step.restart && this.onRestart) return this.onRestart();
    throw new Error('the browser test cannot play ' + JSON.stringify(step));
  }
}

// "  3  墙体            1  (1.90, 0.00, -1.50)  ...": the numbers of each row.
export function segmentRows(table) {
  return table.split('\n').filter((l) => /^\s*\d+\s/.test(l)).map((l) => {
    const tool = l.trim().split(/\s+/)[1];
    const numbers = (l.match(/-?\d+\.\d+/g) ?? []).map(Number);
    const group = Number(l.trim().split(/\s+/)[2]);
    return { tool, group, numbers };
  });
}

// One page server and one browser for a test file: started before its tests
// (unless pieces are missing, when every test skips) and closed after them.
// Read them as web.browser and web.served once the tests run.
export function sharedBrowser(launchArgs) {
  const web = { browser: null, served: null };
  before(async () => {
    if (missingPieces()) return;
    web.served = await startServer();
    web.browser = await launch(launchArgs);
  });
  after(async () => {
    await web.browser?.close();
    web.served?.server.close();
  });
  return web;
}

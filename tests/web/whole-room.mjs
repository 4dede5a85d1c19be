// End to end on the emulated AR phone, the steps of the Linux demo
// (assets/scenarios/whole-app.json): the page asks for the AR session, the
// planes of the synthetic room are found, the tool menu shows, the room is
// measured with the reticle by moving the phone (four walls, a door and a
// window splitting their walls), the layout is named, its address looked up
// at a geocoder on 127.0.0.1 from the browser's location, saved as plan
// image and layout file, seen in 3D; then the page is opened again, lists
// the layout from the private file system and reopens it.
// The segment table must be the Linux demo's for the same steps, within 1 cm,
// on a phone with plane detection and on one with hit tests alone (the
// window then lies in its wall only if the wall's hits are used as such).
// The name and the address are typed on the page's keyboard element.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, existsSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { REPO, launch, missingPieces, openPage, Player, segmentRows, startServer, until } from './harness.mjs';

const missing = missingPieces();
const LINUX = process.env.HALVORN_LINUX_BUILD ?? join(REPO, 'build', 'halvorn');
const SCENARIO = join(REPO, 'assets/scenarios/whole-app.json');
const SHOTS = process.env.HALVORN_WEB_SHOTS ?? mkdtempSync(join(tmpdir(), 'halvorn-web-shots-'));
const REPLY = readFileSync(join(REPO, 'tests/inputs/replies/regeo-shanghai.xml'));
const KEY = '0123456789abcdef0123456789abcdef';
// Lujiazui, Shanghai (WGS-84, as a phone reports it).
const PLACE = { latitude: 31.2336, longitude: 121.5018, accuracy: 10 };
// The address as the user corrects it on the phone's keyboard: composed
// Chinese with typed digits in the middle.
const ADDRESS = '上海市世纪大道100号';
let browser, served, geocoder;

// The reverse geocoder: answers every lookup with the Shanghai reply and
// keeps the requests. A page calls it across origins, so it allows CORS.
function startGeocoder() {
  const requests = [];
  const server = createServer((req, res) => {
    requests.push(req.url);
    res.writeHead(200, { 'Content-Type': 'application/xml; charset=utf-8', 'Access-Control-Allow-Origin': '*' });
    res.end(REPLY);
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () =>
    done({ server, requests, url: `http://127.0.0.1:${server.address().port}` })));
}

function linuxTable() {
  const folder = mkdtempSync(join(tmpdir(), 'halvorn-web-test-'));
  const out = execFileSync(LINUX, ['demo', '--scenario', SCENARIO, '--data', join(folder, 'data'), '--album', join(folder, 'album')],
    { encoding: 'utf8', cwd: folder, stdio: ['ignore', 'pipe', 'pipe'] });
  const table = out.slice(out.indexOf('Segments ('));
  return table.slice(0, table.indexOf('\n\n'));
}

async function startAr(page) {
  await page.click('#start-ar');
  await until(page, () => window.halvorn.state.booted && window.halvorn.state.xr !== null);
}

// The geocoder's address is in the field; the user replaces it by typing.
// While a composition runs, the app's field keeps the committed text.
async function editAddress(page, player) {
  await player.press('Inputs/Panel/Address');
  await until(page, () => document.activeElement?.id === 'text-entry');
  assert.equal(await page.$eval('#text-entry', (e) => e.value), '上海市浦东新区世纪大道', 'the element holds the field\'s text');
  const atCentre = await page.evaluate(async (c) => {
    const [x, y] = [c.x / devicePixelRatio, innerHeight - c.y / devicePixelRatio];
    const r = document.getElementById('text-entry').getBoundingClientRect();
    return { id: document.elementFromPoint(x, y)?.id, at: [x, y], element: [r.left, r.top, r.width, r.height] };
  }, await page.evaluate(() => window.halvorn.elementCentre('Inputs/Panel/Address')));
  assert.equal(atCentre.id, 'text-entry', 'the text element lies over the field: ' + JSON.stringify(atCentre));
  await player.type('Inputs/Panel/Address', ADDRESS, { replace: true });
  assert.ok((await page.evaluate(() => window.halvorn.visibleTexts())).includes(ADDRESS), 'the field shows the typed address');
  assert.equal(await page.$eval('#text-entry', (e) => e.hidden), true, 'the done key closes the keyboard');
}

// The private file system's files of the app: name -> text.
const storedFiles = (page) => page.evaluate(async () => {
  const dir = await (await navigator.storage.getDirectory()).getDirectoryHandle('halvorn-data');
  const files = {};
  for await (const [name, handle] of dir.entries())
    if (handle.kind === 'file') files[name] = await (await handle.getFile()).text();
  return files;
});

// One test file each (they then run side by side): the whole room on a
// phone with `phone`'s options (emulated-phone.mjs). untilSaved: stop once
// the layout is saved (the 3D view and the reopening do not depend on how
// the phone found its surfaces).
export function wholeRoomTest(title, phone, { untilSaved = false } = {}) {
  before(async () => {
    if (missing) return;
    served = await startServer();
    geocoder = await startGeocoder();
    browser = await launch();
  });
  after(async () => {
    await browser?.close();
    served?.server.close();
    geocoder?.server.close();
  });

  test(title, { skip: missing ?? (!existsSync(LINUX) && `no Linux build at ${LINUX} (make build)`) }, async () => {
      // ?step: the app's clock runs a thirtieth of a second a frame, however slow the frames come.
      const page = await openPage(browser, served.origin + '/?step=0.0333333', phone, async (p) => {
        await p.browserContext().overridePermissions(served.origin, ['geolocation']);
        await p.setGeolocation(PLACE);
      });
      await page.evaluate((url, key) => window.halvorn.saveSettings({ geocoderUrl: url, geocoderKey: key }), geocoder.url, KEY);
      await startAr(page);
      const player = new Player(page, async () => {
        await page.evaluate(() => window.halvorn.store.flushed());
        await page.reload();
        await page.waitForFunction(() => window.halvorn && window.halvorn.ready);
        await startAr(page);
      });
      let table = null;
      let saved = false;
      for (const step of JSON.parse(readFileSync(SCENARIO, 'utf8')).steps) {
        if (untilSaved && saved) break;
        // The measuring screen with the whole room: its table, as the Linux demo prints it.
        if (step.press === 'LayoutButton') table = await page.evaluate(() => window.halvorn.segmentTable());
        try {
          if (step.shot) {
            if (!untilSaved) writeFileSync(join(SHOTS, step.shot + '.png'), await page.screenshot());
          }
          else await player.play(step);
          if (step.expectText === '文件成功保存至系统相簿！') saved = true;
          if (step.waitGone === '正在获取位置信息…') await editAddress(page, player);
        } catch (e) {
          writeFileSync(join(SHOTS, 'failed.png'), await page.screenshot());
          throw new Error(`step ${JSON.stringify(step)}: ${e.message}\n${page.log.slice(-15).join('\n')}`);
        }
      }
      console.log(`screenshots in ${SHOTS}`);

      const expected = segmentRows(linuxTable());
      const got = segmentRows(table);
      assert.ok(expected.length > 4, 'the Linux demo measured the room');
      assert.deepEqual(got.map((r) => [r.tool, r.group]), expected.map((r) => [r.tool, r.group]), table);
      got.forEach((row, i) => row.numbers.forEach((v, k) =>
        assert.ok(Math.abs(v - expected[i].numbers[k]) <= 0.01 + 1e-9, `row ${i} value ${k}: ${v} vs ${expected[i].numbers[k]}\n${table}`)));

      // The lookup went to the configured geocoder, with the key, from the browser's location.
      assert.equal(geocoder.requests.length, 1, geocoder.requests.join('\n'));
      const lookup = new URL(geocoder.requests[0], geocoder.url);
      assert.equal(lookup.searchParams.get('key'), KEY);
      const [lng, lat] = lookup.searchParams.get('location').split(',').map(Number);
      assert.ok(Math.abs(lat - PLACE.latitude) < 0.01 && Math.abs(lng - PLACE.longitude) < 0.01, lookup.href);
      for (const line of page.log) assert.ok(!line.includes(KEY), `the key is logged: ${line}`);

      // One layout file in the private file system, named 客厅, with the address.
      await page.evaluate(() => window.halvorn.store.flushed());
      const files = await storedFiles(page);
      const layouts = Object.keys(files).filter((n) => n.endsWith('.yxml'));
      assert.equal(layouts.length, 1, Object.keys(files).join(', '));
      assert.match(files[layouts[0]], /客厅/);
      assert.match(files[layouts[0]], new RegExp(`address="${ADDRESS}"`));
      assert.deepEqual(Object.keys(files).filter((n) => n.startsWith('.')), [], 'no temporary file is left');
    });
}

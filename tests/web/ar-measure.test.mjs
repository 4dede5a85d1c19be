// End to end on the emulated AR phone: the page asks for the AR session,
// the planes of the synthetic room are found, the tool menu shows, and the
// room is measured with the reticle by moving the phone through the steps
// of assets/scenarios/measure-room.json (four walls, a door splitting the
// south wall, a window splitting the north wall). The segment table the
// page prints must be the Linux demo's for the same steps, within 1 cm.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { REPO, launch, missingPieces, openPage, Player, segmentRows, startServer, until } from './harness.mjs';

const missing = missingPieces();
const LINUX = process.env.HALVORN_LINUX_BUILD ?? join(REPO, 'build', 'halvorn');
const SCENARIO = join(REPO, 'assets/scenarios/measure-room.json');
let browser, served;

before(async () => {
  if (missing) return;
  served = await startServer();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  served?.server.close();
});

function linuxTable() {
  const folder = mkdtempSync(join(tmpdir(), 'halvorn-web-test-'));
  const out = execFileSync(LINUX, ['demo', '--scenario', SCENARIO, '--data', join(folder, 'data'), '--album', join(folder, 'album')],
    { encoding: 'utf8', cwd: folder, stdio: ['ignore', 'pipe', 'pipe'] });
  return out.slice(out.indexOf('Segments ('), out.indexOf('Plan points'));
}

test('the room measured on the emulated AR phone gives the Linux demo\'s segment table', { skip: missing ?? (!existsSync(LINUX) && `no Linux build at ${LINUX} (make build)`) }, async () => {
  const page = await openPage(browser, served.origin + '/');
  await page.click('#start-ar');
  await until(page, () => window.halvorn.state.booted && window.halvorn.state.xr !== null);
  const player = new Player(page);
  for (const step of JSON.parse(readFileSync(SCENARIO, 'utf8')).steps) {
    try {
      await player.play(step);
    } catch (e) {
      throw new Error(`step ${JSON.stringify(step)}: ${e.message}\n${page.log.slice(-15).join('\n')}`);
    }
  }
  const table = await page.evaluate(() => window.halvorn.segmentTable());
  const expected = segmentRows(linuxTable());
  const got = segmentRows(table);
  assert.ok(expected.length > 4, 'the Linux demo measured the room');
  assert.deepEqual(got.map((r) => [r.tool, r.group]), expected.map((r) => [r.tool, r.group]), table);
  got.forEach((row, i) => row.numbers.forEach((v, k) =>
    assert.ok(Math.abs(v - expected[i].numbers[k]) <= 0.01 + 1e-9, `row ${i} value ${k}: ${v} vs ${expected[i].numbers[k]}\n${table}`)));
});

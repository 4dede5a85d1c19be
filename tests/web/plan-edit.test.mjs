// The plan editor in the browser, with touch: a saved room reopened from
// the start screen of the simulated phone, a wall tapped on the 2D plan,
// its length pasted and typed into the length field, a corner dragged with a finger,
// and the edit saved as a new layout in the private file system, which the
// start screen then lists.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { REPO, missingPieces, openPage, Player, until, SMALL_PHONE_VIEWPORT, sharedBrowser } from './harness.mjs';

const missing = missingPieces();
const web = sharedBrowser();

// The demo's room: the south wall 2.60, a 0.90 door, 0.50; the north wall 1.25, a 1.50 window, 1.25.
const ROOM = readFileSync(join(REPO, 'tests/support/demo-room.yxml'), 'utf8');

// Each segment's start and end (x, z) in a layout file, in file order.
function segments(xml) {
  const point = (tag, line) => {
    const m = line.match(new RegExp(`<${tag} x="([^"]+)" y="[^"]+" z="([^"]+)"`));
    return [Number(m[1]), Number(m[2])];
  };
  return [...xml.matchAll(/<Line name="([^"]+)"[^>]*>([\s\S]*?)<\/Line>/g)].map(([, name, body]) =>
    ({ name, start: point('Start', body), end: point('End', body) }));
}

test('the plan editor takes a pasted and typed length and a dragged corner by touch, and saves a new layout',
  { skip: missing ?? false }, async () => {
    const page = await openPage(web.browser, web.served.origin + '/?step=0.0333333', null, async () => {}, SMALL_PHONE_VIEWPORT);
    await page.evaluate((xml) => window.halvorn.store.replaceFile('room.yxml', xml), ROOM);
    await page.reload();
    await page.waitForFunction(() => window.halvorn && window.halvorn.ready);
    await page.click('#start-sim');
    await until(page, () => window.halvorn.visibleTexts().includes('客厅'), undefined, 60000);

    const player = new Player(page);
    const steps = [
      { press: 'Item' }, { wait: 0.5 },
      { press: 'EditButton' },
      { tapPlan: [-0.7, -1.6] },
      { expectText: '墙 2.60 m', within: 1 },
      { type: { into: 'LengthField', paste: '2.6', text: '5' } },  // pasted, then typed on
      { press: 'LengthOkButton' },
      { expectText: '墙 2.65 m', within: 1 },
      { dragPlan: { from: [-2, 1.6], to: [-2.3, 1.62], seconds: 0.4 } },
      { press: 'SaveButton' },
      { expectText: '文件成功保存至系统相簿！', within: 1 },
      { press: 'Dialog/Panel/OkButton' },
      { press: 'Layout/BackButton' },
      { wait: 0.3 },
    ];
    for (const step of steps) {
      try {
        await player.play(step);
      } catch (e) {
        throw new Error(`step ${JSON.stringify(step)}: ${e.message}\n${page.log.slice(-15).join('\n')}`);
      }
    }

    // Back on the start screen, the edited layout is listed beside the one it
    // came from: two entries, each with its date (visible texts come once each).
    const texts = await page.evaluate(() => window.halvorn.visibleTexts());
    const dates = texts.filter((t) => /^\d{4}-\d\d-\d\d \d\d:\d\d$/.test(t));
    assert.equal(dates.length, 2, JSON.stringify(texts));
    assert.ok(dates.includes('2019-05-14 09:30'), JSON.stringify(texts));
    await page.evaluate(() => window.halvorn.store.flushed());
    const files = await page.evaluate(async () => {
      const dir = await (await navigator.storage.getDirectory()).getDirectoryHandle('halvorn-data');
      const out = {};
      for await (const [name, handle] of dir.entries())
        if (handle.kind === 'file' && name.endsWith('.yxml')) out[name] = await (await handle.getFile()).text();
      return out;
    });
    const edited = Object.keys(files).filter((n) => n !== 'room.yxml');
    assert.equal(edited.length, 1, Object.keys(files).join(', '));
    assert.equal(files['room.yxml'], ROOM, 'the stored layout is never replaced');
    const s = segments(files[edited[0]]);
    assert.equal(s.length, 8);
    const near = (a, b, tolerance = 1e-3) => Math.abs(a - b) <= tolerance;
    assert.ok(near(s[0].end[0], 0.65) && near(s[0].end[1], -1.6), JSON.stringify(s[0]));  // 2.6 pasted, 5 typed
    assert.ok(near(s[3].start[0], 2.05), JSON.stringify(s[3]));                           // the east wall 5 cm out
    // The north-west corner snapped onto the north wall's line, 30 cm west (to a screen pixel).
    assert.ok(near(s[6].end[1], 1.6) && near(s[6].end[0], -2.3, 0.02), JSON.stringify(s[6]));
    assert.deepEqual(s[7].start, s[6].end);
    assert.equal(s[5].name, '窗');
    await page.browserContext().close();
  });

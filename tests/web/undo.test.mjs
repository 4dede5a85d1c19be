// The undo button on the browser build's emulated phone: the walls of the
// default scenario measured with a corner slipped onto the floor under the
// table and taken back with UndoButton end as exactly the same measuring
// draft (segments, groups, tool, north angle, full precision) as the walls
// measured without the slip.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { REPO, missingPieces, openPage, Player, segmentRows, until, sharedBrowser } from './harness.mjs';

const missing = missingPieces();
const SCENARIO = join(REPO, 'assets/scenarios/measure-room.json');
// The scenario's steps up to the closing of the run.
const WALLS = (() => {
  const steps = JSON.parse(readFileSync(SCENARIO, 'utf8')).steps;
  return steps.slice(0, steps.findIndex((s) => s.press === 'OkButton') + 2).filter((s) => !s.shot);
})();
// The reticle on the table top; the height is the floor's, so the tap puts
// a corner on the floor under the table, inside the room.
const SLIP = [
  { look: { from: [-0.6, 1.4, -0.2], at: [-1.2, 0.75, -0.8], seconds: 0.3 } },
  { tap: [540, 1600] },
  { wait: 0.3 },
];
const web = sharedBrowser();

// The measuring draft the app keeps in its data folder, without the time
// it was written.
async function draftOf(page) {
  const text = await page.evaluate(() =>
    new TextDecoder().decode(window.halvorn.module.FS.readFile('/data/measuring-draft.json')));
  const { measuredAt, ...draft } = JSON.parse(text);
  assert.match(measuredAt, /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);
  return draft;
}

// Measures the walls; with `slip`, a corner slips after the second tap and
// is taken back with the undo button. Returns the draft and the segment table.
async function measure(slip) {
  const page = await openPage(web.browser, web.served.origin + '/?step=0.0333333');
  try {
    await page.click('#start-ar');
    await until(page, () => window.halvorn.state.booted && window.halvorn.state.xr !== null);
    const player = new Player(page);
    let taps = 0;
    for (const step of WALLS) {
      await player.play(step);
      if (!slip || !step.tap || ++taps !== 2) continue;
      const before = await page.evaluate(() => window.halvorn.segmentTable());
      for (const s of SLIP) await player.play(s);
      assert.equal(segmentRows(await page.evaluate(() => window.halvorn.segmentTable())).length,
        segmentRows(before).length + 1, 'the slipped tap kept a segment');
      await player.play({ press: 'UndoButton' });
      await player.play({ wait: 0.2 });
      assert.equal(await page.evaluate(() => window.halvorn.segmentTable()), before, 'the undo took the slip back');
    }
    return { draft: await draftOf(page), table: await page.evaluate(() => window.halvorn.segmentTable()) };
  } finally {
    await page.close();
  }
}

test('a slipped corner taken back leaves the room as if it never happened', { skip: missing ?? false }, async () => {
  const clean = await measure(false);
  const slipped = await measure(true);
  assert.equal(segmentRows(clean.table).length, 4, clean.table);
  assert.equal(clean.draft.segments.length, 4, clean.table);
  assert.deepEqual(slipped.draft, clean.draft, slipped.table);
});

// The default room's walls measured on an emulated phone whose hit points jitter by
// 1.5 cm a frame and drift with the path walked (phone-noise.mjs): the
// corners the app takes must still be the room's, within 1 cm, as on the
// Linux simulated phone (bench/accuracy_bench measures that one over 20 seeds).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { Player, REPO, missingPieces, openPage, segmentRows, sharedBrowser, until } from './harness.mjs';

const missing = missingPieces();
const SCENARIO = join(REPO, 'assets/scenarios/measure-room.json');
const CORNERS = [[-2, -1.6], [2, -1.6], [2, 1.6], [-2, 1.6]];
const web = sharedBrowser();

// The closed run's corners: where consecutive segments turn.
function corners(rows) {
  const starts = rows.filter((r) => r.group === rows[0].group).map((r) => [r.numbers[0], r.numbers[2]]);
  return starts.filter((p, i) => {
    const a = starts[(i + starts.length - 1) % starts.length], b = starts[(i + 1) % starts.length];
    const cross = (p[0] - a[0]) * (b[1] - p[1]) - (p[1] - a[1]) * (b[0] - p[0]);
    return Math.abs(cross) > 1e-3;
  });
}

test('a noisy phone measures the room within 1 cm', { skip: missing ?? false }, async () => {
  const noise = { seed: 7, hitJitter: 0.015, driftPerMetre: 0.002 };
  const page = await openPage(web.browser, web.served.origin + '/?step=0.0333333', { noise });
  await page.click('#start-ar');
  await until(page, () => window.halvorn.state.booted && window.halvorn.state.xr !== null);
  const player = new Player(page);
  // The scenario's walls, up to the closing of the run.
  const steps = JSON.parse(readFileSync(SCENARIO, 'utf8')).steps;
  for (const step of steps.slice(0, steps.findIndex((s) => s.press === 'OkButton') + 2))
    if (!step.shot) await player.play(step);

  const applied = await page.evaluate(() => window.halvornPhone.noise);
  assert.ok(applied.hits > 100 && applied.largest > 0.02, `the app was given noisy hits: ${JSON.stringify(applied)}`);
  const table = await page.evaluate(() => window.halvorn.segmentTable());
  const rows = segmentRows(table);
  assert.equal(rows.length, 4, table);
  const got = corners(rows);
  assert.equal(got.length, 4, table);
  got.forEach(([x, z], i) => assert.ok(Math.hypot(x - CORNERS[i][0], z - CORNERS[i][1]) <= 0.01 + 1e-9,
    `corner ${i}: (${x}, ${z}) against (${CORNERS[i]})\n${table}`));
});

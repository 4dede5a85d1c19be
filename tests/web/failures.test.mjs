// What the page does when there is no AR to be had: each way the AR session
// can fail ends in the app's own dialog, and a browser without WebXR is
// offered the simulated phone, which measures with the keys of halvorn sim.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Player, SMALL_PHONE_VIEWPORT, missingPieces, openPage, sharedBrowser, until } from './harness.mjs';

const none = async () => {};

const missing = missingPieces();
const web = sharedBrowser();

const FAILURES = [
  { why: 'a browser without WebXR', phone: null, dialog: 'This device does not support the AR engine. Exit.' },
  { why: 'a phone without immersive-ar', phone: { modes: ['inline'] }, dialog: 'This device does not support AR' },
  { why: 'a refused session', phone: { refuse: true }, dialog: 'This app require camera permission' },
  { why: 'a phone without hit tests', phone: { features: ['viewer', 'local', 'local-floor'] },
    dialog: 'This config is not supported on this device, exit now.' },
];

for (const { why, phone, dialog } of FAILURES) {
  test(`the AR start on ${why} ends in its dialog, whose OK ends the app`, { skip: missing ?? false }, async () => {
    // ?mode=ar: offer the AR button even where the page knows there is no AR.
    const page = await openPage(web.browser, web.served.origin + '/?mode=ar', phone, none, SMALL_PHONE_VIEWPORT);
    await page.click('#start-ar');
    await until(page, (t) => window.halvorn.visibleTexts().includes(t), dialog);
    const texts = await page.evaluate(() => window.halvorn.visibleTexts());
    assert.ok(texts.includes('提示信息'), `the dialog's title shows: ${texts}`);
    await new Player(page).press('Dialog/Panel/OkButton');
    await until(page, () => !document.getElementById('ended').hidden);
    await page.browserContext().close();
  });
}

test('a browser without WebXR offers the simulated phone, which shows the tool menu', { skip: missing ?? false }, async () => {
  const page = await openPage(web.browser, web.served.origin + '/', null, none, SMALL_PHONE_VIEWPORT);
  assert.equal(await page.$eval('#start-ar', (b) => b.hidden), true);
  assert.match(await page.$eval('#start-note', (p) => p.textContent), /不支持 AR/);
  await page.click('#start-sim');
  await until(page, () => window.halvorn.visibleTexts().includes('工具'), undefined, 30000);
  await page.browserContext().close();
});

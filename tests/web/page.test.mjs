// The page around the app on a phone: a page opened over plain HTTP from a
// network address (no secure context) says that it needs HTTPS and that
// layouts will not be kept, and a save there fails as a failed save does;
// the browser's back button is the app's back key (which asks before
// dropping unsaved segments), and when the app ends the AR session ends
// with it and the ended panel is shown.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { INSECURE_HOST, INSECURE_HOST_ARGS, launch, missingPieces, openPage, Player, SMALL_PHONE_VIEWPORT, startServer, until }
  from './harness.mjs';

const missing = missingPieces();
let browser, served;

before(async () => {
  if (missing) return;
  served = await startServer();
  browser = await launch(INSECURE_HOST_ARGS);
});
after(async () => {
  await browser?.close();
  served?.server.close();
});

// The browser's own back button: the previous entry of the tab's history.
async function browserBack(page) {
  const cdp = await page.createCDPSession();
  const { currentIndex, entries } = await cdp.send('Page.getNavigationHistory');
  await cdp.send('Page.navigateToHistoryEntry', { entryId: entries[currentIndex - 1].id });
}

// A phone of 720 x 1560 pixels: scenario pixels of the 1080 x 2340 phone, scaled.
const at = ([x, y]) => [(x * 2) / 3, (y * 2) / 3];

test('an insecure page says why there is no storage, refuses to save, and the back button is the back key',
  { skip: missing ?? false }, async () => {
    // mode=ar: the emulated phone gives AR even here, so the whole way to a save can be walked.
    const url = `http://${INSECURE_HOST}:${served.server.address().port}/?step=0.0333333&mode=ar`;
    const requested = [];
    const page = await openPage(browser, url, {}, async (p) => p.on('request', (r) => requested.push(r.url())),
      SMALL_PHONE_VIEWPORT);
    assert.equal(await page.evaluate(() => window.isSecureContext), false);
    assert.deepEqual(requested.filter((u) => u.endsWith('/favicon.ico')), [], 'the page asks for no missing icon');
    const note = await page.$eval('#start-note', (p) => p.textContent);
    assert.match(note, /HTTPS/);
    assert.match(note, /户型不会被保存/);
    assert.equal(await page.evaluate(() => window.halvorn.store.available), false);

    await page.click('#start-ar');
    await until(page, () => window.halvorn.state.booted && window.halvorn.state.xr !== null);
    const player = new Player(page);
    const steps = [
      { look: { from: [0, 1.4, -0.6], at: [0, 0, 0.4], seconds: 0.5 } },
      { expectText: '工具', within: 8 },
      { wait: 0.6 },
      { look: { from: [-1.422, 1.4, -1.138], at: [-2, 0, -1.6], seconds: 0.5 } },
      { tap: at([540, 1600]) },
      { look: { from: [1.422, 1.4, -1.138], at: [2, 0, -1.6], seconds: 0.5 } },
      { tap: at([540, 1600]) },
      { press: 'OkButton' },
      { wait: 0.7 },
      { press: 'LayoutButton' },
      { expectText: '户型信息', within: 1 },
      { type: { into: 'Inputs/Panel/Name', text: '卧室' } },
      { press: 'Inputs/Panel/OkButton' },
      { wait: 0.5 },
      { press: 'SaveButton' },
      { expectText: '文件保存失败！', within: 1 },
      { press: 'Dialog/Panel/OkButton' },
      { wait: 0.3 },
    ];
    for (const step of steps) {
      try {
        await player.play(step);
      } catch (e) {
        throw new Error(`step ${JSON.stringify(step)}: ${e.message}\n${page.log.slice(-10).join('\n')}`);
      }
    }
    assert.ok(!(await page.evaluate(() => window.halvorn.elementCentre('SaveButton'))).error, 'the save button is kept');
    assert.ok(!(await page.evaluate(() => window.halvorn.visibleTexts())).includes('文件成功保存至系统相簿！'));

    // Back to measuring, with the segment not saved; then the browser's back.
    await player.press('BackButton');
    await player.appWait(0.5);
    await browserBack(page);
    // The segment is not saved: the app's back-key rule asks first, and its OK ends the app.
    await player.expectText('有未保存的测量，确定退出？', 2);
    assert.equal(await page.evaluate(() => window.halvorn.state.ended), false);
    await player.press('Dialog/Panel/OkButton');
    await until(page, () => window.halvorn.state.ended && window.halvorn.state.xr === null, undefined, 20000);
    const ended = await page.evaluate(() => {
      const panel = document.getElementById('ended');
      return { shown: !panel.hidden, inOverlay: panel.parentElement.id === 'overlay', start: !document.getElementById('start').hidden };
    });
    assert.deepEqual(ended, { shown: true, inOverlay: true, start: false }, 'the ended panel shows in the AR overlay');
    await page.browserContext().close();
  });

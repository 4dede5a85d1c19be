// The page around the app on a phone: a page opened over plain HTTP from a
// network address (no secure context) says that it needs HTTPS and that
// layouts will not be kept, and a save there fails as a failed save does;
// the browser's back button is the app's back key (which asks before
// dropping unsaved segments), and when the app ends the AR session ends
// with it and the ended panel is shown.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { INSECURE_HOST, INSECURE_HOST_ARGS, missingPieces, openPage, Player, SMALL_PHONE_VIEWPORT, until, sharedBrowser } from './harness.mjs';

const missing = missingPieces();
const web = sharedBrowser(INSECURE_HOST_ARGS);

// The browser's own back button: the previous entry of the tab's history.
async function browserBack(page) {
  const cdp = await page.createCDPSession();
  const { currentIndex, entries } = await cdp.send('Page.getNavigationHistory');
  await cdp.send('Page.navigateToHistoryEntry', { entryId: entries[currentIndex - 1].id });
}

// A phone of 720 x 1560 pixels: scenario pixels of the 1080 x 2340 phone, scaled.
const at = ([x, y]) => [(x * 2) / 3, (y * 2) / 3];

async function play(page, player, steps) {
  for (const step of steps) {
    try {
      await player.play(step);
    } catch (e) {
      throw new Error(`step ${JSON.stringify(step)}: ${e.message}\n${page.log.slice(-10).join('\n')}`);
    }
  }
}

// One wall measured with the reticle.
const MEASURE_ONE_WALL = [
  { look: { from: [0, 1.4, -0.6], at: [0, 0, 0.4], seconds: 0.5 } },
  { expectText: '工具', within: 8 },
  { wait: 0.6 },
  { look: { from: [-1.422, 1.4, -1.138], at: [-2, 0, -1.6], seconds: 0.5 } },
  { tap: at([540, 1600]) },
  { look: { from: [1.422, 1.4, -1.138], at: [2, 0, -1.6], seconds: 0.5 } },
  { tap: at([540, 1600]) },
  { press: 'OkButton' },
  { wait: 0.7 },
];

// The measured room named 卧室 and saved, up to the save's dialog `outcome`.
const nameAndSave = (outcome) => [
  { press: 'LayoutButton' },
  { expectText: '户型信息', within: 1 },
  { type: { into: 'Inputs/Panel/Name', text: '卧室' } },
  { press: 'Inputs/Panel/OkButton' },
  { wait: 0.5 },
  { press: 'SaveButton' },
  { expectText: outcome, within: 1 },
  { press: 'Dialog/Panel/OkButton' },
  { wait: 0.3 },
];

test('an insecure page says why there is no storage, refuses to save, and the back button is the back key',
  { skip: missing ?? false }, async () => {
    // mode=ar: the emulated phone gives AR even here, so the whole way to a save can be walked.
    const url = `http://${INSECURE_HOST}:${web.served.server.address().port}/?step=0.0333333&mode=ar`;
    const requested = [];
    const page = await openPage(web.browser, url, {}, async (p) => p.on('request', (r) => requested.push(r.url())),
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
    await play(page, player, [...MEASURE_ONE_WALL, ...nameAndSave('文件保存失败！')]);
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

test('storage that refuses a file (quota) is told over the app, whose saves then fail',
  { skip: missing ?? false }, async () => {
    const url = `${web.served.origin}/?step=0.0333333`;
    const page = await openPage(web.browser, url, {}, async (p) => {
      // The private file system opens and lists, but takes no file: a full quota.
      await p.evaluateOnNewDocument(() => {
        FileSystemFileHandle.prototype.createWritable = () =>
          Promise.reject(new DOMException('the quota is used up', 'QuotaExceededError'));
      });
    }, SMALL_PHONE_VIEWPORT);
    assert.equal(await page.evaluate(() => window.halvorn.store.available), true);
    await page.click('#start-ar');
    await until(page, () => window.halvorn.state.booted && window.halvorn.state.xr !== null);
    const player = new Player(page);
    // The measuring screen keeps its segments in a file: the first one the storage refuses.
    await play(page, player, MEASURE_ONE_WALL);
    const notice = await until(page, () => {
      const p = document.getElementById('storage-lost');
      return !p.hidden && { text: p.textContent, inOverlay: p.parentElement.id === 'overlay' };
    });
    assert.match(notice.text, /户型不会被保存/);
    assert.equal(notice.inOverlay, true, 'told where the AR view shows it');
    assert.equal(await page.evaluate(() => window.halvorn.store.available), false);
    assert.ok(page.log.some((l) => l.includes('layouts are no longer saved')), page.log.join('\n'));
    // The notice lets touches through: the header's buttons under it still work.
    await play(page, player, nameAndSave('文件保存失败！'));
    assert.ok(!(await page.evaluate(() => window.halvorn.elementCentre('SaveButton'))).error, 'the save button is kept');
    await page.browserContext().close();
  });

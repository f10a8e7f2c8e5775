// The web build played in headless Chromium as a phone (360x640 CSS pixels at 2x, touch):
//   node tests/web/phone_test.js --build build-web --chromium /usr/bin/chromium [--out DIR]
// Serves the build on 127.0.0.1, opens the page, and checks what a player sees and keeps. Each check
// says ok or FAILED with its reason; the run ends with one "N passed, N failed" line and exits non-zero
// on any failure, or when the browser or the build is missing.
'use strict';
const fs = require('fs');
const path = require('path');
const { Phone, sleep, waitFor, kScreen } = require('./phone');
const { startServer } = require('./static_server');
const pixels = require('./pixels');

function argument(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const build = path.resolve(argument('build', 'build-web'));
const chromium = argument('chromium', '/usr/bin/chromium');
const out = path.resolve(argument('out', path.join(build, 'test-output')));

function die(text) {
  console.error(`phone test: ${text}`);
  console.log('0 passed, 1 failed');
  process.exit(1);
}
for (const file of ['index.html', 'merge_tower.js', 'merge_tower.wasm', 'merge_tower.data'])
  if (!fs.existsSync(path.join(build, file))) die(`the web build is missing ${file} in ${build} (run scripts/web)`);
if (!fs.existsSync(chromium)) die(`no browser at ${chromium} (apt-get install chromium)`);
fs.mkdirSync(out, { recursive: true });

const kSavePath = '/persist/merge-tower/save.db';

// The save file as IndexedDB holds it (IDBFS keeps one database per mounted folder), or null.
const kSaveInIndexedDb = `new Promise((resolve) => {
  const open = indexedDB.open('/persist');
  open.onerror = () => resolve(null);
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(null); return; }
    const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('${kSavePath}');
    get.onsuccess = () => { const e = get.result; db.close();
      resolve(e && e.contents ? { bytes: e.contents.length, time: Number(e.timestamp) } : null); };
    get.onerror = () => { db.close(); resolve(null); };
  };
})`;

const results = [];
const figures = {};
async function check(name, body) {
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`ok - ${name}`);
  } catch (error) {
    results.push({ name, ok: false });
    console.log(`FAILED - ${name}: ${error.message}`);
  }
}
function expect(condition, text) { if (!condition) throw new Error(text); }

async function main() {
  const server = await startServer(build, 0, { gzip: true });
  const url = `http://127.0.0.1:${server.address().port}/`;
  let phone;
  try {
    phone = await Phone.launch(chromium);
  } catch (error) {
    server.close();
    die(`cannot start ${chromium}: ${error.message}`);
  }
  let shot;
  try {
    await check('the page loads and shows the first frame', async () => {
      figures.firstFrameMs = await phone.open(url);
      const first = await phone.screenshot();
      expect(first.width === kScreen.width * 2 && first.height === kScreen.height * 2,
        `the screenshot is ${first.width}x${first.height}, not the phone's ${kScreen.width * 2}x${kScreen.height * 2}`);
    });

    await check('the canvas fills the screen at the device pixel ratio', async () => {
      const size = await phone.evaluate(`(() => { const c = document.getElementById('canvas');
        return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight,
                 scrolls: document.scrollingElement.scrollHeight > innerHeight,
                 loading: getComputedStyle(document.getElementById('loading')).pointerEvents }; })()`);
      expect(size.cssW === kScreen.width && size.cssH === kScreen.height, `canvas shown at ${size.cssW}x${size.cssH} CSS pixels`);
      expect(size.w === kScreen.width * 2 && size.h === kScreen.height * 2, `canvas draws ${size.w}x${size.h} pixels`);
      expect(!size.scrolls, 'the page scrolls');
      expect(size.loading === 'none', 'the loading screen is still over the game');
    });

    await check('the boot chain reaches the play scene', async () => {
      await phone.waitForLog(/scene "GamePlay" loaded/, 30000);
      const order = phone.logLines(/scene "[^"]+" loaded/).map((m) => /scene "([^"]+)"/.exec(m.text)[1]);
      expect(order.join(' > ') === 'Boot > SplashScene > Loading > GamePlay', `scenes in order: ${order.join(' > ')}`);
      await sleep(2500);  // the tower is built and the tutorial's first step is up
      shot = await phone.screenshot(path.join(out, 'phone.png'));
    });

    await check('the play scene shows the tower and the HUD, not the loading screen', async () => {
      expect(shot, 'no screenshot of the play scene');
      const tower = pixels.fractionMatching(shot, pixels.isTowerColour);
      const hudText = pixels.fractionMatching(shot, pixels.isTextWhite, { top: 0, bottom: 0.2 });
      const page = pixels.fractionMatching(shot, pixels.isPageBackground);
      const colours = pixels.distinctColours(shot);
      expect(tower > 0.1, `tower colours cover ${(100 * tower).toFixed(2)} % of the screen`);
      expect(hudText > 0.01, `white HUD text covers ${(100 * hudText).toFixed(3)} % of the top of the screen`);
      expect(page < 0.01, `the loading screen's colour covers ${(100 * page).toFixed(2)} % of the screen`);
      expect(colours > 200, `only ${colours} distinct colours: a blank or flat frame`);
    });

    await check("a tap on the tutorial's OK closes its dialog", async () => {
      const dialog = { top: 0.27, bottom: 0.55 };
      const before = await phone.screenshot();
      await sleep(500);
      const still = pixels.changedFraction(before, await phone.screenshot(), dialog);
      await phone.tap(180, 306);  // the OK button, in CSS pixels
      await sleep(800);
      const after = await phone.screenshot(path.join(out, 'phone-after-ok.png'));
      const changed = pixels.changedFraction(before, after, dialog);
      expect(changed > 0.2 && changed > 4 * still,
        `the dialog's part of the screen changed ${(100 * changed).toFixed(2)} % after the tap (${(100 * still).toFixed(2)} % untouched)`);
    });

    await check('the save folder is in IndexedDB after a reload', async () => {
      const opened = phone.logLines(/save store \/persist\/merge-tower\/save\.db: level \d+/);
      expect(opened.length === 1, `the game did not open its save on the persistent folder (${opened.length} lines)`);
      const written = await waitFor('the new save in IndexedDB', 1000, () => phone.evaluate(kSaveInIndexedDb)).catch(() => null);
      expect(written && written.bytes > 0, 'the save made on opening is not in IndexedDB within a second');
      figures.reloadFirstFrameMs = await phone.reload(url);
      const saved = await phone.evaluate(kSaveInIndexedDb);
      expect(saved && saved.bytes > 0, 'IndexedDB holds no save file after the reload');
      const notSaving = phone.logLines(/progress is not being saved/);
      expect(notSaving.length === 0, `the store does not save: ${notSaving.map((m) => m.text).join(' | ')}`);
    });

    // Still to come: touches that play tutorial level 1 to its win (the reports in /tmp/reports.jsonl say
    // "level_completed"), the save in IndexedDB within a second of the win (kSaveInIndexedDb's time), and
    // after phone.reload(url) level 2 shown (its "level_started" report and the HUD).

    await check('the console shows no error', async () => {
      const errors = phone.errors();
      expect(errors.length === 0, `${errors.length} errors, first: ${errors.length ? errors[0].text : ''}`);
    });
  } finally {
    fs.writeFileSync(path.join(out, 'console.log'), phone.console.map((m) => `[${m.level}] ${m.text}`).join('\n') + '\n');
    await phone.close();
    server.close();
  }
  if (figures.firstFrameMs !== undefined)
    console.log(`phone test: first frame ${Math.round(figures.firstFrameMs)} ms after the page started loading` +
      (figures.reloadFirstFrameMs !== undefined ? ` (${Math.round(figures.reloadFirstFrameMs)} ms on reload)` : ''));
  const failed = results.filter((r) => !r.ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((error) => die(error.stack || String(error)));

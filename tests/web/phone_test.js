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
const { expect, testRun } = require('./harness');
const pixels = require('./pixels');

const { build, chromium, out, die, check, finish } = testRun('phone test');

// The saved values as IndexedDB holds them (web/save.js), or null.
const kSaveInIndexedDb = `new Promise((resolve) => {
  const open = indexedDB.open('merge-tower');
  open.onerror = () => resolve(null);
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('values')) { db.close(); resolve(null); return; }
    const values = {};
    const all = db.transaction('values').objectStore('values').openCursor();
    all.onsuccess = () => { const c = all.result; if (c) { values[c.key] = c.value; c.continue(); }
      else { db.close(); resolve(Object.keys(values).length ? { values, bytes: JSON.stringify(values).length } : null); } };
    all.onerror = () => { db.close(); resolve(null); };
  };
})`;

// Tutorial level 1 is won by turning the tower until its gap comes under the bouncing ball. The page
// may draw only a frame or two a second on a busy machine, and each touch the browser is sent waits for
// a frame: so the tower is turned by a fixed step per touch move (a steady one-finger swipe across the
// tower, lifted and started again), not at a speed in time.
const kPlayTimeoutMs = 150000;
const kSwipe = { fromX: 40, toX: 320, y: 330, step: 16 };  // CSS pixels; 16 px turns the tower 4 degrees

// The game's reports (one JSON line each; kept in the page's memory, so fresh on each load).
async function readReports(phone) {
  return phone.evaluate(`(() => { try { return FS.readFile('/tmp/reports.jsonl', { encoding: 'utf8' }); }
    catch (e) { return ''; } })()`);
}
function reportsOf(text) {
  return text.split('\n').filter((l) => l.trim()).map((l) => { try { return JSON.parse(l); } catch (_) { return {}; } });
}
async function levelCompleted(phone) {
  return reportsOf(await readReports(phone)).find((r) => r.event === 'level_completed');
}

// Swipes until the level is won; returns { ms, report } or null after `timeoutMs`.
async function playToWin(phone, timeoutMs) {
  const start = Date.now();
  while (Date.now() - start < timeoutMs) {
    let x = kSwipe.fromX;
    await phone.touch('touchStart', x, kSwipe.y);
    while (x < kSwipe.toX) {
      x += kSwipe.step;
      await phone.touch('touchMove', x, kSwipe.y);
    }
    await phone.touch('touchEnd', x, kSwipe.y);
    const report = await levelCompleted(phone);
    if (report) return { ms: Date.now() - start, report };
  }
  return null;
}

const figures = {};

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
                 loading: document.getElementById('loading').hidden ? 'none' : getComputedStyle(document.getElementById('loading')).pointerEvents }; })()`);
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
      // The share of slab colour depends on the tower's random layout (a shaft of gaps may face the camera).
      expect(tower > 0.04, `tower colours cover ${(100 * tower).toFixed(2)} % of the screen`);
      expect(hudText > 0.01, `white HUD text covers ${(100 * hudText).toFixed(3)} % of the top of the screen`);
      expect(page < 0.01, `the loading screen's colour covers ${(100 * page).toFixed(2)} % of the screen`);
      expect(colours > 200, `only ${colours} distinct colours: a blank or flat frame`);
    });

    await check("a tap on the tutorial's OK closes its dialog", async () => {
      const dialog = { top: 0.73, bottom: 0.96 };
      const before = await phone.screenshot();
      await sleep(500);
      const still = pixels.changedFraction(before, await phone.screenshot(), dialog);
      await phone.tap(180, 581);  // the OK button, in CSS pixels
      await sleep(800);
      const after = await phone.screenshot(path.join(out, 'phone-after-ok.png'));
      const changed = pixels.changedFraction(before, after, dialog);
      expect(changed > 0.2 && changed > 4 * still,
        `the dialog's part of the screen changed ${(100 * changed).toFixed(2)} % after the tap (${(100 * still).toFixed(2)} % untouched)`);
    });

    await check('the save folder is in IndexedDB after a reload', async () => {
      const opened = phone.logLines(/save store \S+: level \d+/);
      expect(opened.length === 1, `the game did not open its save on the persistent folder (${opened.length} lines)`);
      const written = await waitFor('the new save in IndexedDB', 1000, () => phone.evaluate(kSaveInIndexedDb)).catch(() => null);
      expect(written && written.bytes > 0, 'the save made on opening is not in IndexedDB within a second');
      figures.reloadFirstFrameMs = await phone.reload(url);
      const saved = await phone.evaluate(kSaveInIndexedDb);
      expect(saved && saved.bytes > 0, 'IndexedDB holds no save file after the reload');
      const notSaving = phone.logLines(/progress is not being saved/);
      expect(notSaving.length === 0, `the store does not save: ${notSaving.map((m) => m.text).join(' | ')}`);
    });

    await check('touches turn the tower and play tutorial level 1 to its win', async () => {
      // The reload above starts level 1 again, with its tutorial's first step up.
      await waitFor('the play scene after the reload', 30000, async () => phone.logLines(/scene "GamePlay" loaded/).length >= 2);
      await sleep(2500);
      await phone.tap(180, 581);
      const won = await playToWin(phone, kPlayTimeoutMs);
      expect(won, `no "level_completed" report ${kPlayTimeoutMs / 1000} s after the tutorial's OK; reports:\n${await readReports(phone)}`);
      figures.winMs = won.ms;
      await phone.screenshot(path.join(out, 'phone-won.png'));
    });

    await check('the won level is in IndexedDB within a second and the reload shows level 2', async () => {
      expect(figures.winMs !== undefined, 'level 1 was not won');
      const before = Date.now();
      const saved = await waitFor('the save of the win in IndexedDB', 1000, async () => {
        const save = await phone.evaluate(kSaveInIndexedDb);
        return save && save.values.Level === 2;
      }).catch(() => null);
      expect(saved, `IndexedDB holds no save written after the win ${Date.now() - before} ms later`);
      const kOpened = /save store \S+: level (\d+)/;
      const openedBefore = phone.logLines(kOpened).length;
      const playScenesBefore = phone.logLines(/scene "GamePlay" loaded/).length;
      await phone.reload(url);
      const opened = await waitFor('the reloaded game to open its save', 30000, async () =>
        phone.logLines(kOpened)[openedBefore]).catch(() => null);
      expect(opened, 'the reloaded game did not open its save');
      const level = Number(kOpened.exec(opened.text)[1]);
      expect(level === 2, `the reloaded game opened its save at level ${level}: ${opened.text}`);
      // The HUD says "Level 2" where it said "Level 1": the label's white changes where its digit stands
      // (the label only, not the gold counter beside it, which changes with the reward).
      await waitFor('the play scene after the reload', 30000, async () =>
        phone.logLines(/scene "GamePlay" loaded/).length > playScenesBefore);
      await sleep(2500);
      const label = { top: 0.09, bottom: 0.15, left: 0.35, right: 0.65 };
      const reloaded = await phone.screenshot(path.join(out, 'phone-level-2.png'));
      const changed = pixels.predicateChangedFraction(shot, reloaded, pixels.isTextWhite, label);
      expect(changed > 0.01,
        `only ${(100 * changed).toFixed(2)} % of the level label's white changed after the reload: not a new number`);
    });

    // A full table (level 3, past the tutorial) written into the save, then the page reloaded onto it.
    const kFullTable = [1, 1, 2, 3, 2, 1, 4, 5, 6, 7, 8, 9];
    await check('a full table shows its balls and their numbers upright and on its side (360x640, 844x390)', async () => {
      await phone.evaluate(`new Promise((resolve, reject) => { const open = indexedDB.open('merge-tower');
        open.onerror = () => reject(new Error('no save database'));
        open.onsuccess = () => { const db = open.result; const tx = db.transaction('values', 'readwrite');
          const values = tx.objectStore('values');
          values.put(3, 'Level'); values.put(3, 'Tutorial'); values.put('100', 'Gold');
          values.put(JSON.stringify({ Level: ${JSON.stringify(kFullTable)} }), 'BallData');
          tx.oncomplete = () => { db.close(); resolve(true); }; }; })`);
      const loadsBefore = phone.logLines(/scene "GamePlay" loaded/).length;
      await phone.reload(url);
      await waitFor('the play scene on the full table', 30000, async () =>
        phone.logLines(/scene "GamePlay" loaded/).length > loadsBefore);
      await sleep(2500);
      const { Emulation } = phone.client;
      for (const [name, metrics] of [['portrait', kScreen], ['landscape', { width: 844, height: 390, deviceScaleFactor: 2, mobile: true }]]) {
        await Emulation.setDeviceMetricsOverride(metrics);
        await sleep(1500);
        const table = await phone.screenshot(path.join(out, `phone-table-${name}.png`));
        const tower = pixels.fractionMatching(table, pixels.isTowerColour);
        // Twelve white numbers in the lower half, where the table stands (the HUD's white is above it).
        const digits = pixels.fractionMatching(table, pixels.isTextWhite, { top: 0.55, bottom: 0.95 });
        // The share of slab colour depends on the random layout, and the tower is small on a phone on its side.
        expect(tower > 0.002, `${name}: tower colours cover ${(100 * tower).toFixed(2)} % of the screen`);
        expect(digits > (name === 'portrait' ? 0.006 : 0.002),
          `${name}: the table's numbers cover ${(100 * digits).toFixed(3)} % of its band`);
      }
      await Emulation.setDeviceMetricsOverride(kScreen);
      await sleep(1000);
    });

    await check('the settings opened during the drop hold the play and take the swipe; closed, it goes on', async () => {
      // The drop button; the play is seen moving before the settings are opened over it.
      let moving = 0;
      for (let attempt = 0; attempt < 3 && moving < 0.005; ++attempt) {
        await phone.tap(270, 580);
        await sleep(400);
        const a = await phone.screenshot();
        await sleep(300);
        moving = pixels.changedFraction(a, await phone.screenshot());
      }
      expect(moving >= 0.005, `the drop did not start (${(100 * moving).toFixed(2)} % of the screen moved)`);
      await phone.tap(37, 75);  // the settings button
      await sleep(1000);
      const held = await phone.screenshot(path.join(out, 'phone-settings-over-drop.png'));
      let x = kSwipe.fromX;
      await phone.touch('touchStart', x, kSwipe.y);
      while (x < kSwipe.toX) { x += kSwipe.step; await phone.touch('touchMove', x, kSwipe.y); }
      await phone.touch('touchEnd', x, kSwipe.y);
      await sleep(1000);
      const stillHeld = await phone.screenshot();
      const moved = pixels.changedFraction(held, stillHeld);
      expect(moved < 0.002, `${(100 * moved).toFixed(2)} % of the screen changed under the settings during a swipe`);
      await phone.tap(310, 180);  // the settings' close button
      await sleep(800);
      const a = await phone.screenshot();
      await sleep(500);
      const b = await phone.screenshot(path.join(out, 'phone-drop-after-settings.png'));
      const going = pixels.changedFraction(a, b);
      expect(going > 0.005, `only ${(100 * going).toFixed(2)} % of the screen changed in half a second after the settings closed`);
    });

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
  if (figures.winMs !== undefined) console.log(`phone test: level 1 won ${Math.round(figures.winMs / 1000)} s after the tutorial's OK`);
  finish();
}

main().catch((error) => die(error.stack || String(error)));

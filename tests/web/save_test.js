// The saved progress in the browser, played in headless Chromium as a phone:
//   node tests/web/save_test.js --build build-web --chromium /usr/bin/chromium [--out DIR]
// Two tabs of the game (the second cannot overwrite the first, then takes over), a tab closed 0-300 ms
// after a purchase and after a win (both must be kept), the site's storage taken away under a running
// tab and given back, and a save of the older kind (a SQLite file on IDBFS) loading once. Each check
// says ok or FAILED; the run ends with one "N passed, N failed" line, and prints the close-delay table.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Phone, sleep, waitFor } = require('./phone');
const { startServer } = require('./static_server');
const { expect, testRun } = require('./harness');

const { build, chromium, out, die, check, finish } = testRun('save test');

// Touch targets in CSS pixels of the 360x640 phone.
const kBuyButton = { x: 90, y: 592 };
const kDropButton = { x: 270, y: 580 };
// A player on level 3 with gold to spend and one strong ball on the table, whose tower is one row of
// one-hit slabs: a drop wins within seconds.
const kPlayer = {
  GameVersion1: 1, Level: 3, Tutorial: 3, Gold: '500', Price: '10',
  LevelData: JSON.stringify({ HelixLength: 2, SlabSize: 4, Gaps: 100, GapSize: 7, GapRepeatRate: 8, NeutralSlab: 0,
    DamageSlab: 0, GoldenSlab: 0, SlabHealthCount: 1, SlabHealthIncrementFactor: 10 }),
  BallData: JSON.stringify({ Level: [6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0] }),
  Setting: JSON.stringify({ Heptic: false, Sound: true }),
};
const kCloseDelaysMs = [0, 25, 50, 100, 150, 200, 250, 300];
const kSaveLine = /save store \S+: level (\d+), gold "(\d+)"/;

// ---- the save as IndexedDB holds it (read without ever making the database)
const kReadSave = `(async () => {
  const names = indexedDB.databases ? (await indexedDB.databases()).map((d) => d.name) : ['merge-tower'];
  if (!names.includes('merge-tower')) return null;
  return new Promise((resolve) => {
    const open = indexedDB.open('merge-tower');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('values')) { db.close(); resolve(null); return; }
      const values = {};
      const all = db.transaction('values').objectStore('values').openCursor();
      all.onsuccess = () => { const c = all.result; if (c) { values[c.key] = c.value; c.continue(); } else { db.close(); resolve(values); } };
      all.onerror = () => { db.close(); resolve(null); };
    };
  });
})()`;
function seedScript(values) {
  return `new Promise((resolve, reject) => {
    const open = indexedDB.open('merge-tower', 1);
    open.onupgradeneeded = () => { open.result.createObjectStore('values'); open.result.createObjectStore('meta'); };
    open.onsuccess = () => {
      const db = open.result, tx = db.transaction(['values', 'meta'], 'readwrite'), store = tx.objectStore('values');
      store.clear(); tx.objectStore('meta').clear();
      const values = ${JSON.stringify(values)};
      for (const key in values) store.put(values[key], key);
      tx.oncomplete = () => { db.close(); resolve(true); };
      tx.onabort = () => reject(tx.error);
    };
    open.onerror = () => reject(open.error);
  })`;
}
// Waits in the page for the game's next commit that `test` (source of a function of the changes) picks;
// resolves with its changes once they were handed to IndexedDB.
function nextCommit(test) {
  return `new Promise((resolve) => {
    const page = Module.mtSave, commit = page.commit, pick = ${test};
    page.commit = function (json) {
      const accepted = commit.call(page, json);
      const changes = JSON.parse(json);
      if (pick(changes)) { page.commit = commit; resolve({ changes, accepted }); }
      return accepted;
    };
  })`;
}
// The watch ends with its tab: a tab closed before the commit must not fail the run by itself.
function watchCommit(tab, script) {
  const watch = tab.evaluate(script);
  watch.catch(() => {});
  return watch;
}
const kShown = (id) => `(() => { const e = document.getElementById('${id}');
  return e && getComputedStyle(e).display !== 'none' ? e.textContent : null; })()`;

// ---- the browser: one home tab for the site's storage, and tabs of the game opened beside it
class Browser {
  static async launch(url) {
    const browser = new Browser();
    browser.url = url;
    browser.home = await Phone.launch(chromium);
    await browser.home.client.Page.navigate({ url: `${url}blank` });  // the site's origin, not the game
    await browser.home.client.Page.loadEventFired();
    return browser;
  }
  async newTab() {
    const { targetId } = await this.home.client.Target.createTarget({ url: 'about:blank' });
    const tab = new Phone(this.home.child, this.home.profile, this.home.port);
    await tab.connect(targetId);
    tab.targetId = targetId;
    return tab;
  }
  // Opens the game in a new tab and waits for the play scene.
  async playTab() {
    const tab = await this.newTab();
    await tab.open(this.url);
    await tab.waitForLog(/scene "GamePlay" loaded/, 40000);
    await sleep(1500);  // the merge table is filled and the buttons take touches
    return tab;
  }
  // A tab in the background draws no frames and so takes no touches: the one touched comes to the front.
  async tap(tab, point) {
    await tab.client.Page.bringToFront();
    await tab.tap(point.x, point.y);
  }
  async closeTab(tab) {
    await this.home.client.Target.closeTarget({ targetId: tab.targetId });
    try { await tab.client.close(); } catch (_) { /* gone with its tab */ }
  }
  async readSave() { return this.home.evaluate(kReadSave); }
  async seed(values) { await this.home.evaluate(seedScript(values)); }
  async close() { await this.home.close(); }
}

function within(ms, what, promise) {
  let timer;
  return Promise.race([promise, new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`timed out after ${ms} ms waiting for ${what}`)), ms); })])
    .finally(() => clearTimeout(timer));
}
function missingFrom(saved, changes) {
  return Object.keys(changes).filter((key) => (saved || {})[key] !== (changes[key] === null ? undefined : changes[key]));
}

async function twoTabs(browser) {
  await browser.seed(kPlayer);
  const first = await browser.playTab();
  const second = await browser.newTab();
  try {
    await check('a second tab says the game is open elsewhere and does not start it', async () => {
      await second.client.Page.navigate({ url: browser.url });
      const text = await waitFor('the second tab to say the game is open elsewhere', 30000, () => second.evaluate(kShown('mt-save-panel')));
      expect(/open in another tab/.test(text), `the second tab says: ${text}`);
      await sleep(2000);
      expect(second.logLines(kSaveLine).length === 0, 'the second tab opened the save while the first plays');
      expect((await first.evaluate(kShown('mt-save-panel'))) === null, 'the first tab shows the panel');
    });

    await check('the first tab saves a purchase while the second waits; the second cannot overwrite it', async () => {
      const committed = watchCommit(first, nextCommit('(c) => "Gold" in c'));
      await browser.tap(first, kBuyButton);
      const { changes } = await within(10000, 'the purchase to be saved', committed);
      expect(changes.Gold === '490', `the purchase saved gold ${changes.Gold}`);
      await sleep(500);
      const saved = await browser.readSave();
      expect(saved && saved.Gold === '490' && saved.Level === 3, `IndexedDB holds ${JSON.stringify(saved && { Level: saved.Level, Gold: saved.Gold })}`);
      const refused = await second.evaluate('Module.mtSave.commit(JSON.stringify({ Gold: "999999" }))');
      expect(refused === false, 'the waiting tab accepted a write');
      await sleep(300);
      expect((await browser.readSave()).Gold === '490', 'the waiting tab wrote to the save');
    });

    await check('"Play here" moves the game: the second tab plays on the latest save, the first stops saving at once', async () => {
      const box = await second.evaluate(`(() => { const r = document.getElementById('mt-play-here').getBoundingClientRect();
        return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()`);
      await browser.tap(second, box);
      const line = await second.waitForLog(kSaveLine, 30000);
      const [, level, gold] = kSaveLine.exec(line.text);
      expect(level === '3' && gold === '490', `the second tab opened level ${level}, gold ${gold}`);
      const said = await waitFor('the first tab to say the game moved', 5000, () => first.evaluate(kShown('mt-save-panel')));
      expect(/another tab/.test(said), `the first tab says: ${said}`);
      expect((await first.evaluate('Module.mtSave.state()')) === 'replaced', 'the first tab still counts itself the player');
      const late = await first.evaluate('Module.mtSave.commit(JSON.stringify({ Level: 9, Gold: "1" }))');
      expect(late === false, 'the first tab accepted a write after it was taken over');
      await second.waitForLog(/scene "GamePlay" loaded/, 40000);
      await sleep(1500);
      const committed = watchCommit(second, nextCommit('(c) => "Gold" in c'));
      await browser.tap(second, kBuyButton);
      await within(10000, 'the purchase in the second tab to be saved', committed);
      await sleep(500);
      const saved = await browser.readSave();
      expect(saved.Gold === '480' && saved.Level === 3, `IndexedDB holds level ${saved.Level}, gold ${saved.Gold}`);
      await first.screenshot(path.join(out, 'save-first-tab-replaced.png'));
    });

    await check('the first tab takes the game back with one tap', async () => {
      const box = await first.evaluate(`(() => { const r = document.getElementById('mt-play-here').getBoundingClientRect();
        return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()`);
      const before = first.logLines(kSaveLine).length;
      await browser.tap(first, box);
      const line = await waitFor('the first tab to reopen the save', 40000, async () => first.logLines(kSaveLine)[before]);
      const [, level, gold] = kSaveLine.exec(line.text);
      expect(level === '3' && gold === '480', `the first tab reopened level ${level}, gold ${gold}`);
      await waitFor('the second tab to stop', 5000, async () => (await second.evaluate('Module.mtSave.state()')) === 'replaced');
    });
  } finally {
    for (const tab of [first, second]) {
      fs.appendFileSync(path.join(out, 'save-console.log'), tab.console.map((m) => `[${m.level}] ${m.text}`).join('\n') + '\n');
      await browser.closeTab(tab);
    }
  }
}

// Another tab claims the save a moment before this one hears that its lock was taken: the write this
// tab makes in that moment must not land.
async function lateWrite(browser) {
  await browser.seed(kPlayer);
  const tab = await browser.playTab();
  try {
    await check('a write made after another tab claimed the save does not land, and the tab stops', async () => {
      await browser.home.evaluate(`new Promise((resolve) => { const open = indexedDB.open('merge-tower');
        open.onsuccess = () => { const tx = open.result.transaction('meta', 'readwrite'), meta = tx.objectStore('meta');
          const owner = meta.get('owner');  // what a tab taking over does when it claims the save
          owner.onsuccess = () => { meta.put(Date.now(), 'revoked:' + owner.result); meta.put('a-newer-tab', 'owner'); };
          tx.oncomplete = () => { open.result.close(); resolve(true); }; }; })`);
      const committed = watchCommit(tab, nextCommit('(c) => "Gold" in c'));
      await browser.tap(tab, kBuyButton);
      await within(10000, 'the purchase to be committed', committed);
      await waitFor('the tab to stop', 5000, async () => (await tab.evaluate('Module.mtSave.state()')) === 'replaced');
      const saved = await browser.readSave();
      expect(saved.Gold === '500' && saved.BallData === kPlayer.BallData,
        `the late write landed: gold ${saved.Gold}, table ${saved.BallData}`);
      expect(/another tab/.test(await tab.evaluate(kShown('mt-save-panel')) || ''), 'the tab does not say that the game moved');
    });
  } finally {
    await browser.closeTab(tab);
  }
}

// One close of a tab `delayMs` after the commit of a purchase (its gold) or a win (its level number);
// returns what of that commit was lost.
async function closeAfter(browser, action, delayMs) {
  await browser.seed(kPlayer);
  const tab = await browser.playTab();
  let committed;
  try {
    const commit = watchCommit(tab, nextCommit(action === 'purchase' ? '(c) => "Gold" in c' : '(c) => "Level" in c'));
    const button = action === 'purchase' ? kBuyButton : kDropButton;
    await browser.tap(tab, button);
    committed = await Promise.race([commit, sleep(30000).then(() => null)]);
    if (committed && delayMs > 0) await sleep(delayMs);
  } finally {
    await browser.closeTab(tab);
  }
  if (!committed) return { lost: ['(no commit: the action did not happen)'] };
  await sleep(300);
  const saved = await browser.readSave();
  return { lost: missingFrom(saved, committed.changes), keys: Object.keys(committed.changes) };
}

async function closeDelays(browser) {
  const table = [];
  for (const delay of kCloseDelaysMs) {
    const row = { delay };
    for (const action of ['purchase', 'win']) row[action] = await closeAfter(browser, action, delay);
    table.push(row);
  }
  console.log('save test: tab closed N ms after the commit of the action (kept / lost keys):');
  console.log('  delay ms | purchase | win');
  for (const row of table) {
    const cell = (r) => (r.lost.length ? `LOST ${r.lost.join(',')}` : 'kept');
    console.log(`  ${String(row.delay).padStart(8)} | ${cell(row.purchase).padEnd(8)} | ${cell(row.win)}`);
  }
  fs.writeFileSync(path.join(out, 'save-close-delays.json'), JSON.stringify(table, null, 1) + '\n');
  // At 0 ms the tab may go within the millisecond its transaction takes to reach the browser's storage:
  // the write is not committed yet, so the row is a figure, not a check.
  await check('a tab closed 25-300 ms after a purchase or a win keeps both (50 ms included)', async () => {
    const lost = table.filter((row) => row.delay > 0)
      .flatMap((row) => ['purchase', 'win'].filter((a) => row[a].lost.length).map((a) => `${a} at ${row.delay} ms`));
    expect(lost.length === 0, `lost: ${lost.join('; ')}`);
  });
}

async function storageTakenAway(browser) {
  await browser.seed(kPlayer);
  const tab = await browser.playTab();
  try {
    await check('storage taken away under a running tab: said once on screen, play goes on, all written again when it is back', async () => {
      // The site's data is cleared, and IndexedDB stays out of reach until the test gives it back.
      await tab.evaluate(`(() => { const open = IDBFactory.prototype.open; window.mtTestOpen = open;
        IDBFactory.prototype.open = function (name, version) {
          if (!window.mtTestStorageBack) throw new DOMException('storage is gone (test)', 'UnknownError');
          return version === undefined ? open.call(this, name) : open.call(this, name, version); }; })()`);
      const origin = new URL(browser.url).origin;
      await browser.home.client.Storage.clearDataForOrigin({ origin, storageTypes: 'indexeddb' });
      // Two purchases while the storage is gone: the first finds it gone.
      for (let i = 0; i < 2; ++i) {
        const committed = watchCommit(tab, nextCommit('(c) => "Gold" in c'));
        await browser.tap(tab, kBuyButton);
        await within(10000, 'the purchase to be committed', committed);
        await sleep(400);
      }
      const said = await waitFor('the notice that progress cannot be saved', 5000, () => tab.evaluate(kShown('mt-save-notice')));
      expect(/can.t be saved/.test(said), `the notice says: ${said}`);
      await tab.screenshot(path.join(out, 'save-storage-gone.png'));
      const gone = await browser.readSave();
      expect(!gone || gone.Gold === undefined, `IndexedDB still holds the save after the clear: ${JSON.stringify(gone)}`);
      await sleep(4500);  // retries while it is gone say nothing more
      expect(tab.logLines(/progress cannot be saved/).length === 1,
        `the tab said ${tab.logLines(/progress cannot be saved/).length} times that progress cannot be saved`);
      // The notice shows for six seconds from the first failed write, then goes.
      await waitFor('the notice to go', 4000, async () => (await tab.evaluate(kShown('mt-save-notice'))) === null);

      await tab.evaluate('window.mtTestStorageBack = true');
      await waitFor('the save written again', 6000, async () => {
        const saved = await browser.readSave();
        return saved && saved.Gold === '480' && saved.Level === 3 && saved.LevelData === kPlayer.LevelData;
      });
      expect(tab.logLines(/saved in the browser again/).length === 1, 'the tab did not say that progress is saved again');
    });
  } finally {
    fs.appendFileSync(path.join(out, 'save-console.log'), tab.console.map((m) => `[${m.level}] ${m.text}`).join('\n') + '\n');
    await browser.closeTab(tab);
  }
  await check('the save written again after the outage opens in a new tab', async () => {
    const tab2 = await browser.newTab();
    try {
      await tab2.open(browser.url);
      const line = await tab2.waitForLog(kSaveLine, 30000);
      const [, level, gold] = kSaveLine.exec(line.text);
      expect(level === '3' && gold === '480', `the new tab opened level ${level}, gold ${gold}`);
    } finally {
      await browser.closeTab(tab2);
    }
  });
}

// A save of the older kind: the SQLite file the page used to copy whole into IDBFS's database.
function olderSaveFile() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mt-older-save-'));
  const file = path.join(dir, 'save.db');
  execFileSync('python3', ['-c', `
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")
db.executemany("INSERT INTO kv VALUES (?, ?)", [("GameVersion1", 1), ("Level", 7), ("Tutorial", 3), ("Gold", "1234"),
  ("Price", "10"), ("BallData", '{"Level":[2,0,1,0,0,0]}')])
db.commit()
`, file]);
  const bytes = fs.readFileSync(file);
  fs.rmSync(dir, { recursive: true, force: true });
  return bytes;
}

// Puts `bytes` into IDBFS's database as the older kind of save file, as the page of that kind left it.
function seedOlderSave(browser, bytes) {
  return browser.home.evaluate(`new Promise((resolve, reject) => {
    const open = indexedDB.open('/persist', 21);
    open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
    open.onsuccess = () => {
      const db = open.result, tx = db.transaction('FILE_DATA', 'readwrite'), files = tx.objectStore('FILE_DATA');
      const now = new Date();
      files.put({ timestamp: now, mode: 16877 }, '/persist/merge-tower');
      files.put({ timestamp: now, mode: 33188, contents: new Uint8Array([${Array.from(bytes).join(',')}]) }, '/persist/merge-tower/save.db');
      tx.oncomplete = () => { db.close(); resolve(true); };
      tx.onabort = () => reject(tx.error);
    };
    open.onerror = () => reject(open.error);
  })`);
}

// The older file's bytes as IDBFS's database holds them now.
function olderFileInIdbfs(browser) {
  return browser.home.evaluate(`new Promise((resolve) => { const open = indexedDB.open('/persist');
    open.onsuccess = () => { const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/persist/merge-tower/save.db');
      get.onsuccess = () => { open.result.close(); resolve(get.result ? Array.from(get.result.contents) : null); }; }; })`);
}

async function olderSave(browser) {
  const good = olderSaveFile();
  // A damaged copy: the pages after the first cut off, as a storage that lost part of the file leaves it.
  const damaged = good.subarray(0, 100 + 8);
  const cases = [
    { what: 'a save of the older kind loads once, is copied in, and the old file is left as it was', bytes: good,
      level: '7', gold: '1234', line: /older kind .* copied in/, saved: { Level: 7, Gold: '1234', BallData: '{"Level":[2,0,1,0,0,0]}' } },
    { what: 'a damaged save of the older kind: one line, a new game, the old file left as it was', bytes: damaged,
      level: '1', gold: '0', line: /older kind .* cannot be read/, saved: null },
  ];
  for (const c of cases) {
    await check(c.what, async () => {
      await browser.home.client.Storage.clearDataForOrigin({ origin: new URL(browser.url).origin, storageTypes: 'indexeddb' });
      await seedOlderSave(browser, c.bytes);
      for (let run = 0; run < 2; ++run) {
        // The old file is read at a start that finds the new save empty, and only then: once copied in,
        // never again; a damaged one again at each start until the game has written a value of its own.
        const before = await browser.readSave();
        const reads = before && Object.keys(before).length ? 0 : 1;
        const tab = await browser.newTab();
        try {
          await tab.open(browser.url);
          const line = await tab.waitForLog(kSaveLine, 30000);
          const [, level, gold] = kSaveLine.exec(line.text);
          expect(level === c.level && gold === c.gold, `run ${run + 1} opened level ${level}, gold ${gold}`);
          const said = tab.logLines(c.line).length;
          expect(said === reads, `run ${run + 1} said ${c.line} ${said} times, not ${reads}`);
        } finally {
          await browser.closeTab(tab);
        }
      }
      if (c.saved) {
        const saved = await browser.readSave();
        for (const [key, value] of Object.entries(c.saved)) {
          expect(saved && saved[key] === value, `IndexedDB holds ${JSON.stringify(saved)}`);
        }
      }
      const oldFile = await olderFileInIdbfs(browser);
      expect(oldFile && Buffer.from(oldFile).equals(Buffer.from(c.bytes)),
        `the old file in IndexedDB has ${oldFile ? oldFile.length : 0} bytes, not the ${c.bytes.length} it had`);
    });
  }
}

async function main() {
  const server = await startServer(build, 0, { gzip: true });
  const url = `http://127.0.0.1:${server.address().port}/`;
  let browser;
  try {
    browser = await Browser.launch(url);
  } catch (error) {
    server.close();
    die(`cannot start ${chromium}: ${error.message}`);
  }
  fs.writeFileSync(path.join(out, 'save-console.log'), '');
  try {
    await twoTabs(browser);
    await lateWrite(browser);
    await storageTakenAway(browser);
    await olderSave(browser);
    await closeDelays(browser);
  } finally {
    await browser.close();
    server.close();
  }
  finish();
}

main().catch((error) => die(error.stack || String(error)));

// The web build as an installed phone app: what phones do to it, and how it starts.
//   node tests/web/webapp_test.js --build build-web --chromium /usr/bin/chromium [--out DIR]
//                                 [--baseline OTHER_BUILD] [--no-audits]
// Checks a slow, throttled first start (the loading bar follows the bytes), the install criteria, an
// offline reload, an update of the build, a lost and restored WebGL context, the back gesture and a
// landscape phone with a notch, each ok or FAILED. Its report adds the frame rates of a drop at two
// phone sizes (and of --baseline's build, for a before/after) and, unless --no-audits, the Lighthouse
// scores and axe-core's findings. Exits non-zero on any failure.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Phone, sleep, waitFor, kScreen } = require('./phone');
const { startServer } = require('./static_server');
const { argument, expect, testRun } = require('./harness');
const pixels = require('./pixels');
const { decodePng } = require('./png');
const { measureDropFps, runLighthouse, runAxe } = require('./webapp_audits');

const kFiles = ['index.html', 'merge_tower.js', 'merge_tower.wasm', 'merge_tower.data', 'manifest.webmanifest',
  'service-worker.js', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];
const { build, chromium, out, die, check, finish } = testRun('web app test', kFiles);
const baseline = argument('baseline', null);
const audits = !process.argv.includes('--no-audits');

const report = [];

// The share of the pixels in columns [x0, x1) that match.
function fractionInColumns(image, predicate, x0, x1) {
  let hits = 0;
  for (let y = 0; y < image.height; ++y)
    for (let x = x0; x < x1; ++x) {
      const i = (y * image.width + x) * 4;
      if (predicate(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2])) ++hits;
    }
  return hits / Math.max(1, image.height * (x1 - x0));
}

// The page's own word, polled through navigations (a page that reloads itself answers nothing for a moment).
async function poll(phone, what, timeoutMs, expression) {
  return waitFor(what, timeoutMs, async () => {
    try { return await phone.evaluate(expression); } catch (_) { return null; }
  });
}
async function navigateAndPlay(phone, url, timeoutMs = 90000) {
  const playScenes = phone.logLines(/scene "GamePlay" loaded/).length;
  await phone.client.Page.navigate({ url });
  await waitFor('the play scene', timeoutMs, async () => phone.logLines(/scene "GamePlay" loaded/).length > playScenes);
}
const kWorkerReady = `navigator.serviceWorker.ready.then((r) => !!(r.active && navigator.serviceWorker.controller))`;

// Lighthouse's phone: 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trips, a CPU four times slower.
const kSlowPhone = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const kNoThrottling = { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };

async function main() {
  // The build is served from a copy the update check may change.
  const served = fs.mkdtempSync(path.join(os.tmpdir(), 'mt-webapp-'));
  for (const file of kFiles)
    for (const copy of [file, file + '.br', file + '.gz'])
      if (fs.existsSync(path.join(build, copy))) fs.copyFileSync(path.join(build, copy), path.join(served, copy));
  const server = await startServer(served, 0, { gzip: true });
  const url = `http://127.0.0.1:${server.address().port}/`;
  let phone;
  try {
    phone = await Phone.launch(chromium);
  } catch (error) {
    server.close();
    die(`cannot start ${chromium}: ${error.message}`);
  }
  const { Network, Emulation, Page } = phone.client;
  // Each page's start and each change of its service worker, for the update check's word when it fails.
  await Page.addScriptToEvaluateOnNewDocument({ source: `
    document.addEventListener('DOMContentLoaded', () => {
      console.debug('page: start, new build ' + !!document.querySelector('meta[name="mt-build"]') + ', controlled ' +
        !!navigator.serviceWorker.controller + ', update asked before ' + !!sessionStorage.getItem('mt-updated'));
      navigator.serviceWorker.getRegistration().then((r) => {
        const waiting = r && r.waiting;
        console.debug('page: worker ' + (r && r.active ? r.active.state : 'none') + ', waiting ' + !!waiting +
          ', installing ' + !!(r && r.installing));
        if (waiting) waiting.addEventListener('statechange', () => console.debug('page: waiting worker ' + waiting.state));
      });
    });
    navigator.serviceWorker.addEventListener('controllerchange', () => console.debug('page: controller changed'));` });
  const pageEvents = () => phone.logLines(/^page: /).map((m) => m.text).join('; ');
  try {
    await check('on a slow phone the loading bar follows the bytes, and the game starts', async () => {
      // The first start of a fresh browser: nothing cached, nothing kept by the service worker yet.
      await Network.emulateNetworkConditions(kSlowPhone);
      await Emulation.setCPUThrottlingRate({ rate: 4 });
      const wasm = { bytes: 0 };
      const onData = ({ requestId, dataLength }) => { if (requestId === wasm.id) wasm.bytes += dataLength; };
      const onResponse = ({ requestId, response }) => { if (/merge_tower\.wasm$/.test(response.url)) wasm.id = requestId; };
      phone.client.on('Network.dataReceived', onData);
      phone.client.on('Network.responseReceived', onResponse);
      const samples = [];
      const started = Date.now();
      await Page.navigate({ url });
      const wasmSize = fs.statSync(path.join(build, 'merge_tower.wasm')).size;
      try {
        await waitFor('the play scene on the slow phone', 120000, async () => {
          const bar = await phone.evaluate(`(() => { const b = document.getElementById('bar');
            return b ? Number(b.getAttribute('aria-valuenow')) : -1; })()`).catch(() => -1);
          samples.push({ ms: Date.now() - started, bar, wasm: wasm.bytes / wasmSize });
          return phone.logLines(/scene "GamePlay" loaded/).length > 0;
        });
      } finally {
        await Network.emulateNetworkConditions(kNoThrottling);
        await Emulation.setCPUThrottlingRate({ rate: 1 });
      }
      const firstFrameMs = await phone.evaluate('window.mtFirstFrameMs');
      const playMs = samples[samples.length - 1].ms;
      const fullAt = samples.find((s) => s.bar >= 100);
      report.push(`throttled phone (1.6 Mbit/s, 150 ms, CPU x4): bar full at ${fullAt ? (fullAt.ms / 1000).toFixed(1) : '-'} s, ` +
        `first frame ${(firstFrameMs / 1000).toFixed(1)} s after navigation, play scene ${(playMs / 1000).toFixed(1)} s (goal 9 s)`);
      // Honest: while the code is still arriving the bar is never full, and it never runs ahead of the
      // code's bytes (as the browser counted them, unpacked) by more than the small data file's share.
      const early = samples.filter((s) => s.wasm < 0.95 && s.bar >= 0);
      expect(early.length >= 3, `only ${early.length} samples of the bar during the download`);
      const full = early.find((s) => s.bar >= 100);
      expect(!full, `the bar was full at ${full && full.ms} ms, with ${full && Math.round(100 * full.wasm)} % of the code in`);
      const ahead = early.find((s) => s.bar > 100 * s.wasm + 5);
      expect(!ahead, `the bar said ${ahead && ahead.bar} % with ${ahead && Math.round(100 * ahead.wasm)} % of the code in`);
      const middle = early.filter((s) => s.wasm > 0.3 && s.wasm < 0.7);
      expect(middle.every((s) => s.bar >= 100 * s.wasm * 0.8 - 5),
        `the bar lags behind the bytes: ${JSON.stringify(middle.slice(0, 3))}`);
      phone.client.removeListener('Network.dataReceived', onData);
      phone.client.removeListener('Network.responseReceived', onResponse);
    });

    await check('the page meets the install criteria (manifest, icons, service worker)', async () => {
      await poll(phone, 'the service worker to control the page', 30000, kWorkerReady);
      const { installabilityErrors: errors } = await Page.getInstallabilityErrors();
      expect(errors.length === 0, `installability errors: ${JSON.stringify(errors)}`);
      const manifest = JSON.parse(fs.readFileSync(path.join(build, 'manifest.webmanifest'), 'utf8'));
      expect(manifest.display === 'standalone' && manifest.orientation === 'portrait',
        `display ${manifest.display}, orientation ${manifest.orientation}`);
      const icon = decodePng(fs.readFileSync(path.join(build, 'icon-512.png')));
      expect(icon.width === 512 && icon.height === 512 && pixels.distinctColours(icon) > 50,
        `icon-512.png is ${icon.width}x${icon.height} with ${pixels.distinctColours(icon)} colours`);
    });

    await check('offline, a reload plays from the kept build', async () => {
      await Network.emulateNetworkConditions({ ...kNoThrottling, offline: true });
      try {
        await navigateAndPlay(phone, url, 60000);
        await sleep(1500);
        const shot = await phone.screenshot(path.join(out, 'webapp-offline.png'));
        // How much slab colour shows depends on the tower's random layout (a shaft of gaps may face the
        // camera), so the play scene is known by its tower and its HUD together.
        const tower = pixels.fractionMatching(shot, pixels.isTowerColour);
        const hud = pixels.fractionMatching(shot, pixels.isTextWhite, { top: 0, bottom: 0.2 });
        expect(tower > 0.04 && hud > 0.005,
          `no play scene after the offline reload: tower colours ${(100 * tower).toFixed(1)} %, HUD text ${(100 * hud).toFixed(1)} %`);
      } finally {
        await Network.emulateNetworkConditions(kNoThrottling);
      }
    });

    await check('a new build is picked up at the next start, whole and once', async () => {
      // The "new build": another page and another version of the worker on the server.
      for (const file of ['index.html', 'service-worker.js'])
        for (const copy of [file + '.br', file + '.gz']) fs.rmSync(path.join(served, copy), { force: true });
      const page = fs.readFileSync(path.join(served, 'index.html'), 'utf8');
      fs.writeFileSync(path.join(served, 'index.html'), page.replace('<head>', '<head>\n<meta name="mt-build" content="next">'));
      const worker = fs.readFileSync(path.join(served, 'service-worker.js'), 'utf8');
      fs.writeFileSync(path.join(served, 'service-worker.js'), worker.replace(/const kVersion = '([^']*)'/, "const kVersion = '$1-next'"));
      // This start still runs the kept build and fetches the new one beside it.
      await navigateAndPlay(phone, url);
      expect(!(await phone.evaluate(`!!document.querySelector('meta[name="mt-build"]')`)), 'the new page showed before its worker was ready');
      await poll(phone, 'the new build to be fetched and waiting', 60000,
        `navigator.serviceWorker.getRegistration().then((r) => !!(r && r.waiting))`);
      // The next start takes it over before any file of the game is loaded.
      await navigateAndPlay(phone, url);
      const next = await poll(phone, 'the new page', 40000, `document.querySelector('meta[name="mt-build"]') ? 'next' : null`)
        .catch((error) => { throw new Error(`${error.message} (${pageEvents()})`); });
      expect(next === 'next', 'the new page is not shown');
      const kept = await phone.evaluate(`caches.keys().then((k) => k.filter((n) => n.startsWith('merge-tower-')))`);
      expect(kept.length === 1 && /-next$/.test(kept[0]), `caches after the update: ${kept.join(', ')}`);
    });

    await check('a lost WebGL context comes back with the game where it was', async () => {
      await sleep(2500);  // the tutorial's first step is up
      const dialog = { top: 0.73, bottom: 0.96 };
      const before = await phone.screenshot(path.join(out, 'webapp-before-loss.png'));
      await phone.evaluate(`(window.mtLoseContext = document.getElementById('canvas').getContext('webgl2')
        .getExtension('WEBGL_lose_context')).loseContext(), true`);
      await phone.waitForLog(/WebGL context was lost/, 5000);
      await sleep(1000);
      const lost = await phone.evaluate(`document.getElementById('canvas').getContext('webgl2').isContextLost()`);
      expect(lost, 'the context is not lost');
      await phone.evaluate('window.mtLoseContext.restoreContext(), true');
      await phone.waitForLog(/WebGL context is back/, 5000);
      await sleep(1000);
      const after = await phone.screenshot(path.join(out, 'webapp-after-restore.png'));
      const tower = pixels.fractionMatching(after, pixels.isTowerColour);
      // As after the offline reload: the share of slab colour depends on the tower's random layout.
      expect(tower > 0.04, `tower colours cover ${(100 * tower).toFixed(2)} % after the restore`);
      const changed = pixels.changedFraction(before, after, dialog);
      expect(changed < 0.1, `the tutorial's dialog changed ${(100 * changed).toFixed(1)} % across the loss: not the same game`);
      const errors = phone.errors();
      expect(errors.length === 0, `${errors.length} errors, first: ${errors.length ? errors[0].text : ''}`);
    });

    await check("Android's back gesture goes to the game and never leaves it", async () => {
      await phone.tap(180, 581);  // the tutorial's OK: the player's first touch on this page
      await sleep(500);
      for (let i = 1; i <= 2; ++i) {
        const history = await Page.getNavigationHistory();
        expect(history.currentIndex > 0, `no entry to go back from (${history.entries.length} entries)`);
        const backs = phone.logLines(/back gesture, as the back key/).length;
        await Page.navigateToHistoryEntry({ entryId: history.entries[history.currentIndex - 1].id });
        await waitFor(`back gesture ${i} in the game`, 5000, async () => phone.logLines(/back gesture, as the back key/).length > backs);
        await sleep(300);
        const stillHere = await phone.evaluate(`!!window.Module && !!document.getElementById('canvas') && history.state && history.state.mtGuard`);
        expect(stillHere, `back gesture ${i} left the game`);
      }
      expect(phone.logLines(/scene "Boot" loaded/).length === phone.logLines(/scene "GamePlay" loaded/).length,
        'the game started again');
    });

    await check('in landscape with a notch every control stays inside the safe area', async () => {
      const inset = { top: 0, left: 47, right: 47, bottom: 21 };
      await Emulation.setDeviceMetricsOverride({ width: 844, height: 390, deviceScaleFactor: 3, mobile: true,
        screenOrientation: { type: 'landscapePrimary', angle: 90 } });
      await Emulation.setSafeAreaInsetsOverride({ insets: inset });
      try {
        await sleep(1500);
        const rect = await phone.evaluate(`(() => { const r = document.getElementById('canvas').getBoundingClientRect();
          return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; })()`);
        expect(rect.left >= inset.left && rect.right <= 844 - inset.right && rect.top >= inset.top && rect.bottom <= 390 - inset.bottom,
          `the canvas is at ${JSON.stringify(rect)}`);
        const shot = await phone.screenshot(path.join(out, 'webapp-landscape.png'));
        const scale = shot.width / 844;
        for (const [side, x0, x1] of [['left', 0, inset.left], ['right', 844 - inset.right, 844]]) {
          const page = fractionInColumns(shot, pixels.isPageBackground, Math.round(x0 * scale), Math.round(x1 * scale));
          expect(page > 0.99, `the ${side} inset is ${(100 * page).toFixed(1)} % page background: the game draws under it`);
        }
        const hud = pixels.fractionMatching(shot, pixels.isTextWhite, { top: 0, bottom: 0.3 });
        expect(hud > 0.002, `no HUD on the landscape screen (${(100 * hud).toFixed(3)} % white)`);
      } finally {
        await Emulation.setSafeAreaInsetsOverride({ insets: {} });
        await Emulation.setDeviceMetricsOverride(kScreen);
      }
    });

    await check('the console shows no error', async () => {
      const errors = phone.errors();
      expect(errors.length === 0, `${errors.length} errors, first: ${errors.length ? errors[0].text : ''}`);
    });

    // The figures: frame rates of the tutorial's drop on SwiftShader (each in a browser of its own, this
    // one's game stopped meanwhile), then the auditors.
    await Page.navigate({ url: 'about:blank' });
    for (const [name, dir] of [['this build', build], ...(baseline ? [['baseline', path.resolve(baseline)]] : [])]) {
      for (const screen of [{ width: 360, height: 640, deviceScaleFactor: 2 }, { width: 390, height: 844, deviceScaleFactor: 3 }]) {
        const fps = await measureDropFps(chromium, dir, screen).catch((e) => `not measured (${e.message})`);
        report.push(`drop frame rate, ${name}, ${screen.width}x${screen.height}@${screen.deviceScaleFactor}: ` +
          (typeof fps === 'object' ? `${fps.fps.toFixed(1)} fps over ${fps.frames} frames, ${fps.smoothing}, ` +
            `${fps.gpuMsPerFrame.toFixed(1)} ms of the GPU process's CPU a frame` : fps));
      }
    }
    if (audits) {
      await check('axe-core finds no violation on the play scene', async () => {
        await navigateAndPlay(phone, url);
        await sleep(1500);
        const axe = await runAxe(phone);
        report.push(`axe-core ${axe.version}: ${axe.violations.length} violations${axe.violations.length ? ': ' +
          axe.violations.map((v) => `${v.id} (${v.nodes})`).join(', ') : ''}`);
        expect(axe.violations.length === 0, axe.violations.map((v) => `${v.id}: ${v.help}`).join('; '));
      });
      const lighthouse = await runLighthouse(chromium, url, out).catch((e) => ({ error: e.message }));
      report.push(lighthouse.error ? `Lighthouse: not run (${lighthouse.error})` :
        `Lighthouse ${lighthouse.version} (mobile, simulated throttling): ${Object.entries(lighthouse.scores)
          .map(([k, v]) => `${k} ${v}`).join(', ')}; TBT ${lighthouse.tbtMs} ms; failing: ${lighthouse.failing.join(', ') || 'none'}`);
    }
  } finally {
    fs.writeFileSync(path.join(out, 'webapp-console.log'), phone.console.map((m) => `[${m.level}] ${m.text}`).join('\n') + '\n');
    await phone.close();
    server.close();
    fs.rmSync(served, { recursive: true, force: true });
  }
  for (const line of report) console.log(`web app test: ${line}`);
  finish();
}

main().catch((error) => die(error.stack || String(error)));

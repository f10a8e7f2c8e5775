// Headless Chromium as a phone: a 360x640 screen at twice the pixels, touch input, the page's console
// collected. Driven through the DevTools protocol (chrome-remote-interface).
'use strict';
const CDP = require('chrome-remote-interface');
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { decodePng } = require('./png');

const kScreen = { width: 360, height: 640, deviceScaleFactor: 2, mobile: true };

function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

async function waitFor(what, timeoutMs, probe) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await sleep(100);
  }
}

class Phone {
  static async launch(chromium) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mt-chromium-'));
    // SwiftShader through ANGLE renders WebGL 2 with no GPU (the plain SwiftShader GL breaks screenshots).
    const args = ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--remote-debugging-port=0', `--user-data-dir=${profile}`, '--no-first-run', '--no-default-browser-check',
      '--disable-background-networking', '--disable-extensions', '--mute-audio', 'about:blank'];
    const child = spawn(chromium, args, { stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    child.stderr.on('data', (d) => { stderr += d; });
    const portFile = path.join(profile, 'DevToolsActivePort');
    try {
      await waitFor('Chromium to open its DevTools port', 30000, async () => {
        if (child.exitCode !== null) throw new Error(`Chromium exited (${child.exitCode}): ${stderr.slice(-2000)}`);
        return fs.existsSync(portFile) && fs.readFileSync(portFile, 'utf8').split('\n')[0];
      });
    } catch (error) {
      child.kill('SIGKILL');
      throw error;
    }
    const port = Number(fs.readFileSync(portFile, 'utf8').split('\n')[0]);
    const phone = new Phone(child, profile, port);
    await phone.connect();
    return phone;
  }

  constructor(child, profile, port) {
    this.child = child;
    this.profile = profile;
    this.port = port;
    this.console = [];  // { level, text } in arrival order, across reloads
  }

  // Drives the browser's first page, or the page `targetId` (a tab opened with Target.createTarget).
  async connect(targetId) {
    const target = (await CDP.List({ port: this.port })).find((t) => t.type === 'page' && (!targetId || t.id === targetId));
    this.client = await CDP({ port: this.port, target });
    const { Page, Runtime, Log, Emulation, Network } = this.client;
    Runtime.consoleAPICalled(({ type, args }) => {
      const text = args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
      this.console.push({ level: type === 'warning' ? 'warn' : type, text });
    });
    Runtime.exceptionThrown(({ exceptionDetails: d }) => {
      this.console.push({ level: 'error', text: `uncaught: ${d.exception ? d.exception.description : d.text}` });
    });
    Log.entryAdded(({ entry }) => this.console.push({ level: entry.level === 'warning' ? 'warn' : entry.level, text: entry.text }));
    await Promise.all([Page.enable(), Runtime.enable(), Log.enable(), Network.enable()]);
    await Network.setCacheDisabled({ cacheDisabled: true });
    await Emulation.setDeviceMetricsOverride(kScreen);
    await Emulation.setTouchEmulationEnabled({ enabled: true, maxTouchPoints: 5 });
  }

  errors() { return this.console.filter((m) => m.level === 'error' || m.level === 'assert'); }
  logLines(pattern) { return this.console.filter((m) => pattern.test(m.text)); }
  // Waits for the game to log a line matching `pattern` (a scene loaded, a level won...).
  async waitForLog(pattern, timeoutMs = 30000) {
    return waitFor(`a log line matching ${pattern}`, timeoutMs, async () => this.logLines(pattern).pop());
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.client.Runtime.evaluate({ expression, awaitPromise: true, returnByValue: true });
    if (exceptionDetails) throw new Error(`page script failed: ${exceptionDetails.exception ? exceptionDetails.exception.description : exceptionDetails.text}`);
    return result.value;
  }

  // Opens the page and waits for the game's first frame; returns the milliseconds from the start of the
  // navigation to that frame, as the page measured them.
  async open(url, timeoutMs = 90000) {
    await this.client.Page.navigate({ url });
    await this.client.Page.loadEventFired();
    return waitFor('the first frame of the game', timeoutMs, async () => {
      if (this.errors().length) throw new Error(`the page reported an error: ${this.errors()[0].text}`);
      return this.evaluate('window.mtFirstFrameMs');
    });
  }

  async reload(url, timeoutMs) { return this.open(url, timeoutMs); }

  async screenshot(file) {
    const { data } = await this.client.Page.captureScreenshot({ format: 'png' });
    const bytes = Buffer.from(data, 'base64');
    if (file) fs.writeFileSync(file, bytes);
    return decodePng(bytes);
  }

  // Touches in CSS pixels of the 360x640 screen, one finger.
  async touch(type, x, y) {
    const touchPoints = type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await this.client.Input.dispatchTouchEvent({ type, touchPoints });
  }
  async tap(x, y) {
    await this.touch('touchStart', x, y);
    await sleep(80);
    await this.touch('touchEnd', x, y);
  }
  async drag(from, to, ms = 400, steps = 12) {
    await this.touch('touchStart', from.x, from.y);
    for (let i = 1; i <= steps; ++i) {
      await sleep(ms / steps);
      await this.touch('touchMove', from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    }
    await this.touch('touchEnd', to.x, to.y);
  }

  async close() {
    try { if (this.client) await this.client.close(); } catch (_) { /* the browser may be gone already */ }
    this.child.kill('SIGKILL');
    await new Promise((resolve) => (this.child.exitCode !== null ? resolve() : this.child.once('exit', resolve)));
    // The browser's helper processes may still be leaving files behind for a moment.
    try { fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }); } catch (_) { /* left in tmp */ }
  }
}

module.exports = { Phone, sleep, waitFor, kScreen };

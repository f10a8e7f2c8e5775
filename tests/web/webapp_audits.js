// The web app test's figures: frame rates of a drop on SwiftShader at a phone size, Lighthouse's scores
// (its own Chromium, mobile, simulated throttling) and axe-core's findings on the running game. Figures
// for the report, not timed assertions.
'use strict';
const { execFile, execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { Phone, sleep, waitFor } = require('./phone');
const { startServer } = require('./static_server');

// An npm package's folder from NODE_PATH (scripts/web installs them in the build's node-tools).
function packageDir(name) {
  for (const dir of (process.env.NODE_PATH || '').split(path.delimiter).filter(Boolean)) {
    const candidate = path.join(dir, name);
    if (fs.existsSync(path.join(candidate, 'package.json'))) return candidate;
  }
  throw new Error(`the npm package ${name} is not installed (scripts/web test installs it)`);
}

// CPU time (ms) the browser's GPU process has used so far: where SwiftShader draws. Steadier than frame
// rates on a busy machine: what a frame costs, not how long it waited for a core.
function gpuProcessCpuMs(profile) {
  let list = '';
  try { list = execFileSync('ps', ['-eo', 'pid=,args='], { encoding: 'utf8' }); } catch (_) { return NaN; }
  const line = list.split('\n').find((l) => l.includes('--type=gpu-process') && l.includes(profile));
  if (!line) return NaN;
  const stat = fs.readFileSync(`/proc/${parseInt(line, 10)}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return (Number(fields[11]) + Number(fields[12])) * 10;  // utime + stime, in ticks of 10 ms
}

// Frames the page shows in `ms` while the tutorial's ball bounces down the tower, in a fresh browser
// at `screen` (CSS pixels and pixel ratio), with the smoothing the game picked and the GPU process's
// CPU time a frame.
async function measureDropFps(chromium, buildDir, screen, ms = 4000) {
  const server = await startServer(buildDir, 0, { gzip: true });
  const phone = await Phone.launch(chromium);
  try {
    await phone.client.Emulation.setDeviceMetricsOverride({ ...screen, mobile: true });
    await phone.open(`http://127.0.0.1:${server.address().port}/`);
    await phone.waitForLog(/scene "GamePlay" loaded/, 60000);
    await sleep(1500);  // the tower is built and the ball is on its way down
    const cpuBefore = gpuProcessCpuMs(phone.profile);
    const counted = await phone.evaluate(`new Promise((resolve) => {
      let frames = 0; const start = performance.now();
      const frame = (now) => { if (now - start < ${ms}) { ++frames; requestAnimationFrame(frame); }
                               else resolve({ frames, ms: now - start }); };
      requestAnimationFrame(frame); })`);
    const gpuMsPerFrame = (gpuProcessCpuMs(phone.profile) - cpuBefore) / Math.max(1, counted.frames);
    const smoothing = phone.logLines(/smoothed by a pass/).length ? 'edge pass' : 'multisampling';
    return { fps: (1000 * counted.frames) / counted.ms, frames: counted.frames, smoothing, gpuMsPerFrame };
  } finally {
    await phone.close();
    server.close();
  }
}

async function runAxe(phone) {
  const source = fs.readFileSync(path.join(packageDir('axe-core'), 'axe.min.js'), 'utf8');
  return phone.evaluate(`${source}
    ;axe.run(document, { resultTypes: ['violations'] }).then((r) => ({ version: axe.version,
      violations: r.violations.map((v) => ({ id: v.id, help: v.help, nodes: v.nodes.length })) }))`);
}

function runLighthouse(chromium, url, out) {
  const cli = path.join(packageDir('lighthouse'), 'cli', 'index.js');
  const report = path.join(out, 'lighthouse.json');
  const flags = '--headless=new --no-sandbox --use-angle=swiftshader --enable-unsafe-swiftshader --mute-audio';
  return new Promise((resolve, reject) => {
    execFile(process.execPath, [cli, url, '--quiet', '--output=json', `--output-path=${report}`, `--chrome-flags=${flags}`,
      '--max-wait-for-load=60000'], { env: { ...process.env, CHROME_PATH: chromium }, timeout: 240000 }, (error, _stdout, stderr) => {
      if (error) { reject(new Error(`${error.message.split('\n')[0]} ${String(stderr).slice(-300)}`)); return; }
      const lhr = JSON.parse(fs.readFileSync(report, 'utf8'));
      const scores = {};
      for (const [id, category] of Object.entries(lhr.categories)) scores[id] = Math.round(100 * (category.score || 0));
      const failing = Object.values(lhr.audits)
        .filter((a) => a.score !== null && a.score < 0.9 && a.scoreDisplayMode !== 'informative' && a.scoreDisplayMode !== 'manual')
        .map((a) => a.id);
      const tbt = lhr.audits['total-blocking-time'];
      resolve({ version: lhr.lighthouseVersion, scores, failing, tbtMs: tbt ? Math.round(tbt.numericValue) : '-' });
    });
  });
}

module.exports = { measureDropFps, runAxe, runLighthouse, sleep, waitFor };

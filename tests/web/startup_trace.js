// A fresh page load traced in headless Chromium (412x823 at 1.75, as Lighthouse's phone): every
// main-thread task of at least MIN_MS, with its hottest functions (build with
// -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs for the wasm's names).
//   node tests/web/startup_trace.js BUILD_DIR [TRACE_MS=12000] [MIN_MS=8]
// Each task shows twice (two trace events name it); "(idle)" samples are another thread's.
'use strict';
const { Phone, sleep } = require('./phone');
const { startServer } = require('./static_server');
const build = process.argv[2] || 'build-web', ms = Number(process.argv[3] || 12000), minTask = Number(process.argv[4] || 8);
(async () => {
  const server = await startServer(build, 0, { gzip: true });
  const phone = await Phone.launch('/usr/bin/chromium');
  const { Tracing } = phone.client;
  const events = [];
  Tracing.dataCollected(({ value }) => events.push(...value));
  await phone.client.Emulation.setDeviceMetricsOverride({ width: 412, height: 823, deviceScaleFactor: 1.75, mobile: true });
  await Tracing.start({ transferMode: 'ReportEvents', traceConfig: { includedCategories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8.execute', 'disabled-by-default-v8.cpu_profiler', 'toplevel', 'blink.user_timing'] } });
  const done = new Promise((r) => Tracing.tracingComplete(r));
  phone.client.Page.navigate({ url: `http://127.0.0.1:${server.address().port}/` });
  await sleep(ms);
  await Tracing.end(); await done;
  await phone.close(); server.close();
  const threads = {};
  for (const e of events) if (e.name === 'thread_name') threads[`${e.pid}:${e.tid}`] = e.args.name;
  const mainKeys = new Set(Object.entries(threads).filter(([, n]) => n === 'CrRendererMain').map(([k]) => k));
  const nav = events.find((e) => e.name === 'navigationStart' || e.name === 'NavigationTiming') || events.find((e) => e.name === 'TracingStartedInBrowser');
  const t0 = nav ? nav.ts : 0;
  const tasks = events.filter((e) => e.ph === 'X' && (e.name === 'RunTask' || e.name === 'ThreadControllerImpl::RunTask') && mainKeys.has(`${e.pid}:${e.tid}`) && e.dur / 1000 >= minTask);
  // samples
  const nodes = new Map(); const samples = [];
  const profiles = {};
  for (const e of events) {
    if (e.name === 'Profile') profiles[e.id] = { t: e.args.data.startTime };
    if (e.name === 'ProfileChunk') {
      const p = profiles[e.id] || (profiles[e.id] = { t: 0 });
      const d = e.args.data;
      for (const n of (d.cpuProfile && d.cpuProfile.nodes) || []) nodes.set(`${e.id}:${n.id}`, { f: n.callFrame.functionName || '(anon)', parent: n.parent ? `${e.id}:${n.parent}` : null });
      const ss = (d.cpuProfile && d.cpuProfile.samples) || [];
      ss.forEach((s, i) => { p.t += d.timeDeltas[i]; samples.push({ t: p.t, n: `${e.id}:${s}` }); });
    }
  }
  const seen = new Set();
  for (const t of tasks.sort((a, b) => a.ts - b.ts)) {
    const inTask = samples.filter((s) => s.t >= t.ts && s.t <= t.ts + t.dur);
    const self = {}, incl = {};
    for (const s of inTask) {
      const leaf = nodes.get(s.n); if (!leaf) continue;
      self[leaf.f] = (self[leaf.f] || 0) + 1;
      const chain = new Set(); let n = leaf;
      while (n) { chain.add(n.f); n = n.parent && nodes.get(n.parent); }
      for (const f of chain) incl[f] = (incl[f] || 0) + 1;
    }
    const top = (o, k) => Object.entries(o).sort((a, b) => b[1] - a[1]).slice(0, k).map(([f, c]) => `${f.slice(0, 70)}:${c}`).join(' | ');
    console.log(`\n== task at ${((t.ts - t0) / 1000).toFixed(0)} ms, ${(t.dur / 1000).toFixed(1)} ms, ${inTask.length} samples`);
    console.log('  self: ' + top(self, 8));
    const interesting = Object.fromEntries(Object.entries(incl).filter(([f]) => /::|^_?Z|mt|engine|scenes|Asset|Frame|Scene|Build|Make|Load|Ttf|TTF|gl[A-Z]/.test(f)));
    console.log('  incl: ' + top(interesting, 14));
  }
})().catch((e) => { console.error(e); process.exit(1); });

// What every browser test shares: its command line (--build, --chromium, --out), the checks that make
// sure the build and the browser are there, and the ok/FAILED checks with the closing
// "N passed, N failed" line that CI reads.
'use strict';
const fs = require('fs');
const path = require('path');

const kGameFiles = ['index.html', 'merge_tower.js', 'merge_tower.wasm', 'merge_tower.data'];

function argument(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

// `title` prefixes the test's error lines; `files` are the build's files it needs.
function testRun(title, files = kGameFiles) {
  const build = path.resolve(argument('build', 'build-web'));
  const chromium = argument('chromium', '/usr/bin/chromium');
  const out = path.resolve(argument('out', path.join(build, 'test-output')));
  const results = [];

  function die(text) {
    console.error(`${title}: ${text}`);
    console.log('0 passed, 1 failed');
    process.exit(1);
  }
  for (const file of files)
    if (!fs.existsSync(path.join(build, file))) die(`the web build is missing ${file} in ${build} (run scripts/web)`);
  if (!fs.existsSync(chromium)) die(`no browser at ${chromium} (apt-get install chromium)`);
  fs.mkdirSync(out, { recursive: true });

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
  // Prints the closing line and ends the process: non-zero on any failed check.
  function finish() {
    const failed = results.filter((r) => !r.ok).length;
    console.log(`${results.length - failed} passed, ${failed} failed`);
    process.exit(failed ? 1 : 0);
  }
  return { build, chromium, out, die, check, finish };
}

function expect(condition, text) { if (!condition) throw new Error(text); }

module.exports = { argument, expect, kGameFiles, testRun };

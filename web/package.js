// Finishes the web build in its folder: the manifest beside the page, the service worker with this
// build's version and file list, and each file precompressed (.gz and .br) for a static host. Prints
// what a phone downloads.
//   node web/package.js SOURCE_WEB_DIR BUILD_DIR
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const [source, build] = process.argv.slice(2).map((p) => path.resolve(p));
const kGame = ['index.html', 'merge_tower.js', 'merge_tower.wasm', 'merge_tower.data'];
const kApp = ['manifest.webmanifest', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];

fs.copyFileSync(path.join(source, 'manifest.webmanifest'), path.join(build, 'manifest.webmanifest'));
// The page's loading bar counts the files' own bytes: it is told their sizes.
const sizeOf = (file) => fs.statSync(path.join(build, file)).size;
const page = fs.readFileSync(path.join(source, 'index.html'), 'utf8').replace('/*@MT_SIZES@*/{ wasm: 4e6, data: 6e4 }',
  JSON.stringify({ wasm: sizeOf('merge_tower.wasm'), data: sizeOf('merge_tower.data') }));
fs.writeFileSync(path.join(build, 'index.html'), page);
for (const file of [...kGame, ...kApp])
  if (!fs.existsSync(path.join(build, file))) throw new Error(`web/package.js: the build has no ${file}`);

// The version is the files' own: any change to any of them makes a new one.
const hash = crypto.createHash('sha256');
for (const file of [...kGame, ...kApp]) hash.update(file).update(fs.readFileSync(path.join(build, file)));
const version = hash.digest('hex').slice(0, 16);
const cached = ['./', ...kGame, ...kApp];
const worker = fs.readFileSync(path.join(source, 'service-worker.js'), 'utf8')
  .replace('@VERSION@', version).replace('@FILES@', JSON.stringify(cached));
fs.writeFileSync(path.join(build, 'service-worker.js'), worker);

const kib = (n) => `${Math.round(n / 1024)} KiB`;
let gzTotal = 0, brTotal = 0;
const parts = [];
for (const file of [...kGame, ...kApp, 'service-worker.js']) {
  const bytes = fs.readFileSync(path.join(build, file));
  const gz = zlib.gzipSync(bytes, { level: 9 });
  const br = zlib.brotliCompressSync(bytes, { params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
  fs.writeFileSync(path.join(build, file + '.gz'), gz);
  fs.writeFileSync(path.join(build, file + '.br'), br);
  // What the game's first start fetches: the icons and the manifest only matter when installed.
  if (kGame.includes(file) || file === 'service-worker.js') {
    gzTotal += gz.length;
    brTotal += br.length;
    parts.push(`${file} ${kib(bytes.length)} (${kib(gz.length)} gzip, ${kib(br.length)} brotli)`);
  }
}
console.log(`web build ${version}: download ${parts.join('; ')}; total ${kib(gzTotal)} gzip (${gzTotal} bytes), ` +
  `${kib(brTotal)} brotli (${brTotal} bytes)`);

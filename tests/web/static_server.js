// A static file server for the web build, on 127.0.0.1 only. With `gzip`, it sends compressed files as a
// phone's server would (so the page is measured on what a phone downloads).
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

function startServer(root, port = 0, { gzip = true } = {}) {
  const base = path.resolve(root);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const name = decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname);
    const file = path.resolve(base, '.' + name);
    if (!file.startsWith(base + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
      return;
    }
    const headers = { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    let body = fs.readFileSync(file);
    // The build's precompressed copies where the browser takes them (as a static host serves them),
    // else gzip made here.
    const accepts = request.headers['accept-encoding'] || '';
    if (gzip && /\bbr\b/.test(accepts) && fs.existsSync(file + '.br')) {
      body = fs.readFileSync(file + '.br');
      headers['Content-Encoding'] = 'br';
    } else if (gzip && /\bgzip\b/.test(accepts)) {
      body = fs.existsSync(file + '.gz') ? fs.readFileSync(file + '.gz') : zlib.gzipSync(body, { level: 6 });
      headers['Content-Encoding'] = 'gzip';
    }
    if (headers['Content-Encoding']) headers['Vary'] = 'Accept-Encoding';
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { startServer };

if (require.main === module) {
  const [root, port] = process.argv.slice(2);
  startServer(root || '.', Number(port || 8080)).then((server) => {
    console.log(`serving ${path.resolve(root || '.')} on http://127.0.0.1:${server.address().port}/`);
  }, (error) => {
    console.error(`cannot serve on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  });
}

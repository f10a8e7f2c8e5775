// The game offline: every file of one build is kept in a cache named after the build, and answered from
// there first. A new build (a new version below, written by web/package.js) is fetched whole into its
// own cache beside the one in use and waits; the page lets it take over at its next start, before the
// game's files are loaded (web/index.html), so no page ever runs the files of two builds. The old cache
// goes once the new build is active.
'use strict';
const kVersion = '@VERSION@';
const kFiles = @FILES@;
const kCache = 'merge-tower-' + kVersion;

self.addEventListener('install', (event) => {
  // 'reload': the files come from the network, never from a stale HTTP cache.
  event.waitUntil(caches.open(kCache).then((cache) =>
    cache.addAll(kFiles.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('merge-tower-') && n !== kCache).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page asks when no game of the old build is running in it.
self.addEventListener('message', (event) => {
  if (event.data === 'activate') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page itself under any address of the app (./, ./index.html, with a query) is the cached page.
  const key = request.mode === 'navigate' ? './' : request;
  event.respondWith(caches.open(kCache).then((cache) =>
    cache.match(key, { ignoreSearch: request.mode === 'navigate' }).then((hit) => hit || fetch(request))));
});

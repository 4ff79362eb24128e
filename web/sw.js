// The offline copy of the game: every file of one build in one cache named after the build.
// A start is served from the cache; the browser checks this script on every start, and a
// changed build id installs the new build's files beside the old ones, takes over at once
// and drops the old cache, so the next start plays the new version.
'use strict';
const BUILD = '@PAWLOR_BUILD_ID@';
const CACHE = 'pawlor-' + BUILD;
const FILES = @PAWLOR_SITE_FILES@;

self.addEventListener('install', event => {
  // 'no-cache' revalidates with the server: a file the page has just downloaded costs a 304,
  // not a second download, and a stale copy in the HTTP cache is never taken.
  event.waitUntil(caches.open(CACHE)
    .then(cache => cache.addAll(FILES.map(f => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names
      .filter(name => name.startsWith('pawlor-') && name !== CACHE)
      .map(name => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  if (!url.pathname.startsWith(scope.pathname)) return;
  const key = request.mode === 'navigate' ? new URL('index.html', scope).href : request;
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(key, { ignoreSearch: true }))
    .then(hit => hit || fetch(request)));
});

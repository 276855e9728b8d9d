// Service worker of the game: the site works offline after the first visit.
// The cache belongs to one build (the id below changes whenever any file of
// the site changes). The game's own code and page are fetched network-first,
// so a new build is picked up at once when online; pictures, sounds and
// resources of this build come from the cache first. Requests outside the
// site's file list (the game's HTTP service) are never cached.
const BUILD_ID = "__BUILD_ID__";
const CACHE = "marbleth-" + BUILD_ID;
const NETWORK_FIRST = new Set([
  "", "index.html", "game.js", "game.wasm", "renderer.js", "styles.css",
  "files.json", "manifest.webmanifest",
]);

function sitePath(url) {
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  return url.pathname.substring(scope.pathname.length);
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const response = await fetch("files.json", { cache: "reload" });
    const files = response.ok ? await response.json() : [];
    const wanted = ["./", "files.json", ...files.filter((f) => f !== "sw.js")];
    await cache.addAll(wanted.map((f) => new Request(f, { cache: "reload" })));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("marbleth-") && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

async function networkFirst(request) {
  const cache = await caches.open(CACHE);
  try {
    const response = await fetch(request.url, { cache: "no-cache", credentials: "same-origin" });
    if (response.ok) await cache.put(request, response.clone());
    return response;
  } catch (error) {
    const cached = await cache.match(request, { ignoreSearch: true });
    if (cached) return cached;
    throw error;
  }
}

async function cacheFirst(request) {
  const cache = await caches.open(CACHE);
  const cached = await cache.match(request);
  return cached || fetch(request);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const path = sitePath(new URL(request.url));
  if (path === null) return;
  if (NETWORK_FIRST.has(path) || request.mode === "navigate") {
    event.respondWith(networkFirst(request));
    return;
  }
  event.respondWith(cacheFirst(request));
});

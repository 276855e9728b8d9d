// Service worker of the game. One cache per build ("marbleth-" + build id;
// the id changes whenever any file of the site changes), so the page's code,
// resources, pictures and sounds always come from one build:
// - The install puts the shell in the cache, whole: the page, its code, the
//   text resources, the interface pictures and the adverts. Emoji pictures,
//   flags and sounds are not installed: each one is fetched the first time
//   the page asks for it and kept in the build's cache (cache-first after
//   that). Once the first question is on screen, the page fetches the rest
//   of the shell's pictures and sounds and the current database's clue
//   pictures in the background (warm-up.json, web/lib/webPictures.js), so
//   that database plays offline after the first visit.
// - A visit is served from the cache of the active build without waiting
//   for the network. The browser checks for a new sw.js in the background;
//   a new build installs into its own cache beside the old one and waits.
// - It takes over at the next start: a page that starts while a new build
//   is waiting asks it to activate ("activate" message) and loads again from
//   it before the game boots. It is never switched in the middle of a
//   session: with other pages of the game open, the new build keeps waiting.
//   The pictures the old build had fetched (emoji and flags, which come from
//   the one emoji set) move to the new cache, so offline play keeps them.
// - The install fetches files through the HTTP cache, so what the page has
//   just loaded is revalidated (304), not downloaded again.
// - A network fetch (a file missing from the cache) that hangs falls back
//   to any cached copy after a short time-out.
// Requests outside the site's file list (the game's HTTP service) are left
// to the network and never cached.
const BUILD_ID = "__BUILD_ID__";
const FILES = __FILES__;
const CACHE = "marbleth-" + BUILD_ID;
const ON_DEMAND = /^(emoji|flags|sounds)\//;
const CARRIED_OVER = /^(emoji|flags)\//;
const BUILD_NAMED = /\.[0-9a-f]{12}\.[a-z]+$/; // game.<build id>.wasm never changes
const NETWORK_TIMEOUT_MS = 4000;
const INSTALL_TIMEOUT_MS = 60000;

const siteFiles = new Set(FILES);

function sitePath(url) {
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  return decodeURIComponent(url.pathname.substring(scope.pathname.length));
}

// fetch() that gives up after `ms` (the network may hang rather than fail).
function fetchWithin(request, ms) {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), ms);
  return fetch(request, { signal: controller.signal }).finally(() => clearTimeout(timer));
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const wanted = ["./", "files.json", ...FILES.filter((f) => !ON_DEMAND.test(f))];
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(wanted.map(async (file) => {
        if (await cache.match(file)) return; // an install cut short before
        // The HTTP cache answers for what the page has just loaded: a name
        // with the build id as it is, the others after a revalidation, which
        // keeps an old build's copy out.
        const mode = BUILD_NAMED.test(file) ? "default" : "no-cache";
        const response = await fetchWithin(new Request(file, { cache: mode }), INSTALL_TIMEOUT_MS);
        if (!response.ok) throw new Error(`${file}: ${response.status}`);
        await cache.put(file, response);
      }));
    } catch (error) {
      // Half a build is no build: the next check installs it again.
      await caches.delete(CACHE);
      throw error;
    }
  })());
});

// The pictures an older build fetched on demand that this build ships too.
async function carryOver(from, to) {
  for (const request of await from.keys()) {
    const path = sitePath(new URL(request.url));
    if (path === null || !CARRIED_OVER.test(path) || !siteFiles.has(path)) continue;
    if (await to.match(path)) continue;
    const response = await from.match(request);
    if (response) await to.put(path, response);
  }
}

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const name of await caches.keys()) {
      if (!name.startsWith("marbleth-") || name === CACHE) continue;
      try {
        await carryOver(await caches.open(name), cache);
      } catch (error) {
        // Only a loss of offline pictures: they are fetched again on use.
      }
      await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// A starting page found this build waiting. It takes over only when that
// page is the game's only one, so no running session changes build.
self.addEventListener("message", (event) => {
  if (!event.data || event.data.type !== "activate") return;
  event.waitUntil((async () => {
    const windows = await self.clients.matchAll({ type: "window", includeUncontrolled: true });
    if (windows.length <= 1) {
      await self.skipWaiting();
    } else if (event.source) {
      event.source.postMessage({ type: "staying", build: BUILD_ID });
    }
  })());
});

async function fromNetwork(request, path) {
  const onDemand = ON_DEMAND.test(path);
  try {
    // A file kept on first use is fetched whole, as a plain request, so
    // that it may come compressed: a sound element's own request asks for a
    // range of the file with no compression.
    const response = await fetchWithin(onDemand ? new Request(path) : request, NETWORK_TIMEOUT_MS);
    if (response.status === 200 && onDemand) {
      try {
        await (await buildCache()).put(path, response.clone());
      } catch (error) {
        // A full disk costs only the offline copy: the answer still goes out.
      }
    }
    return response;
  } catch (error) {
    const cached = await caches.match(path);
    if (cached) return cached;
    return new Response("", { status: 504, statusText: "offline" });
  }
}

// Opened once per worker start: every response of a start waits on it.
let opened = null;
function buildCache() {
  if (!opened) opened = caches.open(CACHE);
  return opened;
}

async function respond(request, path) {
  const cache = await buildCache();
  // By the file's path, whatever the query: an exact key is found at once,
  // where ignoreSearch would walk every entry of the cache for each file.
  const key = path === "" || path === "index.html" ? "./" : path;
  const cached = await cache.match(key);
  return cached || fromNetwork(request, path);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const path = sitePath(new URL(request.url));
  if (path === null || path === "sw.js") return;
  const ours = path === "" || path === "files.json" || siteFiles.has(path);
  if (!ours) return;
  event.respondWith(respond(request, path));
});

// A click on one of the game's notices (shown by web/lib/webNotifications.js
// through this worker's registration): a page of the game comes to the front
// and is told which notice it was; with none open, one opens with the
// notice's data text in its query ("notice").
self.addEventListener("notificationclick", (event) => {
  const data = (event.notification.data && event.notification.data.marbleth) || "";
  event.notification.close();
  event.waitUntil((async () => {
    const windows = await self.clients.matchAll({ type: "window", includeUncontrolled: true });
    for (const client of windows) {
      client.postMessage({ type: "notification-opened", data });
      if ("focus" in client) return client.focus();
    }
    return self.clients.openWindow("./?notice=" + encodeURIComponent(data));
  })());
});

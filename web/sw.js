// Service worker of the game. One cache per build ("marbleth-" + build id;
// the id changes whenever any file of the site changes), installed whole, so
// the page's code, resources, pictures and sounds always come from one
// build:
// - A visit is served from the cache of the active build without waiting
//   for the network. The browser checks for a new sw.js in the background;
//   a new build installs into its own cache beside the old one and waits.
// - It takes over at the next start: a page that starts while a new build
//   is waiting asks it to activate ("activate" message) and loads again from
//   it before the game boots. It is never switched in the middle of a
//   session: with other pages of the game open, the new build keeps waiting.
// - The install fetches files through the HTTP cache, so what the page has
//   just loaded is revalidated (304), not downloaded again.
// - Flags (flags/) are not installed: only the leaderboards show them, so
//   each one is cached when it is first shown.
// - A network fetch (a file missing from the cache) that hangs falls back
//   to any cached copy after a short time-out.
// Requests outside the site's file list (the game's HTTP service) are left
// to the network and never cached.
const BUILD_ID = "__BUILD_ID__";
const FILES = __FILES__;
const CACHE = "marbleth-" + BUILD_ID;
const ON_DEMAND = /^flags\//;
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

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("marbleth-") && name !== CACHE) await caches.delete(name);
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
  try {
    const response = await fetchWithin(request, NETWORK_TIMEOUT_MS);
    if (response.ok && ON_DEMAND.test(path)) {
      const cache = await caches.open(CACHE);
      await cache.put(path, response.clone());
    }
    return response;
  } catch (error) {
    const cached = await caches.match(path, { ignoreSearch: true });
    if (cached) return cached;
    return new Response("", { status: 504, statusText: "offline" });
  }
}

async function respond(request, path) {
  const cache = await caches.open(CACHE);
  const key = path === "" || path === "index.html" ? "./" : path;
  const cached = await cache.match(key, { ignoreSearch: true });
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

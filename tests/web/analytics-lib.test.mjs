// web/lib/webAnalytics.js on stand-ins for Emscripten, fetch, storage and
// the page's events: what reaches POST /events, when, and what waits.
//
//   node --test tests/web/
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import test from "node:test";
import vm from "node:vm";

const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const source = readFileSync(path.join(repo, "web/lib/webAnalytics.js"), "utf8");

function memoryStorage() {
  const items = new Map();
  return {
    getItem: (k) => (items.has(k) ? items.get(k) : null),
    setItem: (k, v) => items.set(k, String(v)),
    removeItem: (k) => items.delete(k),
  };
}

// `answer(body)` gives the status of each POST (or throws for a network
// error). Every POST body lands in `posts`, every beacon in `beacons`.
function client({ answer = () => 200, storage = memoryStorage(), limits = {}, beaconAccepts = true } = {}) {
  const posts = [];
  const beacons = [];
  const listeners = {};
  const context = {
    console, setTimeout, clearTimeout, AbortController, Blob, TextEncoder, TextDecoder,
    location: { origin: "https://game.example" },
    localStorage: storage,
    LibraryManager: { library: {} },
    UTF8ToString: (s) => s,
    navigator: {
      sendBeacon: (url, blob) => {
        if (!beaconAccepts) return false;
        beacons.push({ url, blob });
        return true;
      },
    },
    fetch: async (url, init) => {
      assert.equal(url, "https://game.example/events");
      const body = JSON.parse(init.body);
      posts.push(body);
      return { status: answer(body) };
    },
  };
  context.globalThis = context;
  context.window = { addEventListener: (name, f) => { listeners[name] = f; } };
  context.document = { visibilityState: "visible", addEventListener: (name, f) => { listeners[name] = f; } };
  context.mergeInto = (target, functions) => Object.assign(target, functions);
  vm.runInNewContext(source, context);
  context.LibraryManager.library.$MarblethAnalyticsInstall();
  const analytics = context.marbleth.analytics;
  Object.assign(analytics.limits, { flushMs: 30, retryBaseMs: 20, retryMaxMs: 80 }, limits);
  return { lib: context.LibraryManager.library, analytics, posts, beacons, storage, listeners, context };
}

const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const names = (post) => post.events.map((e) => e.name);

test("nothing is sent or stored while collection is off; what waited goes once it is on, in order", async () => {
  const { lib, analytics, posts, storage } = client();
  lib.mb_js_analytics_log("error_load_from_new_file", "[]");
  lib.mb_js_analytics_log("finish_question",
                          JSON.stringify([["count", "3"], ["answer", "ROMA"], ["language", "en"], ["database", "data_en"]]));
  await wait(60);
  assert.equal(posts.length, 0);
  assert.equal(storage.getItem("marbleth.analytics.queue"), null);
  assert.equal(analytics.stats().waiting, 2);

  lib.mb_js_analytics_enable(1);
  await wait(60);
  assert.equal(posts.length, 1);
  assert.deepEqual(names(posts[0]), ["error_load_from_new_file", "finish_question"]);
  const solved = posts[0].events[1];
  assert.deepEqual(Object.entries(solved.params),
                   [["count", "3"], ["answer", "ROMA"], ["language", "en"], ["database", "data_en"]]);
  assert.ok(Number.isInteger(solved.time) && solved.time > 1.7e9);
  assert.equal(analytics.stats().queued, 0);
  assert.equal(analytics.stats().sent, 2);
});

test("switched off, what waited is forgotten; later events wait for the next switch", async () => {
  const { lib, analytics, posts } = client();
  lib.mb_js_analytics_log("first_spin", "[]");
  lib.mb_js_analytics_enable(0);
  lib.mb_js_analytics_log("spin_wheel", '[["count","1"]]');
  lib.mb_js_analytics_enable(1);
  lib.mb_js_analytics_log("spin_wheel", '[["count","2"]]');
  await wait(60);
  assert.equal(posts.length, 1);
  assert.deepEqual(posts[0].events.map((e) => e.params.count ?? e.name), ["1", "2"]);
  analytics.setEnabled(false);
  analytics.log("spin_wheel", [["count", "3"]]);
  await wait(60);
  assert.equal(posts.length, 1);
});

test("a batch goes at once at its size, else after the interval; at most maxBatch a post", async () => {
  const { analytics, posts } = client({ limits: { batchSize: 3, maxBatch: 4, flushMs: 40 } });
  analytics.setEnabled(true);
  analytics.log("first_spin", []);
  analytics.log("first_spin", []);
  await wait(5);
  assert.equal(posts.length, 0, "two events wait for the interval");
  analytics.log("first_spin", []);
  await wait(5);
  assert.equal(posts.length, 1, "the third starts a batch");
  assert.equal(posts[0].events.length, 3);

  for (let i = 0; i < 9; i++) analytics.log("spin_wheel", [["count", String(i)]]);
  await wait(120);
  // The size starts a batch at once (3 of them); what follows rides the next
  // ones, at most 4 a post.
  assert.deepEqual(posts.slice(1).map((p) => p.events.length), [3, 4, 2]);
  assert.deepEqual(posts.slice(1).flatMap((p) => p.events.map((e) => e.params.count)),
                   ["0", "1", "2", "3", "4", "5", "6", "7", "8"]);
});

test("a failed post is retried with a growing back-off; a refused one is dropped", async () => {
  const cases = [
    { name: "network error", fail: () => { throw new Error("offline"); } },
    { name: "503", fail: () => 503 },
    { name: "429", fail: () => 429 },
  ];
  for (const { name, fail } of cases) {
    let calls = 0;
    const { analytics, posts } = client({ answer: () => (++calls <= 3 ? fail() : 200) });
    analytics.setEnabled(true);
    analytics.log("rate_us", [["count", "5"]]);
    await wait(35);
    assert.equal(calls, 1, name);
    assert.equal(analytics.stats().failures, 1, name);
    assert.equal(analytics.stats().queued, 1, `${name}: kept for the retry`);
    await wait(20 + 40 + 80 + 60);
    assert.equal(calls, 4, name);
    assert.equal(analytics.stats().queued, 0, name);
    assert.equal(analytics.stats().sent, 1, name);
    assert.equal(analytics.stats().failures, 0, name);
    assert.deepEqual(posts.map(names), [["rate_us"], ["rate_us"], ["rate_us"], ["rate_us"]], name);
  }

  const { analytics, posts } = client({ answer: () => 400 });
  analytics.setEnabled(true);
  analytics.log("rate_us", [["count", "5"]]);
  await wait(150);
  assert.equal(posts.length, 1, "a 400 is not retried");
  assert.equal(analytics.stats().queued, 0);
  assert.equal(analytics.stats().refused, 1);
});

test("offline, the stored queue is capped oldest first and counted; a later start sends it", async () => {
  const storage = memoryStorage();
  const first = client({ storage, answer: () => { throw new Error("offline"); }, limits: { maxQueue: 5, retryBaseMs: 500 } });
  first.analytics.setEnabled(true);
  for (let i = 1; i <= 8; i++) first.analytics.log("spin_wheel", [["count", String(i)]]);
  await wait(60);
  assert.equal(first.posts.length, 1, "one attempt, then the back-off");
  assert.equal(first.analytics.stats().queued, 5);
  assert.equal(first.analytics.stats().dropped, 3);
  const stored = JSON.parse(storage.getItem("marbleth.analytics.queue"));
  assert.deepEqual(stored.map((e) => e.params.count), ["4", "5", "6", "7", "8"]);
  first.analytics.setEnabled(false);

  // The next start: nothing leaves before the switch, then all of it.
  const second = client({ storage });
  assert.equal(second.analytics.stats().queued, 5);
  assert.equal(second.analytics.stats().dropped, 3);
  await wait(60);
  assert.equal(second.posts.length, 0);
  second.analytics.setEnabled(true);
  await wait(60);
  assert.deepEqual(second.posts.flatMap((p) => p.events.map((e) => e.params.count)), ["4", "5", "6", "7", "8"]);
  assert.deepEqual(JSON.parse(storage.getItem("marbleth.analytics.queue")), []);
});

test("a hidden page hands the queue to sendBeacon in small enough batches", async () => {
  const { analytics, beacons, listeners, context, posts } = client({ limits: { flushMs: 500, beaconBytes: 2000 } });
  analytics.setEnabled(true);
  for (let i = 0; i < 30; i++) analytics.log("finish_question", [["count", String(i)], ["answer", "X".repeat(40)]]);
  context.document.visibilityState = "hidden";
  listeners.visibilitychange();
  assert.equal(posts.length, 0);
  assert.ok(beacons.length > 1, "split under the beacon size");
  const bodies = await Promise.all(beacons.map((b) => b.blob.text()));
  for (const [i, body] of bodies.entries()) {
    assert.ok(body.length <= 2000, `beacon ${i} is ${body.length} bytes`);
    assert.equal(beacons[i].blob.type, "application/json");
  }
  const counts = bodies.flatMap((b) => JSON.parse(b).events.map((e) => e.params.count));
  assert.deepEqual(counts, Array.from({ length: 30 }, (_, i) => String(i)));
  assert.equal(analytics.stats().queued, 0);

  // Offline, or while posts fail, the events stay stored for a later start.
  const offline = client({ limits: { flushMs: 500 } });
  offline.context.navigator.onLine = false;
  offline.analytics.setEnabled(true);
  offline.analytics.log("first_spin", []);
  offline.listeners.pagehide();
  assert.equal(offline.beacons.length, 0);
  assert.equal(offline.analytics.stats().queued, 1);
  const failing = client({ answer: () => 503, limits: { flushMs: 500, batchSize: 1, retryBaseMs: 500 } });
  failing.analytics.setEnabled(true);
  failing.analytics.log("first_spin", []);
  await wait(10);
  failing.listeners.pagehide();
  assert.equal(failing.beacons.length, 0);
  assert.equal(failing.analytics.stats().queued, 1);
  failing.analytics.setEnabled(false);  // no more retries

  // A browser that refuses the beacon keeps the events for the next start.
  const refusing = client({ beaconAccepts: false, limits: { flushMs: 500 } });
  refusing.analytics.setEnabled(true);
  refusing.analytics.log("first_spin", []);
  refusing.listeners.pagehide();
  assert.equal(refusing.analytics.stats().queued, 1);
});

test("values past the server's 256 bytes are cut on a character boundary", async () => {
  const { analytics, posts } = client();
  analytics.setEnabled(true);
  analytics.log("error_while_saving", [["from", "é".repeat(200)], ["language", "fr"]]);
  await analytics.flush();
  const from = posts[0].events[0].params.from;
  assert.equal(from, "é".repeat(128));
  assert.equal(posts[0].events[0].params.language, "fr");
});

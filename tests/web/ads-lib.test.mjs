// web/lib/ads.js on stand-ins for Emscripten and fetch: what the game's
// side (WebAds, through mb_ads_event) hears for a load that works, for
// every kind of bad advert data, and for a show with nothing loaded.
//
//   node --test tests/web/
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import test from "node:test";
import vm from "node:vm";

const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const source = readFileSync(path.join(repo, "web/lib/ads.js"), "utf8");

// `answers` maps a URL's path to {status, body} (or a function returning a
// promise that never settles, for a time-out).
function library(answers, storage = {}) {
  const events = [];
  const requests = [];
  const context = {
    console,
    setTimeout,
    clearTimeout,
    AbortController,
    Response,
    location: { origin: "https://game.example" },
    LibraryManager: { library: {} },
    UTF8ToString: (s) => s,
    Module: { ccall: (name, returns, types, args) => events.push([name, ...args]) },
    localStorage: { getItem: (key) => (key in storage ? storage[key] : null) },
    fetch: (url, init) => {
      requests.push({ url: String(url), headers: (init && init.headers) || {} });
      const where = String(url).replace("https://game.example", "").replace(/^\//, "");
      const answer = answers[where.split("?")[0]];
      if (!answer) return Promise.resolve(new Response("", { status: 404 }));
      if (answer === "hang") {
        return new Promise((resolve, reject) => init.signal.addEventListener("abort", () => reject(new Error("aborted"))));
      }
      return Promise.resolve(new Response(answer.status === 204 ? null : answer.body, { status: answer.status }));
    },
  };
  context.globalThis = context;
  context.window = { addEventListener() {} };
  context.mergeInto = (target, functions) => Object.assign(target, functions);
  vm.runInNewContext(source, context);
  context.LibraryManager.library.$MarblethAdsInstall();
  return { lib: context.LibraryManager.library, ads: context.marbleth.ads, events, requests };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 20));
const advert = { id: "lucky-wheel", kind: "rewarded", creative: "ads/lucky-wheel.html", seconds: 8, paidMicros: 0,
                 serve: "0123456789abcdef0123456789abcdef" };

test("a good advert with its creative is loaded; the token comes back with event 0", async () => {
  const { lib, ads, events } = library({
    "ads/next": { status: 200, body: JSON.stringify(advert) },
    "ads/lucky-wheel.html": { status: 200, body: "<p>wheel</p>" },
  });
  lib.mb_js_ads_load(7, "rewarded");
  await settle();
  assert.deepEqual(events, [["mb_ads_event", 7, 0, 0, ""]]);
  assert.equal(ads.loadedCount(), 1);
  lib.mb_js_ads_drop(7);
  assert.equal(ads.loadedCount(), 0);
});

test("an advert is asked for as the game's device and keeps its serve id for the reports", async () => {
  const answers = {
    "ads/next": { status: 200, body: JSON.stringify(advert) },
    "ads/lucky-wheel.html": { status: 200, body: "<p>wheel</p>" },
  };
  const { ads, requests } = library(answers, { "marbleth.deviceId": "device-of-the-game" });
  const ad = await ads.load("rewarded");
  assert.equal(requests[0].headers["X-Marbleth-Device-Id"], "device-of-the-game");
  assert.equal(ad.serve, advert.serve);
  assert.equal(ad.device, "device-of-the-game");
  // Without storage the page names one id of its own on every request.
  const bare = library(answers);
  const first = await bare.ads.load("rewarded");
  const second = await bare.ads.load("rewarded");
  assert.match(first.device, /^[0-9a-f]{32}$/);
  assert.equal(second.device, first.device);
  assert.equal(bare.requests[0].headers["X-Marbleth-Device-Id"], first.device);
  // A serve id of another shape is not one.
  const odd = library({ ...answers, "ads/next": { status: 200, body: JSON.stringify({ ...advert, serve: "x" }) } });
  assert.equal((await odd.ads.load("rewarded")).serve, "");
});

test("bad advert data is a failed load with its reason (event 1)", async () => {
  const cases = [
    [{ "ads/next": { status: 204, body: "" } }, "rewarded", "no fill"],
    [{ "ads/next": { status: 200, body: "{" } }, "rewarded", "malformed reply"],
    [{ "ads/next": { status: 200, body: JSON.stringify({ ...advert, kind: "interstitial" }) } }, "rewarded",
      "malformed reply"],
    [{ "ads/next": { status: 200, body: JSON.stringify({ ...advert, creative: "../secret.html" }) } }, "rewarded",
      "malformed reply"],
    [{ "ads/next": { status: 200, body: JSON.stringify({ ...advert, paidMicros: -1 }) } }, "rewarded",
      "malformed reply"],
    [{ "ads/next": { status: 200, body: JSON.stringify(advert) } }, "rewarded", "creative missing"],
    [{ "ads/next": { status: 503, body: "{}" } }, "rewarded", "server answered 503"],
    [{}, "video", "unknown kind"],
  ];
  for (const [answers, kind, reason] of cases) {
    const { lib, events } = library(answers);
    lib.mb_js_ads_load(3, kind);
    await settle();
    assert.deepEqual(events, [["mb_ads_event", 3, 1, 0, reason]], reason);
  }
  const { lib, ads, events } = library({ "ads/next": "hang" });
  ads.limits.loadMs = 10;
  lib.mb_js_ads_load(4, "interstitial");
  await new Promise((resolve) => setTimeout(resolve, 60));
  assert.deepEqual(events, [["mb_ads_event", 4, 1, 0, "timed out"]]);
});

test("showing a token with no loaded advert is a failed show (event 6), later, not inside the call", async () => {
  const { lib, events } = library({});
  lib.mb_js_ads_show(9);
  assert.deepEqual(events, []);
  await settle();
  assert.deepEqual(events, [["mb_ads_event", 9, 6, 0, "not loaded"]]);
});

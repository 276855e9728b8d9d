// The game's own ad network in a real browser against the real server: the
// page's overlay (web/lib/ads.js, in the game's module) asks the server for
// a house advert, shows it full screen over the game with a countdown and
// reports what happened. A rewarded advert earns its reward only when it
// has played to its end; skipping it or pressing Escape earns nothing; bad
// advert data is a failed load; a creative that does not come ends the show
// as failed; a server with fill rate 0 has no advert to give. Runs after the
// loader scenarios, on their page (the game at its main menu).
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";

import { chromium } from "playwright-core";

import { STARTUP_SECONDS, until } from "./game-page.mjs";

const OVERLAY = '[data-name="AdOverlay"]';

// The game's page of the earlier scenarios (or a new visit when run alone).
async function adsPage(context, baseUrl) {
  let page = context.pages()[0];
  if (!page) page = await context.newPage();
  if (!page.url().startsWith(baseUrl)) await page.goto(baseUrl + "/");
  await until(() => page.evaluate(() => !!(window.marbleth && window.marbleth.ads)), 10, "the ad overlay module");
  return page;
}

// Loads an advert of `kind` and shows it; the page keeps the reported
// events in window.adEvents. Returns the advert.
async function loadAndShow(page, kind) {
  return page.evaluate(async (kind) => {
    const ad = await window.marbleth.ads.load(kind);
    window.adEvents = [];
    window.adShow = window.marbleth.ads.show(ad, (event, value) => window.adEvents.push([event, value]));
    return ad;
  }, kind);
}

const events = (page) => page.evaluate(() => window.adEvents.map(([event]) => event));

async function waitShown(page) {
  await until(async () => (await events(page)).includes("shown"), 10, "the creative to show");
}

async function overlayGone(page) {
  await until(async () => (await page.locator(OVERLAY).count()) === 0, 5, "the overlay to go");
}

// Shows an advert of `kind` cut to one second and waits until it has played
// to its end (or only until it shows, with `early`).
async function showShort(page, kind, early) {
  await page.evaluate(async (kind) => {
    const ad = Object.assign(await window.marbleth.ads.load(kind), { seconds: 1 });
    window.adEvents = [];
    window.marbleth.ads.show(ad, (event, value) => window.adEvents.push([event, value]));
  }, kind);
  await waitShown(page);
  if (early) return;
  await until(() => page.evaluate(() => document.querySelector('[data-name="AdClose"]')?.textContent === "Close \u2715"),
    5, "the advert's end");
}

async function closeCentre(page) {
  const box = await page.locator('[data-name="AdClose"]').boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

// The ways a player presses the overlay's close control.
const PRESSES = {
  mouse: async (page) => {
    const { x, y } = await closeCentre(page);
    await page.mouse.click(x, y);
  },
  pen: async (page) => {
    const { x, y } = await closeCentre(page);
    const cdp = await page.context().newCDPSession(page);
    for (const type of ["mousePressed", "mouseReleased"]) {
      await cdp.send("Input.dispatchMouseEvent", { type, x, y, button: "left", clickCount: 1, pointerType: "pen" });
    }
    await cdp.detach();
  },
  touch: (page) => page.locator('[data-name="AdClose"]').tap(),
  Enter: (page) => page.keyboard.press("Enter"),
  Space: (page) => page.keyboard.press(" "),
  Escape: (page) => page.keyboard.press("Escape"),
};

async function pressesClose(page, kind, press, log) {
  await showShort(page, kind, false);
  await PRESSES[press](page);
  await overlayGone(page);
  const expected = kind === "rewarded" ? ["shown", "paid", "reward", "closed"] : ["shown", "paid", "closed"];
  assert.deepEqual(await events(page), expected, `${kind} closed by ${press}`);
  log(`a finished ${kind} advert closes by ${press}`);
}

// A second server on the same site whose fill rate is 0.
async function startServer(binary, site, extraArgs) {
  const dataDir = mkdtempSync(path.join(tmpdir(), "marbleth-e2e-ads-"));
  const child = spawn(binary, ["serve", "--host", "127.0.0.1", "--port", "0", "--web", site, "--data", dataDir,
    ...extraArgs], { stdio: ["ignore", "pipe", "pipe"] });
  let output = "";
  const url = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`second server did not start:\n${output}`)), 20000);
    child.stdout.on("data", (chunk) => {
      output += chunk.toString();
      const match = /listening on (http:\/\/\S+)/.exec(output);
      if (match) { clearTimeout(timer); resolve(match[1]); }
    });
    child.stderr.on("data", (chunk) => { output += chunk.toString(); });
    child.on("exit", (code) => { clearTimeout(timer); reject(new Error(`second server exited (${code}):\n${output}`)); });
  });
  return {
    url,
    async stop() {
      if (child.exitCode === null) {
        const gone = new Promise((resolve) => child.once("exit", resolve));
        child.kill("SIGTERM");
        await gone;
      }
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}

export const scenarios = [
  {
    name: "ads: a rewarded advert shows over the game with a countdown and earns its reward at its end",
    slug: "ads-rewarded",
    async run({ baseUrl, out, context, log }) {
      const page = await adsPage(context(), baseUrl);
      if (await page.locator('[data-name="MainMenu"]').count()) {
        // The game has started its ad network: its own loads of both kinds
        // (WebAds through the overlay module) hold an advert each.
        await until(() => page.evaluate(() => window.marbleth.ads.loadedCount() === 2), 10,
          "the game's rewarded and full-screen adverts to load");
        log("the game's own ad network holds a rewarded and a full-screen advert");
      }
      const ad = await loadAndShow(page, "rewarded");
      assert.equal(ad.kind, "rewarded");
      assert.match(ad.creative, /^ads\/[a-z0-9-]+\.html$/);
      assert.ok(ad.seconds >= 5 && ad.seconds <= 15, `a rewarded advert of ${ad.seconds} s`);
      assert.equal(ad.paidMicros, 0);

      await page.locator(OVERLAY).waitFor();
      await waitShown(page);
      const countdown = page.locator('[data-name="AdCountdown"]');
      assert.match(await countdown.textContent(), /^Reward in \d+ s$/);
      assert.match(await page.locator('[data-name="AdClose"]').textContent(), /Skip/);
      const title = page.frameLocator('[data-name="AdCreative"]').locator("h1");
      assert.ok((await title.textContent()).length > 0, "the creative has no title");
      await page.waitForTimeout(1500);  // the pictures fly in
      await page.screenshot({ path: path.join(out, "ads-01-rewarded.png") });

      await until(async () => (await events(page)).includes("reward"), ad.seconds + 5, "the reward");
      await page.waitForTimeout(300);
      assert.deepEqual(await events(page), ["shown", "paid", "reward"]);
      assert.equal(await countdown.textContent(), "Reward earned");
      assert.match(await page.locator('[data-name="AdClose"]').textContent(), /Close/);
      await page.locator('[data-name="AdClose"]').tap();
      await overlayGone(page);
      assert.deepEqual(await events(page), ["shown", "paid", "reward", "closed"]);
    },
  },
  {
    name: "ads: skipping a rewarded advert or pressing Escape earns nothing; an interstitial closes at once",
    slug: "ads-early",
    async run({ baseUrl, out, context }) {
      const page = await adsPage(context(), baseUrl);
      await loadAndShow(page, "rewarded");
      await waitShown(page);
      await page.locator('[data-name="AdClose"]').tap();
      await overlayGone(page);
      assert.deepEqual(await events(page), ["shown", "paid", "closed"]);

      await loadAndShow(page, "rewarded");
      await waitShown(page);
      await page.keyboard.press("Escape");
      await overlayGone(page);
      assert.deepEqual(await events(page), ["shown", "paid", "closed"]);

      // The browser's back closes it too, and a next advert shown at once
      // stays up (the back step of the first is not the second's).
      await page.evaluate(async () => {
        window.adNext = await window.marbleth.ads.load("rewarded");
      });
      await loadAndShow(page, "rewarded");
      await waitShown(page);
      await page.goBack();
      await overlayGone(page);
      assert.deepEqual(await events(page), ["shown", "paid", "closed"]);
      await page.evaluate(() => {
        window.adEvents = [];
        window.marbleth.ads.show(window.adNext, (event, value) => window.adEvents.push([event, value]));
      });
      await waitShown(page);
      await page.waitForTimeout(500);
      assert.deepEqual(await events(page), ["shown", "paid"], "the second advert closed by itself");
      await page.locator('[data-name="AdClose"]').tap();
      await overlayGone(page);

      const ad = await loadAndShow(page, "interstitial");
      assert.equal(ad.kind, "interstitial");
      await waitShown(page);
      assert.match(await page.locator('[data-name="AdCountdown"]').textContent(), /^\d+ s$/);
      await page.screenshot({ path: path.join(out, "ads-02-interstitial.png") });
      await page.locator('[data-name="AdClose"]').tap();
      await overlayGone(page);
      assert.deepEqual(await events(page), ["shown", "paid", "closed"]);
      assert.equal(await page.evaluate(() => window.marbleth.ads.showing()), false);
    },
  },
  {
    name: "ads: the close control answers a mouse, a pen, a finger and the keys alike",
    slug: "ads-inputs",
    async run({ baseUrl, context, chromiumPath, log }) {
      // A desktop browser without a touch screen, the game booted under the advert.
      const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: ["--disable-gpu"] });
      try {
        const desktop = await browser.newContext({ viewport: { width: 1280, height: 800 }, hasTouch: false });
        const page = await desktop.newPage();
        await page.goto(baseUrl + "/");
        await until(() => page.evaluate(() => !!(window.marbleth && window.marbleth.booted && window.marbleth.ads &&
          document.querySelector(".stage"))),
          STARTUP_SECONDS, "the game to boot");
        for (const press of ["mouse", "pen", "Enter", "Space", "Escape"]) {
          await pressesClose(page, "rewarded", press, log);
        }
        await pressesClose(page, "interstitial", "mouse", log);
        // Skipping a rewarded advert by mouse ends it without the reward.
        await showShort(page, "rewarded", true);
        await PRESSES.mouse(page);
        await overlayGone(page);
        assert.deepEqual(await events(page), ["shown", "paid", "closed"]);
      } finally {
        await browser.close();
      }

      const phone = await adsPage(context(), baseUrl);
      for (const kind of ["rewarded", "interstitial"]) await pressesClose(phone, kind, "touch", log);
      await pressesClose(phone, "rewarded", "Escape", log);
    },
  },
  {
    name: "ads: bad advert data is a failed load, a creative that does not come a failed show",
    slug: "ads-failures",
    async run({ baseUrl, context }) {
      const page = await adsPage(context(), baseUrl);
      const loadError = (kind) => page.evaluate(
          (kind) => window.marbleth.ads.load(kind).then(() => "loaded", (error) => error.message), kind);

      assert.equal(await loadError("banner"), "unknown kind");
      const replies = [
        { status: 200, body: "not json", says: "malformed reply" },
        { status: 200, body: "[]", says: "malformed reply" },
        { status: 200, body: JSON.stringify({ id: "x", kind: "interstitial", creative: "ads/x.html", seconds: 5 }),
          says: "malformed reply" },
        { status: 200, body: JSON.stringify({ id: "x", kind: "rewarded", creative: "https://elsewhere.example/x.html",
          seconds: 5 }), says: "malformed reply" },
        { status: 200, body: JSON.stringify({ id: "x", kind: "rewarded", creative: "ads/x.html", seconds: "5" }),
          says: "malformed reply" },
        { status: 200, body: JSON.stringify({ id: "x", kind: "rewarded", creative: "ads/gone.html", seconds: 5 }),
          says: "creative missing" },
        { status: 500, body: "{}", says: "server answered 500" },
        { status: 204, body: "", says: "no fill" },
      ];
      // The server's answers replaced in the page (the module fetches through window.fetch).
      const withReply = (reply) => page.evaluate((reply) => {
        window.realFetch = window.realFetch || window.fetch;
        window.fetch = (url, init) => {
          if (!String(url).includes("/ads/next")) return window.realFetch(url, init);
          if (reply.hang) {
            return new Promise((resolve, reject) => init.signal.addEventListener(
                "abort", () => reject(new DOMException("aborted", "AbortError"))));
          }
          return Promise.resolve(new Response(reply.status === 204 ? null : reply.body, { status: reply.status }));
        };
      }, reply);
      try {
        for (const reply of replies) {
          await withReply(reply);
          assert.equal(await loadError("rewarded"), reply.says, reply.body);
        }
        await page.evaluate(() => { window.marbleth.ads.limits.loadMs = 300; });
        await withReply({ hang: true });
        assert.equal(await loadError("rewarded"), "timed out");
      } finally {
        await page.evaluate(() => {
          window.marbleth.ads.limits.loadMs = 10000;
          if (window.realFetch) window.fetch = window.realFetch;
        });
      }

      // A creative that is gone by the time it is shown ends the show at once.
      await page.evaluate(async () => {
        const ad = await window.marbleth.ads.load("rewarded");
        window.adEvents = [];
        window.marbleth.ads.show(Object.assign({}, ad, { creative: "ads/gone.html" }),
                                 (event, value) => window.adEvents.push([event, value]));
      });
      await until(async () => (await events(page)).length > 0, 10, "the failed show");
      assert.deepEqual(await page.evaluate(() => window.adEvents), [["show_failed", "creative missing"]]);
      await overlayGone(page);
    },
  },
  {
    name: "ads: a server with fill rate 0 has no advert: the load fails",
    slug: "ads-no-fill",
    async run({ context, site, serverBinary }) {
      const second = await startServer(serverBinary, site, ["--ad-fill-rate", "0"]);
      const page = await context().newPage();
      try {
        await page.goto(second.url + "/");
        await until(() => page.evaluate(() => !!(window.marbleth && window.marbleth.ads)), 20, "the ad module");
        const outcome = await page.evaluate((kinds) => Promise.all(kinds.map(
            (kind) => window.marbleth.ads.load(kind).then(() => "loaded", (error) => error.message))),
            ["rewarded", "interstitial"]);
        assert.deepEqual(outcome, ["no fill", "no fill"]);
      } finally {
        await page.close();
        await second.stop();
      }
    },
  },
];

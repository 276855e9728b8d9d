// Scenarios of the site around the game, after the first visits of
// loader.test.mjs installed the service worker: the stored progress
// survives a start on which IndexedDB could not be read, and a start with
// the network stalled comes from the cache at once.
import assert from "node:assert/strict";
import { appendFileSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { until } from "./game-page.mjs";

// Every file of an IDBFS folder's database: path -> contents as text.
function storedFiles(page, folder) {
  return page.evaluate((name) => new Promise((resolve, reject) => {
    const open = indexedDB.open(name);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) { db.close(); resolve({}); return; }
      const store = db.transaction("FILE_DATA").objectStore("FILE_DATA");
      const all = {};
      const cursor = store.openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) { db.close(); resolve(all); return; }
        const v = c.value;
        all[c.key] = v && v.contents ? new TextDecoder().decode(v.contents) : "(folder)";
        c.continue();
      };
      cursor.onerror = () => reject(cursor.error);
    };
  }), folder);
}

// The build a page runs: its service worker's cache.
const buildOf = (page) => page.evaluate(async () =>
  (await caches.keys()).filter((name) => name.startsWith("marbleth-")).sort().join(","));

const styleMarker = (page) => page.evaluate(async () => (await (await fetch("styles.css")).text()).includes("build two"));

// A short quiet tone as a WAV file (8 kHz, 8-bit mono).
function toneWav(seconds = 1) {
  const rate = 8000;
  const samples = Math.floor(rate * seconds);
  const wav = Buffer.alloc(44 + samples);
  wav.write("RIFF", 0);
  wav.writeUInt32LE(36 + samples, 4);
  wav.write("WAVEfmt ", 8);
  wav.writeUInt32LE(16, 16);
  wav.writeUInt16LE(1, 20);
  wav.writeUInt16LE(1, 22);
  wav.writeUInt32LE(rate, 24);
  wav.writeUInt32LE(rate, 28);
  wav.writeUInt16LE(1, 32);
  wav.writeUInt16LE(8, 34);
  wav.write("data", 36);
  wav.writeUInt32LE(samples, 40);
  for (let i = 0; i < samples; i++) wav[44 + i] = 128 + Math.round(20 * Math.sin((2 * Math.PI * 440 * i) / rate));
  return wav;
}

// False also while the page loads again (a new build taking over).
const booted = (page) =>
  page.evaluate(() => document.documentElement.dataset.booted === "1").catch(() => false);

function shown(page, selector) {
  return page.evaluate((s) => {
    const el = document.querySelector(s);
    return !!el && el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden";
  }, selector);
}

async function tapFirst(page, selector, what) {
  const point = await until(() => page.evaluate((s) => {
    const el = [...document.querySelectorAll(s)].find((e) => e.getClientRects().length > 0);
    if (!el) return null;
    const r = el.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, selector), 20, what);
  await page.touchscreen.tap(point.x, point.y);
}

// The emoji picture files of a built-in database's clues that the site ships.
function cluePictures(site, database) {
  const content = JSON.parse(readFileSync(path.join(site, "resources/db.json"), "utf8")).General[database];
  const files = new Set(JSON.parse(readFileSync(path.join(site, "files.json"), "utf8")));
  const wanted = new Set();
  for (const question of content.questions_list) {
    for (const element of question.questionTxt.split(",")) {
      const name = [...element].map((c) => c.codePointAt(0).toString(16).padStart(4, "0")).join("-");
      if (name && files.has(`emoji/${name}.png`)) wanted.add(`emoji/${name}.png`);
    }
  }
  return [...wanted];
}

// Which of `files` the cache of the page's build lacks.
const missingFromCache = (page, files) => page.evaluate(async (list) => {
  const name = (await caches.keys()).find((n) => n.startsWith("marbleth-"));
  const cache = await caches.open(name);
  const missing = [];
  for (const file of list) if (!(await cache.match(file))) missing.push(file);
  return missing;
}, files);

export const scenarios = [
  {
    name: "a start that cannot read IndexedDB never writes over the stored progress",
    slug: "site-saves",
    async run({ baseUrl, context }) {
      const ctx = context();
      const probe = await ctx.newPage();
      await probe.goto(baseUrl + "/");
      await until(() => booted(probe), 20, "the game to boot");
      // Progress of an earlier session, stored for sure.
      await probe.evaluate(() => {
        Module.FS.writeFile("/persistent/earlier-progress.txt", "level 7");
        window.marbleth.files.request();
      });
      await until(() => probe.evaluate(() => window.marbleth.files.syncs > 0 && window.marbleth.files.idle()),
        10, "the write-back");
      await probe.close(); // its own last save lands now
      await new Promise((resolve) => setTimeout(resolve, 1000));

      // IndexedDB refuses to open while the page starts (every load try),
      // then works again, so a write-back would reach it.
      const page = await ctx.newPage();
      await page.addInitScript(() => {
        const realOpen = indexedDB.open.bind(indexedDB);
        window.__refuseIndexedDB = true;
        indexedDB.open = function (...args) {
          if (!window.__refuseIndexedDB) return realOpen(...args);
          const request = { error: new DOMException("refused by the test", "UnknownError") };
          setTimeout(() => { if (request.onerror) request.onerror.call(request, { preventDefault() {} }); }, 0);
          return request;
        };
      });
      await page.goto(baseUrl + "/");
      await until(() => booted(page), 20, "the game to boot without its saves");
      await page.evaluate(() => { window.__refuseIndexedDB = false; });
      const before = await storedFiles(page, "/persistent");
      assert.equal(before["/persistent/earlier-progress.txt"], "level 7");
      await page.evaluate(() => {
        Module.FS.writeFile("/persistent/written-while-held.txt", "x");
        window.marbleth.files.request();
        window.marbleth.files.flushNow();
        document.dispatchEvent(new Event("visibilitychange"));
      });
      await page.waitForTimeout(500);
      const after = await storedFiles(page, "/persistent");
      assert.deepEqual(after, before, "the stored progress changed while the store was held");
      const state = await page.evaluate(() => ({
        held: window.marbleth.files.held, tries: window.marbleth.files.loadTries,
        stored: window.marbleth.files.stored() }));
      assert.deepEqual(state, { held: true, tries: 3, stored: false },
        "the load is tried three times, then the store is held and the game told so");
      await page.close();
    },
  },
  {
    name: "sound waits for the first tap, music pauses while hidden, failures are reported",
    slug: "site-audio",
    async run({ baseUrl, context }) {
      const page = await context().newPage();
      await page.route("**/sounds/test-tone.wav", (route) =>
        route.fulfill({ contentType: "audio/wav", body: toneWav(2) }));
      await page.goto(baseUrl + "/");
      await until(() => booted(page), 20, "the game to boot");
      await page.evaluate(() => window.marbleth.siteFiles.add("sounds/test-tone.wav"));
      const before = await page.evaluate(() => {
        const audio = window.marbleth.audio;
        audio.effect("test-tone", 1);
        audio.playMusic("test-tone", true);
        return { unlocked: audio.unlocked, players: audio.pool.length, musicPaused: audio.music.paused };
      });
      assert.deepEqual(before, { unlocked: false, players: 0, musicPaused: true }, "nothing sounds before a tap");

      await page.mouse.click(5, 5);
      await until(() => page.evaluate(() => window.marbleth.audio.music && !window.marbleth.audio.music.paused),
        5, "the music to start with the first tap");
      await page.evaluate(() => window.Module._mb_visibility(1));
      assert.equal(await page.evaluate(() => window.marbleth.audio.music.paused), true, "music plays on while hidden");
      await page.evaluate(() => window.Module._mb_visibility(0));
      await until(() => page.evaluate(() => !window.marbleth.audio.music.paused), 5, "the music to resume");

      await page.evaluate(() => {
        const audio = window.marbleth.audio;
        for (let i = 0; i < 8; i++) audio.effect("test-tone", 0.5);
        audio.effect("no-such-clip", 1);
      });
      const after = await page.evaluate(() => ({
        players: window.marbleth.audio.pool.length,
        failures: window.marbleth.audio.failures,
      }));
      assert.equal(after.players, 6, "effects share a small pool of players");
      assert.deepEqual(after.failures, [["no-such-clip", "missing"]]);
      await page.evaluate(() => window.marbleth.audio.stopMusic());
      await page.close();
    },
  },
  {
    name: "a repeat visit with the network stalled starts from the cache",
    slug: "site-stalled",
    async run({ baseUrl, log, context, stallServer, resumeServer }) {
      const ctx = context();
      const page = await ctx.newPage();
      await page.addInitScript(() => {
        // Time from the start of the navigation to the first node element.
        new MutationObserver((changes, observer) => {
          if (document.querySelector(".stage .node")) {
            window.__firstNodeMs = performance.now();
            observer.disconnect();
          }
        }).observe(document, { childList: true, subtree: true });
      });
      stallServer();
      try {
        await page.goto(baseUrl + "/", { waitUntil: "commit", timeout: 5000 });
        await until(() => page.evaluate(() => window.__firstNodeMs !== undefined), 5, "the first node");
        await until(() => booted(page), 10, "the game to boot from the cache");
        const ms = await page.evaluate(() => window.__firstNodeMs);
        log(`first node ${ms.toFixed(0)} ms after the start of a stalled repeat visit`);
      } finally {
        resumeServer();
      }
      await page.close();
    },
  },
  {
    name: "after the first question the database's clue pictures are fetched in the background",
    slug: "site-warm-up",
    async run({ baseUrl, site, context }) {
      const ctx = context();
      const page = await ctx.newPage();
      await page.goto(baseUrl + "/");
      // Past the first start when the loader scenarios ran before (German).
      const first = await until(async () => (await shown(page, '[data-name="AcceptPanel"]') ? "terms"
        : (await shown(page, '[data-name="levelMap"]')) ? "map" : null), 30, "the terms or the level map");
      if (first === "terms") {
        await page.getByRole("button", { name: "ACCEPT", exact: true }).tap();
        await until(() => shown(page, '[data-name="PopUpLanguages"]'), 10, "the language choice");
        await page.getByRole("button", { name: "Deutsch" }).tap();
        await page.getByRole("button", { name: "OK", exact: true }).tap();
        await until(() => shown(page, '[data-name="levelMap"]'), 30, "the level map");
      }
      const pictures = cluePictures(site, "data_de");
      assert.ok(pictures.length > 50, `only ${pictures.length} clue pictures in the German database`);
      const installed = await missingFromCache(page, pictures);
      assert.ok(installed.length > pictures.length / 2,
        "the install already holds the clue pictures: they belong to the warm-up");
      await page.waitForTimeout(400);
      await tapFirst(page, '[data-name="levelCell"] [data-name="bgImage"]', "a level");
      await until(() => shown(page, '[data-name="celebPicker"]'), 10, "the question picker");
      await page.waitForTimeout(400);
      await tapFirst(page, '[data-name="celebCell"]', "a question");
      await until(() => shown(page, '[data-name="gamePlay"]'), 10, "the question screen");
      await until(() => page.evaluate(() => !!(window.marbleth.warmUp && window.marbleth.warmUp.done)),
        60, "the warm-up to end");
      const warm = await page.evaluate(() => ({ failed: window.marbleth.warmUp.failed }));
      assert.equal(warm.failed, 0, "warm-up fetches failed");
      assert.deepEqual(await missingFromCache(page, pictures), [], "clue pictures missing from the cache");
      const shell = JSON.parse(readFileSync(path.join(site, "warm-up.json"), "utf8"));
      assert.ok(shell.some((f) => f.startsWith("sounds/")), "the warm-up leaves the sounds out");
      assert.deepEqual(await missingFromCache(page, shell), [], "shell pictures or sounds missing from the cache");
      // A picture still on its way holds a placeholder, never a broken image.
      const placeholder = await page.evaluate(() => {
        const img = document.createElement("img");
        img.className = "emoji loading";
        const tx = document.createElement("div");
        tx.className = "tx";
        const host = document.createElement("div");
        host.className = "node";
        host.append(tx);
        tx.append(img);
        document.body.append(host);
        const style = getComputedStyle(img);
        const result = [style.backgroundColor, style.color];
        host.remove();
        return result;
      });
      assert.notEqual(placeholder[0], "rgba(0, 0, 0, 0)", "a loading picture has no placeholder");
      assert.equal(placeholder[1], "rgba(0, 0, 0, 0)", "a loading picture may show its alternative text");
      await page.close();
    },
  },
  {
    name: "a new build waits while a session runs and takes over at the next start",
    slug: "site-update",
    async run({ baseUrl, site, context }) {
      const ctx = context();
      for (const open of ctx.pages()) await open.close();
      const session = await ctx.newPage(); // a game session that keeps running
      await session.goto(baseUrl + "/");
      await until(() => booted(session), 20, "the game to boot");
      // The first build is installed whole before the server gets a new one.
      await until(() => session.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        return !!(registration && registration.active && !registration.installing);
      }), 60, "the first build to install");
      const oldBuild = await buildOf(session);
      assert.match(oldBuild, /^marbleth-[0-9a-f]{12}$/);

      // A new build on the server: another style sheet and service worker.
      appendFileSync(path.join(site, "styles.css"), "\n/* build two */\n");
      const worker = path.join(site, "sw.js");
      const id = /const BUILD_ID = "([0-9a-f]+)"/.exec(readFileSync(worker, "utf8"))[1];
      writeFileSync(worker, readFileSync(worker, "utf8").replace(id, "b0b0b0b0b0b0"));
      await session.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await until(() => session.evaluate(async () => !!(await navigator.serviceWorker.getRegistration()).waiting),
        20, "the new build to install");
      assert.equal(await styleMarker(session), false, "the running session changed build");

      // A second page starts while the session runs: it stays on the old build.
      const second = await ctx.newPage();
      await second.goto(baseUrl + "/");
      await until(() => booted(second), 20, "the second page to boot");
      assert.equal(await styleMarker(second), false);
      assert.equal(await styleMarker(session), false);
      await second.close();

      // The session ends; the next start runs the new build.
      await session.close();
      await new Promise((resolve) => setTimeout(resolve, 1000)); // the closed pages leave the worker's clients
      const next = await ctx.newPage();
      await next.goto(baseUrl + "/");
      await until(() => booted(next), 20, "the next start to boot");
      assert.equal(await styleMarker(next), true, "the next start still runs the old build");
      assert.equal(await buildOf(next), "marbleth-b0b0b0b0b0b0", "the old build's cache is left behind");
      assert.deepEqual(await missingFromCache(next, cluePictures(site, "data_de")), [],
        "the pictures fetched for the old build did not move to the new one");
    },
  },
];

#!/usr/bin/env node
// Measures what a player's browser transfers on a first visit of the site
// and how soon a repeat visit shows its first node while the network is
// stalled. Figures, each counted from the start of the first visit:
//   first visit     the game booted and the service worker's install done
//                   (the shell), nothing tapped yet;
//   first question  played on as a new player: terms accepted, English
//                   chosen, level 1 and its first question opened, until the
//                   question is on screen (sounds start with the first tap);
//   after warm-up   once the page has fetched in the background what the
//                   database and the shell need offline (pictures, sounds).
// Then five repeat visits with every request hanging: the time to the first
// node of each.
//
//   node bench/site-transfer.mjs [--site build/wasm/site] [--plain]
//
// --plain serves no compressed copies (as a server that does not pick them).
//
// The site is served by a small static server of this script that answers
// as the game's server does for the static files: the .br or .gz copy the
// site build wrote when the request accepts it, an entity tag, code and
// pages revalidated on every load, pictures and sounds cached for an hour,
// names that carry the build id (game.<id>.wasm) cached for good.
// It counts every byte it sends (headers and bodies). Chromium is the one on
// PATH, in a fresh profile.
import { createHash } from "node:crypto";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import http from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";
import { parseArgs } from "node:util";

import { chromium, devices } from "playwright-core";

const { values: options } = parseArgs({
  options: {
    site: { type: "string", default: "build/wasm/site" },
    plain: { type: "boolean", default: false },
  },
});
const site = path.resolve(options.site);

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
  ".json": "application/json", ".wasm": "application/wasm", ".svg": "image/svg+xml",
  ".png": "image/png", ".webmanifest": "application/manifest+json", ".mp3": "audio/mpeg",
  ".ogg": "audio/ogg", ".wav": "audio/wav", ".txt": "text/plain",
};
const LONG_LIVED = new Set([".png", ".svg", ".mp3", ".ogg", ".wav"]);

function staticServer() {
  const state = { bytes: 0, requests: [], stalled: false, hanging: [] };
  const server = http.createServer((req, res) => {
    if (state.stalled) {
      state.hanging.push(res);
      return;
    }
    const url = new URL(req.url, "http://x");
    let name = decodeURIComponent(url.pathname).replace(/^\/+/, "") || "index.html";
    const file = path.join(site, name);
    if (!file.startsWith(site) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    const ext = path.extname(name);
    const accepted = String(req.headers["accept-encoding"] || "");
    let body = null;
    let encoding = "";
    for (const [kind, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
      if (!options.plain && accepted.includes(kind) && existsSync(file + suffix)) {
        body = readFileSync(file + suffix);
        encoding = kind;
        break;
      }
    }
    if (!body) body = readFileSync(file);
    const tag = '"' + createHash("md5").update(body).digest("hex").slice(0, 16) + '"';
    const headers = {
      "Content-Type": TYPES[ext] || "application/octet-stream",
      // Names that carry the build id never change; pictures and sounds for
      // an hour; the rest is revalidated on every load.
      "Cache-Control": /\.[0-9a-f]{12}\.[a-z]+$/.test(name) ? "public, max-age=31536000, immutable"
        : LONG_LIVED.has(ext) ? "public, max-age=3600" : "no-cache",
      ETag: tag,
      Vary: "Accept-Encoding",
    };
    if (encoding) headers["Content-Encoding"] = encoding;
    let status = 200;
    if (req.headers["if-none-match"] === tag) {
      status = 304;
      body = Buffer.alloc(0);
    } else {
      headers["Content-Length"] = body.length;
    }
    const head = `HTTP/1.1 ${status}\r\n` + Object.entries(headers).map(([k, v]) => `${k}: ${v}\r\n`).join("") + "\r\n";
    state.bytes += Buffer.byteLength(head) + body.length;
    state.requests.push({ name, status, bytes: Buffer.byteLength(head) + body.length, encoding });
    res.writeHead(status, headers);
    res.end(body);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({ server, state })));
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"], { encoding: "utf8" }).trim();
}

async function until(condition, seconds, what) {
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    const value = await condition();
    if (value) return value;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`timed out waiting for ${what}`);
}

function shown(page, selector) {
  return page.evaluate((s) => {
    const el = document.querySelector(s);
    return !!el && el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden";
  }, selector);
}

// A touch at the middle of the first element on screen that matches.
async function tapOn(page, selector, what) {
  const point = await until(() => page.evaluate((s) => {
    const el = [...document.querySelectorAll(s)].find((e) => e.getClientRects().length > 0);
    if (!el) return null;
    const r = el.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, selector), 30, what);
  await page.touchscreen.tap(point.x, point.y);
}

// From the terms to the first question of level 1, as a new player.
async function toFirstQuestion(page) {
  await until(() => shown(page, '[data-name="AcceptPanel"]'), 30, "the terms");
  await page.getByRole("button", { name: "ACCEPT", exact: true }).tap();
  await until(() => shown(page, '[data-name="PopUpLanguages"]'), 10, "the language choice");
  await page.getByRole("button", { name: "English" }).tap();
  await page.getByRole("button", { name: "OK", exact: true }).tap();
  await until(() => shown(page, '[data-name="levelMap"]'), 30, "the level map");
  await page.waitForTimeout(400); // the screen's fade
  await tapOn(page, '[data-name="levelCell"] [data-name="bgImage"]', "the first level");
  await until(() => shown(page, '[data-name="celebPicker"]'), 10, "the question picker");
  await page.waitForTimeout(400);
  await tapOn(page, '[data-name="celebCell"]', "the first question");
  await until(() => page.evaluate(() =>
    [...document.querySelectorAll('[data-name="gamePlay"] [data-name="keyCell"]')]
      .some((k) => k.getClientRects().length > 0)), 10, "the question screen");
}

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

function largest(requests, count) {
  return [...requests].sort((a, b) => b.bytes - a.bytes).slice(0, count)
    .map((r) => `${r.name} ${r.status}${r.encoding ? " " + r.encoding : ""} ${kb(r.bytes)}`).join("; ");
}

function byFolder(requests) {
  const sums = {};
  for (const r of requests) {
    const folder = r.name.includes("/") ? r.name.split("/")[0] + "/" : "shell files";
    sums[folder] = (sums[folder] || 0) + r.bytes;
  }
  return Object.entries(sums).sort((a, b) => b[1] - a[1]).map(([f, b]) => `${f} ${kb(b)}`).join(", ");
}

async function main() {
  if (!existsSync(path.join(site, "files.json"))) throw new Error(`no site in ${site} (build the wasm preset)`);
  const { server, state } = await staticServer();
  const base = `http://127.0.0.1:${server.address().port}`;
  const profile = mkdtempSync(path.join(tmpdir(), "marbleth-bench-"));
  const phone = devices["Pixel 7"];
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, viewport: phone.viewport, screen: phone.screen,
    deviceScaleFactor: phone.deviceScaleFactor, isMobile: phone.isMobile, hasTouch: phone.hasTouch,
    userAgent: phone.userAgent, args: ["--disable-gpu"],
  });
  try {
    // First visit: until the game has booted and the service worker holds
    // the shell.
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(base + "/");
    await until(() => page.evaluate(() => document.documentElement.dataset.booted === "1"), 30, "the boot");
    await until(() => page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return !!(registration && registration.active && registration.active.state === "activated");
    }), 30, "the service worker");
    await page.waitForTimeout(500);
    const firstVisit = state.bytes;
    const firstRequests = state.requests.length;
    const revalidated = state.requests.filter((r) => r.status === 304).length;
    console.log(`first visit: ${kb(firstVisit)} in ${firstRequests} responses ` +
                `(${revalidated} revalidated by the service worker's install, 304)`);
    console.log(`  largest: ${largest(state.requests, 6)}`);

    // On to the first question.
    await toFirstQuestion(page);
    const question = state.bytes;
    const played = state.requests.slice(firstRequests);
    console.log(`first question on screen: ${kb(question)} in ${state.requests.length} responses ` +
                `(${kb(question - firstVisit)} after the boot: ${byFolder(played)})`);

    // The background warm-up.
    await until(() => page.evaluate(() => !!(window.marbleth.warmUp && window.marbleth.warmUp.done)),
      120, "the warm-up");
    await page.waitForTimeout(500);
    const warm = await page.evaluate(() => ({ fetched: window.marbleth.warmUp.fetched,
                                                failed: window.marbleth.warmUp.failed }));
    const cached = await page.evaluate(async () => {
      const names = (await caches.keys()).filter((n) => n.startsWith("marbleth-"));
      let count = 0;
      for (const name of names) count += (await (await caches.open(name)).keys()).length;
      return count;
    });
    console.log(`after the warm-up: ${kb(state.bytes)} in ${state.requests.length} responses ` +
                `(${warm.fetched} fetched in the background, ${warm.failed} failed; ${cached} files cached)`);

    // Repeat visits with every request hanging.
    state.stalled = true;
    const times = [];
    for (let i = 0; i < 5; i++) {
      const again = await context.newPage();
      await again.addInitScript(() => {
        new MutationObserver((changes, observer) => {
          if (document.querySelector(".stage .node")) {
            window.__firstNodeMs = performance.now();
            observer.disconnect();
          }
        }).observe(document, { childList: true, subtree: true });
      });
      try {
        await again.goto(base + "/", { waitUntil: "commit", timeout: 10000 });
        await until(() => again.evaluate(() => window.__firstNodeMs !== undefined), 10, "the first node");
        times.push(await again.evaluate(() => window.__firstNodeMs));
      } catch (error) {
        times.push(Infinity);
      }
      await again.close();
    }
    const sorted = [...times].sort((a, b) => a - b);
    console.log(`repeat visit, network stalled: first node after ${times.map((t) => t.toFixed(0)).join(", ")} ms ` +
                `(median ${sorted[2].toFixed(0)} ms)`);
  } finally {
    for (const res of state.hanging) res.destroy();
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});

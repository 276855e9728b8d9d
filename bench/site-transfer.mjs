#!/usr/bin/env node
// Measures what a player's browser transfers on a first visit of the site
// (the service worker's install included) and how soon a repeat visit shows
// its first node while the network is stalled.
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
    if (await condition()) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`timed out waiting for ${what}`);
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
    // the whole build.
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(base + "/");
    await until(() => page.evaluate(() => document.documentElement.dataset.booted === "1"), 30, "the boot");
    await until(() => page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return !!(registration && registration.active && registration.active.state === "activated");
    }), 30, "the service worker");
    await page.waitForTimeout(500);
    const firstVisit = state.bytes;
    const largest = [...state.requests].sort((a, b) => b.bytes - a.bytes).slice(0, 6)
      .map((r) => `${r.name} ${r.status}${r.encoding ? " " + r.encoding : ""} ${(r.bytes / 1024).toFixed(1)} KB`);
    const revalidated = state.requests.filter((r) => r.status === 304).length;

    console.log(`first visit: ${(firstVisit / 1024).toFixed(1)} KB in ${state.requests.length} responses ` +
                `(${revalidated} revalidated by the service worker's install, 304)`);
    console.log(`  largest: ${largest.join("; ")}`);
    // Repeat visit with every request hanging.
    state.stalled = true;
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
    } catch (error) {
      console.log("repeat visit, network stalled: no node within 10 s");
      return;
    }
    const firstNodeMs = await again.evaluate(() => window.__firstNodeMs);

    console.log(`repeat visit, network stalled: first node after ${firstNodeMs.toFixed(0)} ms`);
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

#!/usr/bin/env node
// End-to-end test runner: starts the real marbleth-server on a free loopback
// port serving the built site, drives the page in headless Chromium (the one
// on PATH, never a downloaded browser) and runs the scenarios of
// renderer.test.mjs and loader.test.mjs. Always stops the server and the browser; exits non-zero
// on any failure or when the global time-out passes.
//
//   node tests/e2e/run.mjs --server build/ci/server/marbleth-server \
//        --site build/wasm/site --out build/e2e-output [--timeout 900]
//
// Each option can also come from the environment: MARBLETH_SERVER,
// MARBLETH_SITE, MARBLETH_E2E_OUT, MARBLETH_E2E_TIMEOUT, and CHROMIUM for
// the browser binary.
import { execFileSync, spawn } from "node:child_process";
import { cpSync, existsSync, mkdirSync, mkdtempSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { parseArgs } from "node:util";

import { chromium } from "playwright-core";

import { phoneOptions } from "./game-page.mjs";
import { takePolicyViolations, watchPolicyViolations } from "./policy-watch.mjs";
import { scenarios as accessScenarios } from "./access.test.mjs";
import { scenarios as adsScenarios } from "./ads.test.mjs";
import { scenarios as analyticsScenarios } from "./analytics.test.mjs";
import { scenarios as championScenarios } from "./champion.test.mjs";
import { scenarios as contentScenarios } from "./content.test.mjs";
import { scenarios as leaderboardScenarios } from "./leaderboard.test.mjs";
import { scenarios as gameplayScenarios } from "./gameplay.test.mjs";
import { scenarios as inviteScenarios } from "./invite.test.mjs";
import { scenarios as levelmapScenarios } from "./levelmap.test.mjs";
import { scenarios as loaderScenarios } from "./loader.test.mjs";
import { scenarios as pushScenarios } from "./push.test.mjs";
import { scenarios as rendererDrawingScenarios } from "./renderer-drawing.test.mjs";
import { scenarios as rendererPartsScenarios } from "./renderer-parts.test.mjs";
import { scenarios as rendererScenarios } from "./renderer.test.mjs";
import { scenarios as rewardsFlowScenarios } from "./rewards-flow.test.mjs";
import { scenarios as rtlScenarios } from "./rtl.test.mjs";
import { scenarios as savingScenarios } from "./saving.test.mjs";
import { scenarios as settingsScenarios } from "./settings.test.mjs";
import { scenarios as soundScenarios } from "./sounds.test.mjs";
import { scenarios as siteScenarios } from "./site.test.mjs";
import { scenarios as transferScenarios } from "./transfer.test.mjs";

// The site scenarios need the service worker of the first visits and the
// server, so they run before the visit with the server gone.
const offline = loaderScenarios.filter((s) => s.slug === "offline");
const allScenarios = [
  ...rendererScenarios,
  ...rendererPartsScenarios,
  ...rendererDrawingScenarios,
  ...levelmapScenarios,
  ...loaderScenarios.filter((s) => s.slug !== "offline"),
  ...adsScenarios,
  ...settingsScenarios,
  ...siteScenarios,
  ...soundScenarios,
  ...contentScenarios,
  ...leaderboardScenarios,
  ...gameplayScenarios,
  ...savingScenarios,
  ...analyticsScenarios,
  ...accessScenarios,
  ...transferScenarios,
  ...inviteScenarios,
  ...pushScenarios,
  ...rewardsFlowScenarios,
  ...championScenarios,
  ...rtlScenarios,
  ...offline,
];

const { values: options } = parseArgs({
  options: {
    server: { type: "string" },
    site: { type: "string" },
    out: { type: "string" },
    timeout: { type: "string" },
    headed: { type: "boolean", default: false },
    only: { type: "string" },
  },
});

// --only renderer-: the scenarios whose slug starts so (while developing).
const scenarios = options.only ? allScenarios.filter((s) => s.slug.startsWith(options.only)) : allScenarios;

const serverPath = path.resolve(options.server || process.env.MARBLETH_SERVER || "build/ci/server/marbleth-server");
const sitePath = path.resolve(options.site || process.env.MARBLETH_SITE || "build/wasm/site");
const outPath = path.resolve(options.out || process.env.MARBLETH_E2E_OUT || "build/e2e-output");
const timeoutSeconds = Number(options.timeout || process.env.MARBLETH_E2E_TIMEOUT || 900);

function log(message) {
  process.stdout.write(`[e2e] ${message}\n`);
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"], {
      encoding: "utf8",
    }).trim().split("\n")[0];
  } catch {
    return "";
  }
}

// ------------------------------------------------------------------ server

class Server {
  constructor(binary, site, dataDir) {
    this.binary = binary;
    this.site = site;
    this.dataDir = dataDir;
    this.process = null;
    this.output = "";
    this.url = "";
  }

  start() {
    return new Promise((resolve, reject) => {
      const args = ["serve", "--host", "127.0.0.1", "--port", "0", "--web", this.site, "--data", this.dataDir];
      const child = spawn(this.binary, args, { stdio: ["ignore", "pipe", "pipe"] });
      this.process = child;
      const timer = setTimeout(() => reject(new Error(`server did not report its address in 20 s:\n${this.output}`)), 20000);
      const onData = (chunk) => {
        this.output += chunk.toString();
        const match = /listening on (http:\/\/\S+)/.exec(this.output);
        if (match && !this.url) {
          this.url = match[1];
          clearTimeout(timer);
          resolve(this.url);
        }
      };
      child.stdout.on("data", onData);
      child.stderr.on("data", (chunk) => { this.output += chunk.toString(); });
      child.on("error", (error) => { clearTimeout(timer); reject(new Error(`cannot start the server: ${error.message}`)); });
      child.on("exit", (code, signal) => {
        this.exited = true;
        if (!this.url) {
          clearTimeout(timer);
          reject(new Error(`server exited early (code ${code}, signal ${signal}):\n${this.output}`));
        }
      });
    });
  }

  signal(name) {
    if (this.process && this.process.exitCode === null) this.process.kill(name);
  }

  async stop() {
    const child = this.process;
    if (child && child.exitCode === null) child.kill("SIGCONT"); // a stalled server must hear SIGTERM
    if (!child || this.exited || child.exitCode !== null) return;
    const gone = new Promise((resolve) => child.once("exit", resolve));
    child.kill("SIGTERM");
    const timer = setTimeout(() => { if (child.exitCode === null) child.kill("SIGKILL"); }, 5000);
    await gone;
    clearTimeout(timer);
  }
}

// ----------------------------------------------------------------- browser

class Browser {
  constructor(executablePath, profileDir, headed) {
    this.executablePath = executablePath;
    this.profileDir = profileDir;
    this.headed = headed;
    this.context = null;
  }

  // A phone-sized touch screen; the profile folder keeps IndexedDB and the
  // service worker across restarts.
  async launch() {
    this.context = await chromium.launchPersistentContext(this.profileDir, {
      executablePath: this.executablePath,
      headless: !this.headed,
      ...phoneOptions(),
      args: ["--disable-gpu"],
    });
    return this.context;
  }

  async close() {
    const context = this.context;
    this.context = null;
    if (context) await context.close().catch(() => {});
  }
}

// -------------------------------------------------------------------- main

let server = null;
let browser = null;
let scratch = "";
let cleaning = null;

function cleanup() {
  if (!cleaning) {
    cleaning = (async () => {
      if (browser) await browser.close();
      if (server) await server.stop();
      if (scratch) rmSync(scratch, { recursive: true, force: true });
    })();
  }
  return cleaning;
}

async function fail(message) {
  process.stderr.write(`[e2e] FAIL: ${message}\n`);
  if (server && server.output) process.stderr.write(`[e2e] server output:\n${server.output}\n`);
  await cleanup();
  process.exit(1);
}

for (const signal of ["SIGINT", "SIGTERM"]) {
  process.on(signal, () => { fail(`interrupted by ${signal}`); });
}

const globalTimer = setTimeout(() => { fail(`global time-out of ${timeoutSeconds} s passed`); }, timeoutSeconds * 1000);

async function main() {
  if (!existsSync(serverPath)) throw new Error(`server binary not found: ${serverPath} (build it first)`);
  if (!existsSync(path.join(sitePath, "index.html")) || !existsSync(path.join(sitePath, "files.json"))) {
    throw new Error(`site folder incomplete: ${sitePath} (build the wasm preset first)`);
  }
  const executablePath = findChromium();
  if (!executablePath || !statSync(executablePath, { throwIfNoEntry: false })) {
    throw new Error("chromium not found on PATH (install the Debian package chromium)");
  }
  mkdirSync(outPath, { recursive: true });
  scratch = mkdtempSync(path.join(tmpdir(), "marbleth-e2e-"));

  // The server serves a copy of the site, so a scenario can put a new build
  // in place.
  const siteCopy = path.join(scratch, "site");
  cpSync(sitePath, siteCopy, { recursive: true });
  server = new Server(serverPath, siteCopy, path.join(scratch, "data"));
  const baseUrl = await server.start();
  log(`server at ${baseUrl}, site ${sitePath}`);

  watchPolicyViolations();
  browser = new Browser(executablePath, path.join(scratch, "profile"), options.headed);
  await browser.launch();
  log(`chromium ${executablePath}`);

  const env = {
    baseUrl,
    out: outPath,
    log,
    context: () => browser.context,
    restartBrowser: async () => { await browser.close(); return browser.launch(); },
    site: siteCopy,
    serverBinary: serverPath,
    dataDir: path.join(scratch, "data"),
    chromiumPath: executablePath,
    stopServer: () => server.stop(),
    // The server stops answering (its connections hang) until resumed.
    stallServer: () => server.signal("SIGSTOP"),
    resumeServer: () => server.signal("SIGCONT"),
  };
  let failed = 0;
  for (const scenario of scenarios) {
    const started = Date.now();
    try {
      await scenario.run(env);
      const violations = takePolicyViolations();
      if (violations.length) {
        throw new Error(`the page's security policy was violated:\n  ${violations.join("\n  ")}`);
      }
      log(`ok   ${scenario.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (error) {
      failed++;
      log(`FAIL ${scenario.name}: ${error && error.stack ? error.stack : error}`);
      const page = browser.context && browser.context.pages()[0];
      if (page) {
        await page.screenshot({ path: path.join(outPath, `failure-${scenario.slug}.png`) }).catch(() => {});
      }
      break; // later scenarios build on the earlier ones
    }
  }
  if (failed) throw new Error(`${failed} scenario(s) failed; output in ${outPath}`);
  log(`all ${scenarios.length} scenarios passed; screenshots in ${outPath}`);
}

main()
  .then(async () => {
    clearTimeout(globalTimer);
    await cleanup();
    process.exit(0);
  })
  .catch((error) => fail(error && error.message ? error.message : String(error)));

// Scenarios of start-up in a real browser against the real server: a first
// visit accepts the terms, picks a content language and loads into the main
// menu; a reload, a browser restart and a visit with the server gone start
// again with the saved choice (the German title shows from the first frame)
// and reach the main menu. They run in order and share the browser profile.
//
// A start counts as a returning one once the player has a content database;
// a build without any content (no documents on the service and no built-in
// resources/db.json) stays at the terms view, and then the scenario accepts
// them again.
import assert from "node:assert/strict";
import path from "node:path";
import { BUILT_IN_FALLBACK_ERRORS, saveByHiding, until } from "./game-page.mjs";

const MAIN_MENU = '[data-name="MainMenu"]';
const ACCEPT_PANEL = '[data-name="AcceptPanel"]';
const LANGUAGE_CHOICE = '[data-name="PopUpLanguages"]';
const STARTUP_SECONDS_MAX = 30;

// Page errors always fail a scenario; console errors fail it unless they
// are the expected fallback lines, or the scenario expects network failures.
function watch(page, baseUrl = "") {
  const problems = [];
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() !== "error") return;
    const text = message.text();
    if (BUILT_IN_FALLBACK_ERRORS.some((pattern) => pattern.test(text))) return;
    problems.push(`console error: ${text}`);
  });
  // The browser's "Failed to load resource" line names no address; the
  // game's own answers are checked here instead.
  const failedAnswers = [];
  page.on("response", (response) => {
    const url = new URL(response.url());
    if (baseUrl && url.origin === new URL(baseUrl).origin && response.status() >= 400) {
      failedAnswers.push(`${response.request().method()} ${url.pathname} ${response.status()}`);
    }
  });
  return {
    // A start that works gets no error answer from the game's own service.
    checkAnswers() {
      assert.deepEqual(failedAnswers, [], "the game's service answered with errors");
    },
    check({ allowConsoleErrors = false } = {}) {
      const relevant = allowConsoleErrors ? problems.filter((p) => p.startsWith("page error")) : problems;
      assert.deepEqual(relevant, [], "the page reported errors");
    },
  };
}

async function firstPage(context) {
  return context.pages()[0] || context.newPage();
}

function shown(page, selector) {
  return page.evaluate((s) => {
    const el = document.querySelector(s);
    return !!el && el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden";
  }, selector);
}

// How far the loading bar's fill has slid in (0 empty, 1 full), or null
// while the bar is not on the page.
function barFill(page) {
  return page.evaluate(() => {
    const bar = document.querySelector('[data-name="LoadingBar"]');
    const fill = document.querySelector('[data-name="LoadingFill"]');
    if (!bar || !fill || bar.getClientRects().length === 0) return null;
    const b = bar.getBoundingClientRect();
    const f = fill.getBoundingClientRect();
    return Math.max(0, Math.min(1, (f.right - b.left) / b.width));
  });
}

// Samples the bar until the main menu is there. The bar must never go back.
async function waitForMainMenu(page) {
  const samples = [];
  await until(async () => {
    const fill = await barFill(page);
    if (fill !== null) samples.push(fill);
    return page.evaluate((s) => !!document.querySelector(s), MAIN_MENU);
  }, STARTUP_SECONDS_MAX, "the main menu");
  for (let i = 1; i < samples.length; i++) {
    assert.ok(samples[i] >= samples[i - 1] - 1e-6, `the bar went back from ${samples[i - 1]} to ${samples[i]}`);
  }
  return samples;
}

// The content-language pop-up of a first start: German, then confirm.
async function chooseGerman(page) {
  await until(() => shown(page, LANGUAGE_CHOICE), 5, "the language choice");
  await page.getByRole("button", { name: "Deutsch" }).tap();
  await page.getByRole("button", { name: "OK", exact: true }).tap();
}

// A later start: the saved content language shows at once; the terms come
// back only while the build has no content to fill a database with.
async function startAgain(page) {
  const where = await until(async () => {
    if (await shown(page, ACCEPT_PANEL)) return "terms";
    if (await shown(page, '[data-name="LoadingPanel"]')) return "loading";
    return null;
  }, STARTUP_SECONDS_MAX, "the loader");
  assert.equal(await shown(page, '[data-name="LoaderTextGerman"]'), true,
    "the saved content language did not survive");
  if (where === "terms") {
    await page.getByRole("button", { name: "ACCEPT", exact: true }).tap();
    await chooseGerman(page);
  }
  await waitForMainMenu(page);
}

export const scenarios = [
  {
    name: "first visit: terms, content language, loading bar, main menu",
    slug: "first-visit",
    async run({ baseUrl, out, context }) {
      const page = await firstPage(context());
      const watcher = watch(page, baseUrl);
      await page.goto(baseUrl + "/");
      await until(() => shown(page, ACCEPT_PANEL), STARTUP_SECONDS_MAX, "the terms view");
      assert.equal(await shown(page, '[data-name="LoadingPanel"]'), false);
      await page.getByRole("button", { name: "TERMS OF USE" }).waitFor();
      await page.getByRole("button", { name: "PRIVACY POLICY" }).waitFor();
      await page.screenshot({ path: path.join(out, "01-terms.png") });

      await page.getByRole("button", { name: "ACCEPT", exact: true }).tap();
      await until(() => shown(page, LANGUAGE_CHOICE), 5, "the language choice");
      await page.screenshot({ path: path.join(out, "02-language.png") });
      await chooseGerman(page);

      const samples = await waitForMainMenu(page);
      assert.ok(samples.some((f) => f > 0 && f < 1), `the bar was never seen part-filled: ${samples.join(" ")}`);
      await saveByHiding(page);
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      await page.screenshot({ path: path.join(out, "03-main-menu.png") });
      watcher.check();
      watcher.checkAnswers();
    },
  },
  {
    name: "reload keeps the content language and the service worker takes the page",
    slug: "reload",
    async run({ out, context }) {
      const page = await firstPage(context());
      const watcher = watch(page);
      await page.reload();
      await startAgain(page);
      assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller),
        "the service worker does not control the reloaded page");
      await page.screenshot({ path: path.join(out, "04-after-reload.png") });
      watcher.check();
    },
  },
  {
    name: "browser restart keeps the content language",
    slug: "restart",
    async run({ baseUrl, out, restartBrowser }) {
      const context = await restartBrowser();
      const page = await firstPage(context);
      const watcher = watch(page);
      await page.goto(baseUrl + "/");
      await startAgain(page);
      await page.screenshot({ path: path.join(out, "05-after-restart.png") });
      watcher.check();
    },
  },
  {
    name: "with the server gone the page still starts from the cache",
    slug: "offline",
    async run({ out, context, stopServer }) {
      await stopServer();
      const page = await firstPage(context());
      const watcher = watch(page);
      await page.reload();
      await startAgain(page);
      await page.screenshot({ path: path.join(out, "06-offline.png") });
      watcher.check({ allowConsoleErrors: true });
    },
  },
];

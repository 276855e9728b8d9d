// Scenarios of the loader scene in a real browser against the real server:
// the loading bar fills, the tap button counts, and the count survives a
// reload, a browser restart, and a visit with the server gone (service
// worker). They run in order and share the count.
import assert from "node:assert/strict";
import path from "node:path";

const FILL = '[data-name="LoadingFill"]';
const BUTTON = '[data-name="TapButton"]';
const COUNT = '[data-name="TapCount"]';
const LOADING_SECONDS_MAX = 20;

let expectedTaps = 0;

// Page errors always fail a scenario; console errors fail it unless the
// scenario expects network failures.
function watch(page) {
  const problems = [];
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(`console error: ${message.text()}`);
  });
  return {
    check({ allowConsoleErrors = false } = {}) {
      const relevant = allowConsoleErrors ? problems.filter((p) => p.startsWith("page error")) : problems;
      assert.deepEqual(relevant, [], "the page reported errors");
    },
  };
}

async function firstPage(context) {
  return context.pages()[0] || context.newPage();
}

async function until(condition, seconds, what) {
  const deadline = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < deadline) {
    last = await condition();
    if (last) return last;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`timed out after ${seconds} s waiting for ${what}`);
}

// Samples the bar until it is full and the tap button shows. The bar must
// be seen part-filled on the way and never go back.
async function waitForLoading(page) {
  const samples = [];
  await until(async () => {
    const state = await page.evaluate(([fill, button]) => {
      const bar = document.querySelector(fill);
      const tap = document.querySelector(button);
      return {
        fill: bar && bar.dataset.fill !== undefined ? Number(bar.dataset.fill) : null,
        buttonShown: !!tap && tap.getClientRects().length > 0,
      };
    }, [FILL, BUTTON]);
    if (state.fill !== null) samples.push(state.fill);
    return state.fill === 1 && state.buttonShown;
  }, LOADING_SECONDS_MAX, "the loading bar to fill and the tap button to show");
  assert.ok(samples.some((f) => f > 0 && f < 1), `the bar was never seen part-filled: ${samples.join(" ")}`);
  for (let i = 1; i < samples.length; i++) {
    assert.ok(samples[i] >= samples[i - 1], `the bar went back from ${samples[i - 1]} to ${samples[i]}`);
  }
  const loadingText = await page.locator('[data-name="LoadingText"]').textContent();
  assert.equal(loadingText.trim(), "LOADING...");
}

async function readTaps(page) {
  const text = (await page.locator(COUNT).textContent()).trim();
  const match = /^Taps: (\d+)$/.exec(text);
  assert.ok(match, `count text is "${text}"`);
  return Number(match[1]);
}

async function expectTaps(page, taps) {
  await until(async () => (await page.locator(COUNT).textContent()).trim() === `Taps: ${taps}`, 5,
    `the count to read "Taps: ${taps}"`);
}

// Everything written so far is stored in IndexedDB.
async function waitSaved(page) {
  await until(() => page.evaluate(() => {
    const files = window.marbleth && window.marbleth.files;
    return !!files && files.syncs > 0 && files.idle();
  }), 10, "the saved files to reach IndexedDB");
}

async function openAndLoad(page, baseUrl, reload) {
  if (reload) await page.reload();
  else await page.goto(baseUrl + "/");
  await waitForLoading(page);
}

export const scenarios = [
  {
    name: "first visit: the bar fills, then taps and keyboard activation count",
    slug: "first-visit",
    async run({ baseUrl, out, context }) {
      const page = await firstPage(context());
      const watcher = watch(page);
      await openAndLoad(page, baseUrl, false);
      assert.equal(await readTaps(page), 0, "a fresh profile starts at zero taps");

      // The renderer keeps elements between frames and only updates them.
      await page.locator(COUNT).evaluate((el) => { el.dataset.probe = "kept"; });

      const button = page.getByRole("button", { name: "Tap" });
      await button.tap();
      await expectTaps(page, 1);
      await button.tap();
      await expectTaps(page, 2);
      await button.focus();
      await page.keyboard.press("Enter");
      await expectTaps(page, 3);
      expectedTaps = 3;
      assert.equal(await page.locator(COUNT).getAttribute("data-probe"), "kept",
        "the count element was replaced instead of updated");

      await waitSaved(page);
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      await page.screenshot({ path: path.join(out, "01-first-visit.png") });
      watcher.check();
    },
  },
  {
    name: "reload keeps the count and the service worker takes the page",
    slug: "reload",
    async run({ baseUrl, out, context }) {
      const page = await firstPage(context());
      const watcher = watch(page);
      await openAndLoad(page, baseUrl, true);
      await expectTaps(page, expectedTaps);
      assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller),
        "the service worker does not control the reloaded page");
      await page.getByRole("button", { name: "Tap" }).tap();
      expectedTaps++;
      await expectTaps(page, expectedTaps);
      await waitSaved(page);
      await page.screenshot({ path: path.join(out, "02-after-reload.png") });
      watcher.check();
    },
  },
  {
    name: "browser restart keeps the count",
    slug: "restart",
    async run({ baseUrl, out, restartBrowser }) {
      const context = await restartBrowser();
      const page = await firstPage(context);
      const watcher = watch(page);
      await openAndLoad(page, baseUrl, false);
      await expectTaps(page, expectedTaps);
      await page.screenshot({ path: path.join(out, "03-after-restart.png") });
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
      await openAndLoad(page, "", true);
      await expectTaps(page, expectedTaps);
      await page.screenshot({ path: path.join(out, "04-offline.png") });
      watcher.check({ allowConsoleErrors: true });
    },
  },
];

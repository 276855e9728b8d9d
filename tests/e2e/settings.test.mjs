// The settings pop-up in a real browser against the real server: from the
// main menu's settings button, the switches, the statistics pop-up opened
// from settings (shown while settings hides) and its back button. Runs after
// the first-visit scenarios, so the player has a content database.
import assert from "node:assert/strict";
import path from "node:path";
import { until } from "./game-page.mjs";

const MAIN_MENU = '[data-name="MainMenu"]';
const SETTINGS = '[data-name="PopUpSettings"]';
const STATISTICS = '[data-name="PopUpStatistics"]';

function shown(page, selector) {
  return page.evaluate((s) => {
    const el = document.querySelector(s);
    return !!el && el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden";
  }, selector);
}

// Whether the element lies wholly inside the window.
function inView(page, selector) {
  return page.evaluate((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return r.left >= -1 && r.top >= -1 && r.right <= innerWidth + 1 && r.bottom <= innerHeight + 1;
  }, selector);
}

export const scenarios = [
  {
    name: "settings: switches, statistics from settings, back",
    slug: "settings",
    async run({ baseUrl, out, context }) {
      const page = context().pages()[0] || (await context().newPage());
      const errors = [];
      page.on("pageerror", (error) => errors.push(error.message));
      await page.goto(baseUrl + "/");
      await until(() => shown(page, MAIN_MENU), 30, "the main menu");
      await page.locator('[data-name="settingsButton"]').tap();
      await until(() => shown(page, SETTINGS), 5, "the settings pop-up");
      // The first visit chose German content, and with it a German interface.
      const title = await page.locator(`${SETTINGS} [data-name="title"]`).textContent();
      assert.equal(title.trim(), "EINSTELLUNGEN");
      await new Promise((resolve) => setTimeout(resolve, 400));
      assert.ok(await inView(page, `${SETTINGS} [data-name="panel"]`), "the settings panel leaves the window");
      await page.screenshot({ path: path.join(out, "settings-01.png") });

      await page.locator('[data-name="highContrastButton"]').tap();
      await page.locator('[data-name="soundButton"]').tap();
      await page.locator('[data-name="soundButton"]').tap();

      await page.locator('[data-name="statisticsButton"]').tap();
      await until(() => shown(page, STATISTICS), 5, "the statistics pop-up");
      await until(async () => !(await shown(page, SETTINGS)), 5, "settings to close");
      const total = await page.locator('[data-name="totalQuestionsAmount"]').textContent();
      assert.match(total.trim(), /^\d+$/, `total questions "${total}"`);
      await page.screenshot({ path: path.join(out, "settings-02-statistics.png") });
      await page.locator('[data-name="statisticsBackButton"]').tap();
      await until(async () => !(await shown(page, STATISTICS)), 5, "statistics to close");
      assert.deepEqual(errors, [], "the page reported errors");
    },
  },
];

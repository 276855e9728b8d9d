// The road from a first visit to a question in a real browser against the
// real server: a new player (a browser profile of its own, so the other
// scenarios keep theirs) accepts the terms, chooses English, and lands on
// the level map with level 1 open and level 2 locked; level 1 opens its ten
// questions; a question opens the question screen. Screenshots of the map
// and the picker stay in the output folder.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";

import { firstStart, launchPhone, shown, until } from "./game-page.mjs";

// The level map's cells in view, each with its title and what it shows.
function levelCells(page) {
  return page.evaluate(() => {
    const visible = (el) => !!el && el.getClientRects().length > 0 &&
      getComputedStyle(el).visibility !== "hidden";
    return [...document.querySelectorAll('[data-name="levelCell"]')].filter(visible).map((cell) => {
      const title = cell.querySelector('[data-name="levelText"]');
      const box = cell.querySelector('[data-name="bgImage"]').getBoundingClientRect();
      return {
        title: title ? title.textContent.trim() : "",
        open: visible(cell.querySelector('[data-name="progressionObject"]')),
        locked: visible(cell.querySelector('[data-name="lockObject"]')),
        x: box.left + box.width / 2,
        y: box.top + box.height / 2,
      };
    });
  });
}

function visibleCount(page, name) {
  return page.evaluate((n) => [...document.querySelectorAll(`[data-name="${n}"]`)]
    .filter((el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden")
    .length, name);
}

async function centreOf(page, selector, index = 0) {
  const boxes = await page.evaluate(({ s }) => [...document.querySelectorAll(s)]
    .filter((el) => el.getClientRects().length > 0)
    .map((el) => { const r = el.getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; }),
  { s: selector });
  assert.ok(boxes.length > index, `no element ${selector} #${index} on the page`);
  return boxes[index];
}

export const scenarios = [
  {
    name: "a new player reaches the level map, a level's questions and a question",
    slug: "levelmap",
    async run({ baseUrl, out }) {
      const profile = mkdtempSync(path.join(tmpdir(), "marbleth-levelmap-"));
      const context = await launchPhone(profile);
      try {
        const page = context.pages()[0] || await context.newPage();
        const errors = [];
        page.on("pageerror", (error) => errors.push(error.message));

        await firstStart(page, baseUrl);
        const cells = await until(async () => {
          const c = await levelCells(page);
          return c.length >= 2 && c.some((cell) => cell.title === "LEVEL 2") ? c : null;
        }, 10, "the first two level cells");
        const first = cells.find((c) => c.title === "LEVEL 1");
        const second = cells.find((c) => c.title === "LEVEL 2");
        assert.ok(first, `no cell titled LEVEL 1 among ${cells.map((c) => c.title).join(", ")}`);
        assert.equal(first.open, true, "level 1 is not open");
        assert.equal(first.locked, false, "level 1 shows a lock");
        assert.equal(second.locked, true, "level 2 is not locked");
        assert.ok(cells.length <= 8, `${cells.length} cells are on the page: the list does not recycle`);
        // The new player's finger points at level 1; let its first frame settle.
        await page.waitForTimeout(400);
        await page.screenshot({ path: path.join(out, "levelmap-01-map.png") });

        await page.touchscreen.tap(first.x, first.y);
        await until(() => shown(page, '[data-name="celebPicker"]'), 5, "the question picker");
        await until(async () => (await visibleCount(page, "celebCell")) === 10, 5, "ten question cells");
        await page.waitForTimeout(400);  // the screen's fade
        await page.screenshot({ path: path.join(out, "levelmap-02-picker.png") });

        const question = await centreOf(page, '[data-name="celebCell"]', 0);
        await page.touchscreen.tap(question.x, question.y);
        await until(() => shown(page, '[data-name="gamePlay"]'), 5, "the question screen");
        assert.equal(await shown(page, '[data-name="celebPicker"]'), false, "the picker is still shown");
        await page.waitForTimeout(400);
        await page.screenshot({ path: path.join(out, "levelmap-03-question.png") });
        assert.deepEqual(errors, [], "the page reported errors");
      } finally {
        await context.close().catch(() => {});
        rmSync(profile, { recursive: true, force: true });
      }
    },
  },
];

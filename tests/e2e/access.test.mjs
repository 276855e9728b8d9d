// The page for every player, in a real browser against the real server,
// each scenario in a browser context of its own (a new player, English):
// - keys and tiles are buttons named by letter and state in the
//   accessibility tree, a wrong try and a solve are read out by a polite
//   live region, picture-only buttons have names;
// - without a share sheet, sharing puts the text and link on the clipboard
//   and says so on screen;
// - the browser's back gesture closes a pop-up, goes one screen back, and on
//   the main screen stays in the game;
// - with the system's reduced-motion preference a pop-up only fades in,
//   where it otherwise grows from 0.8.
import assert from "node:assert/strict";
import path from "node:path";

import { chromium } from "playwright-core";

import { firstLevelQuestions, firstStart, phoneOptions, shown, tapSelector, until } from "./game-page.mjs";

// A phone-sized context of its own: a new player.
async function newPlayer(browser, extra = {}) {
  return browser.newContext({ ...phoneOptions(), ...extra });
}

async function toFirstQuestion(page) {
  await until(() => page.evaluate(() => [...document.querySelectorAll('[data-name="levelCell"]')].some((c) =>
    c.getClientRects().length > 0 && c.querySelector('[data-name="levelText"]')?.textContent.trim() === "LEVEL 1")),
  10, "the LEVEL 1 cell");
  await tapSelector(page, '[data-name="levelCell"] [data-name="bgImage"]');
  await until(() => shown(page, '[data-name="celebPicker"]'), 5, "the question picker");
  await page.waitForTimeout(400);
  await tapSelector(page, '[data-name="celebCell"]');
  await until(() => shown(page, '[data-name="keyboardParents"] [data-name="letter"]'), 5, "the keyboard");
  await page.waitForTimeout(600); // the screen's fade
}

// The accessible names of the keys still in the keyboard.
function keyNames(page) {
  return page.evaluate(() => [...document.querySelectorAll('[data-name="keyboardParents"] [data-name="letter"]')]
    .filter((k) => k.getClientRects().length > 0)
    .map((k) => ({ name: k.getAttribute("aria-label"), disabled: k.getAttribute("aria-disabled") === "true" })));
}

// Opens settings and records the panel's transform on every frame of its
// opening: the scales it was drawn at.
async function openSettingsRecordingScales(page) {
  await page.evaluate(() => {
    const seen = (window.__panelScales = []);
    const started = performance.now();
    const sample = () => {
      const panel = document.querySelector('[data-name="PopUpSettings"] [data-name="panel"]');
      if (panel) {
        const m = /scale\(([\d.]+)/.exec(panel.style.transform || "");
        seen.push(m ? Number(m[1]) : 1);
      }
      if (performance.now() - started < 1500) requestAnimationFrame(sample);
    };
    requestAnimationFrame(sample);
  });
  await tapSelector(page, '[data-name="settingsButton"]');
  await until(() => shown(page, '[data-name="PopUpSettings"]'), 5, "the settings pop-up");
  await page.waitForTimeout(1600);
  return page.evaluate(() => window.__panelScales);
}

export const scenarios = [
  {
    name: "page: accessible keys and tiles, announcements, share without a sheet, the back gesture",
    slug: "access",
    async run({ baseUrl, out, log, chromiumPath }) {
      const question = firstLevelQuestions()[0];
      const answer = question.answerTxt.toUpperCase();
      const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: ["--disable-gpu"] });
      try {
        const context = await newPlayer(browser);
        await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: baseUrl });
        // A browser without a share sheet, whatever this one has.
        await context.addInitScript(() => {
          delete Navigator.prototype.share;
          delete Navigator.prototype.canShare;
        });
        const page = await context.newPage();
        const errors = [];
        page.on("pageerror", (error) => errors.push(error.message));
        await firstStart(page, baseUrl);
        const startUrl = page.url();
        assert.equal(await page.getByRole("button", { name: "SETTINGS", exact: true }).count(), 1,
                     "the settings button has no name");

        // ------------------------------------ a pop-up grows as it opens
        const scales = await openSettingsRecordingScales(page);
        assert.ok(Math.min(...scales) < 0.95, `the settings panel did not grow as it opened: ${scales.join(" ")}`);
        // ------------------------------------ back closes the pop-up
        await page.evaluate(() => history.back());
        await until(async () => !(await shown(page, '[data-name="PopUpSettings"]')), 5, "back to close settings");
        assert.equal(await shown(page, '[data-name="levelMap"]'), true);

        // ------------------------------------ named keys
        await toFirstQuestion(page);
        let keys = await keyNames(page);
        assert.ok(keys.length >= answer.length, "no keys");
        for (const k of keys) assert.match(k.name || "", /^[A-Z]$/, "a fresh key is not named by its letter");
        const snapshot = await page.locator('[data-name="keyboardParents"]').ariaSnapshot();
        for (const letter of answer) assert.match(snapshot, new RegExp(`button "${letter}"`), `no button ${letter} in\n${snapshot}`);
        for (const name of ["Hint", "Undo last letter", "Clear letters"]) {
          assert.equal(await page.getByRole("button", { name, exact: true }).count(), 1, `no button named ${name}`);
        }
        const status = page.getByRole("status");
        assert.equal(await status.count(), 1, "no polite live region");
        assert.equal(await status.getAttribute("aria-live"), "polite");

        // ------------------------------------ a wrong try is read out
        const outsiders = [...new Set(keys.map((k) => k.name))].filter((l) => !answer.includes(l));
        assert.ok(outsiders.length >= answer.length, `too few letters outside ${answer}`);
        const wrong = outsiders.slice(0, answer.length);
        for (const letter of wrong) await page.keyboard.press(letter.toLowerCase());
        await until(async () => /^Wrong try, \d+ hearts left$/.test((await status.textContent()).trim()), 5,
                    "the wrong try in the live region");
        await until(async () => {
          keys = await keyNames(page);
          return wrong.every((l) => keys.some((k) => k.name === `${l}, not in the answer` && k.disabled));
        }, 5, "the grey keys named as not in the answer");
        log(`live region: ${(await status.textContent()).trim()}`);

        // ------------------------------------ the solve is read out, tiles named
        for (const letter of answer) await page.keyboard.press(letter.toLowerCase());
        await until(async () => (await status.textContent()).trim().toUpperCase() === `SOLVED: ${answer}`, 5,
                    "the solve in the live region");
        const tiles = await page.evaluate(() => [...document.querySelectorAll('[data-name="tile"] [data-name="letter"]')]
          .filter((t) => t.getClientRects().length > 0).map((t) => t.getAttribute("aria-label")));
        assert.deepEqual(tiles.map((t) => t.replace(/,.*/, "")).join(""), answer);
        for (const t of tiles) assert.match(t, /, right place$/);
        await page.screenshot({ path: path.join(out, "access-01-solved.png") });

        // ------------------------------------ share without a sheet
        const share = page.getByRole("button", { name: "Share", exact: true });
        await until(async () => (await share.count()) === 1 && (await share.isVisible()), 10, "the share button");
        await share.tap();
        await until(() => shown(page, '[data-name="shareToast"]'), 3, "the copied note");
        const note = (await page.locator('[data-name="shareToast"]').textContent()).trim();
        assert.equal(note, "COPIED! PASTE IT TO SHARE");
        const copied = await page.evaluate(() => navigator.clipboard.readText());
        assert.match(copied, new RegExp(answer, "i"), `the clipboard holds ${copied}`);
        assert.match(copied, / (https?:\/\/|\/)\S+$/, `the clipboard holds no link: ${copied}`);
        await page.screenshot({ path: path.join(out, "access-02-copied.png") });
        await until(async () => !(await shown(page, '[data-name="shareToast"]')), 4, "the note to go");

        // ------------------------------------ back, screen by screen, and stay
        await page.evaluate(() => history.back());
        await until(() => shown(page, '[data-name="celebPicker"]'), 5, "back to the question picker");
        await page.waitForTimeout(400);
        await page.evaluate(() => history.back());
        await until(() => shown(page, '[data-name="levelMap"]'), 5, "back to the level map");
        await page.waitForTimeout(400);
        await page.evaluate(() => history.back());
        await page.waitForTimeout(800);
        assert.equal(page.url(), startUrl, "back on the level map left the page");
        assert.equal(await shown(page, '[data-name="levelMap"]'), true, "back on the level map left it");
        assert.equal(await page.evaluate(() => document.documentElement.dataset.booted), "1");
        assert.deepEqual(errors, [], "the page reported errors");
        // What a closing page keeps in localStorage is at most the save files.
        const saveBytes = await page.evaluate(() => new Promise((resolve) => {
          const open = indexedDB.open("/persistent");
          open.onsuccess = () => {
            const get = open.result.transaction("FILE_DATA", "readonly").objectStore("FILE_DATA")
              .get("/persistent/SaveFiles/game_data.json");
            get.onsuccess = () => resolve(get.result ? get.result.contents.length : -1);
            get.onerror = () => resolve(-1);
          };
          open.onerror = () => resolve(-1);
        }));
        log(`game_data.json: ${saveBytes} bytes`);
        await context.close();
      } finally {
        await browser.close().catch(() => {});
      }
    },
  },
  {
    name: "page: with reduced motion a pop-up only fades in",
    slug: "access-motion",
    async run({ baseUrl, out, chromiumPath }) {
      const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: ["--disable-gpu"] });
      try {
        const context = await newPlayer(browser, { reducedMotion: "reduce" });
        const page = await context.newPage();
        const errors = [];
        page.on("pageerror", (error) => errors.push(error.message));
        await firstStart(page, baseUrl);
        const scales = await openSettingsRecordingScales(page);
        assert.ok(scales.length > 0, "the panel was never seen");
        assert.deepEqual([...new Set(scales)], [1], `the settings panel moved: ${scales.join(" ")}`);
        assert.equal(await page.evaluate(() => window.marbleth.reducedMotion), true);
        await page.screenshot({ path: path.join(out, "access-03-reduced-motion.png") });
        // The preference changed while the game runs is followed.
        await page.evaluate(() => history.back());
        await until(async () => !(await shown(page, '[data-name="PopUpSettings"]')), 5, "settings to close");
        await page.emulateMedia({ reducedMotion: "no-preference" });
        await page.waitForTimeout(500);
        const moving = await openSettingsRecordingScales(page);
        assert.ok(Math.min(...moving) < 0.95, `without the preference the panel did not grow: ${moving.join(" ")}`);
        assert.deepEqual(errors, [], "the page reported errors");
        await context.close();
      } finally {
        await browser.close().catch(() => {});
      }
    },
  },
];

// Moving a game to another device, in a real browser against the real
// server: two browser contexts of their own (two devices). On the first a
// new player solves the first question, then settings' "Move my progress"
// shows a transfer code. On the second the first start's terms view offers
// "I have a code": the code typed, the comparison of both sides, "replace",
// and the second device shows the same level map, stars and coins. The code
// then refuses a second use. Screenshots of the code and the comparison stay
// in the output folder.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { chromium, devices } from "playwright-core";

import { chromiumPath, until } from "./game-page.mjs";

const SECONDS = 30;
const DB_PATH = fileURLToPath(new URL("../../assets/resources/db.json", import.meta.url));
const TRANSFER = '[data-name="PopUpTransfer"]';

// The answer of the first question of the first level, English content.
function firstAnswer() {
  const content = JSON.parse(readFileSync(DB_PATH, "utf8")).General.data_en;
  const level = [...content.levels].sort((a, b) => a.order - b.order)[0];
  const question = content.questions_list
    .filter((q) => q.levelNum === level.levelNum && q.topicId === level.topicId)
    .sort((a, b) => a.id - b.id)[0];
  return question.answerTxt.toUpperCase();
}

function shown(page, selector) {
  return page.evaluate((s) => {
    const el = [...document.querySelectorAll(s)].find((e) => e.getClientRects().length > 0);
    return !!el && getComputedStyle(el).visibility !== "hidden";
  }, selector);
}

function textOf(page, selector) {
  return page.evaluate((s) => {
    const el = [...document.querySelectorAll(s)].find((e) => e.getClientRects().length > 0);
    return el ? el.textContent.trim() : null;
  }, selector);
}

async function tapNode(page, selector) {
  const box = await until(() => page.evaluate((s) => {
    const el = [...document.querySelectorAll(s)].find((e) => e.getClientRects().length > 0);
    if (!el) return null;
    const r = el.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, selector), 5, selector);
  await page.touchscreen.tap(box.x, box.y);
}

// What a player compares between the devices: the counters and every level
// cell of the map (its title and what it shows of its progress and lock).
function progress(page) {
  return page.evaluate(() => {
    const visible = (el) => !!el && el.getClientRects().length > 0;
    const text = (el) => (el ? el.textContent.replace(/\s+/g, " ").trim() : "");
    const cells = [...document.querySelectorAll('[data-name="levelCell"]')].filter(visible);
    return {
      stars: text(document.querySelector('[data-name="starText"]')),
      coins: text(document.querySelector('[data-name="coinText"]')),
      levels: cells.map((cell) => text(cell)),
    };
  });
}

// The page going to the background saves the game and waits until the
// files are in IndexedDB (and the backup upload has gone out).
async function saveByHiding(page) {
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await until(() => page.evaluate(() => {
    const files = window.marbleth && window.marbleth.files;
    return !!files && files.syncs > 0 && files.idle();
  }), 10, "the saved files to reach IndexedDB");
  await page.evaluate(() => {
    delete document.hidden;
    document.dispatchEvent(new Event("visibilitychange"));
  });
}

async function newDevice(browser) {
  const phone = devices["Pixel 7"];
  const context = await browser.newContext({
    viewport: phone.viewport,
    screen: phone.screen,
    deviceScaleFactor: phone.deviceScaleFactor,
    isMobile: phone.isMobile,
    hasTouch: phone.hasTouch,
    userAgent: phone.userAgent,
  });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  return { context, page, errors };
}

// A new player: the terms, English, then the first question solved.
async function playFirstQuestion(page, baseUrl, answer) {
  await page.goto(baseUrl + "/");
  await until(() => shown(page, '[data-name="AcceptPanel"]'), SECONDS, "the terms view");
  await page.getByRole("button", { name: "ACCEPT", exact: true }).tap();
  await until(() => shown(page, '[data-name="PopUpLanguages"]'), 5, "the language choice");
  await page.getByRole("button", { name: "English" }).tap();
  await page.getByRole("button", { name: "OK", exact: true }).tap();
  await until(() => shown(page, '[data-name="levelMap"]'), SECONDS, "the level map");
  const level = await until(() => page.evaluate(() => {
    const cell = [...document.querySelectorAll('[data-name="levelCell"]')].find((c) =>
      c.getClientRects().length > 0 &&
      c.querySelector('[data-name="levelText"]')?.textContent.trim() === "LEVEL 1");
    if (!cell) return null;
    const r = cell.querySelector('[data-name="bgImage"]').getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }), 10, "the LEVEL 1 cell");
  await page.waitForTimeout(400);
  await page.touchscreen.tap(level.x, level.y);
  await until(() => shown(page, '[data-name="celebPicker"]'), 5, "the question picker");
  await page.waitForTimeout(400);
  await tapNode(page, '[data-name="celebCell"]');
  await until(() => shown(page, '[data-name="keyboardParents"]'), 5, "the question screen");
  await page.waitForTimeout(600);
  const stars = Number(await textOf(page, '[data-name="starText"]'));
  for (const letter of answer) {
    await page.keyboard.press(letter.toLowerCase());
    await page.waitForTimeout(60);
  }
  await until(async () => Number(await textOf(page, '[data-name="starText"]')) === stars + 1, 10,
    `the star counter at ${stars + 1}`);
}

export const scenarios = [
  {
    name: "transfer: a code made on one device brings its game to another",
    slug: "transfer",
    async run({ baseUrl, out, log }) {
      const answer = firstAnswer();
      const browser = await chromium.launch({
        executablePath: chromiumPath(),
        headless: true,
        args: ["--disable-gpu"],
      });
      const first = await newDevice(browser);
      const second = await newDevice(browser);
      try {
        // ---------------------------------------- the first device plays
        const a = first.page;
        await playFirstQuestion(a, baseUrl, answer);
        await saveByHiding(a);
        await a.reload();
        await until(() => shown(a, '[data-name="levelMap"]'), SECONDS, "the level map after the reload");
        await a.waitForTimeout(600);
        const played = await progress(a);
        log(`first device: ${played.stars} stars, ${played.coins} coins, ${played.levels.length} level cells`);
        assert.ok(Number(played.stars) >= 1, `the first device shows ${played.stars} stars`);

        // ---------------------------------------- its code
        await tapNode(a, '[data-name="settingsButton"]');
        await until(() => shown(a, '[data-name="PopUpSettings"]'), 5, "the settings pop-up");
        await a.waitForTimeout(300);
        await tapNode(a, '[data-name="moveProgressButton"]');
        const shownCode = await until(async () => {
          const text = await textOf(a, `${TRANSFER} [data-name="codeText"]`);
          return text && /^[A-HJKMNP-Z2-9]{4} [A-HJKMNP-Z2-9]{4}$/.test(text) ? text : null;
        }, 15, "the transfer code");
        const code = shownCode.replace(" ", "");
        await tapNode(a, `${TRANSFER} [data-name="primaryButton"]`);
        await until(async () => (await textOf(a, `${TRANSFER} [data-name="primaryButtonText"]`)) === "COPIED",
          5, "the copy button to confirm");
        await a.waitForTimeout(300);
        await a.screenshot({ path: path.join(out, "transfer-01-code.png") });

        // ---------------------------------------- the second device redeems it
        const b = second.page;
        await b.goto(baseUrl + "/");
        await until(() => shown(b, '[data-name="AcceptPanel"]'), SECONDS, "the terms view on the second device");
        await b.waitForTimeout(300);
        await b.screenshot({ path: path.join(out, "transfer-00-terms.png") });
        await tapNode(b, '[data-name="HaveCodeButton"]');
        await until(() => shown(b, `${TRANSFER} [data-name="codeInput"] input`), 5, "the code field");
        await b.locator(`${TRANSFER} [data-name="codeInput"] input`).fill(code.toLowerCase());
        await until(async () => (await b.locator(`${TRANSFER} [data-name="codeInput"] input`).inputValue()) === code,
          5, "the field to show the code in capitals");
        await tapNode(b, `${TRANSFER} [data-name="primaryButton"]`);
        await until(() => shown(b, `${TRANSFER} [data-name="comparison"]`), 15, "the comparison");
        const compared = {
          stars: await textOf(b, '[data-name="starsFromCode"]'),
          coins: await textOf(b, '[data-name="coinsFromCode"]'),
          mine: await textOf(b, '[data-name="coinsThisDevice"]'),
        };
        log(`comparison: ${JSON.stringify(compared)}`);
        assert.equal(compared.coins, played.coins, "the comparison shows other coins than the first device has");
        assert.ok(Number(compared.stars) >= Number(played.stars), `the comparison shows ${compared.stars} stars`);
        await b.waitForTimeout(300);
        await b.screenshot({ path: path.join(out, "transfer-02-confirm.png") });

        await tapNode(b, `${TRANSFER} [data-name="primaryButton"]`);  // replace
        await until(() => shown(b, '[data-name="levelMap"]'), SECONDS, "the second device's level map");
        await b.waitForTimeout(600);
        assert.equal(await shown(b, '[data-name="AcceptPanel"]'), false, "the terms view came back");
        const moved = await progress(b);
        assert.deepEqual(moved, played, "the second device does not show the first device's game");
        await b.screenshot({ path: path.join(out, "transfer-03-moved.png") });

        // ---------------------------------------- the code works once
        await tapNode(b, '[data-name="settingsButton"]');
        await until(() => shown(b, '[data-name="PopUpSettings"]'), 5, "the settings pop-up");
        await b.waitForTimeout(400);
        await b.screenshot({ path: path.join(out, "transfer-04-settings.png") });
        await tapNode(b, '[data-name="haveCodeButton"]');
        await until(() => shown(b, `${TRANSFER} [data-name="codeInput"] input`), 5, "the code field");
        await b.locator(`${TRANSFER} [data-name="codeInput"] input`).fill(code);
        await tapNode(b, `${TRANSFER} [data-name="primaryButton"]`);
        await until(async () => (await textOf(b, `${TRANSFER} [data-name="description"]`)) ===
          "This code has already been used. Make a new one on your other device.", 10, "the used-code message");
        assert.deepEqual(first.errors, [], "the first device's page reported errors");
        assert.deepEqual(second.errors, [], "the second device's page reported errors");
      } catch (error) {
        for (const [name, device] of [["first", first], ["second", second]]) {
          await device.page.screenshot({ path: path.join(out, `failure-transfer-${name}.png`) }).catch(() => {});
        }
        throw error;
      } finally {
        await browser.close().catch(() => {});
      }
    },
  },
];

// Moving a game to another device, in a real browser against the real
// server: two browser contexts of their own (two devices). On the first a
// new player solves the first question, then settings' "Move my progress"
// shows a transfer code. On the second the first start's terms view offers
// "I have a code": the code typed, the comparison of both sides, "replace",
// and the second device shows the same level map, stars and coins. The code
// then refuses a second use. Screenshots of the code and the comparison stay
// in the output folder.
//
// A browser that loses the site's storage but keeps its cookies (the
// player clears site data, or the browser evicts it) gets its game back at
// the next start, without a code, through the server's restore cookie.
import assert from "node:assert/strict";
import path from "node:path";

import { chromium } from "playwright-core";

import {
  chromiumPath, firstLevelQuestions, firstStart, levelCellCentre, phoneOptions, saveByHiding, shown,
  tapSelector, until,
} from "./game-page.mjs";

const SECONDS = 30;
const TRANSFER = '[data-name="PopUpTransfer"]';

function textOf(page, selector) {
  return page.evaluate((s) => {
    const el = [...document.querySelectorAll(s)].find((e) => e.getClientRects().length > 0);
    return el ? el.textContent.trim() : null;
  }, selector);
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

async function newDevice(browser) {
  const context = await browser.newContext(phoneOptions());
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  return { context, page, errors };
}

// A new player: the terms, English, then the first question solved.
async function playFirstQuestion(page, baseUrl, answer) {
  await firstStart(page, baseUrl);
  const level = await until(() => levelCellCentre(page, "LEVEL 1"), 10, "the LEVEL 1 cell");
  await page.waitForTimeout(400);
  await page.touchscreen.tap(level.x, level.y);
  await until(() => shown(page, '[data-name="celebPicker"]'), 5, "the question picker");
  await page.waitForTimeout(400);
  await tapSelector(page, '[data-name="celebCell"]');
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

// The restore cookie as the browser holds it, or undefined.
async function restoreCookie(context) {
  return (await context.cookies()).find((c) => c.name === "marbleth_restore");
}

export const scenarios = [
  {
    name: "transfer: a code made on one device brings its game to another",
    slug: "transfer",
    async run({ baseUrl, out, log }) {
      const answer = firstLevelQuestions()[0].answerTxt.toUpperCase();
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
        await tapSelector(a, '[data-name="settingsButton"]');
        await until(() => shown(a, '[data-name="PopUpSettings"]'), 5, "the settings pop-up");
        await a.waitForTimeout(300);
        await tapSelector(a, '[data-name="moveProgressButton"]');
        const shownCode = await until(async () => {
          const text = await textOf(a, `${TRANSFER} [data-name="codeText"]`);
          return text && /^[A-HJKMNP-Z2-9]{4} [A-HJKMNP-Z2-9]{4}$/.test(text) ? text : null;
        }, 15, "the transfer code");
        const code = shownCode.replace(" ", "");
        await tapSelector(a, `${TRANSFER} [data-name="primaryButton"]`);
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
        await tapSelector(b, '[data-name="HaveCodeButton"]');
        await until(() => shown(b, `${TRANSFER} [data-name="codeInput"] input`), 5, "the code field");
        await b.locator(`${TRANSFER} [data-name="codeInput"] input`).fill(code.toLowerCase());
        await until(async () => (await b.locator(`${TRANSFER} [data-name="codeInput"] input`).inputValue()) === code,
          5, "the field to show the code in capitals");
        await tapSelector(b, `${TRANSFER} [data-name="primaryButton"]`);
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

        await tapSelector(b, `${TRANSFER} [data-name="primaryButton"]`);  // replace
        await until(() => shown(b, '[data-name="levelMap"]'), SECONDS, "the second device's level map");
        await b.waitForTimeout(600);
        assert.equal(await shown(b, '[data-name="AcceptPanel"]'), false, "the terms view came back");
        const moved = await progress(b);
        assert.deepEqual(moved, played, "the second device does not show the first device's game");
        await b.screenshot({ path: path.join(out, "transfer-03-moved.png") });

        // ---------------------------------------- the code works once
        await tapSelector(b, '[data-name="settingsButton"]');
        await until(() => shown(b, '[data-name="PopUpSettings"]'), 5, "the settings pop-up");
        await b.waitForTimeout(400);
        await b.screenshot({ path: path.join(out, "transfer-04-settings.png") });
        await tapSelector(b, '[data-name="haveCodeButton"]');
        await until(() => shown(b, `${TRANSFER} [data-name="codeInput"] input`), 5, "the code field");
        await b.locator(`${TRANSFER} [data-name="codeInput"] input`).fill(code);
        await tapSelector(b, `${TRANSFER} [data-name="primaryButton"]`);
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
  {
    name: "restore: a browser whose site storage was cleared gets its game back at the next start",
    slug: "restore",
    async run({ baseUrl, out, log }) {
      const answer = firstLevelQuestions()[0].answerTxt.toUpperCase();
      const browser = await chromium.launch({
        executablePath: chromiumPath(),
        headless: true,
        args: ["--disable-gpu"],
      });
      const device = await newDevice(browser);
      const { context, page } = device;
      try {
        await playFirstQuestion(page, baseUrl, answer);
        // The solve's save sends the backup at once; its answer sets the cookie.
        const cookie = await until(() => restoreCookie(context), 15, "the restore cookie");
        assert.equal(cookie.httpOnly, true, "the page can read the restore cookie");
        assert.equal(cookie.sameSite, "Lax");
        assert.equal(cookie.secure, true);
        assert.equal(cookie.path, "/backup");
        const storage = await until(() => page.evaluate(() => {
          const s = window.marbleth && window.marbleth.storage;
          return s && s.persisted !== null ? { ...s } : null;
        }), 10, "the answer to the persistent storage request");
        log(`persistent storage: ${JSON.stringify(storage)}`);

        await saveByHiding(page);
        await page.reload();
        await until(() => shown(page, '[data-name="levelMap"]'), SECONDS, "the level map after the reload");
        await page.waitForTimeout(600);
        const played = await progress(page);
        const deviceId = await page.evaluate(() => localStorage.getItem("marbleth.deviceId"));
        log(`played: ${played.stars} stars, ${played.coins} coins`);
        assert.ok(Number(played.stars) >= 1, `the game shows ${played.stars} stars`);

        // Away from the game (which saves and keeps its copy as it closes),
        // then everything the site stored but its cookies.
        await page.goto("about:blank");
        const cdp = await context.newCDPSession(page);
        await cdp.send("Storage.clearDataForOrigin", {
          origin: new URL(baseUrl).origin,
          storageTypes: "indexeddb,local_storage,service_workers,cache_storage,file_systems,websql",
        });
        assert.ok(await restoreCookie(context), "clearing the storage took the cookie too");

        let termsShown = false;
        await page.goto(baseUrl + "/");
        await until(async () => {
          termsShown = termsShown || await shown(page, '[data-name="AcceptPanel"]');
          return shown(page, '[data-name="levelMap"]');
        }, SECONDS, "the level map after the storage was cleared");
        await page.waitForTimeout(600);
        assert.equal(termsShown, false, "the terms view came as on a new device");
        assert.notEqual(await page.evaluate(() => localStorage.getItem("marbleth.deviceId")), deviceId,
          "the storage was not cleared: the device id stayed");
        const restored = await progress(page);
        assert.deepEqual(restored, played, "the game did not come back");
        const rotated = await restoreCookie(context);
        assert.ok(rotated && rotated.value !== cookie.value, "the used token was not replaced");
        await page.screenshot({ path: path.join(out, "restore-01-back.png") });
        assert.deepEqual(device.errors, [], "the page reported errors");
      } catch (error) {
        await page.screenshot({ path: path.join(out, "failure-restore.png") }).catch(() => {});
        throw error;
      } finally {
        await browser.close().catch(() => {});
      }
    },
  },
];

// The right-to-left interfaces in a real browser against the real server: a
// new player (a browser profile of its own) chooses the Hebrew content
// database, which brings the Hebrew interface, and sees the level map, a
// question and the settings pop-up laid out right to left with numbers in
// the right order; then switches to the Arabic database through the
// settings pop-up and sees joined Arabic letters (presentation forms) on the
// same screens; then switches back to Hebrew and finds the Hebrew level map
// again. Screenshots rtl-he-* and rtl-ar-* stay in the output folder.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";

import { launchPhone, saveByHiding, until } from "./game-page.mjs";

const SECONDS = 30;
const HEBREW = /[\u0590-\u05FF]/;
// Arabic letters in their base (unjoined) form; shaped text has none.
const ARABIC_BASE_LETTER = /[\u0621-\u064A]/;
const ARABIC_ANY = /[\u0600-\u06FF\uFB50-\uFDFF\uFE70-\uFEFF]/;
const ARABIC_FORMS = /[\uFB50-\uFDFF\uFE70-\uFEFF]/;

// Whether any element of the selector is on screen.
function shown(page, selector) {
  return page.evaluate((s) => [...document.querySelectorAll(s)]
    .some((el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden"), selector);
}

async function centreOf(page, selector, index = 0) {
  const boxes = await page.evaluate(({ s }) => [...document.querySelectorAll(s)]
    .filter((el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden")
    .map((el) => { const r = el.getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; }),
  { s: selector });
  assert.ok(boxes.length > index, `no element ${selector} #${index} on the page`);
  return boxes[index];
}

async function tap(page, selector, index = 0) {
  const c = await centreOf(page, selector, index);
  await page.touchscreen.tap(c.x, c.y);
}

// Every text on screen: the node's data-name, its DOM text, the computed
// direction of its text element, and the characters as the eye reads them
// from left to right on the screen (each character's box sorted by its
// position on its line).
function screenTexts(page) {
  return page.evaluate(() => {
    const visible = (el) => {
      for (let e = el; e; e = e.parentElement) {
        const s = getComputedStyle(e);
        if (s.visibility === "hidden" || s.display === "none" || Number(s.opacity) === 0) return false;
      }
      return el.getClientRects().length > 0;
    };
    const owners = new Map();
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      if (!n.data.trim()) continue;
      const el = n.parentElement;
      if (!el || !visible(el) || el.closest("script,style")) continue;
      const named = el.closest("[data-name]");
      const r = el.getBoundingClientRect();
      if (r.bottom < 0 || r.top > innerHeight || r.right < 0 || r.left > innerWidth) continue;
      if (!owners.has(el)) owners.set(el, { name: named ? named.dataset.name : "", nodes: [] });
      owners.get(el).nodes.push(n);
    }
    const out = [];
    for (const [el, { name, nodes }] of owners) {
      const boxes = [];
      for (const n of nodes) {
        for (let i = 0; i < n.data.length; i++) {
          const code = n.data.charCodeAt(i);
          const width = code >= 0xd800 && code <= 0xdbff ? 2 : 1;
          const range = document.createRange();
          range.setStart(n, i);
          range.setEnd(n, i + width);
          const r = range.getBoundingClientRect();
          const ch = n.data.slice(i, i + width);
          i += width - 1;
          if (r.width === 0 && ch.trim() === "") continue;
          boxes.push({ ch, x: r.left + r.width / 2, y: r.top + r.height / 2, h: r.height });
        }
      }
      // Lines top to bottom, characters left to right within a line.
      boxes.sort((a, b) => (Math.abs(a.y - b.y) > Math.max(a.h, b.h) / 2 ? a.y - b.y : a.x - b.x));
      out.push({
        name,
        text: nodes.map((n) => n.data).join(""),
        direction: getComputedStyle(el).direction,
        visual: boxes.map((b) => b.ch).join(""),
        x: (el.getBoundingClientRect().left + el.getBoundingClientRect().right) / 2,
        y: (el.getBoundingClientRect().top + el.getBoundingClientRect().bottom) / 2,
      });
    }
    return out;
  });
}

function describe(texts) {
  return texts.map((t) => `${t.name}: "${t.text}" (${t.direction}, seen "${t.visual}")`).join("\n  ");
}

// Hebrew texts are laid out right to left, and the game drew them in
// string order from the right: the eye sees the string reversed.
async function checkHebrew(page, where) {
  const texts = await screenTexts(page);
  const hebrew = texts.filter((t) => HEBREW.test(t.text));
  assert.ok(hebrew.length > 0, `${where}: no Hebrew text on screen:\n  ${describe(texts)}`);
  // A single letter (a keyboard key, an answer tile) has no direction.
  const wrong = hebrew.filter((t) => t.text.replace(/\s/g, "").length > 1 && t.direction !== "rtl");
  assert.deepEqual(wrong, [], `${where}: Hebrew texts not laid out right to left:\n  ${describe(wrong)}`);
  const unreversed = hebrew.filter((t) => !t.text.includes("\n") &&
    t.visual.replace(/\s/g, "") !== [...t.text.replace(/\s/g, "")].reverse().join(""));
  assert.deepEqual(unreversed, [], `${where}: Hebrew texts not drawn from the right:\n  ${describe(unreversed)}`);
  const arabic = texts.filter((t) => ARABIC_ANY.test(t.text));
  assert.deepEqual(arabic, [], `${where}: Arabic texts in the Hebrew interface`);
  return texts;
}

// Arabic texts are shaped: joined presentation forms, no base letters.
async function checkArabic(page, where) {
  const texts = await screenTexts(page);
  // Counts in Arabic-Indic digits have no letters to join.
  const arabic = texts.filter((t) => ARABIC_ANY.test(t.text.replace(/[\u0660-\u0669]/g, "")));
  assert.ok(arabic.length > 0, `${where}: no Arabic text on screen:\n  ${describe(texts)}`);
  // A single letter (a keyboard key, an answer tile) has nothing to join.
  const unshaped = arabic.filter((t) => t.text.replace(/\s/g, "").length > 1 &&
    (ARABIC_BASE_LETTER.test(t.text) || !ARABIC_FORMS.test(t.text)));
  assert.deepEqual(unshaped, [], `${where}: Arabic texts with unjoined letters:\n  ${describe(unshaped)}`);
  const hebrew = texts.filter((t) => HEBREW.test(t.text));
  assert.deepEqual(hebrew, [], `${where}: Hebrew texts left in the Arabic interface:\n  ${describe(hebrew)}`);
  return texts;
}

function one(texts, name, where) {
  const found = texts.filter((t) => t.name === name);
  assert.ok(found.length > 0, `${where}: no text ${name} on screen:\n  ${describe(texts)}`);
  return found;
}

async function waitForMap(page) {
  await until(() => shown(page, '[data-name="levelMap"]'), SECONDS, "the level map");
  await until(() => page.evaluate(() => [...document.querySelectorAll('[data-name="levelCell"]')]
    .some((c) => c.getClientRects().length > 0)), 10, "the level cells");
  // The loader's own title goes with the loader.
  await until(async () => !(await shown(page, '[data-name^="LoaderText"]')), 10, "the loader to go");
  await page.waitForTimeout(600);  // the screen's fade and the finger's first frame
}

// Picks the content database in the open "languages" pop-up, then OK.
async function chooseDataBase(page, code) {
  await until(() => shown(page, '[data-name="PopUpLanguages"]'), 10, "the languages pop-up");
  await page.waitForTimeout(300);
  await page.locator(`[data-name="LangButton_data_${code}"]:visible`).first().tap();
  await page.locator('[data-name="OkButton"]:visible').first().tap();
}

// The change of database goes through the loader back to the main menu.
async function reload(page, what) {
  await until(async () => !(await shown(page, '[data-name="MainMenu"]')) ||
    await shown(page, '[data-name="LoadingPanel"]'), 10, "the loader");
  await until(() => shown(page, '[data-name="MainMenu"]'), SECONDS, what);
}

async function openSettings(page) {
  await tap(page, '[data-name="settingsButton"]');
  await until(() => shown(page, '[data-name="PopUpSettings"]'), 5, "the settings pop-up");
  await page.waitForTimeout(500);
}

// The level map, level 1 and a question, and settings, in one language.
async function tour(page, out, code, check) {
  await waitForMap(page);
  const map = await check(page, `${code} level map`);
  await page.screenshot({ path: path.join(out, `rtl-${code}-01-map.png`) });

  // The first level's cell: its title holds the number 1, which reads as 1
  // and, in Hebrew, stands left of the word (after it, reading right to
  // left); its count of solved questions is a plain left-to-right "0/10".
  const titles = one(map, "levelText", `${code} level map`);
  const counts = one(map, "progressionText", `${code} level map`);
  if (code === "he") {
    const first = titles.find((t) => /^\u05e9\u05dc\u05d1 1$/.test(t.text.trim()));
    assert.ok(first, `no level title "שלב 1": ${describe(titles)}`);
    assert.match(first.visual, /^1\s*[\u0590-\u05FF]/, `level 1's number is not left of its word: ${describe([first])}`);
    const second = titles.find((t) => /^\u05e9\u05dc\u05d1 2$/.test(t.text.trim()));
    assert.ok(second, `no level title "שלב 2": ${describe(titles)}`);
  } else {
    // The number as an Arabic-Indic one.
    assert.ok(titles.some((t) => t.text.includes("\u0661")), `no level title with ١: ${describe(titles)}`);
  }

  // Level 1's cell: its title holds the number 1 and no other digit.
  const cell = await page.evaluate((pattern) => {
    const re = new RegExp(pattern);
    for (const c of document.querySelectorAll('[data-name="levelCell"]')) {
      const title = c.querySelector('[data-name="levelText"]');
      if (c.getClientRects().length === 0 || !title || !re.test(title.textContent.trim())) continue;
      const r = c.querySelector('[data-name="bgImage"]').getBoundingClientRect();
      const b = c.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2, left: b.left, right: b.right, top: b.top, bottom: b.bottom };
    }
    return null;
  }, code === "he" ? "^\u05e9\u05dc\u05d1 1$" : "^[^0-9\u0660-\u0669]*\u0661[^0-9\u0660-\u0669]*$");
  assert.ok(cell, `${code}: no cell of level 1`);
  const firstCount = counts.find((t) => t.y > cell.top && t.y < cell.bottom && t.x > cell.left && t.x < cell.right);
  assert.ok(firstCount, `${code}: level 1's cell shows no count: ${describe(counts)}`);
  // Counts take the digits of the level titles: Arabic-Indic in Arabic.
  const noneOfTen = code === "ar" ? "\u0660/\u0661\u0660" : "0/10";
  assert.equal(firstCount.text.trim(), noneOfTen, `level 1's count: ${describe([firstCount])}`);
  assert.equal(firstCount.visual, noneOfTen, `level 1's count as seen: ${describe([firstCount])}`);
  await page.touchscreen.tap(cell.x, cell.y);
  await until(() => shown(page, '[data-name="celebPicker"]'), 5, "the question picker");
  await page.waitForTimeout(500);
  const picker = await check(page, `${code} question picker`);
  // The header's count of solved questions: the game draws it left to right
  // as it is (no right-to-left flag), so it reads 0/10 on the screen, in
  // Arabic-Indic digits in Arabic.
  const header = one(picker, "levelProgresText", `${code} question picker`)[0];
  assert.equal(header.text, noneOfTen, `picker count in the DOM: ${describe([header])}`);
  assert.equal(header.direction, "ltr", `picker count direction: ${describe([header])}`);
  assert.equal(header.visual, noneOfTen, `picker count as seen: ${describe([header])}`);

  await tap(page, '[data-name="celebCell"]', 0);
  await until(() => shown(page, '[data-name="gamePlay"]'), 5, "the question screen");
  await page.waitForTimeout(600);
  await check(page, `${code} question screen`);
  await page.screenshot({ path: path.join(out, `rtl-${code}-02-question.png`) });

  // Back to the map, where the header has its settings button.
  for (let i = 0; i < 3 && !(await shown(page, '[data-name="levelMap"]')); i++) {
    await tap(page, '[data-name="backButton"]');
    await page.waitForTimeout(700);
  }
  await waitForMap(page);
  await openSettings(page);
  const settings = await check(page, `${code} settings`);
  one(settings, "title", `${code} settings`);
  await page.screenshot({ path: path.join(out, `rtl-${code}-03-settings.png`) });
}

// The files of the saved game in IndexedDB: each key and its text.
function savedFiles(page) {
  return page.evaluate(async () => {
    const names = indexedDB.databases ? (await indexedDB.databases()).map((d) => d.name) : [];
    const found = [];
    for (const name of names) {
      const db = await new Promise((resolve, reject) => {
        const request = indexedDB.open(name);
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
      for (const store of db.objectStoreNames) {
        const keys = await new Promise((resolve) => {
          const request = db.transaction(store).objectStore(store).getAllKeys();
          request.onsuccess = () => resolve(request.result);
          request.onerror = () => resolve([]);
        });
        for (const key of keys) {
          const value = await new Promise((resolve) => {
            const request = db.transaction(store).objectStore(store).get(key);
            request.onsuccess = () => resolve(request.result);
            request.onerror = () => resolve(null);
          });
          const bytes = value && value.contents ? new Uint8Array(value.contents) : null;
          found.push({ key: `${name}:${key}`, text: bytes ? new TextDecoder().decode(bytes) : "" });
        }
      }
      db.close();
    }
    return found;
  });
}

export const scenarios = [
  {
    name: "Hebrew and Arabic interfaces read right to left",
    slug: "rtl",
    async run({ baseUrl, out, log }) {
      const profile = mkdtempSync(path.join(tmpdir(), "marbleth-rtl-"));
      const context = await launchPhone(profile);
      const page = context.pages()[0] || await context.newPage();
      try {
        const errors = [];
        page.on("pageerror", (error) => errors.push(error.message));

        await page.goto(baseUrl + "/");
        await until(() => shown(page, '[data-name="AcceptPanel"]'), SECONDS, "the terms view");
        await page.getByRole("button", { name: "ACCEPT", exact: true }).tap();
        await chooseDataBase(page, "he");
        await until(() => shown(page, '[data-name="MainMenu"]'), SECONDS, "the main menu");
        await tour(page, out, "he", checkHebrew);

        // Settings' "languages" entry: the Arabic database, and with it the
        // Arabic interface, through the loader back to the main menu.
        await tap(page, '[data-name="chooseCountryButton"]');
        await chooseDataBase(page, "ar");
        await reload(page, "the main menu in Arabic");
        await until(async () => (await screenTexts(page)).some((t) => ARABIC_ANY.test(t.text)), 10,
          "Arabic texts");
        await tour(page, out, "ar", checkArabic);

        // And back to Hebrew: the Hebrew level map is still there.
        await tap(page, '[data-name="chooseCountryButton"]');
        await chooseDataBase(page, "he");
        await reload(page, "the main menu in Hebrew");
        await waitForMap(page);
        const back = await checkHebrew(page, "he level map again");
        const titles = one(back, "levelText", "he level map again");
        assert.ok(titles.some((t) => t.text.trim() === "\u05e9\u05dc\u05d1 1"), `no level 1: ${describe(titles)}`);
        assert.equal(one(back, "progressionText", "he level map again")[0].text.trim(), "0/10");
        // The page going to the background saves the game to IndexedDB.
        await saveByHiding(page);
        // The saved game keeps the levels of both databases, each with its
        // own questions, and Hebrew as the current one.
        const saved = (await savedFiles(page)).find((f) => f.key.endsWith("/persistent/SaveFiles/game_data.json"));
        assert.ok(saved, "no saved game_data.json in IndexedDB");
        const game = JSON.parse(saved.text);
        const bases = JSON.parse(game.level_data_base);
        const languages = bases.map((b) => b.levelProgresses[0].levels[0].keyboardLang).sort();
        assert.deepEqual(languages, ["ar", "he"], "the saved game does not hold both databases' levels");
        const hebrewBase = bases.find((b) => b.levelProgresses[0].levels[0].keyboardLang === "he");
        assert.equal(game.current_data_base, hebrewBase.dataBase, "the saved current database is not Hebrew");
        log(`saved game holds databases ${bases.map((b) => b.dataBase).join(", ")}`);
        assert.deepEqual(errors, [], "the page reported errors");
      } catch (error) {
        await page.screenshot({ path: path.join(out, "failure-rtl-page.png") }).catch(() => {});
        throw error;
      } finally {
        await context.close().catch(() => {});
        rmSync(profile, { recursive: true, force: true });
      }
    },
  },
];

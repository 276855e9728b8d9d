// A question played from the real page as a new player would, in a real
// browser against the real server (a browser profile of its own): the
// player opens the first question of level 1, places letters by tapping
// keys and typing, makes a wrong try (a heart goes, the letters come back
// after about a second, the grey keys stay disabled), takes a hint, solves
// the question, sees the star counter rise and the next question open. A
// wrong try and a placed letter on that next question, then a plain reload
// at once (the page is not hidden first): the same board, hearts and
// counters come back; then one more letter, the tab closed and a new tab
// opened: that letter is back too. Screenshots of the board mid
// play, after the wrong try and after the solve stay in the output folder.
//
// The answers come from the built-in content (assets/resources/db.json):
// the first level by order, its questions by id.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";

import {
  firstLevelQuestions, firstStart, launchPhone, levelCellCentre, shown, tapName, until,
} from "./game-page.mjs";

const SECONDS = 30;

// What the question screen shows: its tiles (in slot order) with the letter
// on each and its spoken state, the keys still in the keyboard, the hearts,
// the stars, the free hints and the clue.
function board(page) {
  return page.evaluate(() => {
    const visible = (el) => !!el && el.getClientRects().length > 0 &&
      getComputedStyle(el).visibility !== "hidden";
    const text = (el) => (el ? el.textContent.trim() : "");
    const centre = (el) => {
      const r = el.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    };
    const key = (letter) => ({
      letter: text(letter.querySelector('[data-name="label"]')),
      // The spoken state: the button's accessible name after its letter.
      state: (letter.getAttribute("aria-label") || "").replace(/^[^,]*,?\s*/, ""),
      disabled: letter.getAttribute("aria-disabled") === "true",
      id: letter.dataset.id,
      ...centre(letter),
    });
    const screen = document.querySelector('[data-name="gamePlay"]');
    if (!visible(screen)) return null;
    const tiles = [...screen.querySelectorAll('[data-name="tileRow0"] > [data-name="tile"], [data-name="tileRow1"] > [data-name="tile"]')]
      .filter(visible)
      .filter((tile) => !tile.querySelector('[data-name="specialCharacter"]'))
      .map((tile) => {
        const letter = tile.querySelector('[data-name="letter"]');
        return letter ? key(letter) : null;
      });
    const keyboard = screen.querySelector('[data-name="keyboardParents"]');
    const keys = visible(keyboard)
      ? [...keyboard.querySelectorAll('[data-name="keyCell"] > [data-name="letter"]')].filter(visible).map(key)
      : [];
    const clueEl = screen.querySelector('[data-name="emojiText"]');
    let clue = "";
    if (clueEl) {
      const walker = document.createTreeWalker(clueEl, NodeFilter.SHOW_TEXT | NodeFilter.SHOW_ELEMENT);
      for (let n = walker.nextNode(); n; n = walker.nextNode()) {
        if (n.nodeType === Node.TEXT_NODE) clue += n.textContent;
        else if (n.tagName === "IMG") clue += n.alt;
      }
    }
    const hintFree = screen.querySelector('[data-name="hintFree"]');
    const next = screen.querySelector('[data-name="next"]');
    return {
      tiles,
      keys,
      hearts: text(screen.querySelector('[data-name="viplifeNum"]')),
      stars: text(document.querySelector('[data-name="starText"]')),
      freeHints: visible(hintFree) ? text(hintFree) : "",
      progress: text(screen.querySelector('[data-name="levelProgresText"]')),
      clue,
      nextShown: visible(next),
      blocked: visible(screen.querySelector('[data-name="imageBlock"]')),
    };
  });
}

// A clue's emoji without separators and variation selectors.
function clueKey(text) {
  return text.replace(/[\s,\uFE0F]/g, "");
}

const letters = (b) => b.tiles.map((t) => (t ? t.letter : "_")).join("");

// A key of the keyboard with this letter that takes presses.
function freeKey(b, letter) {
  const key = b.keys.find((k) => k.letter === letter && !k.disabled);
  assert.ok(key, `no pressable key ${letter} on the keyboard ${b.keys.map((k) => k.letter).join("")}`);
  return key;
}

async function tapKey(page, b, letter) {
  const key = freeKey(b, letter);
  await page.touchscreen.tap(key.x, key.y);
  return key;
}

// Waits until the board's tiles read `expected` ("_" for an empty tile).
function tilesRead(page, expected, seconds, what) {
  let seen = "";
  return until(async () => {
    const b = await board(page);
    seen = b ? letters(b) : "no question screen";
    return b && letters(b) === expected ? b : null;
  }, seconds, what).catch((error) => {
    throw new Error(`${error.message}; the tiles read ${seen}`);
  });
}

// A wrong word of the answer's length from the keyboard: an answer letter
// in a slot where it is not, then letters that are not in the answer (each
// only once on the keyboard, so that its key's greying is unambiguous).
function wrongWord(b, answer) {
  const outsiders = [...new Set(b.keys.map((k) => k.letter))]
    .filter((l) => !answer.includes(l))
    .sort((x, y) => b.keys.filter((k) => k.letter === x).length - b.keys.filter((k) => k.letter === y).length);
  const misplaced = [...answer].find((l, i) => l !== answer[0] && answer.indexOf(l) === i);
  assert.ok(misplaced, `answer ${answer} has no second distinct letter`);
  assert.ok(outsiders.length >= answer.length - 1, `the keyboard has too few letters outside ${answer}`);
  return misplaced + outsiders.slice(0, answer.length - 1).join("");
}

// Makes the wrong try `word` on an empty board: taps the first key, types
// the rest. Checks the heart, the pause before the letters come back, the
// colours and the grey keys. Returns the board after.
async function wrongTry(page, answer, word, hearts) {
  let b = await board(page);
  const empty = "_".repeat(answer.length);
  assert.equal(letters(b), empty, "the board is not empty before the wrong try");
  await tapKey(page, b, word[0]);
  b = await tilesRead(page, word[0] + empty.slice(1), 5, `${word[0]} on the first tile`);
  for (const letter of word.slice(1, -1)) await page.keyboard.press(letter.toLowerCase());
  await tilesRead(page, word.slice(0, -1) + "_", 5, `${word.slice(0, -1)} on the tiles`);
  await page.keyboard.press(word.at(-1).toLowerCase());
  const tried = Date.now();
  // The full row stays on the tiles, judged, while input is blocked.
  b = await tilesRead(page, word, 2, `the judged row ${word}`);
  const misplaced = b.tiles[0];
  assert.match(misplaced.state, /elsewhere/, `${word[0]} is not marked yellow on its tile`);
  for (const tile of b.tiles.slice(1)) assert.match(tile.state, /not in the answer/, `${tile.letter} is not grey`);
  // Back after about a second.
  b = await tilesRead(page, empty, 4, "the letters to come back");
  const pause = (Date.now() - tried) / 1000;
  assert.ok(pause >= 0.7 && pause <= 2.5, `the letters came back after ${pause.toFixed(2)} s`);
  b = await until(async () => {
    const now = await board(page);
    return now && now.hearts === String(hearts - 1) && !now.blocked ? now : null;
  }, 3, `${hearts - 1} hearts`);
  const yellow = b.keys.filter((k) => k.letter === word[0] && /elsewhere/.test(k.state));
  assert.equal(yellow.length, 1, `the key ${word[0]} is not yellow on the keyboard`);
  assert.equal(yellow[0].disabled, false, `the yellow key ${word[0]} takes no presses`);
  for (const letter of word.slice(1)) {
    const grey = b.keys.filter((k) => k.letter === letter && /not in the answer/.test(k.state));
    assert.equal(grey.length, 1, `the key ${letter} is not grey`);
    assert.equal(grey[0].disabled, true, `the grey key ${letter} is not disabled`);
  }
  return b;
}

export const scenarios = [
  {
    name: "a new player plays a question: letters, a wrong try, a hint, a solve, the next question, a reload",
    slug: "gameplay",
    async run({ baseUrl, out, log }) {
      const [first, second] = firstLevelQuestions();
      const answer = first.answerTxt.toUpperCase();
      const answer2 = second.answerTxt.toUpperCase();
      assert.match(answer, /^[A-Z]{3,}$/, `the first answer ${answer} is not plain letters`);

      const profile = mkdtempSync(path.join(tmpdir(), "marbleth-gameplay-"));
      const context = await launchPhone(profile);
      try {
        const page = context.pages()[0] || await context.newPage();
        const errors = [];
        page.on("pageerror", (error) => errors.push(error.message));

        // ---------------------------------------- to the first question
        await firstStart(page, baseUrl);
        const openQuestion = async (index, tab = page) => {
          await until(() => shown(tab, '[data-name="levelMap"]'), SECONDS, "the level map");
          const level = await until(() => levelCellCentre(tab, "LEVEL 1"), 10, "the LEVEL 1 cell");
          await tab.waitForTimeout(400);
          await tab.touchscreen.tap(level.x, level.y);
          await until(() => shown(tab, '[data-name="celebPicker"]'), 5, "the question picker");
          const cell = await until(() => tab.evaluate((i) => {
            const cells = [...document.querySelectorAll('[data-name="celebCell"]')].filter((c) => c.getClientRects().length > 0);
            if (cells.length < 10) return null;
            const r = cells[i].getBoundingClientRect();
            return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
          }, index), 5, "the question cells");
          await tab.waitForTimeout(400);
          await tab.touchscreen.tap(cell.x, cell.y);
          await until(async () => {
            const b = await board(tab);
            return b && b.keys.length > 0 ? b : null;
          }, 5, "the question screen");
          await tab.waitForTimeout(600);  // the screen's fade
          return board(tab);
        };

        let b = await openQuestion(0);
        assert.equal(clueKey(b.clue), clueKey(first.questionTxt), "the question screen shows another clue than the first question's");
        assert.equal(letters(b), "_".repeat(answer.length), "the new question's tiles are not empty");
        for (const letter of answer) freeKey(b, letter);
        const hearts = Number(b.hearts);
        assert.ok(hearts >= 2, `the question starts with ${b.hearts} hearts`);
        const stars = Number(b.stars);
        assert.ok(Number.isInteger(stars), `the star counter reads "${b.stars}"`);
        const freeHints = Number(b.freeHints);
        assert.ok(freeHints >= 1, `the hint button offers "${b.freeHints}" free hints`);
        log(`question 1: ${answer}, ${hearts} hearts, ${stars} stars, ${freeHints} free hints, keys ${b.keys.map((k) => k.letter).join("")}`);

        // ---------------------------------------- letters in and out
        await tapKey(page, b, answer[0]);
        b = await tilesRead(page, answer[0] + "_".repeat(answer.length - 1), 5, "the first letter on the first tile");
        await tapKey(page, b, answer[1]);
        b = await tilesRead(page, answer.slice(0, 2) + "_".repeat(answer.length - 2), 5, "two letters on the tiles");
        await page.waitForTimeout(300);
        await page.screenshot({ path: path.join(out, "gameplay-01-board.png") });
        await page.keyboard.press("Backspace");
        b = await tilesRead(page, answer[0] + "_".repeat(answer.length - 1), 5, "Backspace to take the last letter back");
        // A tap on a placed letter sends it back to its key.
        await page.touchscreen.tap(b.tiles[0].x, b.tiles[0].y);
        b = await tilesRead(page, "_".repeat(answer.length), 5, "the tapped tile letter to go back");
        assert.equal(b.hearts, String(hearts), "placing letters cost a heart");

        // ---------------------------------------- a wrong try
        const word = wrongWord(b, answer);
        log(`wrong try: ${word}`);
        b = await wrongTry(page, answer, word, hearts);
        await page.waitForTimeout(300);
        await page.screenshot({ path: path.join(out, "gameplay-02-wrong-try.png") });
        // Grey keys take neither taps nor typing.
        const grey = b.keys.find((k) => k.letter === word[1]);
        await page.touchscreen.tap(grey.x, grey.y);
        await page.keyboard.press(word[1].toLowerCase());
        await page.waitForTimeout(300);
        b = await board(page);
        assert.equal(letters(b), "_".repeat(answer.length), `the grey key ${word[1]} still places its letter`);

        // ---------------------------------------- a hint
        await tapName(page, "hint");
        b = await until(async () => {
          const now = await board(page);
          return now && now.tiles.filter(Boolean).length === 1 ? now : null;
        }, 5, "the hint's letter on a tile");
        const hinted = b.tiles.findIndex(Boolean);
        assert.equal(b.tiles[hinted].letter, answer[hinted], `the hint put ${b.tiles[hinted].letter} on tile ${hinted} of ${answer}`);
        assert.match(b.tiles[hinted].state, /right place/, "the hint's letter is not green");
        assert.equal(b.freeHints, String(freeHints - 1), "the hint did not use a free hint");
        assert.equal(b.hearts, String(hearts - 1), "the hint changed the hearts");
        log(`hint: ${answer[hinted]} on tile ${hinted}`);

        // ---------------------------------------- the solve
        let typed = 0;
        for (let slot = 0; slot < answer.length; slot++) {
          if (slot === hinted) continue;
          if (typed++ % 2 === 0) await tapKey(page, b, answer[slot]);
          else await page.keyboard.press(answer[slot].toLowerCase());
          const expected = [...answer].map((l, i) => (i <= slot || i === hinted ? l : "_")).join("");
          b = await tilesRead(page, expected, 5, `${expected} on the tiles`);
        }
        const solved = Date.now();
        b = await until(async () => {
          const now = await board(page);
          return now && now.tiles.every((t) => t && /right place/.test(t.state)) ? now : null;
        }, 3, "every tile green");
        b = await until(async () => {
          const now = await board(page);
          return now && now.stars === String(stars + 1) ? now : null;
        }, 10, `the star counter at ${stars + 1}`);
        b = await until(async () => {
          const now = await board(page);
          return now && now.nextShown ? now : null;
        }, 10, "the next button");
        log(`solved: star and next button after ${((Date.now() - solved) / 1000).toFixed(1)} s`);
        assert.equal(b.progress, `1/${b.progress.split("/")[1]}`, `the level's progress reads ${b.progress}`);
        assert.equal(b.keys.length, 0, "the keyboard is still shown on the solved board");
        await page.waitForTimeout(300);
        await page.screenshot({ path: path.join(out, "gameplay-03-solved.png") });

        // ---------------------------------------- the next question
        await tapName(page, "next");
        b = await until(async () => {
          const now = await board(page);
          return now && clueKey(now.clue) === clueKey(second.questionTxt) && now.keys.length > 0 ? now : null;
        }, 10, `the next question (${second.questionTxt})`);
        await page.waitForTimeout(600);  // the screen's fade
        b = await board(page);
        assert.equal(letters(b), "_".repeat(answer2.length), "the next question's tiles are not empty");
        assert.equal(b.hearts, String(hearts), "the next question does not start with full hearts");
        assert.equal(b.stars, String(stars + 1), "the star counter fell back");
        assert.equal(b.freeHints, String(freeHints - 1), "the free hints came back");
        for (const letter of answer2) freeKey(b, letter);

        // A wrong try and a placed letter on it, then a reload.
        b = await wrongTry(page, answer2, wrongWord(b, answer2), hearts);
        await tapKey(page, b, answer2[0]);
        const before = await tilesRead(page, answer2[0] + "_".repeat(answer2.length - 1), 5, "a letter on the next question");
        const plain = (x) => ({
          tiles: x.tiles.map((t) => (t ? `${t.letter}:${t.state}` : "")),
          keys: x.keys.map((k) => `${k.letter}:${k.state}:${k.disabled}`),
          hearts: x.hearts,
          stars: x.stars,
          freeHints: x.freeHints,
          progress: x.progress,
          clue: clueKey(x.clue),
        });
        // A plain reload at once: no hiding first, no wait for IndexedDB.
        await page.reload();
        await until(() => shown(page, '[data-name="MainMenu"]'), SECONDS, "the main menu after the reload");
        assert.equal(await shown(page, '[data-name="AcceptPanel"]'), false, "the reload asks for the terms again");
        log(`after the reload: kept copy restored ${await page.evaluate(() => window.marbleth.files.restored)}`);
        const after = await openQuestion(1);
        assert.deepEqual(plain(after), plain(before), "the reload did not bring back the same board");
        assert.deepEqual(errors, [], "the page reported errors");

        // ---------------------------------------- the tab closed right after a move
        await tapKey(page, after, answer2[1]);
        const beforeClose = await tilesRead(page, answer2.slice(0, 2) + "_".repeat(answer2.length - 2), 5,
                                            "a second letter before the tab closes");
        await page.close();
        const tab = await context.newPage();
        tab.on("pageerror", (error) => errors.push(error.message));
        await tab.goto(baseUrl + "/");
        await until(() => shown(tab, '[data-name="MainMenu"]'), SECONDS, "the main menu in a new tab");
        log(`new tab: kept copy restored ${await tab.evaluate(() => window.marbleth.files.restored)}`);
        const reopened = await openQuestion(1, tab);
        assert.deepEqual(plain(reopened), plain(beforeClose), "a new tab did not bring back the board of the closed one");
        assert.deepEqual(errors, [], "the page reported errors");
      } catch (error) {
        const page = context.pages()[0];
        if (page) await page.screenshot({ path: path.join(out, "failure-gameplay.png") }).catch(() => {});
        throw error;
      } finally {
        await context.close().catch(() => {});
        rmSync(profile, { recursive: true, force: true });
      }
    },
  },
];

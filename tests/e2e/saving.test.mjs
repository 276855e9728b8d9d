// A solve is kept however soon the browser goes: on a browser profile of its
// own, the player solves questions of level 1, and the browser is closed in
// the very frame the solved board shows, then opened again on the same
// profile; the solve must still be there, each time. The time from each
// solve's first saved file to the committed IndexedDB transaction that
// holds it is logged next to the page's frame time (bench/save-commit.mjs
// measures it over many solves).
import assert from "node:assert/strict";
import path from "node:path";

import {
  OwnServer, clueKey, englishContent, firstStart, launchPhone, mainMenu, named, openQuestion, readSaved,
  shown, shownClue, until,
} from "./game-page.mjs";

// Each round closes the browser once; an unsaved solve shows in some rounds only.
const ROUNDS = 8;

// Page side: the moment of each committed write of the saved files, and the
// moment the last solve's first file change reached the page's file layer.
export function watchCommits() {
  const log = (window.marblethSaves = { commits: [], firstChange: 0 });
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (stores, mode, options) {
    const made = transaction.call(this, stores, mode, options);
    if (mode === "readwrite" && [].concat(stores).includes("FILE_DATA")) {
      made.addEventListener("complete", () => log.commits.push(performance.now()));
    }
    return made;
  };
  const hook = setInterval(() => {
    const files = window.marbleth && window.marbleth.files;
    if (!files) return;
    clearInterval(hook);
    const change = files.change;
    files.change = function (path) {
      if (!log.firstChange) log.firstChange = performance.now();
      return change.call(this, path);
    };
  }, 5);
}

// The median interval between animation frames over `frames` frames, in ms.
export function frameTime(page, frames = 60) {
  return page.evaluate((frames) => new Promise((resolve) => {
    const times = [];
    const step = (now) => {
      times.push(now);
      if (times.length <= frames) requestAnimationFrame(step);
      else resolve(times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b)[Math.floor(frames / 2)]);
    };
    requestAnimationFrame(step);
  }), frames);
}

const solvedBoard = () => {
  const tiles = [...document.querySelectorAll('[data-name="gamePlay"] [data-name="tile"] [data-name="letter"]')]
    .filter((el) => el.getClientRects().length > 0);
  return tiles.length > 0 && tiles.every((el) => /right place/.test(el.getAttribute("aria-label") || ""));
};

// Types the shown question's answer and returns in the frame that shows it
// solved (the page is polled on every animation frame).
export async function solveToTheFrame(page, answers) {
  await until(() => shown(page, named("keyCell", "keyboardParents")), 10, "the keyboard");
  await page.waitForTimeout(600);  // the screen's fade
  const answer = answers.get(clueKey(await shownClue(page)));
  assert.ok(answer, "no answer for the shown clue");
  const letters = answer.replace(/[^A-Z]/g, "").toLowerCase();
  for (const letter of letters.slice(0, -1)) await page.keyboard.press(letter);
  await page.evaluate(() => { window.marblethSaves.firstChange = 0; });
  await page.keyboard.press(letters.slice(-1));
  await page.waitForFunction(solvedBoard, null, { polling: "raf", timeout: 10000 });
  return answer;
}

// The time from the last solve's first file change to the commit after it.
export function saveToCommit(page) {
  return until(() => page.evaluate(() => {
    const saves = window.marblethSaves;
    if (!saves.firstChange || !window.marbleth.files.stored()) return null;
    const commit = saves.commits.find((t) => t >= saves.firstChange);
    return commit === undefined ? null : commit - saves.firstChange;
  }), 5, "the solve's committed write-back");
}

export function solvedCount(text) {
  const data = JSON.parse(text);
  const databases = typeof data.level_data_base === "string" ? JSON.parse(data.level_data_base) : data.level_data_base;
  return databases.reduce((sum, db) => sum + (db.questionSolved || 0), 0);
}

// What IndexedDB holds once the game has written back all it has.
async function storedSolves(page) {
  await until(() => page.evaluate(() => window.marbleth.files.stored()), 10, "the files in IndexedDB");
  return solvedCount(await readSaved(page, "game_data"));
}

async function openGame(profile, baseUrl) {
  const context = await launchPhone(profile);
  await context.addInitScript(watchCommits);
  const page = context.pages()[0] || (await context.newPage());
  return { context, page };
}

export const scenarios = [
  {
    name: "saving: a browser closed in the frame a solve shows keeps the solve",
    slug: "saving",
    async run({ serverBinary, site, out, log }) {
      const server = new OwnServer(serverBinary, site);
      const profile = path.join(server.scratch, "profile");
      const { answers } = englishContent();
      let context = null;
      try {
        const baseUrl = await server.start();
        let page;
        ({ context, page } = await openGame(profile, baseUrl));
        await firstStart(page, baseUrl);
        const frame = await frameTime(page);
        await openQuestion(page, "LEVEL 1", 0);
        await solveToTheFrame(page, answers);
        const latency = await saveToCommit(page);
        log(`solve to committed write-back: ${latency.toFixed(1)} ms; frame ${frame.toFixed(1)} ms`);

        for (let round = 1; round <= ROUNDS; round++) {
          if (!(await shown(page, named("levelMap")))) {
            await page.goto(baseUrl + "/");
            await mainMenu(page);
          }
          await openQuestion(page, "LEVEL 1", round);
          const before = await storedSolves(page);
          const answer = await solveToTheFrame(page, answers);
          await context.close();
          ({ context, page } = await openGame(profile, baseUrl));
          await page.goto(baseUrl + "/");
          await mainMenu(page);
          assert.equal(await storedSolves(page), before + 1,
            `round ${round}: the solve of ${answer} was lost when the browser closed`);
          log(`round ${round}: closed at once after solving ${answer}: kept`);
        }
        await page.screenshot({ path: path.join(out, "saving-01-kept.png") });
      } catch (error) {
        const page = context && context.pages()[0];
        if (page) await page.screenshot({ path: path.join(out, "failure-saving-game.png") }).catch(() => {});
        if (server.output) error.message += `\n--- saving server output (tail) ---\n${server.output.slice(-3000)}`;
        throw error;
      } finally {
        if (context) await context.close().catch(() => {});
        await server.dispose();
      }
    },
  },
];

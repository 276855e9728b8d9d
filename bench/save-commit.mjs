#!/usr/bin/env node
// Measures how soon a solve is durable: the time from the solve's first
// saved file (the game's frame writes it) to the committed IndexedDB
// transactions that hold it, over many solves, next to the page's frame
// time. Each round is a new player on a fresh browser profile who solves
// the ten questions of level 1 one after the other, until --solves solves.
// Per solve, where the time goes:
//   frame     first file change -> the write-back's first transaction made
//             (the rest of the game's frame, then the end-of-task microtask)
//   copy      transaction made -> the localStorage copy written
//   task      transaction made -> the end of the task that made it
//   commit    first file change -> the last of the write-back's
//             transactions (one per folder) reported complete
//
//   node bench/save-commit.mjs --server build/ci/server/marbleth-server \
//     [--site build/wasm/site] [--solves 100]
//
// Chromium is the one on PATH (or $CHROMIUM).
import path from "node:path";
import { parseArgs } from "node:util";

import { OwnServer, englishContent, firstStart, launchPhone, named, openQuestion, shown, tapName, until } from
  "../tests/e2e/game-page.mjs";
import { frameTime, solveToTheFrame } from "../tests/e2e/saving.test.mjs";

const { values: options } = parseArgs({
  options: {
    server: { type: "string", default: "build/ci/server/marbleth-server" },
    site: { type: "string", default: "build/wasm/site" },
    solves: { type: "string", default: "100" },
  },
});
const wanted = Number(options.solves);

// Page side: every read-write transaction on the saved files' store (its
// database, when it was made, when the task that made it ended, when it
// completed), the localStorage copies, and the last solve's first change.
function watchWrites() {
  const log = (window.marblethSaves = { firstChange: 0, writes: [], copies: [] });
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (stores, mode, options) {
    const made = transaction.call(this, stores, mode, options);
    if (mode === "readwrite" && [].concat(stores).includes("FILE_DATA")) {
      const write = { db: this.name, made: performance.now(), taskEnd: 0, complete: 0 };
      log.writes.push(write);
      const channel = new MessageChannel();
      channel.port1.onmessage = () => { write.taskEnd = performance.now(); };
      channel.port2.postMessage(0);
      made.addEventListener("complete", () => { write.complete = performance.now(); });
    }
    return made;
  };
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (key, value) {
    const result = setItem.call(this, key, value);
    if (key === "marbleth.unsavedFiles") log.copies.push({ at: performance.now(), chars: value.length });
    return result;
  };
  const hook = setInterval(() => {
    const files = window.marbleth && window.marbleth.files;
    if (!files) return;
    clearInterval(hook);
    const change = files.change;
    files.change = function (file) {
      if (!log.firstChange) log.firstChange = performance.now();
      return change.call(this, file);
    };
  }, 5);
}

// The last solve's figures, once both folders' first write after it has
// completed.
function solveFigures(page) {
  return until(() => page.evaluate(() => {
    const saves = window.marblethSaves;
    const t0 = saves.firstChange;
    if (!t0) return null;
    const firsts = new Map();
    for (const write of saves.writes) {
      if (write.made >= t0 && !firsts.has(write.db)) firsts.set(write.db, write);
    }
    const writes = [...firsts.values()];
    if (writes.length < 2 || writes.some((w) => !w.complete || !w.taskEnd)) return null;
    const made = Math.min(...writes.map((w) => w.made));
    const copy = saves.copies.find((c) => c.at >= made);
    return {
      frame: made - t0,
      copy: copy ? copy.at - made : null,
      copiedChars: copy ? copy.chars : 0,
      task: Math.max(...writes.map((w) => w.taskEnd)) - made,
      commit: Math.max(...writes.map((w) => w.complete)) - t0,
    };
  }), 10, "the solve's committed write-back");
}

// Through the next button (and past the review pop-up, which asks after a
// few solves) to the next question, or the map after the last one.
async function nextQuestion(page) {
  const noThanks = page.getByRole("button", { name: "NO THANKS", exact: true });
  await until(() => shown(page, named("next", "gamePlay")), 15, "the next button");
  return until(async () => {
    if (await shown(page, named("levelMap"))) return "map";
    if (await noThanks.isVisible()) {
      await noThanks.tap();
      await page.waitForTimeout(400);
      return null;
    }
    if (await shown(page, named("next", "gamePlay"))) {
      await tapName(page, "next", "gamePlay");
      await page.waitForTimeout(300);
      return null;
    }
    return "question";
  }, 20, "the next question or the map");
}

async function playRound(server, baseUrl, answers, left, results) {
  const context = await launchPhone(path.join(server.scratch, `profile-${results.rounds}`));
  results.rounds++;
  try {
    await context.addInitScript(watchWrites);
    const page = context.pages()[0] || (await context.newPage());
    await firstStart(page, baseUrl);
    results.frames.push(await frameTime(page));
    await openQuestion(page, "LEVEL 1", 0);
    for (let solved = 0; solved < left; solved++) {
      await solveToTheFrame(page, answers);
      results.solves.push(await solveFigures(page));
      if ((await nextQuestion(page)) === "map") break;
    }
  } catch (error) {
    const page = context.pages()[0];
    if (page) await page.screenshot({ path: path.join(server.scratch, "..", "save-commit-failure.png") }).catch(() => {});
    throw error;
  } finally {
    await context.close().catch(() => {});
  }
}

function spread(values) {
  const sorted = values.filter((v) => v !== null).sort((a, b) => a - b);
  if (sorted.length === 0) return "n/a";
  const median = sorted[Math.floor(sorted.length / 2)];
  return `median ${median.toFixed(1)} ms, worst ${sorted[sorted.length - 1].toFixed(1)} ms`;
}

const server = new OwnServer(path.resolve(options.server), path.resolve(options.site));
try {
  const baseUrl = await server.start();
  const { answers } = englishContent();
  const results = { rounds: 0, frames: [], solves: [] };
  while (results.solves.length < wanted) {
    await playRound(server, baseUrl, answers, wanted - results.solves.length, results);
    process.stderr.write(`${results.solves.length} solves\n`);
  }
  const column = (name) => results.solves.map((s) => s[name]);
  const frames = [...results.frames].sort((a, b) => a - b);
  console.log(`${results.solves.length} solves in ${results.rounds} rounds; ` +
    `frame ${frames[Math.floor(frames.length / 2)].toFixed(1)} ms (median of the rounds' median frame interval)`);
  console.log(`solve -> committed transaction: ${spread(column("commit"))}`);
  console.log(`  solve -> write-back started:  ${spread(column("frame"))}`);
  console.log(`  started -> localStorage copy: ${spread(column("copy"))} ` +
    `(${Math.max(...column("copiedChars"))} characters at most)`);
  console.log(`  started -> end of its task:   ${spread(column("task"))}`);
} finally {
  await server.dispose();
}

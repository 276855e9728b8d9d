// Scenarios of the game's content against the real document store: a first
// start reads the general settings and the chosen database from the server
// (which loaded its built-in content on start); after the operator publishes
// a new version of that database with `marbleth-server publish`, the next
// start brings the new question into the saved game while a solved question
// stays solved and another keeps its hearts; and a server whose store has
// no documents (an empty data folder and no content file) leaves the page
// on its built-in content without an error or a wait that never ends.
//
// Each scenario runs its own server (a fresh data folder) and its own
// browser profile, so it neither needs nor disturbs the shared ones.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";

import { chromium, devices } from "playwright-core";

import { until } from "./game-page.mjs";

const MAIN_MENU = '[data-name="MainMenu"]';
const ACCEPT_PANEL = '[data-name="AcceptPanel"]';
const LOADING_PANEL = '[data-name="LoadingPanel"]';
const STARTUP_SECONDS_MAX = 30;
const NEW_ANSWER = "PUFFIN";

// What the game logs on purpose while it falls back to built-in content.
const EXPECTED_FALLBACK = [
  /documents: reading/,
  /Reading the (general settings|content database) failed/,
  /built-in/,
  /Failed to load resource/,
  /The general settings list no version/,
];

function shown(page, selector) {
  return page.evaluate((s) => {
    const el = document.querySelector(s);
    return !!el && el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden";
  }, selector);
}

// A marbleth-server of the scenario's own.
class OwnServer {
  constructor(binary, args) {
    this.binary = binary;
    this.args = args;
    this.output = "";
    this.child = null;
  }

  start() {
    return new Promise((resolve, reject) => {
      const child = spawn(this.binary, ["serve", "--host", "127.0.0.1", "--port", "0", ...this.args],
        { stdio: ["ignore", "pipe", "pipe"] });
      this.child = child;
      const timer = setTimeout(() => reject(new Error(`no address in 20 s:\n${this.output}`)), 20000);
      child.stdout.on("data", (chunk) => {
        this.output += chunk.toString();
        const match = /listening on (http:\/\/\S+)/.exec(this.output);
        if (match && !this.url) {
          this.url = match[1];
          clearTimeout(timer);
          resolve(this.url);
        }
      });
      child.stderr.on("data", (chunk) => { this.output += chunk.toString(); });
      child.on("exit", () => { clearTimeout(timer); if (!this.url) reject(new Error(`server exited:\n${this.output}`)); });
    });
  }

  async stop() {
    const child = this.child;
    if (!child || child.exitCode !== null || child.signalCode !== null) return;
    const gone = new Promise((resolve) => child.once("exit", resolve));
    child.kill("SIGTERM");
    const timer = setTimeout(() => child.kill("SIGKILL"), 5000);
    await gone;
    clearTimeout(timer);
  }
}

// One server, one browser profile and a scratch folder, always cleaned up.
async function withServerAndBrowser({ serverBinary, chromiumPath }, serverArgs, body) {
  const scratch = mkdtempSync(path.join(tmpdir(), "marbleth-content-"));
  const server = new OwnServer(serverBinary, serverArgs(scratch));
  let context = null;
  try {
    const baseUrl = await server.start();
    const phone = devices["Pixel 7"];
    context = await chromium.launchPersistentContext(path.join(scratch, "profile"), {
      executablePath: chromiumPath,
      headless: true,
      viewport: phone.viewport,
      screen: phone.screen,
      deviceScaleFactor: phone.deviceScaleFactor,
      isMobile: phone.isMobile,
      hasTouch: phone.hasTouch,
      userAgent: phone.userAgent,
      args: ["--disable-gpu"],
    });
    const page = context.pages()[0] || (await context.newPage());
    const problems = [];
    page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
    page.on("console", (message) => {
      if (message.type() === "error" && !EXPECTED_FALLBACK.some((p) => p.test(message.text()))) {
        problems.push(`console error: ${message.text()}`);
      }
    });
    // Status of every document read, in order.
    const documentReads = [];
    page.on("response", (response) => {
      const url = new URL(response.url());
      if (url.pathname.startsWith("/doc/")) documentReads.push(`${url.pathname} ${response.status()}`);
    });
    await body({ baseUrl, page, scratch, server, documentReads, problems });
    assert.deepEqual(problems, [], "the page reported errors");
  } catch (error) {
    if (server.output) error.message += `\n--- content scenario server output ---\n${server.output}`;
    throw error;
  } finally {
    if (context) await context.close().catch(() => {});
    await server.stop();
    rmSync(scratch, { recursive: true, force: true });
  }
}

async function firstStart(page, baseUrl) {
  await page.goto(baseUrl + "/");
  await until(() => shown(page, ACCEPT_PANEL), STARTUP_SECONDS_MAX, "the terms view");
  await page.getByRole("button", { name: "ACCEPT", exact: true }).tap();
  await page.getByRole("button", { name: "English" }).tap();
  await page.getByRole("button", { name: "OK", exact: true }).tap();  // the languages pop-up
  await until(() => page.evaluate((s) => !!document.querySelector(s), MAIN_MENU),
    STARTUP_SECONDS_MAX, "the main menu");
}

async function laterStart(page) {
  await page.reload();
  await until(() => shown(page, LOADING_PANEL), STARTUP_SECONDS_MAX, "the loading view");
  assert.equal(await shown(page, ACCEPT_PANEL), false, "a returning start showed the terms");
  await until(() => page.evaluate((s) => !!document.querySelector(s), MAIN_MENU),
    STARTUP_SECONDS_MAX, "the main menu");
}

// Hides the page (which saves the game), waits until the files are in
// IndexedDB and returns the saved game_data.json.
async function savedGameData(page) {
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await until(() => page.evaluate(() => {
    const files = window.marbleth && window.marbleth.files;
    return !!files && files.syncs > 0 && files.idle();
  }), 10, "the saved files to reach IndexedDB");
  const text = await readSavedFile(page);
  await page.evaluate(() => {
    delete document.hidden;
    document.dispatchEvent(new Event("visibilitychange"));
  });
  assert.ok(text, "no game_data.json in IndexedDB");
  return text;
}

// The saved questions of the first level of data_en (database 0), by id.
function firstLevelQuestions(gameData) {
  const databases = JSON.parse(JSON.parse(gameData).level_data_base);
  const english = databases.find((d) => d.dataBase === 0) || databases[0];
  return new Map(english.levelProgresses[0].levels.map((q) => [q.id, q]));
}

// Changes the saved game_data.json in IndexedDB from a page of the same
// origin where the game does not run (so nothing writes over the change).
async function editSavedGameData(page, baseUrl, edit) {
  await page.goto(baseUrl + "/health");
  const text = await readSavedFile(page);
  const data = JSON.parse(text);
  edit(data);
  await page.evaluate((changed) => new Promise((resolve, reject) => {
    const open = indexedDB.open("/persistent");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const store = db.transaction("FILE_DATA", "readwrite").objectStore("FILE_DATA");
      const key = "/persistent/SaveFiles/game_data.json";
      const get = store.get(key);
      get.onsuccess = () => {
        const record = get.result;
        record.contents = new TextEncoder().encode(changed);
        record.timestamp = new Date();
        const put = store.put(record, key);
        put.onsuccess = () => { db.close(); resolve(true); };
        put.onerror = () => reject(put.error);
      };
      get.onerror = () => reject(get.error);
    };
  }), JSON.stringify(data));
  // Leaving the game kept its last save in localStorage too (it wins over
  // IndexedDB at the next start, being newer): the edit goes there as well.
  await page.evaluate((changed) => {
    const kept = JSON.parse(localStorage.getItem("marbleth.unsavedFiles") || "null");
    const entry = kept && kept.files["/persistent/SaveFiles/game_data.json"];
    if (!entry || entry.t !== "f") return;
    const bytes = new TextEncoder().encode(changed);
    kept.contents[entry.c] = Array.from(bytes, (b) => String.fromCharCode(b)).join("");
    localStorage.setItem("marbleth.unsavedFiles", JSON.stringify(kept));
  }, JSON.stringify(data));
}

function readSavedFile(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open("/persistent");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const get = db.transaction("FILE_DATA", "readonly").objectStore("FILE_DATA")
        .get("/persistent/SaveFiles/game_data.json");
      get.onsuccess = () => {
        db.close();
        resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
      };
      get.onerror = () => reject(get.error);
    };
  }));
}

// Whether the saved game holds a question with this answer (the record may
// nest its lists as JSON texts, so quotes may come escaped).
function savedAnswer(gameData, answer) {
  return new RegExp(`\\\\*"answer\\\\*"\\s*:\\s*\\\\*"${answer}\\\\*"`).test(gameData);
}

function savedQuestionCount(gameData) {
  return (gameData.match(/\\*"questionText\\*"\s*:/g) || []).length;
}

export const scenarios = [
  {
    name: "content comes from the document store, and a published version reaches the saved game",
    slug: "content-published",
    async run(env) {
      await withServerAndBrowser(env, (scratch) => ["--web", env.site, "--data", path.join(scratch, "data")],
        async ({ baseUrl, page, scratch, server, documentReads }) => {
          assert.match(server.output, /content: 10 documents loaded, 0 kept/);
          await firstStart(page, baseUrl);
          assert.deepEqual(documentReads, ["/doc/General/generalData 200", "/doc/General/data_en 200"]);
          const before = await savedGameData(page);
          assert.equal(savedAnswer(before, NEW_ANSWER), false, `${NEW_ANSWER} is there before the publish`);
          const questionsBefore = savedQuestionCount(before);
          assert.ok(questionsBefore > 0, "the saved game has no questions");

          // The operator publishes data_en with one more question in its first level.
          const current = await (await fetch(`${baseUrl}/doc/General/data_en`)).json();
          const level = current.levels[0];
          const question = { ...current.questions_list[0], levelNum: level.levelNum, topicId: level.topicId,
            id: 9001, answerTxt: NEW_ANSWER, category: "Bird" };
          current.questions_list.push(question);
          const file = path.join(scratch, "data_en.json");
          writeFileSync(file, JSON.stringify(current));
          const printed = execFileSync(env.serverBinary,
            ["publish", "--data", path.join(scratch, "data"), "--web", env.site, "data_en", file],
            { encoding: "utf8" });
          assert.match(printed, /published data_en version 2 \(generalDBVersion 2\)/);

          // Meanwhile the player solved the first question and lost hearts on
          // the second (written into the save, as the question screen would).
          const [solvedId, triedId] = [...firstLevelQuestions(before).keys()];
          await editSavedGameData(page, baseUrl, (data) => {
            const databases = JSON.parse(data.level_data_base);
            const english = databases.find((d) => d.dataBase === 0) || databases[0];
            const questions = english.levelProgresses[0].levels;
            questions.find((q) => q.id === solvedId).isDone = true;
            questions.find((q) => q.id === triedId).lifeNum = 2;
            data.level_data_base = JSON.stringify(databases);
          });

          documentReads.length = 0;
          await page.goto(baseUrl + "/");
          await until(() => page.evaluate((s) => !!document.querySelector(s), MAIN_MENU),
            STARTUP_SECONDS_MAX, "the main menu");
          assert.equal(await shown(page, ACCEPT_PANEL), false, "a returning start showed the terms");
          assert.deepEqual(documentReads, ["/doc/General/generalData 200", "/doc/General/data_en 200"]);
          const after = await savedGameData(page);
          assert.ok(savedAnswer(after, NEW_ANSWER), `${NEW_ANSWER} did not reach the saved game`);
          assert.equal(savedQuestionCount(after), questionsBefore + 1);
          const merged = firstLevelQuestions(after);
          assert.equal(merged.get(solvedId).isDone, true, "the solved question is no longer solved");
          assert.equal(merged.get(triedId).lifeNum, 2, "the hearts of an untouched question changed");
          assert.equal(merged.get(9001).answer, NEW_ANSWER);
          assert.equal(merged.get(9001).isDone, false);
          assert.match(server.output, /GET \/doc\/General\/data_en 200/);
          await page.screenshot({ path: path.join(env.out, "content-published.png") });

          // A third start finds nothing newer and reads only the settings.
          documentReads.length = 0;
          await laterStart(page);
          assert.deepEqual(documentReads, ["/doc/General/generalData 200"]);
        });
    },
  },
  {
    name: "a store without documents leaves the page on its built-in content",
    slug: "content-missing",
    async run(env) {
      await withServerAndBrowser(env, (scratch) => ["--web", env.site, "--data", path.join(scratch, "data"),
        "--content", path.join(scratch, "no-such-db.json")],
        async ({ baseUrl, page, server, documentReads }) => {
          assert.match(server.output, /documents not seeded/);
          await firstStart(page, baseUrl);
          assert.deepEqual(documentReads, ["/doc/General/generalData 404"]);
          const saved = await savedGameData(page);
          assert.ok(savedQuestionCount(saved) > 0, "the built-in content did not fill the database");
          assert.equal(savedAnswer(saved, NEW_ANSWER), false);
          await page.screenshot({ path: path.join(env.out, "content-missing.png") });
        });
    },
  },
];

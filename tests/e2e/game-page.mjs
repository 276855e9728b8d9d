// Helpers for the scenarios that play through the game's own screens on a
// server and a browser profile of their own: the server (restartable on its
// port with other options), a phone-sized browser, the first start, taps on
// named nodes, the saved files in IndexedDB and the answers of the built-in
// content.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { chromium, devices } from "playwright-core";

export const STARTUP_SECONDS = 30;

// Console errors the game logs on purpose while it falls back to its
// built-in content (the service has no documents yet, or is gone).
export const BUILT_IN_FALLBACK_ERRORS = [
  /documents: reading/,
  /Reading the (general settings|content database) failed/,
  /built-in/,
  /Failed to load resource/,
  /The general settings list no version/,
];
const DB_PATH = fileURLToPath(new URL("../../assets/resources/db.json", import.meta.url));

export async function until(condition, seconds, what) {
  const deadline = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < deadline) {
    last = await condition();
    if (last) return last;
    await new Promise((resolve) => setTimeout(resolve, 40));
  }
  throw new Error(`timed out after ${seconds} s waiting for ${what}; last: ${JSON.stringify(last)}`);
}

// A marbleth-server of the scenario's own on a data folder of its own. It can
// be stopped and started again on the same port (the page keeps its origin)
// with other options.
export class OwnServer {
  constructor(binary, site) {
    this.binary = binary;
    this.site = site;
    this.scratch = mkdtempSync(path.join(tmpdir(), "marbleth-flow-"));
    this.dataDir = path.join(this.scratch, "data");
    this.output = "";
    this.child = null;
    this.port = 0;
    this.url = "";
  }

  start(extraArgs = []) {
    return new Promise((resolve, reject) => {
      const args = ["serve", "--host", "127.0.0.1", "--port", String(this.port), "--web", this.site,
        "--data", this.dataDir, ...extraArgs];
      const child = spawn(this.binary, args, { stdio: ["ignore", "pipe", "pipe"] });
      this.child = child;
      let seen = "";
      let listening = false;
      const timer = setTimeout(() => reject(new Error(`no address in 20 s:\n${this.output}`)), 20000);
      child.stdout.on("data", (chunk) => {
        seen += chunk.toString();
        this.output += chunk.toString();
        const match = /listening on (http:\/\/\S+)/.exec(seen);
        if (match && !listening) {
          listening = true;
          clearTimeout(timer);
          this.url = match[1];
          this.port = Number(new URL(this.url).port);
          resolve(this.url);
        }
      });
      child.stderr.on("data", (chunk) => { this.output += chunk.toString(); });
      child.on("exit", (code) => {
        clearTimeout(timer);
        if (!listening) reject(new Error(`server exited (${code}):\n${this.output}`));
      });
    });
  }

  async stop() {
    const child = this.child;
    this.child = null;
    if (!child || child.exitCode !== null || child.signalCode !== null) return;
    const gone = new Promise((resolve) => child.once("exit", resolve));
    child.kill("SIGTERM");
    const timer = setTimeout(() => child.kill("SIGKILL"), 5000);
    await gone;
    clearTimeout(timer);
  }

  async restart(extraArgs) {
    await this.stop();
    return this.start(extraArgs);
  }

  // Runs an operator command on the data folder.
  command(args) {
    return execFileSync(this.binary, [...args, "--data", this.dataDir], { encoding: "utf8" });
  }

  async dispose() {
    await this.stop();
    rmSync(this.scratch, { recursive: true, force: true });
  }
}

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"], {
    encoding: "utf8",
  }).trim().split("\n")[0];
}

// The phone the scenarios play on: context options for a new browser
// context or a persistent profile.
export function phoneOptions() {
  const phone = devices["Pixel 7"];
  return {
    viewport: phone.viewport,
    screen: phone.screen,
    deviceScaleFactor: phone.deviceScaleFactor,
    isMobile: phone.isMobile,
    hasTouch: phone.hasTouch,
    userAgent: phone.userAgent,
  };
}

// A phone-sized touch browser with a profile in `folder`; `options` adds
// context options (permissions, for one).
export function launchPhone(folder, options = {}) {
  return chromium.launchPersistentContext(folder, {
    executablePath: chromiumPath(),
    headless: true,
    ...phoneOptions(),
    args: ["--disable-gpu"],
    ...options,
  });
}

// Whether a node is on screen (its element laid out and not hidden).
export function shown(page, selector) {
  return page.evaluate((s) => [...document.querySelectorAll(s)].some((el) =>
    el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden"), selector);
}

export function named(name, within) {
  return within ? `[data-name="${within}"] [data-name="${name}"]` : `[data-name="${name}"]`;
}

// The trimmed text of the first visible node of that name.
export function textOf(page, name, within) {
  return page.evaluate((s) => {
    const el = [...document.querySelectorAll(s)].find((e) => e.getClientRects().length > 0);
    return el ? el.textContent.trim() : null;
  }, named(name, within));
}

// Taps the centre of the first visible element the selector finds, as a
// finger does.
export async function tapSelector(page, selector) {
  const box = await until(() => page.evaluate((s) => {
    const el = [...document.querySelectorAll(s)].find((e) => e.getClientRects().length > 0);
    if (!el) return null;
    const r = el.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, selector), 5, `${selector} on the page`);
  await page.touchscreen.tap(box.x, box.y);
}

// Taps the centre of the first visible node of that name.
export function tapName(page, name, within) {
  return tapSelector(page, named(name, within));
}

// Terms, English content, the languages pop-up's OK, then the main menu.
export async function firstStart(page, baseUrl) {
  await page.goto(baseUrl + "/");
  await until(() => shown(page, named("AcceptPanel")), STARTUP_SECONDS, "the terms view");
  await page.getByRole("button", { name: "ACCEPT", exact: true }).tap();
  await until(() => shown(page, named("PopUpLanguages")), 5, "the language choice");
  await page.getByRole("button", { name: "English" }).tap();
  await page.getByRole("button", { name: "OK", exact: true }).tap();
  await mainMenu(page);
}

export async function mainMenu(page) {
  await until(() => shown(page, named("levelMap")), STARTUP_SECONDS, "the level map");
  await page.waitForTimeout(500);  // the loader's fade
}

// The page goes to the background, which saves the game; waits until the
// files are in IndexedDB.
export async function saveByHiding(page) {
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

// A saved file (game_data, firestore_data) as stored in IndexedDB, or null.
export function readSaved(page, name) {
  return page.evaluate((key) => new Promise((resolve, reject) => {
    const open = indexedDB.open("/persistent");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const get = db.transaction("FILE_DATA", "readonly").objectStore("FILE_DATA").get(key);
      get.onsuccess = () => {
        db.close();
        resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
      };
      get.onerror = () => reject(get.error);
    };
  }), `/persistent/SaveFiles/${name}.json`);
}

function writeSaved(page, name, text) {
  return page.evaluate(({ key, text }) => new Promise((resolve, reject) => {
    const open = indexedDB.open("/persistent");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const store = db.transaction("FILE_DATA", "readwrite").objectStore("FILE_DATA");
      const get = store.get(key);
      get.onsuccess = () => {
        const record = get.result;
        record.contents = new TextEncoder().encode(text);
        record.timestamp = new Date();
        const put = store.put(record, key);
        put.onsuccess = () => { db.close(); resolve(true); };
        put.onerror = () => reject(put.error);
      };
      get.onerror = () => reject(get.error);
    };
  }), { key: `/persistent/SaveFiles/${name}.json`, text }).then(() => writeKeptCopy(page, name, text));
}

// A closing game page keeps its last save in localStorage as well, which
// wins over IndexedDB at the next start (being newer): an edit goes there too.
function writeKeptCopy(page, name, text) {
  return page.evaluate(({ key, text }) => {
    const kept = JSON.parse(localStorage.getItem("marbleth.unsavedFiles") || "null");
    const entry = kept && kept.files[key];
    if (!entry || entry.t !== "f") return;
    const bytes = new TextEncoder().encode(text);
    kept.contents[entry.c] = Array.from(bytes, (b) => String.fromCharCode(b)).join("");
    localStorage.setItem("marbleth.unsavedFiles", JSON.stringify(kept));
  }, { key: `/persistent/SaveFiles/${name}.json`, text });
}

// Changes saved files ({name: edit(object)}) in IndexedDB from a page of the
// same origin where the game does not run (so nothing writes over the
// change), then starts the game again.
export async function editSavedFiles(page, baseUrl, edits) {
  await saveByHiding(page);
  await page.goto(baseUrl + "/health");
  for (const [name, edit] of Object.entries(edits)) {
    const text = await readSaved(page, name);
    assert.ok(text, `no saved ${name}`);
    const data = JSON.parse(text);
    edit(data);
    await writeSaved(page, name, JSON.stringify(data));
  }
  await page.goto(baseUrl + "/");
  await mainMenu(page);
}

// The saved English database of game_data (its level list is stored as a
// JSON text) changed by `edit`.
export function editEnglishDataBase(data, edit) {
  const nested = typeof data.level_data_base === "string";
  const databases = nested ? JSON.parse(data.level_data_base) : data.level_data_base;
  edit(databases.find((d) => d.dataBase === 0) || databases[0]);
  data.level_data_base = nested ? JSON.stringify(databases) : databases;
}

// The English content's answers by clue (clues are unique in it), and the
// number of questions in its ordinary (not VIP) levels.
export function englishContent() {
  const content = JSON.parse(readFileSync(DB_PATH, "utf8")).General.data_en;
  const answers = new Map(content.questions_list.map((q) => [clueKey(q.questionTxt), q.answerTxt.toUpperCase()]));
  const vip = new Set(content.levels.filter((l) => l.isVIP).map((l) => `${l.levelNum}/${l.topicId}`));
  const ordinary = content.questions_list.filter((q) => !vip.has(`${q.levelNum}/${q.topicId}`)).length;
  return { answers, ordinary };
}

// The questions of the English content's first level (by order), by id.
export function firstLevelQuestions() {
  const content = JSON.parse(readFileSync(DB_PATH, "utf8")).General.data_en;
  const level = [...content.levels].sort((a, b) => a.order - b.order)[0];
  return content.questions_list
    .filter((q) => q.levelNum === level.levelNum && q.topicId === level.topicId)
    .sort((a, b) => a.id - b.id);
}

export function clueKey(text) {
  return text.replace(/[\s,\uFE0F]/g, "");
}

// The clue of the question screen, read from its emoji pictures.
export function shownClue(page) {
  return page.evaluate(() => {
    const clueEl = document.querySelector('[data-name="gamePlay"] [data-name="emojiText"]');
    if (!clueEl || clueEl.getClientRects().length === 0) return "";
    let clue = "";
    const walker = document.createTreeWalker(clueEl, NodeFilter.SHOW_TEXT | NodeFilter.SHOW_ELEMENT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      if (n.nodeType === Node.TEXT_NODE) clue += n.textContent;
      else if (n.tagName === "IMG") clue += n.alt;
    }
    return clue;
  });
}

// Waits for the question screen's keyboard, then types the answer of the
// shown clue (letters only; spaces and marks are fixed tiles) and waits for
// the next button.
export async function solveShownQuestion(page, answers) {
  await until(() => shown(page, named("keyCell", "keyboardParents")), 10, "the keyboard");
  await page.waitForTimeout(600);  // the screen's fade
  const clue = clueKey(await shownClue(page));
  const answer = answers.get(clue);
  assert.ok(answer, `no answer for the clue ${clue}`);
  for (const letter of answer.replace(/[^A-Z]/g, "")) await page.keyboard.press(letter.toLowerCase());
  await until(() => shown(page, named("next", "gamePlay")), 15, `the next button after ${answer}`);
  return answer;
}

// The centre of the picture of the level map's cell titled `title` ("LEVEL
// 1"), or null while no such cell is in view.
export function levelCellCentre(page, title) {
  return page.evaluate((t) => {
    const cell = [...document.querySelectorAll('[data-name="levelCell"]')].find((c) =>
      c.getClientRects().length > 0 &&
      c.querySelector('[data-name="levelText"]')?.textContent.trim() === t);
    if (!cell) return null;
    const r = cell.querySelector('[data-name="bgImage"]').getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, title);
}

// From the level map: LEVEL n's cell, then question `index` in the picker.
export async function openQuestion(page, levelTitle, index) {
  const level = await until(() => levelCellCentre(page, levelTitle), 10, `the ${levelTitle} cell`);
  await page.touchscreen.tap(level.x, level.y);
  await until(() => shown(page, named("celebPicker")), 5, "the question picker");
  const cell = await until(() => page.evaluate((i) => {
    const cells = [...document.querySelectorAll('[data-name="celebCell"]')].filter((c) => c.getClientRects().length > 0);
    if (cells.length <= i) return null;
    const r = cells[i].getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, index), 5, "the question cells");
  await page.waitForTimeout(400);
  await page.touchscreen.tap(cell.x, cell.y);
  await until(() => shown(page, named("gamePlay")), 5, "the question screen");
  await page.waitForTimeout(600);
}

// The device's back action, then the fade of the screen it leads to.
export async function back(page) {
  await page.keyboard.press("Escape");
  await page.waitForTimeout(500);
}

// One scenario's server, browser and profile, always cleaned up; a failure
// leaves a screenshot and the server's output.
export async function withOwnGame({ serverBinary, site, out }, slug, body) {
  const server = new OwnServer(serverBinary, site);
  let context = null;
  try {
    const baseUrl = await server.start();
    context = await launchPhone(path.join(server.scratch, "profile"));
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    await body({ baseUrl, page, server, errors });
    assert.deepEqual(errors, [], "the page reported errors");
  } catch (error) {
    const page = context && context.pages()[0];
    if (page) await page.screenshot({ path: path.join(out, `failure-${slug}-game.png`) }).catch(() => {});
    if (server.output) error.message += `\n--- ${slug} server output (tail) ---\n${server.output.slice(-3000)}`;
    throw error;
  } finally {
    if (context) await context.close().catch(() => {});
    await server.dispose();
  }
}

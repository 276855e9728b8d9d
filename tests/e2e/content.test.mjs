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
import { writeFileSync } from "node:fs";
import path from "node:path";

import {
  BUILT_IN_FALLBACK_ERRORS, editEnglishDataBase, editSavedFiles, firstStart, launchPhone, mainMenu, named, OwnServer, readSaved,
  saveByHiding, shown, STARTUP_SECONDS, until,
} from "./game-page.mjs";

const NEW_ANSWER = "PUFFIN";

// One server (started with `serverArgs(scratch)` added), one browser profile
// and a scratch folder, always cleaned up.
async function withServerAndBrowser({ serverBinary, site }, serverArgs, body) {
  const server = new OwnServer(serverBinary, site);
  const scratch = server.scratch;
  let context = null;
  try {
    const baseUrl = await server.start(serverArgs(scratch));
    context = await launchPhone(path.join(scratch, "profile"));
    const page = context.pages()[0] || (await context.newPage());
    const problems = [];
    page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
    page.on("console", (message) => {
      if (message.type() === "error" && !BUILT_IN_FALLBACK_ERRORS.some((p) => p.test(message.text()))) {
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
    await server.dispose();
  }
}

async function laterStart(page) {
  await page.reload();
  await until(() => shown(page, named("LoadingPanel")), STARTUP_SECONDS, "the loading view");
  assert.equal(await shown(page, named("AcceptPanel")), false, "a returning start showed the terms");
  await mainMenu(page);
}

// Hides the page (which saves the game), waits until the files are in
// IndexedDB and returns the saved game_data.json.
async function savedGameData(page) {
  await saveByHiding(page);
  const text = await readSaved(page, "game_data");
  assert.ok(text, "no game_data.json in IndexedDB");
  return text;
}

// The saved questions of the first level of data_en (database 0), by id.
function firstLevelQuestions(gameData) {
  const databases = JSON.parse(JSON.parse(gameData).level_data_base);
  const english = databases.find((d) => d.dataBase === 0) || databases[0];
  return new Map(english.levelProgresses[0].levels.map((q) => [q.id, q]));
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
      await withServerAndBrowser(env, () => [],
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
          const printed = server.command(["publish", "--web", env.site, "data_en", file]);
          assert.match(printed, /published data_en version 2 \(generalDBVersion 2\)/);

          // Meanwhile the player solved the first question and lost hearts on
          // the second (written into the save, as the question screen would);
          // then the game starts again.
          const [solvedId, triedId] = [...firstLevelQuestions(before).keys()];
          documentReads.length = 0;
          await editSavedFiles(page, baseUrl, {
            game_data: (data) => editEnglishDataBase(data, (english) => {
              const questions = english.levelProgresses[0].levels;
              questions.find((q) => q.id === solvedId).isDone = true;
              questions.find((q) => q.id === triedId).lifeNum = 2;
            }),
          });
          assert.equal(await shown(page, named("AcceptPanel")), false, "a returning start showed the terms");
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
      await withServerAndBrowser(env, (scratch) => ["--content", path.join(scratch, "no-such-db.json")],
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

// The daily champion quiz through the game's own screens, in a real browser
// against the real server (a server and a browser profile of its own). A new
// player is two stars short of the English content's ordinary question
// count (the saved stars are set so, and the free quiz is made two questions
// long in the saved settings, so that the scenario stays short). One solve
// later the entry on the level map and the locked view show the stars to
// reach; one more opens the quiz; the free quiz is played on the question
// screen in champion mode; the last solve leads to the champion screen with
// the prize, once; the same UTC day brings no second free quiz, also after a
// reload. Screenshots of the locked, enter and done views stay in the output.
import assert from "node:assert/strict";
import path from "node:path";

import {
  back, editEnglishDataBase, editSavedFiles, englishContent, firstStart, mainMenu, named,
  openQuestion, saveByHiding, shown, solveShownQuestion, tapName, textOf, until, withOwnGame,
} from "./game-page.mjs";

const QUIZ_QUESTIONS = 2;

export const scenarios = [
  {
    name: "champion quiz: it opens at full stars, the free quiz is played, its prize paid once, no second one that day",
    slug: "champion",
    async run(env) {
      const { answers, ordinary } = englishContent();
      await withOwnGame(env, "champion", async ({ baseUrl, page }) => {
        await firstStart(page, baseUrl);
        await editSavedFiles(page, baseUrl, {
          game_data: (data) => {
            editEnglishDataBase(data, (db) => { db.stars = ordinary - 2; });
            // A player who has rated: no rating pop-up comes between the questions.
            data.is_rate_us = true;
          },
          firestore_data: (data) => { data.champions_quiz_questions_amount = QUIZ_QUESTIONS; },
        });

        // ------------------------------------------- locked, then open
        // One solve short: the entry and the locked view show the total to
        // reach, not the difference.
        await openQuestion(page, "LEVEL 1", 0);
        await solveShownQuestion(page, answers);
        await back(page);
        await back(page);
        assert.equal(await textOf(page, "championStarsText"), String(ordinary),
          "the locked entry does not show the stars to reach");
        assert.equal(await shown(page, named("championEnterText")), false);
        await tapName(page, "championEntry");
        await until(() => shown(page, named("lockScreen")), 5, "the champion screen's locked view");
        assert.equal(await textOf(page, "starsToUnlockChampionText"), String(ordinary));
        await page.waitForTimeout(400);
        await page.screenshot({ path: path.join(env.out, "champion-00-locked.png") });
        await tapName(page, "keepPlayingButton");
        await page.waitForTimeout(500);

        await openQuestion(page, "LEVEL 1", 1);
        await solveShownQuestion(page, answers);
        await until(async () => (await textOf(page, "starText")) === String(ordinary), 10, `${ordinary} stars`);
        await back(page);
        await back(page);
        await until(() => shown(page, named("championEnterText")), 5, "the entry's enter label");
        assert.equal(await textOf(page, "championEnterLabel"), "ENTER");

        await tapName(page, "championEntry");
        await until(() => shown(page, named("enterScreen")), 5, "the champion screen's enter view");
        assert.match(await textOf(page, "champions_quiz_unlock_description"),
          new RegExp(`PLAY ${QUIZ_QUESTIONS} MYSTERY QUESTIONS A DAY`));
        await page.waitForTimeout(400);
        await page.screenshot({ path: path.join(env.out, "champion-01-enter.png") });

        // ------------------------------------------- the free quiz
        const coinsBefore = Number(await textOf(page, "coinText"));
        await tapName(page, "enterButton");
        const solved = [];
        for (let i = 0; i < QUIZ_QUESTIONS; i++) {
          await until(async () => (await textOf(page, "levelNum", "gamePlay")) === "CHAMPIONS QUIZ", 10,
            "the champion heading on the question screen");
          solved.push(await solveShownQuestion(page, answers));
          if (i + 1 < QUIZ_QUESTIONS) {
            await tapName(page, "next", "gamePlay");
            await until(async () => !(await shown(page, named("next", "gamePlay"))), 5, "the next question");
          }
        }
        assert.equal(new Set(solved).size, QUIZ_QUESTIONS, `the quiz asked ${solved.join(", ")}`);
        assert.equal(await textOf(page, "starText"), String(ordinary + QUIZ_QUESTIONS), "champion solves add stars");

        // The last next button: the map, whose entry opens the champion
        // screen with the prize.
        await tapName(page, "next", "gamePlay");
        await until(() => shown(page, named("doneScreen")), 10, "the champion screen's done view");
        await until(() => shown(page, named("noThanksButton", "level_completed")), 10, "the prize pop-up");
        await tapName(page, "noThanksButton", "level_completed");
        await until(async () => !(await shown(page, named("level_completed"))), 5, "the prize pop-up to close");
        await until(async () => Number(await textOf(page, "coinText")) === coinsBefore + 15, 5,
          "the 15 coins of the prize");
        assert.match(await textOf(page, "timer", "doneScreen"), /^\d\d:\d\d:\d\d$/);
        assert.equal(await textOf(page, "champions_quiz_complete_info"), "PLAY 10 MORE QUESTIONS TODAY!");
        await page.waitForTimeout(300);
        await page.screenshot({ path: path.join(env.out, "champion-02-done.png") });

        // ------------------------------------------- no second free quiz
        await back(page);
        assert.equal(await textOf(page, "championStarsText"), `${QUIZ_QUESTIONS}/${QUIZ_QUESTIONS}`);
        await tapName(page, "championEntry");
        await until(() => shown(page, named("doneScreen")), 5, "the done view again");
        assert.equal(await shown(page, named("enterScreen")), false, "a second free quiz is offered");
        await page.waitForTimeout(500);
        assert.equal(await shown(page, named("level_completed")), false, "the prize was paid twice");

        await saveByHiding(page);
        await page.reload();
        await mainMenu(page);
        await tapName(page, "championEntry");
        await until(() => shown(page, named("doneScreen")), 10, "the done view after a reload");
        assert.equal(await shown(page, named("enterScreen")), false, "a reload offers a second free quiz");
      });
    },
  },
];

// The leaderboards in a real browser against the real server: from the main
// menu the player opens the boards, is asked for a name first, types one
// (lower case; it is stored in upper case), and then sees the world board of
// the week with the own row at place 1, the score sent by opening the boards.
// A new player on a server and browser profile of its own, so the scenario
// needs no other to run first.
import assert from "node:assert/strict";
import path from "node:path";
import { firstStart, shown, STARTUP_SECONDS, until, withOwnGame } from "./game-page.mjs";

const MAIN_MENU = '[data-name="MainMenu"]';
const ENTRY = '[data-name="leaderBoardEntry"]';
const NAME_POPUP = '[data-name="PopUpUserName"]';

// A touch at the middle of the element, wherever the page's hit testing
// would send it (the game decides what takes it).
async function tapCentre(page, locator) {
  const box = await locator.boundingBox();
  assert.ok(box, "the element is not on the page");
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// The texts of the list's rows that are on screen, as "place|name|stars".
function rows(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll('[data-name="leaderBoardList"] [data-name="leaderBoardCell"]')]
      .filter((row) => row.getClientRects().length > 0)
      .map((row) => ["placeText", "nameText", "starsText"]
        .map((part) => (row.querySelector(`[data-name="${part}"]`) || {}).textContent || "")
        .join("|")));
}

export const scenarios = [
  {
    name: "leaderboards: a name first, then the own row on the world board",
    slug: "leaderboard",
    async run(env) {
      const { out } = env;
      await withOwnGame(env, "leaderboard", async ({ baseUrl, page }) => {
        await firstStart(page, baseUrl);
        await until(() => shown(page, ENTRY), STARTUP_SECONDS, "the leaderboard entry of the main menu");
        assert.ok(await page.evaluate((s) => !!document.querySelector(s), MAIN_MENU));

        await until(async () => !(await shown(page, '[data-name="Fader"]')), 10, "the fade to end");
        await page.waitForTimeout(400);
        // A new player's first map points a finger at level 1 and lets only
        // that level take a tap: visit it and come back.
        if (await shown(page, '[data-name="tutorialFingerParent"]')) {
          await tapCentre(page, page.locator('[data-name="levelCell"] [data-name="bgImage"]').first());
          await until(() => shown(page, '[data-name="celebPicker"]'), 10, "the question picker");
          await page.waitForTimeout(400);  // the screen's fade
          await tapCentre(page, page.locator('[data-name="backButton"]'));
          await until(async () => !(await shown(page, '[data-name="tutorialFingerParent"]')) &&
            (await shown(page, ENTRY)), 10, "the map without the finger");
        }
        await until(async () => !(await shown(page, '[data-name="Fader"]')), 10, "the fade to end");
        await page.waitForTimeout(400);
        await tapCentre(page, page.locator(ENTRY));
        await until(() => shown(page, NAME_POPUP), 10, "the name pop-up");
        await page.screenshot({ path: path.join(out, "leaderboard-01-name.png") });
        const field = page.locator('[data-name="userNameText"] input');
        await field.fill("e2e tester");
        await page.locator('[data-name="okButton"]').tap();

        const seen = await until(async () => {
          const list = await rows(page);
          return list.find((row) => row.includes("E2E TESTER")) ? list : null;
        }, STARTUP_SECONDS, "the own row on the board");
        const own = seen.find((row) => row.includes("E2E TESTER"));
        assert.match(own, /^1\|E2E TESTER\|\d+$/, `own row: ${own}`);
        assert.equal(await shown(page, NAME_POPUP), false, "the pop-up closed");
        assert.equal(await shown(page, '[data-name="leaderBoardNoInternet"]'), false);
        await page.screenshot({ path: path.join(out, "leaderboard-02-board.png") });
        // The light over a special name is a soft glint, not a grey block.
        const shine = await page.evaluate(() => {
          const el = [...document.querySelectorAll('[data-name="shine"]')].find((e) => e.getClientRects().length > 0);
          return el ? getComputedStyle(el.querySelector(".im")).backgroundImage : "no shine shown";
        });
        if (shine !== "no shine shown") assert.match(shine, /ui\/shine\.svg/, "the name's shine is a flat block");
      });
    },
  },
];

// Rewarded video through the game's own screens, in a real browser against
// the real server and its house adverts (a server and a browser profile of
// their own):
// - a question without hearts opens the out-of-hearts pop-up, whose video
//   plays to its end and grants exactly one heart;
// - the lucky wheel spins free once, then offers a video spin, which plays
//   an advert and pays a spin;
// - while that advert shows, the server comes back with fill rate 0: the
//   next two video requests show "no_ads", the third shows the full-screen
//   advert the game had loaded before, which pays the spin when it is
//   closed.
// Screenshots of the out-of-hearts pop-up, the wheel, the advert overlay and
// the full-screen advert stay in the output folder.
import assert from "node:assert/strict";
import path from "node:path";

import {
  back, editEnglishDataBase, editSavedFiles, firstStart, named, openQuestion, shown, tapName,
  textOf, until, withOwnGame,
} from "./game-page.mjs";

const OVERLAY = named("AdOverlay");

function loadedAdverts(page) {
  return page.evaluate(() => window.marbleth.ads.loadedCount());
}

// The wheel's turning part's transform (it changes when the wheel turns).
function wheelTurn(page) {
  return page.evaluate(() => {
    const el = document.querySelector('[data-name="LuckyWheel"] [data-name="wheel"]');
    return el ? getComputedStyle(el).transform : "";
  });
}

// After a spin's tap: waits until the wheel has turned and come to rest
// with its video variant offered; fails when it did not turn (it may come
// to rest on the piece it started from, so the turn is seen on the way).
async function spinToRest(page) {
  const seen = new Set([await wheelTurn(page)]);
  let last = "";
  await until(async () => {
    const now = await wheelTurn(page);
    seen.add(now);
    const still = now === last;
    last = now;
    return still && seen.size > 1 && (await shown(page, named("watchVideoButton", "LuckyWheel")));
  }, 15, "the wheel to turn and come to rest with its video spin offered");
  return last;
}

// Taps the wheel's control once it takes taps again (a video request locks
// it for a second of game time, and the game stands still while an advert
// shows).
async function tapTurnButton(page) {
  const selector = named("turnButton", "LuckyWheel");
  await until(() => page.evaluate((s) => {
    const button = document.querySelector(s);
    return !!button && button.getAttribute("aria-disabled") !== "true";
  }, selector), 5, "the wheel's control to take taps");
  await tapName(page, "turnButton", "LuckyWheel");
}

// A paid-for spin: the control turns back into the spin button, whose tap
// turns the wheel.
async function spinOnceMore(page) {
  await until(() => shown(page, named("spinButton", "LuckyWheel")), 5, "the spin the advert paid for");
  await tapTurnButton(page);
  return spinToRest(page);
}

// Plays a rewarded advert on the overlay to its end; `beforeClose` runs once
// the reward is reported, before the player closes it.
async function playRewardedAdvert(page, beforeClose) {
  await until(() => shown(page, OVERLAY), 10, "the advert overlay");
  await until(async () => /^Reward in \d+ s$/.test(await textOf(page, "AdCountdown")), 10,
    "the rewarded advert's countdown");
  await until(async () => (await textOf(page, "AdCountdown")) === "Reward earned", 20, "the end of the advert");
  if (beforeClose) await beforeClose();
  await tapName(page, "AdClose");
  await until(async () => (await page.locator(OVERLAY).count()) === 0, 5, "the overlay to go");
}

export const scenarios = [
  {
    name: "rewards: the out-of-hearts video grants one heart; the wheel spins free, then for a video; no fill twice, then the full-screen advert pays",
    slug: "rewards-flow",
    async run(env) {
      await withOwnGame(env, "rewards-flow", async ({ baseUrl, page, server }) => {
        await firstStart(page, baseUrl);
        // The first question has no hearts left.
        await editSavedFiles(page, baseUrl, {
          game_data: (data) => editEnglishDataBase(data, (db) => { db.levelProgresses[0].levels[0].lifeNum = 0; }),
        });
        await until(async () => (await loadedAdverts(page)) === 2, 15,
          "the game's rewarded and full-screen adverts to load");

        // ------------------------------------------- out of hearts
        await openQuestion(page, "LEVEL 1", 0);
        assert.equal(await textOf(page, "viplifeNum", "gamePlay"), "0");
        await page.keyboard.press(((await textOf(page, "label", "keyboardParents")) || "a").toLowerCase());
        await until(() => shown(page, named("out_of_hearts")), 5, "the out-of-hearts pop-up");
        await page.waitForTimeout(400);
        await page.screenshot({ path: path.join(env.out, "rewards-01-out-of-hearts.png") });
        await tapName(page, "videoButton", "out_of_hearts");
        await playRewardedAdvert(page, async () => {
          await page.screenshot({ path: path.join(env.out, "rewards-02-advert.png") });
        });
        await until(async () => !(await shown(page, named("out_of_hearts"))), 5, "the pop-up to close");
        await until(async () => (await textOf(page, "viplifeNum", "gamePlay")) === "1", 5, "one heart");
        await page.waitForTimeout(1000);
        assert.equal(await textOf(page, "viplifeNum", "gamePlay"), "1", "more than one heart came");
        await until(async () => (await loadedAdverts(page)) === 2, 15, "the next video to load");

        // ------------------------------------------- the wheel: free, then video
        await back(page);
        await back(page);
        await tapName(page, "luckyWheelEntry");
        await until(() => shown(page, named("spinButton", "LuckyWheel")), 5, "the free spin");
        await page.waitForTimeout(500);  // the screen's fade takes taps meanwhile
        await tapTurnButton(page);
        await spinToRest(page);
        assert.equal(await shown(page, named("spinButton", "LuckyWheel")), false, "a second free spin is offered");
        await page.waitForTimeout(300);
        await page.screenshot({ path: path.join(env.out, "rewards-03-wheel.png") });

        await tapTurnButton(page);
        await playRewardedAdvert(page, async () => {
          // No video is available from now on.
          await server.restart(["--ad-fill-rate", "0"]);
        });
        // The video's reward is a spin.
        const afterVideo = await spinOnceMore(page);
        // The game's request for its next video finds none.
        await until(async () => (await loadedAdverts(page)) === 1, 15, "the next video's load to fail");

        // ------------------------------------------- no fill twice, then the full-screen advert
        for (let miss = 1; miss <= 2; miss++) {
          await tapTurnButton(page);
          await until(() => shown(page, named("PopUpNoAds")), 5, `"no_ads" number ${miss}`);
          assert.equal(await shown(page, OVERLAY), false);
          await tapName(page, "tryAgainButton", "PopUpNoAds");
          await until(async () => !(await shown(page, named("PopUpNoAds"))), 5, "the no-ads pop-up to close");
          assert.equal(await wheelTurn(page), afterVideo, "a missing video turned the wheel");
        }
        await tapTurnButton(page);
        await until(() => shown(page, OVERLAY), 10, "the full-screen advert");
        await until(async () => /^\d+ s$/.test(await textOf(page, "AdCountdown")), 10,
          "the full-screen advert's countdown");
        await page.waitForTimeout(800);
        await page.screenshot({ path: path.join(env.out, "rewards-04-full-screen-advert.png") });
        assert.equal(await shown(page, named("PopUpNoAds")), false);
        await tapName(page, "AdClose");
        await until(async () => (await page.locator(OVERLAY).count()) === 0, 5, "the overlay to go");
        // Closing it paid the spin.
        await spinOnceMore(page);

        // The server counted two rewarded adverts played to their end and
        // the full-screen one.
        const stats = server.command(["ad-stats"]);
        assert.match(stats, /^total\s+3\s+2$/m, stats);
      });
    },
  },
];

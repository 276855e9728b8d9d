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
  back, editEnglishDataBase, editSavedFiles, firstStart, named, openQuestion, saveByHiding, shown,
  tapName, textOf, until, withOwnGame,
} from "./game-page.mjs";

const OVERLAY = named("AdOverlay");

// The totals line of the operator's `ad-stats`, or null before anything is
// counted.
function adTotals(server) {
  const match = /^total\s+(\d+)\s+(\d+)$/m.exec(server.command(["ad-stats"]));
  return match ? { impressions: Number(match[1]), completions: Number(match[2]) } : null;
}

// Loads a rewarded advert and shows it on the page's overlay, keeping what
// it reports in window.adEvents.
function showRewarded(page) {
  return page.evaluate(async () => {
    const ad = await window.marbleth.ads.load("rewarded");
    window.adEvents = [];
    window.marbleth.ads.show(ad, (event) => window.adEvents.push(event));
    return ad;
  });
}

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

        // The server counted three adverts shown and two rewarded ones
        // played to their end (a report sent while it restarted comes in
        // when it is back).
        await until(() => adTotals(server)?.completions === 2, 30, "the server to count two completions");
        assert.deepEqual(adTotals(server), { impressions: 3, completions: 2 });
      });
    },
  },
  {
    name: "rewards: a completion reported while the server is away counts once it is back, and a report sent again counts once",
    slug: "rewards-reports",
    async run(env) {
      await withOwnGame(env, "rewards-reports", async ({ baseUrl, page, server }) => {
        await page.goto(baseUrl + "/");
        await until(() => page.evaluate(() => !!(window.marbleth && window.marbleth.ads)), 30, "the ad overlay module");
        // Reports the page could not deliver.
        let failedReports = 0;
        page.on("requestfailed", (request) => {
          if (request.url().endsWith("/ads/event")) failedReports += 1;
        });

        // The server goes away while the advert plays.
        const ad = await showRewarded(page);
        await until(() => page.evaluate(() => window.adEvents.includes("shown")), 10, "the advert to show");
        await until(() => adTotals(server)?.impressions === 1, 10, "the impression to be counted");
        await server.stop();
        await until(() => page.evaluate(() => window.adEvents.includes("reward")), ad.seconds + 5, "the reward");
        await until(() => failedReports > 0, 10, "the completion report to fail");
        assert.equal(adTotals(server).completions, 0);
        await server.start();
        await until(() => adTotals(server)?.completions === 1, 30, "the completion to be counted once the server is back");
        await tapName(page, "AdClose");

        // The answer to the next completion report is lost after the server
        // has counted it: the report goes again and counts once.
        let lost = false;
        const retried = [];
        await page.route("**/ads/event", async (route) => {
          const body = JSON.parse(route.request().postData());
          if (body.event !== "complete") {
            await route.continue();
            return;
          }
          const response = await route.fetch();
          if (!lost) {
            lost = true;
            await route.abort("connectionreset");
            return;
          }
          retried.push(response.status());
          await route.fulfill({ response });
        });
        const second = await showRewarded(page);
        await until(() => page.evaluate(() => window.adEvents.includes("reward")), second.seconds + 10, "the second reward");
        await until(() => retried.includes(200), 30, "the report sent again to be taken");
        assert.ok(lost, "the first answer was not lost");
        assert.deepEqual(adTotals(server), { impressions: 2, completions: 2 });
        await tapName(page, "AdClose");
      });
    },
  },
  {
    name: "offline: the hearts panel says NO INTERNET on one line in its box; the network coming back is noticed without a reload",
    slug: "offline-hearts",
    async run(env) {
      await withOwnGame(env, "offline-hearts", async ({ baseUrl, page }) => {
        await firstStart(page, baseUrl);
        // The first question has 3 hearts and the next one an hour away.
        await editSavedFiles(page, baseUrl, {
          game_data: (data) => editEnglishDataBase(data, (db) => {
            const question = db.levelProgresses[0].levels[0];
            const next = Math.floor(Date.now() / 1000) + 3600;
            Object.assign(question, { lifeNum: 3, timeNextLifeURL: next, timeNextLifeLocal: next });
          }),
        });
        await openQuestion(page, "LEVEL 1", 0);
        const countdown = /^\d\d:\d\d$/;
        await until(async () => countdown.test(await textOf(page, "vipLifeTimer", "gamePlay")), 10, "the heart countdown");

        // The network goes; the game finds out when it next asks (here on
        // coming back from the background).
        await page.context().setOffline(true);
        await saveByHiding(page);
        await until(async () => (await textOf(page, "vipLifeTimer", "gamePlay")) === "NO INTERNET", 15,
          "the hearts panel to say NO INTERNET");
        await page.waitForTimeout(300);  // the text's fitting
        // One line, inside the countdown's own box (a second line would
        // climb over the heart count above it).
        const fit = await page.evaluate(() => {
          const label = document.querySelector('[data-name="gamePlay"] [data-name="vipLifeTimer"]');
          const range = document.createRange();
          range.selectNodeContents(label.querySelector(".tc"));
          const rects = [...range.getClientRects()].filter((r) => r.width > 0);
          const box = label.getBoundingClientRect();
          return {
            lines: new Set(rects.map((r) => Math.round(r.top))).size,
            inside: rects.every((r) => r.left >= box.left - 1 && r.right <= box.right + 1 &&
                                       r.top >= box.top - 1 && r.bottom <= box.bottom + 1),
          };
        });
        await page.screenshot({ path: path.join(env.out, "rewards-05-offline-hearts.png") });
        assert.deepEqual(fit, { lines: 1, inside: true });

        // Back online: the countdown returns by itself.
        await page.context().setOffline(false);
        await until(async () => countdown.test(await textOf(page, "vipLifeTimer", "gamePlay")), 15,
          "the heart countdown once the network is back");
      });
    },
  },
];

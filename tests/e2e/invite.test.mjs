// Invitations and the rating dialog in real browsers against the real
// server, with two devices (two browser contexts, each with its own
// storage): A makes its invitation link, B opens it through the short link
// as a new player and joins, A reopens the invitation pop-up and is paid for
// one invitee once (reloading pays nothing more). Then A rates the game in
// our review dialog, and the operator command `marbleth-server ratings`
// shows the rating. Screenshots of the invitation pop-up and the review
// dialog stay in the output folder.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import path from "node:path";

import { chromium } from "playwright-core";

import { englishContent, openQuestion, phoneOptions, solveShownQuestion, until } from "./game-page.mjs";

const SECONDS = 30;
const INVITE_POPUP = '[data-name="PopUpInviteFriends"]';
const RATE_POPUP = '[data-name="PopUpRateUs"]';

function shown(page, selector) {
  return page.evaluate((s) => {
    const el = document.querySelector(s);
    return !!el && el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden";
  }, selector);
}

function textOf(page, selector) {
  return page.evaluate((s) => {
    const el = document.querySelector(s);
    return el ? el.textContent.trim() : null;
  }, selector);
}

async function tapCentre(page, selector) {
  const box = await page.locator(selector).first().boundingBox();
  assert.ok(box, `${selector} is not on the page`);
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

async function coins(page) {
  return Number(await textOf(page, '[data-name="coinText"]'));
}

// The share sheet of a headless browser: the shared text is kept on the page.
function catchShare(context) {
  return context.addInitScript(() => {
    Object.defineProperty(navigator, "share", {
      configurable: true,
      value: (data) => {
        window.__marblethShared = data;
        return Promise.resolve();
      },
    });
  });
}

// From a first visit (terms, English) or a later one to the level map with
// the tutorial's finger gone, so that the map's buttons take taps.
async function reachMap(page) {
  const first = await until(async () => {
    if (await shown(page, '[data-name="AcceptPanel"]')) return "terms";
    return (await shown(page, '[data-name="inviteFriendsButton"]')) ? "map" : null;
  }, SECONDS, "the terms or the level map");
  if (first === "terms") {
    await page.getByRole("button", { name: "ACCEPT", exact: true }).tap();
    await until(() => shown(page, '[data-name="PopUpLanguages"]'), 5, "the language choice");
    await page.getByRole("button", { name: "English" }).tap();
    await page.getByRole("button", { name: "OK", exact: true }).tap();
  }
  await until(() => shown(page, '[data-name="inviteFriendsButton"]'), SECONDS,
    "the level map's invitation button");
  await until(async () => !(await shown(page, '[data-name="Fader"]')), 10, "the fade to end");
  await page.waitForTimeout(400);
  if (await shown(page, '[data-name="tutorialFingerParent"]')) {
    await tapCentre(page, '[data-name="levelCell"] [data-name="bgImage"]');
    await until(() => shown(page, '[data-name="celebPicker"]'), 10, "the question picker");
    await page.waitForTimeout(400);
    await tapCentre(page, '[data-name="backButton"]');
    await until(async () => !(await shown(page, '[data-name="tutorialFingerParent"]')) &&
      (await shown(page, '[data-name="inviteFriendsButton"]')), 10, "the map without the finger");
    await page.waitForTimeout(400);
  }
}

async function openInvitePopUp(page) {
  await tapCentre(page, '[data-name="inviteFriendsButton"]');
  await until(() => shown(page, INVITE_POPUP), 10, "the invitation pop-up");
  await until(() => shown(page, `${INVITE_POPUP} [data-name="inviteFriendsFill"]`), 10,
    "the invitees read");
}

async function closeInvitePopUp(page) {
  await tapCentre(page, `${INVITE_POPUP} [data-name="closeButton"]`);
  await until(async () => !(await shown(page, INVITE_POPUP)), 5, "the pop-up to close");
}

export const scenarios = [
  {
    name: "invite: A's link brings B in, A is paid once; the review dialog reaches the operator",
    slug: "invite",
    async run({ baseUrl, out, chromiumPath, serverBinary, dataDir }) {
      const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: ["--disable-gpu"] });
      const device = phoneOptions();
      try {
        const contextA = await browser.newContext(device);
        const contextB = await browser.newContext(device);
        await catchShare(contextA);
        const a = await contextA.newPage();
        const b = await contextB.newPage();
        const errors = [];
        for (const page of [a, b]) page.on("pageerror", (error) => errors.push(error.message));

        // A: a new player makes the link.
        await a.goto(baseUrl + "/");
        await reachMap(a);
        await openInvitePopUp(a);
        assert.equal(await textOf(a, '[data-name="friendsText"]'), "0/1");
        await a.waitForTimeout(500);
        await a.screenshot({ path: path.join(out, "invite-01-popup.png") });
        await tapCentre(a, `${INVITE_POPUP} [data-name="inviteButton"]`);
        const shared = await until(() => a.evaluate(() => window.__marblethShared), 10, "the share sheet");
        const link = /(http\S+\/l\/[0-9a-f]{32})/.exec(shared.text);
        assert.ok(link, `no short link in the shared text: ${shared.text}`);
        assert.ok(link[1].startsWith(baseUrl), `the link is not on our server: ${link[1]}`);
        await closeInvitePopUp(a);

        // B: a new player opens the short link and joins on its first start.
        const joined = b.waitForResponse((r) => r.url().endsWith("/invites/join"), { timeout: SECONDS * 1000 });
        await b.goto(link[1]);
        assert.match(b.url(), /[?&]udid=/, "the short link did not lead to the page with the inviter");
        await reachMap(b);
        assert.equal((await joined).status(), 200, "the join was refused");
        assert.doesNotMatch(b.url(), /udid=/, "the invitation stays in B's address bar");

        // B plays: an invitee counts for A once its first game is stored.
        const stored = b.waitForResponse((r) => r.url().endsWith("/backup") && r.request().method() === "POST",
          { timeout: 90 * 1000 });
        await openQuestion(b, "LEVEL 1", 0);
        await solveShownQuestion(b, englishContent().answers);
        assert.equal((await stored).status(), 200, "B's game was not stored");

        // A: the invitation pop-up pays one invitee: 100 coins, then stage 1's 300.
        const before = await coins(a);
        await openInvitePopUp(a);
        await until(async () => (await textOf(a, '[data-name="friendsText"]')) === "0/3" &&
          !(await shown(a, `${INVITE_POPUP} [data-name="blockImage"]`)), 15, "the count-up to end on 0/3");
        await a.screenshot({ path: path.join(out, "invite-02-paid.png") });
        await closeInvitePopUp(a);
        await until(async () => (await coins(a)) === before + 400, 10, `coins ${before} + 400`);

        // A reloads: the invitee is paid for, nothing more comes.
        await a.reload();
        await reachMap(a);
        const afterReload = await coins(a);
        assert.equal(afterReload, before + 400);
        await openInvitePopUp(a);
        await a.waitForTimeout(1500);
        assert.equal(await textOf(a, '[data-name="friendsText"]'), "0/3");
        await closeInvitePopUp(a);
        assert.equal(await coins(a), afterReload, "paid again after the reload");

        // A rates the game: settings, five stars, submit, our review dialog.
        await tapCentre(a, '[data-name="settingsButton"]');
        await until(() => shown(a, '[data-name="rateUsButton"]'), 5, "the settings pop-up");
        await tapCentre(a, '[data-name="rateUsButton"]');
        await until(() => shown(a, RATE_POPUP), 5, "the rating pop-up");
        await a.waitForTimeout(400);
        await tapCentre(a, '[data-name="rateUsStar5"]');
        await a.screenshot({ path: path.join(out, "invite-03-rate-us.png") });
        await tapCentre(a, `${RATE_POPUP} [data-name="submitButton"]`);
        await until(() => shown(a, "#mb-review"), 5, "the review dialog");
        await a.locator('#mb-review .mb-review-star[data-stars="4"]').tap();
        await a.locator("#mb-review textarea").fill("Lovely clues, more levels please");
        await a.screenshot({ path: path.join(out, "invite-04-review.png") });
        const rated = a.waitForResponse((r) => r.url().endsWith("/ratings"), { timeout: 10000 });
        await a.locator("#mb-review .mb-review-send").tap();
        assert.equal((await rated).status(), 200, "the rating was refused");
        await until(async () => !(await shown(a, "#mb-review")) && !(await shown(a, RATE_POPUP)), 5,
          "the dialog and the pop-up to close");

        const report = execFileSync(serverBinary, ["ratings", "--data", dataDir], { encoding: "utf8" });
        assert.match(report, /\t4\tLovely clues, more levels please/, `ratings output:\n${report}`);
        assert.deepEqual(errors, [], "the pages reported errors");
      } finally {
        await browser.close().catch(() => {});
      }
    },
  },
];

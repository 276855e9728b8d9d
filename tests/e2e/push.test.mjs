// Push grants and local notices in a real browser against the real server
// (a server, data folder and browser profile of their own):
// - the page registers with its device identity and listens on the push
//   stream; an operator grant of 50 coins sent with `marbleth-server push`
//   while the game is closed is paid by the collect pop-up at the next
//   start's level map; a grant sent over `POST /push/send` (admin token)
//   while the game is open arrives on the stream, without a new fetch of
//   the waiting ones, and is paid at the next level-map visit; a reload
//   pays nothing twice;
// - with the notification permission granted, the hearts notice a wrong
//   try schedules survives a reload and shows (through the service worker
//   where it can) when it falls due while the page is open, and a notice
//   that fell due while the game was closed is dropped, not shown late.
import assert from "node:assert/strict";
import path from "node:path";

import {
  firstLevelQuestions, firstStart, launchPhone, levelCellCentre, named, OwnServer, saveByHiding,
  shown as shownAt, STARTUP_SECONDS, tapName, textOf, until,
} from "./game-page.mjs";

const ADMIN_TOKEN = "e2e-push-admin-token-0123456789";

const shown = (page, name) => shownAt(page, named(name));

// A phone whose notification permission is granted.
const launch = (profile) => launchPhone(profile, { permissions: ["notifications"] });

// The page with a log of its push requests (paths only: the stream's query
// holds the token).
async function openPage(context, baseUrl, problems) {
  const page = context.pages()[0] || await context.newPage();
  const requests = [];
  page.on("request", (request) => {
    const url = new URL(request.url());
    if (url.pathname.startsWith("/push/")) requests.push(`${request.method()} ${url.pathname}`);
  });
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  return { page, requests };
}

async function coins(page) {
  return Number(await textOf(page, "coinText"));
}

// Opens the question picker of LEVEL 1 (the one open to a new player).
async function openLevelOne(page) {
  const level = await until(() => levelCellCentre(page, "LEVEL 1"), 10, "the LEVEL 1 cell");
  await page.waitForTimeout(400);
  await page.touchscreen.tap(level.x, level.y);
  await until(() => shown(page, "celebPicker"), 5, "the question picker");
  await page.waitForTimeout(400);
}

// Leaves the level map for a level's questions and comes back.
async function visitLevelMap(page) {
  await openLevelOne(page);
  await tapName(page, "backButton");
  await until(() => shown(page, "levelMap"), 5, "the level map again");
  await page.waitForTimeout(400);
}

async function collect(page, amount, out, shot) {
  await until(() => shown(page, "PopUpNotification"), 10, "the collect pop-up");
  await until(async () => (await textOf(page, "AmountText")) === String(amount), 5, `${amount} in the pop-up`);
  await page.waitForTimeout(300);
  await page.screenshot({ path: path.join(out, shot) });
  await tapName(page, "collectButton");
  await until(async () => !(await shown(page, "PopUpNotification")), 5, "the pop-up to close");
}

// Opens the first question of LEVEL 1 and makes one wrong try: an answer
// letter where it does not belong, then letters the answer lacks.
async function wrongTryOnFirstQuestion(page) {
  const answer = firstLevelQuestions()[0].answerTxt.toUpperCase();
  const cell = await until(() => page.evaluate(() => {
    const cells = [...document.querySelectorAll('[data-name="celebCell"]')].filter((c) => c.getClientRects().length > 0);
    if (!cells.length) return null;
    const r = cells[0].getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }), 5, "the question cells");
  await page.touchscreen.tap(cell.x, cell.y);
  const keys = await until(() => page.evaluate(() => {
    const list = [...document.querySelectorAll('[data-name="keyCell"] > [data-name="letter"]')]
      .filter((k) => k.getClientRects().length > 0)
      .map((k) => {
        const r = k.getBoundingClientRect();
        return { letter: k.querySelector('[data-name="label"]').textContent.trim(), x: r.left + r.width / 2, y: r.top + r.height / 2 };
      });
    return list.length ? list : null;
  }), 5, "the keyboard");
  await page.waitForTimeout(700);  // the screen's fade
  const hearts = () => textOf(page, "viplifeNum");
  const before = await hearts();
  const outsiders = [...new Set(keys.map((k) => k.letter))].filter((l) => !answer.includes(l));
  const misplaced = [...answer].find((l, i) => l !== answer[0] && answer.indexOf(l) === i);
  const word = misplaced + outsiders.slice(0, answer.length - 1).join("");
  assert.equal(word.length, answer.length, `no wrong word for ${answer} from ${keys.map((k) => k.letter).join("")}`);
  const firstKey = keys.find((k) => k.letter === word[0]);
  await page.touchscreen.tap(firstKey.x, firstKey.y);
  await page.waitForTimeout(200);
  for (const letter of word.slice(1)) await page.keyboard.press(letter.toLowerCase());
  await until(async () => (await hearts()) === String(Number(before) - 1), 5, `a heart to go (from ${before})`);
}

export const scenarios = [
  {
    name: "push: a grant sent while the game is closed is paid at the next start, one sent while open arrives on the stream",
    slug: "push-grants",
    async run({ serverBinary, site, out, log }) {
      const server = new OwnServer(serverBinary, site);
      const profile = path.join(server.scratch, "profile");
      let context = null;
      const problems = [];
      try {
        const baseUrl = await server.start(["--admin-token", ADMIN_TOKEN]);
        context = await launch(profile);
        let { page, requests } = await openPage(context, baseUrl, problems);
        await firstStart(page, baseUrl);
        await until(() => requests.includes("GET /push/stream"), 10, "the push stream");
        assert.deepEqual(requests.slice(0, 2), ["POST /push/register", "GET /push/pending"]);
        const start = await until(async () => { const c = await coins(page); return c > 0 ? c : null; }, 5, "the coin counter");
        log(`registered; ${start} coins`);
        await saveByHiding(page);
        await context.close();
        context = null;

        // ------------------------------------ sent while the game is closed
        const sent = server.command(["push", "--all", "--coins", "50"]);
        log(`operator: ${sent.trim()}`);
        context = await launch(profile);
        ({ page, requests } = await openPage(context, baseUrl, problems));
        await page.goto(baseUrl + "/");
        await until(() => shown(page, "levelMap"), STARTUP_SECONDS, "the level map at the next start");
        assert.ok(!requests.includes("POST /push/register"), "the kept token was not used");
        await collect(page, 50, out, "push-01-collect-closed.png");
        await until(async () => (await coins(page)) === start + 50, 5, `${start + 50} coins`);
        assert.ok(requests.includes("POST /push/ack"), "the grant was not acknowledged");

        // ------------------------------------ sent while the game is open
        await until(() => requests.includes("GET /push/stream"), 10, "the push stream");
        const pendingBefore = requests.filter((r) => r === "GET /push/pending").length;
        const acksBefore = requests.filter((r) => r === "POST /push/ack").length;
        const answer = await fetch(baseUrl + "/push/send", {
          method: "POST",
          headers: { "Content-Type": "application/json", Authorization: `Bearer ${ADMIN_TOKEN}` },
          body: JSON.stringify({ all: true, type: "coins", amount: 25 }),
        });
        assert.equal(answer.status, 200, await answer.text());
        await until(() => requests.filter((r) => r === "POST /push/ack").length > acksBefore, 10,
          "the streamed grant's acknowledgement");
        assert.equal(requests.filter((r) => r === "GET /push/pending").length, pendingBefore,
          "the grant came by a new fetch, not the stream");
        await visitLevelMap(page);
        await collect(page, 25, out, "push-02-collect-open.png");
        await until(async () => (await coins(page)) === start + 75, 5, `${start + 75} coins`);

        // ------------------------------------ nothing is paid twice
        await saveByHiding(page);
        await page.reload();
        await until(() => shown(page, "levelMap"), STARTUP_SECONDS, "the level map after a reload");
        await page.waitForTimeout(1500);
        assert.equal(await shown(page, "PopUpNotification"), false, "a grant was paid again");
        assert.equal(await coins(page), start + 75);
        assert.deepEqual(problems, []);
      } catch (error) {
        const page = context && context.pages()[0];
        if (page) await page.screenshot({ path: path.join(out, "failure-push-grants-own.png") }).catch(() => {});
        if (server.output) error.message += `\n--- push scenario server output ---\n${server.output}`;
        throw error;
      } finally {
        if (context) await context.close().catch(() => {});
        await server.dispose();
      }
    },
  },
  {
    name: "notifications: a scheduled notice survives a reload and shows when due; one due while closed is dropped",
    slug: "push-notices",
    async run({ serverBinary, site, out, log }) {
      const server = new OwnServer(serverBinary, site);
      let context = null;
      const problems = [];
      try {
        const baseUrl = await server.start();
        context = await launch(path.join(server.scratch, "profile"));
        const { page } = await openPage(context, baseUrl, problems);
        await firstStart(page, baseUrl);
        assert.equal(await page.evaluate(() => Notification.permission), "granted");
        const pending = () => page.evaluate(() => JSON.parse(localStorage.getItem("marbleth.notifications") || "[]"));
        const kinds = (list) => [...new Set(list.map((n) => n.data))].sort();
        await until(async () => kinds(await pending()).includes("retention"), 5, "the reminders");
        assert.deepEqual(kinds(await pending()),
          ["day0", "forgotWheel", "retention", "retentionBoarding"]);

        // A wrong try schedules the hearts notice.
        await openLevelOne(page);
        await wrongTryOnFirstQuestion(page);
        const hearts = await until(async () => (await pending()).find((n) => n.data === "hearts"), 5, "the hearts notice");
        assert.equal(hearts.title, "❤️ Hearts Refilled! ❤️");
        assert.ok(hearts.at > Date.now() + 30 * 60 * 1000, `the hearts notice is due at ${new Date(hearts.at).toISOString()}`);
        await saveByHiding(page);

        // The hearts notice falls due in a few seconds; another one fell
        // due while the game was closed.
        await page.evaluate(() => {
          const list = JSON.parse(localStorage.getItem("marbleth.notifications"));
          for (const n of list) if (n.data === "hearts") n.at = Date.now() + 6000;
          list.push({ id: 99, title: "late", body: "late", data: "wheel", at: Date.now() - 60000 });
          localStorage.setItem("marbleth.notifications", JSON.stringify(list));
        });
        await page.reload();
        await until(() => shown(page, "levelMap"), STARTUP_SECONDS, "the level map after a reload");
        const after = await pending();
        assert.ok(after.some((n) => n.data === "hearts"), "the hearts notice did not survive the reload");
        assert.ok(!after.some((n) => n.id === 99), "a notice due while closed is still pending");
        const shownNotices = await until(() => page.evaluate(() => {
          const list = globalThis.marbleth.notifications.shown;
          return list.length ? list : null;
        }), 15, "the hearts notice to show");
        assert.deepEqual(shownNotices.map((n) => [n.data, n.title]), [["hearts", "❤️ Hearts Refilled! ❤️"]]);
        const inList = await page.evaluate(async () => {
          const registration = await navigator.serviceWorker.getRegistration();
          if (!registration) return null;
          return (await registration.getNotifications()).map((n) => n.tag);
        });
        log(`shown via ${shownNotices[0].via}; in the system list: ${JSON.stringify(inList)}`);
        if (shownNotices[0].via === "worker") {
          assert.ok(inList.includes(`marbleth-${shownNotices[0].id}`), "the notice is not in the system list");
        }
        await page.screenshot({ path: path.join(out, "push-03-notice-shown.png") });
        assert.deepEqual(problems, []);
      } catch (error) {
        const page = context && context.pages()[0];
        if (page) await page.screenshot({ path: path.join(out, "failure-push-notices-own.png") }).catch(() => {});
        if (server.output) error.message += `\n--- notices scenario server output ---\n${server.output}`;
        throw error;
      } finally {
        if (context) await context.close().catch(() => {});
        await server.dispose();
      }
    },
  },
];

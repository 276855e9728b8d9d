// Analytics from a real play, in a real browser against the real server (a
// browser profile of its own): a new player accepts the terms, picks
// English and solves the first question. The page's client sends the
// events to POST /events; its first post fails (the connection is cut) and
// is retried after the back-off; the operator command event-counts then
// shows the start-up event and the solve's, counted once each. A hidden
// page hands what waits to the browser with sendBeacon.
//
// The answer comes from the built-in content (assets/resources/db.json):
// the first level by order, its first question by id.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";

import { firstLevelQuestions, launchPhone, shown, until } from "./game-page.mjs";

const SECONDS = 30;

// The centre of the first visible element that `pick` chooses, or null.
function centreOf(page, selector, text) {
  return page.evaluate(([s, t]) => {
    const el = [...document.querySelectorAll(s)].find((e) =>
      e.getClientRects().length > 0 && (!t || e.textContent.trim().includes(t)));
    if (!el) return null;
    const r = el.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, [selector, text]);
}

// `marbleth-server event-counts` on the running server's data: {event: n}.
function eventCounts(serverBinary, dataDir) {
  const text = execFileSync(serverBinary, ["event-counts", "--data", dataDir], { encoding: "utf8" });
  const counts = {};
  for (const line of text.trim().split("\n").slice(1)) {
    const [, name, count] = line.split("\t");
    counts[name] = (counts[name] || 0) + Number(count);
  }
  return counts;
}

const stats = (page) => page.evaluate(() => window.marbleth.analytics.stats());

export const scenarios = [
  {
    name: "a real play sends its events to the server; a failed post is retried; a hidden page uses a beacon",
    slug: "analytics",
    async run({ baseUrl, out, log, serverBinary, dataDir }) {
      assert.ok(dataDir, "the runner gives no data folder");
      const answer = firstLevelQuestions()[0].answerTxt.toUpperCase();
      const before = eventCounts(serverBinary, dataDir);
      const profile = mkdtempSync(path.join(tmpdir(), "marbleth-analytics-"));
      const context = await launchPhone(profile);
      try {
        const page = context.pages()[0] || await context.newPage();
        const errors = [];
        page.on("pageerror", (error) => errors.push(error.message));
        // The first post of events loses its connection; the rest go through.
        const posts = [];
        await context.route("**/events", async (route) => {
          const request = route.request();
          posts.push({ events: JSON.parse(request.postData() || "{}").events || [], cut: posts.length === 0 });
          if (posts.length === 1) await route.abort("connectionreset");
          else await route.continue();
        });

        await page.goto(baseUrl + "/");
        await until(() => shown(page, '[data-name="AcceptPanel"]'), SECONDS, "the terms view");
        // Nothing is collected before the start-up switches collection on.
        let s = await stats(page);
        assert.equal(s.enabled, false, "collection is on before the start-up switch");
        assert.equal(s.queued, 0);
        await page.getByRole("button", { name: "ACCEPT", exact: true }).tap();
        await until(() => shown(page, '[data-name="PopUpLanguages"]'), 5, "the language choice");
        await page.getByRole("button", { name: "English" }).tap();
        await page.getByRole("button", { name: "OK", exact: true }).tap();
        await until(() => shown(page, '[data-name="levelMap"]'), SECONDS, "the level map");
        s = await stats(page);
        assert.equal(s.enabled, true, "collection is still off at the level map");

        // The first question of level 1.
        await page.waitForTimeout(400);
        const level = await until(() => centreOf(page, '[data-name="levelCell"] [data-name="bgImage"]'), 10, "a level cell");
        await page.touchscreen.tap(level.x, level.y);
        await until(() => shown(page, '[data-name="celebPicker"]'), 5, "the question picker");
        await page.waitForTimeout(400);
        const cell = await until(() => centreOf(page, '[data-name="celebCell"]'), 5, "a question cell");
        await page.touchscreen.tap(cell.x, cell.y);
        await until(() => shown(page, '[data-name="gamePlay"] [data-name="keyboardParents"]'), 5, "the question screen");
        await page.waitForTimeout(600);
        for (const letter of answer) await page.keyboard.press(letter.toLowerCase());
        await until(() => shown(page, '[data-name="gamePlay"] [data-name="next"]'), 10, "the solved question");
        await page.screenshot({ path: path.join(out, "analytics-01-solved.png") });

        // The client's batch interval, the retry's back-off, then the post.
        await until(async () => {
          const now = await stats(page);
          return now.queued === 0 && now.inFlight === 0 && now.sent > 0 ? now : null;
        }, SECONDS, "the queue to empty");
        s = await stats(page);
        log(`analytics: ${posts.length} posts, ${s.sent} events sent, ${s.dropped} dropped`);
        assert.ok(posts.length >= 2, "the cut post was not retried");
        const retried = posts[1].events.map((e) => e.name);
        for (const e of posts[0].events) {
          assert.ok(retried.includes(e.name), `the retry lacks ${e.name} of the cut post`);
        }
        const sentNames = posts.slice(1).flatMap((p) => p.events.map((e) => e.name));
        assert.ok(sentNames.includes("user_status"), `no user_status in ${sentNames}`);
        const solved = posts.slice(1).flatMap((p) => p.events).find((e) => e.name === "finish_question");
        assert.ok(solved, `no finish_question in ${sentNames}`);
        assert.deepEqual(Object.keys(solved.params), ["count", "answer", "language", "database"]);
        assert.equal(solved.params.answer.toUpperCase(), answer);
        assert.equal(solved.params.language, "en");
        assert.equal(solved.params.database, "data_en");

        // The server stored each once.
        const after = eventCounts(serverBinary, dataDir);
        const added = (name) => (after[name] || 0) - (before[name] || 0);
        assert.equal(added("finish_question"), 1, `finish_question counts ${JSON.stringify(after)}`);
        assert.equal(added("user_status"), 1, `user_status counts ${JSON.stringify(after)}`);

        // Page hidden: what waits goes with a beacon, before the interval.
        await page.evaluate(() => window.marbleth.analytics.log("first_spin", [["language", "en"], ["database", "data_en"]]));
        const postsBefore = posts.length;
        await page.evaluate(() => {
          Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
          document.dispatchEvent(new Event("visibilitychange"));
        });
        s = await stats(page);
        assert.equal(s.queued, 0, "the hidden page kept its events");
        await until(() => added("first_spin") === 0 &&
          (eventCounts(serverBinary, dataDir).first_spin || 0) - (before.first_spin || 0) === 1,
        5, "the beacon's event on the server");
        log(`analytics: ${posts.length - postsBefore} beacon post(s) seen by the page's routes`);
        assert.deepEqual(errors, [], "errors on the page");
      } finally {
        await context.close().catch(() => {});
        rmSync(profile, { recursive: true, force: true });
      }
    },
  },
];

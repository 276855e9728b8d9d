// web/lib/webNotifications.js and web/lib/webPush.js on stand-ins for the
// browser: the notice schedule outlives a reload and drops what fell due
// while the page was closed, a click reaches the game, kinds cancel by their
// data; the push stream hands each "push" event to the game and tells a
// refused token from a dropped connection.
//
//   node --test tests/web/
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import test from "node:test";
import vm from "node:vm";

const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const noticesSource = readFileSync(path.join(repo, "web/lib/webNotifications.js"), "utf8");
const pushSource = readFileSync(path.join(repo, "web/lib/webPush.js"), "utf8");

// A page: a clock the test moves, timers it runs, localStorage that
// survives `reload()`, and notices that record what they show.
function notices({ permission = "granted", search = "", stored = null } = {}) {
  const storage = new Map(stored ? [["marbleth.notifications", stored]] : []);
  const page = { now: 1_000_000, timers: [], shown: [], focused: 0, storage };
  page.load = () => {
    class FakeNotification {
      constructor(title, options) {
        this.title = title;
        this.options = options;
        page.shown.push(this);
      }
      close() { this.closed = true; if (this.onclose) this.onclose(); }
    }
    FakeNotification.permission = permission;
    const context = {
      console: { warn() {} },
      LibraryManager: { library: {} },
      UTF8ToString: (s) => s,
      lengthBytesUTF8: (s) => Buffer.byteLength(s),
      _malloc: () => 0,
      stringToUTF8: (s) => { page.returned = s; },
      Date: { now: () => page.now },
      setTimeout: (fn, ms) => { page.timers.push({ fn, at: page.now + ms }); return page.timers.length; },
      clearTimeout: (id) => { if (page.timers[id - 1]) page.timers[id - 1].fn = null; },
      localStorage: {
        getItem: (k) => (storage.has(k) ? storage.get(k) : null),
        setItem: (k, v) => storage.set(k, String(v)),
      },
      location: { search },
      URLSearchParams,
      navigator: {},
      window: { isSecureContext: true, focus: () => page.focused++ },
      Notification: FakeNotification,
      Module: { _mb_callback: (...args) => (page.answers = [...(page.answers || []), args]) },
    };
    context.globalThis = context;
    context.mergeInto = (target, functions) => Object.assign(target, functions);
    vm.runInNewContext(noticesSource, context);
    page.lib = context.LibraryManager.library;
    page.state = () => context.marbleth.notifications;
    page.lib.mb_js_notifications_init();
    return page;
  };
  page.advance = (ms) => {
    page.now += ms;
    for (;;) {
      const due = page.timers.find((t) => t.fn && t.at <= page.now);
      if (!due) break;
      const fn = due.fn;
      due.fn = null;
      fn();
    }
  };
  page.pending = () => JSON.parse(storage.get("marbleth.notifications") || "[]");
  return page.load();
}

test("a notice shows when due and a click brings its data to the game", () => {
  const page = notices();
  page.lib.mb_js_notifications_schedule(2, "Hearts", "back", "hearts", page.now + 5000);
  page.advance(4999);
  assert.equal(page.shown.length, 0);
  page.advance(1);
  assert.equal(page.shown.length, 1);
  assert.equal(page.shown[0].title, "Hearts");
  assert.equal(page.shown[0].options.tag, "marbleth-2");
  assert.deepEqual(page.pending(), [], "a shown notice is no longer pending");
  page.shown[0].onclick();
  assert.equal(page.state().opened, "hearts");
  assert.equal(page.focused, 1);
  page.lib.mb_js_notifications_opened();
  assert.equal(page.returned, "hearts");
});

test("the schedule outlives a reload; what fell due while closed is dropped", () => {
  const first = notices();
  first.lib.mb_js_notifications_schedule(1, "Wheel", "ready", "wheel", first.now + 60_000);
  first.lib.mb_js_notifications_schedule(0, "Day 7", "miss you", "retention", first.now + 10_000);
  first.lib.mb_js_notifications_schedule(10, "Day 30", "miss you", "retention", first.now + 90_000);
  assert.equal(first.pending().length, 3);

  // Closed for 30 s; the day-7 notice fell due meanwhile.
  const again = notices({ stored: first.storage.get("marbleth.notifications") });
  again.now = first.now + 30_000;
  again.timers = [];
  again.load();
  assert.deepEqual(again.pending().map((n) => n.id).sort(), [1, 10]);
  again.advance(30_000);
  assert.deepEqual(again.shown.map((n) => n.title), ["Wheel"]);
  again.advance(30_000);
  assert.deepEqual(again.shown.map((n) => n.title), ["Wheel", "Day 30"]);
});

test("cancelling a kind drops every notice with its data and no other", () => {
  const page = notices();
  page.lib.mb_js_notifications_schedule(4, "Day 1", "", "retentionBoarding", page.now + 1000);
  page.lib.mb_js_notifications_schedule(14, "Day 2", "", "retentionBoarding", page.now + 2000);
  page.lib.mb_js_notifications_schedule(2, "Hearts", "", "hearts", page.now + 3000);
  page.lib.mb_js_notifications_schedule(2, "Hearts later", "", "hearts", page.now + 4000);
  page.lib.mb_js_notifications_cancel_data("retentionBoarding");
  assert.deepEqual(page.pending().map((n) => n.title), ["Hearts later"], "same id replaces");
  page.advance(5000);
  assert.deepEqual(page.shown.map((n) => n.title), ["Hearts later"]);
  page.lib.mb_js_notifications_clear_shown();
  assert.equal(page.shown[0].closed, true);
});

test("without the permission nothing shows; a window opened by a click knows its notice", () => {
  const page = notices({ permission: "denied", search: "?notice=wheel" });
  assert.equal(page.state().opened, "wheel");
  page.lib.mb_js_notifications_schedule(1, "Wheel", "", "wheel", page.now + 10);
  page.advance(10);
  assert.equal(page.shown.length, 0);
  page.lib.mb_js_notifications_request(7);
  assert.deepEqual(page.answers, [[7, 0, 0, 0]]);
});

// ------------------------------------------------------------------- push

// The stream library with a fetch that answers `status` and then yields the
// given chunks of the body.
function pushStream(status, chunks) {
  const news = [];
  const context = {
    LibraryManager: { library: {} },
    UTF8ToString: (s) => s,
    lengthBytesUTF8: (s) => Buffer.byteLength(s),
    _malloc: () => 0,
    _free() {},
    stringToUTF8: (s) => { context.last = s; },
    TextDecoder,
    AbortController,
    fetch: async () => {
      let i = 0;
      return {
        ok: status >= 200 && status < 300,
        status,
        body: {
          getReader: () => ({
            read: async () => (i < chunks.length
              ? { done: false, value: new TextEncoder().encode(chunks[i++]) }
              : { done: true }),
          }),
        },
      };
    },
    Module: { _mb_push_stream: (id, kind, code) => news.push([id, kind, code, kind === 2 ? context.last : ""]) },
  };
  context.globalThis = context;
  context.mergeInto = (target, functions) => Object.assign(target, functions);
  vm.runInNewContext(pushSource, context);
  return { lib: context.LibraryManager.library, news };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 20));

test("each push event reaches the game, split across reads or not", async () => {
  const one = '{"id":1,"type":"coins","data":"50"}';
  const two = '{"id":2,"type":"hints","data":"3"}';
  const { lib, news } = pushStream(200, [
    ": heartbeat\n\nevent: push\ndata: " + one.slice(0, 10),
    one.slice(10) + "\n\nevent: other\ndata: x\n\nevent: push\r\ndata: " + two + "\r\n\r\n",
  ]);
  lib.mb_js_push_open(5, "/push/stream?token=t");
  await settle();
  assert.deepEqual(news, [[5, 1, 200, ""], [5, 2, 0, one], [5, 2, 0, two], [5, 3, 0, ""]]);
});

test("a refused token ends the stream with its status", async () => {
  const { lib, news } = pushStream(401, []);
  lib.mb_js_push_open(6, "/push/stream?token=old");
  await settle();
  assert.deepEqual(news, [[6, 3, 401, ""]]);
});

// WebAnalytics: the browser side of platform/web/WebAnalytics.cpp, the
// client of our server's analytics sink (POST /events). A library of the
// module (linked with --js-library); the mb_js_* functions are declared in
// platform/web/WebJs.h.
//
// The client lives in globalThis.marbleth.analytics, installed when the
// module loads:
//   log(name, pairs)   one event; `pairs` is [[parameter, text], ...] in order.
//   setEnabled(on)     the collection switch. Off (as at every start): events
//                      wait in memory (at most limits.maxWaiting, the oldest
//                      dropped) and nothing is sent, nothing stored. On: what
//                      waited joins the queue and sending starts. Off again:
//                      what waits is forgotten; the stored queue stays unsent.
//   flush()            sends a batch now (when on and nothing is in flight).
//   stats()            {enabled, waiting, queued, inFlight, sent, dropped,
//                      failures, refused}.
// The queue is kept in localStorage, so that what could not be sent (offline,
// the server down, the page closed) goes at a later start. It holds at most
// limits.maxQueue events; past that the oldest are dropped and counted. A
// batch goes every limits.flushMs, or at once when limits.batchSize events
// wait; on a network error, 5xx or 429 it is retried after a back-off that
// doubles up to limits.retryMaxMs; another 4xx drops it (it would never
// pass). When the page is hidden, the queue goes with sendBeacon (or a
// keepalive fetch) in batches small enough for it, unless the browser is
// offline or posts are failing.
mergeInto(LibraryManager.library, {
  $MarblethAnalyticsInstall: function () {
    const root = (globalThis.marbleth = globalThis.marbleth || {});
    if (root.analytics) return;

    // Settable, for tests.
    const limits = {
      flushMs: 5000,
      batchSize: 50,        // events that start a batch at once
      maxBatch: 500,        // the server's cap per batch
      beaconBytes: 60000,   // under the browsers' 64 KB for beacons
      maxQueue: 1000,
      maxWaiting: 200,
      retryBaseMs: 2000,
      retryMaxMs: 300000,
      timeoutMs: 15000,
    };
    const MAX_VALUE_BYTES = 256;  // the server refuses longer values
    const QUEUE_KEY = "marbleth.analytics.queue";
    const DROPPED_KEY = "marbleth.analytics.dropped";
    const endpoint = () => location.origin + "/events";

    let enabled = false;
    let waiting = [];
    let queue = readQueue();
    let dropped = readNumber(DROPPED_KEY);
    let inFlight = 0;  // events of the batch on its way (the queue's head)
    let timer = null;
    let failures = 0;
    let sent = 0;
    let refused = 0;

    function storage() {
      try { return globalThis.localStorage || null; } catch (e) { return null; }
    }
    function readQueue() {
      try {
        const list = JSON.parse((storage() && storage().getItem(QUEUE_KEY)) || "[]");
        return Array.isArray(list) ? list.filter((e) => e && typeof e.name === "string") : [];
      } catch (e) {
        return [];
      }
    }
    function readNumber(key) {
      const n = Number((storage() && storage().getItem(key)) || 0);
      return Number.isFinite(n) && n >= 0 ? n : 0;
    }
    function store() {
      const s = storage();
      if (!s) return;
      try {
        s.setItem(QUEUE_KEY, JSON.stringify(queue));
        s.setItem(DROPPED_KEY, String(dropped));
      } catch (e) {
        // Storage full: the queue still lives in memory for this run.
      }
    }

    // Cuts a text to the server's limit without splitting a character.
    function clip(text) {
      text = String(text);
      if (text.length * 3 <= MAX_VALUE_BYTES) return text;
      const bytes = new TextEncoder().encode(text);
      if (bytes.length <= MAX_VALUE_BYTES) return text;
      let end = MAX_VALUE_BYTES;
      while (end > 0 && (bytes[end] & 0xc0) === 0x80) end--;
      return new TextDecoder().decode(bytes.subarray(0, end));
    }

    function makeEvent(name, pairs) {
      const params = {};
      // (No destructuring in for-of: the build's JS optimizer drops it.)
      for (const pair of Array.isArray(pairs) ? pairs : []) {
        if (Array.isArray(pair) && pair.length === 2) params[String(pair[0])] = clip(pair[1]);
      }
      return { name: String(name), params, time: Math.floor(Date.now() / 1000) };
    }

    // Drops the oldest events past the cap, never the batch in flight.
    function trim() {
      const over = queue.length - limits.maxQueue;
      if (over <= 0) return;
      const removable = Math.min(over, queue.length - inFlight);
      if (removable <= 0) return;
      queue.splice(inFlight, removable);
      dropped += removable;
    }

    function schedule(ms) {
      if (timer !== null || !enabled) return;
      timer = setTimeout(() => { timer = null; flush(); }, ms);
    }
    function cancelTimer() {
      if (timer !== null) clearTimeout(timer);
      timer = null;
    }

    function log(name, pairs) {
      const event = makeEvent(name, pairs);
      if (!enabled) {
        waiting.push(event);
        if (waiting.length > limits.maxWaiting) waiting.splice(0, waiting.length - limits.maxWaiting);
        return;
      }
      enqueue([event]);
    }

    function enqueue(events) {
      queue.push(...events);
      trim();
      store();
      if (inFlight === 0 && failures === 0 && queue.length >= limits.batchSize) {
        cancelTimer();
        flush();
      } else {
        schedule(limits.flushMs);
      }
    }

    function setEnabled(on) {
      enabled = !!on;
      if (!enabled) {
        waiting = [];
        cancelTimer();
        return;
      }
      const held = waiting;
      waiting = [];
      if (held.length > 0) enqueue(held);
      else if (queue.length > 0) schedule(0);
    }

    function retryLater() {
      failures++;
      const delay = Math.min(limits.retryBaseMs * Math.pow(2, failures - 1), limits.retryMaxMs);
      schedule(delay);
    }

    async function flush() {
      cancelTimer();
      if (!enabled || inFlight > 0 || queue.length === 0) return;
      inFlight = Math.min(queue.length, limits.maxBatch);
      const batch = queue.slice(0, inFlight);
      let status = 0;
      const controller = new AbortController();
      const timeout = setTimeout(() => controller.abort(), limits.timeoutMs);
      try {
        const response = await fetch(endpoint(), {
          method: "POST",
          headers: { "Content-Type": "application/json" },
          body: JSON.stringify({ events: batch }),
          signal: controller.signal,
        });
        status = response.status;
      } catch (e) {
        status = 0;
      } finally {
        clearTimeout(timeout);
      }
      const count = inFlight;
      inFlight = 0;
      const retry = status === 0 || status === 429 || status >= 500;
      if (retry) {
        retryLater();
        return;
      }
      // Stored, or refused for good: either way these are done.
      queue.splice(0, count);
      if (status >= 200 && status < 300) sent += count;
      else refused += count;
      failures = 0;
      store();
      if (queue.length >= limits.batchSize) flush();
      else if (queue.length > 0) schedule(limits.flushMs);
    }

    // The page may not come back: hand what waits to the browser. Events
    // are taken off the queue only when the browser accepts them. Offline,
    // or while posts fail, a beacon would be lost: the stored queue waits
    // for a later start instead.
    function sendOnHide() {
      if (!enabled || queue.length === 0 || failures > 0) return;
      if (globalThis.navigator && navigator.onLine === false) return;
      const first = inFlight;  // the batch in flight stays with its fetch
      let index = first;
      while (index < queue.length) {
        let end = index;
        let size = 12;
        while (end < queue.length && end - index < limits.maxBatch) {
          const next = JSON.stringify(queue[end]).length * 3 + 1;
          if (end > index && size + next > limits.beaconBytes) break;
          size += next;
          end++;
        }
        const body = JSON.stringify({ events: queue.slice(index, end) });
        if (!beacon(body)) break;
        index = end;
      }
      if (index === first) return;
      sent += index - first;
      queue.splice(first, index - first);
      store();
    }

    function beacon(body) {
      try {
        if (globalThis.navigator && typeof navigator.sendBeacon === "function") {
          return navigator.sendBeacon(endpoint(), new Blob([body], { type: "application/json" }));
        }
        fetch(endpoint(), { method: "POST", headers: { "Content-Type": "application/json" }, body,
                            keepalive: true }).catch(() => {});
        return true;
      } catch (e) {
        return false;
      }
    }

    if (globalThis.document && typeof document.addEventListener === "function") {
      document.addEventListener("visibilitychange", () => {
        if (document.visibilityState === "hidden") sendOnHide();
      });
    }
    if (globalThis.window && typeof window.addEventListener === "function") {
      window.addEventListener("pagehide", sendOnHide);
      // Back online: a waiting retry need not wait for its back-off.
      window.addEventListener("online", () => {
        if (failures > 0 && inFlight === 0) flush();
      });
    }

    root.analytics = {
      log, setEnabled, flush, limits, sendOnHide,
      stats: () => ({ enabled, waiting: waiting.length, queued: queue.length, inFlight, sent,
                      dropped, failures, refused }),
    };
  },
  $MarblethAnalyticsInstall__postset: "MarblethAnalyticsInstall();",

  mb_js_analytics_enable__deps: ["$MarblethAnalyticsInstall"],
  mb_js_analytics_enable: function (on) { globalThis.marbleth.analytics.setEnabled(on !== 0); },

  mb_js_analytics_log__deps: ["$MarblethAnalyticsInstall"],
  mb_js_analytics_log: function (name, pairsJson) {
    let pairs = [];
    try { pairs = JSON.parse(UTF8ToString(pairsJson)); } catch (e) { pairs = []; }
    globalThis.marbleth.analytics.log(UTF8ToString(name), pairs);
  },
});

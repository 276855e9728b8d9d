// WebAds: the browser side of platform/web/WebAds.cpp, the game's own ad
// network. A library of the module (linked with --js-library); the mb_js_*
// functions are declared in platform/web/WebJs.h.
//
// The overlay lives in globalThis.marbleth.ads, installed when the module
// loads:
//   load(kind)           asks the server (GET /ads/next?kind=, naming the
//                        device) for an advert and fetches its creative;
//                        resolves to the advert ({id, kind, creative,
//                        seconds, paidMicros, serve, device}) or
//                        rejects with the reason (no fill, malformed reply,
//                        time-out, unknown kind, creative missing).
//   show(ad, report)     shows it full screen over the game with a countdown
//                        and reports, in this order as they happen:
//                        report("shown"), report("paid", micros),
//                        report("reward") (rewarded, played to its end only),
//                        report("closed"); or report("show_failed", reason)
//                        when the creative does not come. The close control
//                        is always there; Escape and the browser's back close
//                        too. Closing a rewarded advert early earns nothing.
// Impressions and completions go to the server (POST /ads/event) under the
// serve id the server gave with the advert, from the device it was given
// to, and are sent again until the server takes them.
mergeInto(LibraryManager.library, {
  $MarblethAdsInstall: function () {
    const root = (globalThis.marbleth = globalThis.marbleth || {});
    if (root.ads) return;

    const KINDS = ["rewarded", "interstitial"];
    // Time allowed for the server's answer and for a creative (settable,
    // for tests of slow networks).
    const limits = { loadMs: 10000, creativeMs: 8000 };
    const ID = /^[a-z0-9-]{1,40}$/;
    const CREATIVE = /^ads\/[a-z0-9][a-z0-9-]{0,63}\.html$/;
    const SERVE = /^[0-9a-f]{32}$/;
    const MAX_SECONDS = 60;

    // The service's routes are at the origin's root, like the other services.
    const service = (route) => location.origin + route;

    async function fetchWithin(url, init, ms) {
      const controller = new AbortController();
      const timer = setTimeout(() => controller.abort(), ms);
      try {
        return await fetch(url, Object.assign({}, init, { signal: controller.signal }));
      } catch (error) {
        throw new Error(controller.signal.aborted ? "timed out" : "network error");
      } finally {
        clearTimeout(timer);
      }
    }

    // The device the game's requests name: the id the game keeps in local
    // storage (platform/web's WebDevice); one of this page's own when
    // storage is unavailable.
    let pageDevice = "";
    function deviceId() {
      try {
        const id = localStorage.getItem("marbleth.deviceId");
        if (id) return id;
      } catch (error) {
        // Storage refused: the page's own id below.
      }
      if (!pageDevice) {
        const bytes = new Uint8Array(16);
        if (globalThis.crypto && crypto.getRandomValues) crypto.getRandomValues(bytes);
        else for (let i = 0; i < 16; i++) bytes[i] = Math.floor(Math.random() * 256);
        pageDevice = Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
      }
      return pageDevice;
    }

    // The reply's advert, or null when it is not one of `kind`. An advert
    // without a serve id still shows; only its reports stay at home, since
    // the server counts nothing without one.
    function checked(reply, kind) {
      if (!reply || typeof reply !== "object" || Array.isArray(reply)) return null;
      const { id, creative, seconds } = reply;
      const paidMicros = reply.paidMicros === undefined ? 0 : reply.paidMicros;
      if (typeof id !== "string" || !ID.test(id) || reply.kind !== kind) return null;
      if (typeof creative !== "string" || !CREATIVE.test(creative)) return null;
      if (!Number.isInteger(seconds) || seconds < 1 || seconds > MAX_SECONDS) return null;
      if (!Number.isInteger(paidMicros) || paidMicros < 0) return null;
      const serve = typeof reply.serve === "string" && SERVE.test(reply.serve) ? reply.serve : "";
      return { id, kind, creative, seconds, paidMicros, serve };
    }

    async function load(kind) {
      if (!KINDS.includes(kind)) throw new Error("unknown kind");
      // The serve is the device's: its reports go out under the same id.
      const device = deviceId();
      const response = await fetchWithin(service("/ads/next?kind=" + kind),
                                         { cache: "no-store", headers: { "X-Marbleth-Device-Id": device } },
                                         limits.loadMs);
      if (response.status === 204 || response.status === 404) throw new Error("no fill");
      if (!response.ok) throw new Error("server answered " + response.status);
      let reply;
      try {
        reply = JSON.parse(await response.text());
      } catch (error) {
        throw new Error("malformed reply");
      }
      const ad = checked(reply, kind);
      if (!ad) throw new Error("malformed reply");
      ad.device = device;
      // Preloading the page puts it in the HTTP cache (and says whether it is there).
      let page;
      try {
        page = await fetchWithin(ad.creative, {}, limits.loadMs);
      } catch (error) {
        throw new Error("creative missing");
      }
      if (!page.ok) throw new Error("creative missing");
      await page.text();
      return ad;
    }

    // Reports go out until the server takes them: the server counts each
    // event of a serve once, so a retry whose first answer was lost counts
    // nothing more. Those not taken yet wait in local storage, so a reload
    // sends them too; a refusal (4xx) is dropped, since sending it again
    // cannot change the answer.
    const REPORTS_KEY = "marbleth.adReports";
    const RETRY_MS = { first: 1000, max: 60000 };
    let reports = [];
    try {
      const stored = JSON.parse(localStorage.getItem(REPORTS_KEY) || "[]");
      if (Array.isArray(stored)) {
        reports = stored.filter((r) => r && typeof r.serve === "string" && typeof r.device === "string");
      }
    } catch (error) {
      reports = [];
    }
    let sending = false;
    let retryTimer = 0;
    let retryMs = RETRY_MS.first;

    function keepReports() {
      try {
        localStorage.setItem(REPORTS_KEY, JSON.stringify(reports));
      } catch (error) {
        // Private windows may refuse storage: the reports stay in memory.
      }
    }

    async function sendReports() {
      if (sending) return;
      sending = true;
      clearTimeout(retryTimer);
      retryTimer = 0;
      try {
        while (reports.length > 0) {
          const next = reports[0];
          let status = 0;
          try {
            const response = await fetch(service("/ads/event"), {
              method: "POST",
              headers: { "Content-Type": "application/json", "X-Marbleth-Device-Id": next.device },
              body: JSON.stringify({ id: next.id, event: next.event, serve: next.serve }),
              keepalive: true,
            });
            status = response.status;
          } catch (error) {
            status = 0;
          }
          if (status === 0 || status >= 500 || status === 408 || status === 429) {
            retryTimer = setTimeout(sendReports, retryMs);
            retryMs = Math.min(retryMs * 2, RETRY_MS.max);
            return;
          }
          retryMs = RETRY_MS.first;
          reports = reports.filter((r) => r !== next);
          keepReports();
        }
      } finally {
        sending = false;
      }
    }

    function count(ad, event) {
      if (!ad.serve || !ad.device) return;
      reports.push({ id: ad.id, event, serve: ad.serve, device: ad.device });
      keepReports();
      sendReports();
    }
    window.addEventListener("online", () => {
      retryMs = RETRY_MS.first;
      sendReports();
    });
    if (reports.length > 0) setTimeout(sendReports, 0);

    let current = null;
    // The back step that removes a closed advert's history entry arrives
    // later; a new advert adds its own entry only after it, or that step
    // would close the new one.
    let backPending = false;
    let pendingArm = null;
    window.addEventListener("popstate", () => {
      if (!backPending) return;
      backPending = false;
      const arm = pendingArm;
      pendingArm = null;
      if (arm) arm();
    });

    function show(ad, report) {
      const say = (event, value) => {
        try {
          report(event, value);
        } catch (error) {
          console.error("marbleth ads:", error);
        }
      };
      if (current || !ad || !checked(ad, ad.kind)) {
        setTimeout(() => say("show_failed", current ? "another advert is showing" : "no advert"), 0);
        return null;
      }
      const rewarded = ad.kind === "rewarded";
      const overlay = document.createElement("div");
      overlay.className = "mb-ad";
      overlay.dataset.name = "AdOverlay";
      overlay.dataset.kind = ad.kind;
      overlay.dataset.advert = ad.id;
      overlay.setAttribute("role", "dialog");
      overlay.setAttribute("aria-modal", "true");
      overlay.setAttribute("aria-label", "Advert");
      const frame = document.createElement("iframe");
      frame.dataset.name = "AdCreative";
      frame.title = "Advert";
      // No script runs in the creative, so it cannot reach the page.
      frame.setAttribute("sandbox", "allow-same-origin");
      frame.setAttribute("referrerpolicy", "no-referrer");
      const bar = document.createElement("div");
      bar.className = "mb-ad-bar";
      const countdown = document.createElement("span");
      countdown.className = "mb-ad-count";
      countdown.dataset.name = "AdCountdown";
      countdown.setAttribute("aria-live", "polite");
      const close = document.createElement("button");
      close.className = "mb-ad-close";
      close.dataset.name = "AdClose";
      close.type = "button";
      bar.append(countdown, close);
      overlay.append(frame, bar);

      const state = { ad, sourceSet: false, started: false, finished: false, ended: false, elapsed: 0, last: 0, timer: 0 };
      const previousFocus = document.activeElement;

      const render = () => {
        const left = Math.max(0, Math.ceil(ad.seconds - state.elapsed / 1000));
        overlay.dataset.left = String(left);
        if (state.finished) {
          countdown.textContent = rewarded ? "Reward earned" : "Thanks for watching";
        } else if (!state.started) {
          countdown.textContent = "Loading…";
        } else {
          countdown.textContent = (rewarded ? "Reward in " : "") + left + " s";
        }
        const skipping = rewarded && !state.finished;
        close.textContent = skipping ? "Skip ✕" : "Close ✕";
        close.setAttribute("aria-label", skipping ? "Skip the advert, no reward" : "Close the advert");
      };

      // Time counts only while the page is shown.
      const tick = () => {
        const now = performance.now();
        if (!document.hidden) state.elapsed += now - state.last;
        state.last = now;
        if (!state.finished && state.elapsed >= ad.seconds * 1000) {
          state.finished = true;
          count(ad, "complete");
          if (rewarded) say("reward");
        }
        render();
        if (state.finished) clearInterval(state.timer);
      };

      const cleanUp = () => {
        clearInterval(state.timer);
        clearTimeout(state.creativeTimer);
        window.removeEventListener("keydown", onKey, true);
        window.removeEventListener("keyup", onKey, true);
        window.removeEventListener("popstate", onBack);
        overlay.remove();
        current = null;
        if (pendingArm === arm) pendingArm = null;
        if (state.armed && history.state && history.state.marblethAd) {
          backPending = true;
          history.back();
        }
        if (previousFocus && previousFocus.focus) previousFocus.focus();
      };

      const end = (event, reason) => {
        if (state.ended) return;
        state.ended = true;
        cleanUp();
        say(event, reason);
      };

      // While the advert shows, keys are its own: Escape closes, nothing
      // reaches the game below.
      const onKey = (ev) => {
        ev.stopImmediatePropagation();  // Enter and space still press the focused close control
        if (ev.type === "keydown" && (ev.key === "Escape" || ev.key === "GoBack" || ev.key === "BrowserBack")) {
          ev.preventDefault();
          end("closed");
        }
      };
      const onBack = () => {
        if (!(history.state && history.state.marblethAd)) end("closed");
      };

      // The empty frame's own load (on insertion) is not the creative's.
      frame.addEventListener("load", () => {
        if (!state.sourceSet || state.started || state.ended) return;
        clearTimeout(state.creativeTimer);
        state.started = true;
        state.last = performance.now();
        state.timer = setInterval(tick, 200);
        render();
        count(ad, "impression");
        say("shown");
        say("paid", ad.paidMicros);
      });
      close.addEventListener("click", () => end("closed"));
      window.addEventListener("keydown", onKey, true);
      window.addEventListener("keyup", onKey, true);
      const arm = () => {
        if (state.ended) return;
        state.armed = true;
        history.pushState({ marblethAd: true }, "");
        window.addEventListener("popstate", onBack);
      };
      if (backPending) {
        pendingArm = arm;
      } else {
        arm();
      }

      current = state;
      render();
      document.body.appendChild(overlay);
      close.focus();

      // The page is fetched again (from the cache, normally): a page that is
      // gone, or does not come in time, ends the show.
      state.creativeTimer = setTimeout(() => end("show_failed", "creative timed out"), limits.creativeMs);
      fetchWithin(ad.creative, {}, limits.creativeMs)
          .then((response) => {
            if (!response.ok) throw new Error("creative missing");
            if (state.ended) return;
            state.sourceSet = true;
            frame.src = ad.creative;
          })
          .catch((error) => end("show_failed", error.message || "creative missing"));

      return { close: () => end("closed"), overlay };
    }

    // The game's side: adverts by the token WebAds gave their load.
    const loaded = new Map();
    const EVENTS = { loaded: 0, load_failed: 1, shown: 2, paid: 3, reward: 4, closed: 5, show_failed: 6 };
    function tell(token, event, value, text) {
      Module.ccall("mb_ads_event", null, ["number", "number", "number", "string"],
            [token, EVENTS[event], value || 0, text || ""]);
    }
    function loadFor(token, kind) {
      load(kind).then(
          (ad) => { loaded.set(token, ad); tell(token, "loaded"); },
          (error) => tell(token, "load_failed", 0, String(error && error.message || error)));
    }
    function showFor(token) {
      const ad = loaded.get(token);
      loaded.delete(token);
      if (!ad) {
        setTimeout(() => tell(token, "show_failed", 0, "not loaded"), 0);
        return;
      }
      show(ad, (event, value) => tell(token, event, event === "paid" ? value : 0,
                                      event === "show_failed" ? value : ""));
    }
    function drop(token) { loaded.delete(token); }

    root.ads = { load, show, loadFor, showFor, drop, limits, showing: () => !!current,
                 loadedCount: () => loaded.size };
  },
  $MarblethAdsInstall__postset: "MarblethAdsInstall();",

  mb_js_ads_load__deps: ["$MarblethAdsInstall"],
  mb_js_ads_load: function (token, kind) { globalThis.marbleth.ads.loadFor(token, UTF8ToString(kind)); },

  mb_js_ads_show__deps: ["$MarblethAdsInstall"],
  mb_js_ads_show: function (token) { globalThis.marbleth.ads.showFor(token); },

  mb_js_ads_drop__deps: ["$MarblethAdsInstall"],
  mb_js_ads_drop: function (token) { globalThis.marbleth.ads.drop(token); },
});

// WebDevice: the browser side of platform/web/WebDevice.cpp.
// A library of the module (linked with --js-library); each function is
// declared in platform/web/WebJs.h.
mergeInto(LibraryManager.library, {
  // The id made on the first visit and kept in localStorage; a fresh random
  // one per page load when storage is unavailable.
  mb_js_device_id: function () {
    const key = "marbleth.deviceId";
    const make = () => {
      if (globalThis.crypto && crypto.randomUUID) return crypto.randomUUID();
      const bytes = new Uint8Array(16);
      if (globalThis.crypto && crypto.getRandomValues) crypto.getRandomValues(bytes);
      else for (let i = 0; i < 16; i++) bytes[i] = Math.floor(Math.random() * 256);
      return Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
    };
    let id = "";
    try {
      id = localStorage.getItem(key) || "";
      if (!id) { id = make(); localStorage.setItem(key, id); }
    } catch (e) {
      id = make();
    }
    const length = lengthBytesUTF8(id) + 1;
    const result = _malloc(length);
    stringToUTF8(id, result, length);
    return result;
  },

  mb_js_navigator_language: function () {
    const tag = (navigator.languages && navigator.languages[0]) || navigator.language || "en";
    const length = lengthBytesUTF8(tag) + 1;
    const result = _malloc(length);
    stringToUTF8(tag, result, length);
    return result;
  },

  mb_js_origin: function () {
    const origin = location.origin && location.origin !== "null" ? location.origin : "";
    const length = lengthBytesUTF8(origin) + 1;
    const result = _malloc(length);
    stringToUTF8(origin, result, length);
    return result;
  },

  // Keeps the screen on while asked, through the Screen Wake Lock where the
  // browser has it. The browser drops the lock when the page is hidden, so
  // it is taken again when the page comes back.
  mb_js_keep_screen_awake: function (awake) {
    const root = (globalThis.marbleth = globalThis.marbleth || {});
    const lock = root.wakeLock || (root.wakeLock = {
      wanted: false,
      sentinel: null,
      requests: 0,
      supported: !!(navigator.wakeLock && navigator.wakeLock.request),
      take() {
        if (!lock.supported || !lock.wanted || lock.sentinel || document.hidden) return;
        lock.requests++;
        navigator.wakeLock.request("screen").then((sentinel) => {
          if (!lock.wanted) { sentinel.release(); return; }
          lock.sentinel = sentinel;
          sentinel.addEventListener("release", () => { if (lock.sentinel === sentinel) lock.sentinel = null; });
        }).catch((error) => console.warn("marbleth: screen wake lock refused", error));
      },
      release() {
        const sentinel = lock.sentinel;
        lock.sentinel = null;
        if (sentinel) sentinel.release().catch(() => {});
      },
    });
    if (!lock.listening) {
      lock.listening = true;
      document.addEventListener("visibilitychange", () => { if (!document.hidden) lock.take(); });
    }
    lock.wanted = awake !== 0;
    if (lock.wanted) lock.take();
    else lock.release();
  },

  // The system's reduced-motion preference, kept up to date by the media
  // query's change event (marbleth.reducedMotion).
  mb_js_prefers_reduced_motion: function () {
    const root = (globalThis.marbleth = globalThis.marbleth || {});
    if (!root.motion) {
      const query = typeof matchMedia === "function" ? matchMedia("(prefers-reduced-motion: reduce)") : null;
      root.motion = { query, reduce: !!(query && query.matches) };
      root.reducedMotion = root.motion.reduce;
      if (query) {
        const changed = () => {
          root.motion.reduce = query.matches;
          root.reducedMotion = query.matches;
        };
        if (query.addEventListener) query.addEventListener("change", changed);
        else if (query.addListener) query.addListener(changed);
      }
    }
    return root.motion.reduce ? 1 : 0;
  },

  // The window's "online" events so far, counted from the module's start.
  $MarblethOnlineWatch: function () {
    const root = (globalThis.marbleth = globalThis.marbleth || {});
    if (root.online) return;
    root.online = { returns: 0 };
    window.addEventListener("online", () => {
      root.online.returns += 1;
    });
  },
  $MarblethOnlineWatch__postset: "MarblethOnlineWatch();",
  mb_js_device_online_returns__deps: ["$MarblethOnlineWatch"],
  mb_js_device_online_returns: function () {
    return globalThis.marbleth.online.returns;
  },
});

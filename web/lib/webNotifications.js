// WebNotifications: the browser side of platform/web/WebNotifications.cpp.
// A library of the module (linked with --js-library); each function is
// declared in platform/web/WebJs.h.
//
// A page cannot wake itself, so a notice shows only while a page of the game
// is open (in front or in the background). The schedule is kept in
// localStorage, so it outlives reloads; at start, a notice whose time
// passed while the game was closed is dropped, never shown late. Notices
// show through the service worker's registration where there is one (they
// then stay in the system's list and a click comes back through sw.js),
// otherwise with `new Notification`. A click records the notice's data text
// for LastOpenedData() and brings the game to the front.
mergeInto(LibraryManager.library, {
  // Called before any other function of this file (WebNotifications.cpp).
  mb_js_notifications_init: function () {
    const root = (globalThis.marbleth = globalThis.marbleth || {});
    if (root.notifications) return;
    const api = {
      STORE_KEY: "marbleth.notifications",
      TAG_PREFIX: "marbleth-",
      // A notice found more than this late by its timer (a sleeping device)
      // is dropped as well.
      LATE_MS: 10 * 60 * 1000,
      // Longest single wait; the timer re-checks after it.
      LONGEST_WAIT_MS: 6 * 60 * 60 * 1000,

      state: function () {
        const root = (globalThis.marbleth = globalThis.marbleth || {});
        return root.notifications;
      },
      load: function () {
        try {
          const stored = JSON.parse(localStorage.getItem(api.STORE_KEY) || "[]");
          return Array.isArray(stored) ? stored.filter((n) => n && typeof n.at === "number") : [];
        } catch (e) {
          return [];
        }
      },
      save: function () {
        try {
          localStorage.setItem(api.STORE_KEY,
                               JSON.stringify(api.state().pending));
        } catch (e) {
          console.warn("marbleth: the notification schedule was not kept", e);
        }
      },
      arm: function () {
        const api = globalThis.marbleth.notifications.api;
    const state = api.state();
        if (state.timer) clearTimeout(state.timer);
        state.timer = null;
        if (!state.pending.length) return;
        const next = Math.min(...state.pending.map((n) => n.at));
        const wait = Math.min(Math.max(0, next - Date.now()), api.LONGEST_WAIT_MS);
        state.timer = setTimeout(api.fire, wait);
      },
      fire: function () {
        const api = globalThis.marbleth.notifications.api;
    const state = api.state();
        state.timer = null;
        const now = Date.now();
        const due = state.pending.filter((n) => n.at <= now);
        if (due.length) {
          state.pending = state.pending.filter((n) => n.at > now);
          api.save();
          for (const notice of due) {
            if (now - notice.at <= api.LATE_MS) api.show(notice);
          }
        }
        api.arm();
      },
      opened: function (data) {
        api.state().opened = String(data || "");
        try { window.focus(); } catch (e) {}
      },
      show: function (notice) {
        if (!("Notification" in globalThis) || Notification.permission !== "granted") return;
        const api = globalThis.marbleth.notifications.api;
    const state = api.state();
        const options = {body: notice.body, tag: api.TAG_PREFIX + notice.id,
                         data: {marbleth: notice.data}};
        const direct = () => {
          try {
            const shown = new Notification(notice.title, options);
            shown.onclick = () => { api.opened(notice.data); shown.close(); };
            state.open.push(shown);
            shown.onclose = () => { state.open = state.open.filter((n) => n !== shown); };
            state.shown.push({id: notice.id, title: notice.title, data: notice.data, via: "page"});
          } catch (e) {
            console.warn("marbleth: notification failed", e);
          }
        };
        const sw = navigator.serviceWorker;
        if (!sw || !window.isSecureContext) { direct(); return; }
        sw.getRegistration()
            .then((registration) => {
              if (!registration || !registration.active) { direct(); return; }
              return registration.showNotification(notice.title, options).then(() => {
                state.shown.push({id: notice.id, title: notice.title, data: notice.data,
                                  via: "worker"});
              });
            })
            .catch(direct);
      },
    };
    const now = Date.now();
    root.notifications = {api: api, pending: api.load().filter((n) => n.at > now),
                          timer: null, opened: "", open: [], shown: []};
    api.save();
    // A window opened by a click on a notice while no game page was open.
    try {
      const notice = new URLSearchParams(location.search).get("notice");
      if (notice !== null) root.notifications.opened = notice;
    } catch (e) {}
    if (navigator.serviceWorker) {
      navigator.serviceWorker.addEventListener("message", (event) => {
        if (event.data && event.data.type === "notification-opened") {
          api.opened(event.data.data);
        }
      });
    }
    api.arm();
  },

  mb_js_notifications_request: function (callbackId) {
    const answer = (granted) => Module._mb_callback(callbackId, granted ? 1 : 0, 0, 0);
    if (!("Notification" in globalThis)) { answer(false); return; }
    if (Notification.permission !== "default") { answer(Notification.permission === "granted"); return; }
    Promise.resolve(Notification.requestPermission())
        .then((state) => answer(state === "granted"))
        .catch(() => answer(false));
  },

  // `atMs`: when, in Unix milliseconds (UTC).
  mb_js_notifications_schedule: function (id, title, text, data, atMs) {
    const api = globalThis.marbleth.notifications.api;
    const state = api.state();
    state.pending = state.pending.filter((n) => n.id !== id);
    state.pending.push({id: id, title: UTF8ToString(title), body: UTF8ToString(text),
                        data: UTF8ToString(data), at: atMs});
    api.save();
    api.arm();
  },

  mb_js_notifications_cancel: function (id) {
    const api = globalThis.marbleth.notifications.api;
    const state = api.state();
    state.pending = state.pending.filter((n) => n.id !== id);
    api.save();
    api.arm();
  },

  mb_js_notifications_cancel_data: function (data) {
    const api = globalThis.marbleth.notifications.api;
    const state = api.state();
    const text = UTF8ToString(data);
    state.pending = state.pending.filter((n) => n.data !== text);
    api.save();
    api.arm();
  },

  mb_js_notifications_cancel_all: function () {
    const api = globalThis.marbleth.notifications.api;
    const state = api.state();
    state.pending = [];
    api.save();
    api.arm();
  },

  mb_js_notifications_clear_shown: function () {
    const api = globalThis.marbleth.notifications.api;
    const state = api.state();
    for (const shown of state.open.splice(0)) {
      try { shown.close(); } catch (e) {}
    }
    const sw = navigator.serviceWorker;
    if (!sw || !window.isSecureContext) return;
    sw.getRegistration()
        .then((registration) => registration && registration.getNotifications())
        .then((list) => {
          for (const shown of list || []) {
            if (String(shown.tag).startsWith(api.TAG_PREFIX)) shown.close();
          }
        })
        .catch(() => {});
  },

  mb_js_notifications_opened: function () {
    const text = globalThis.marbleth.notifications.opened || "";
    const length = lengthBytesUTF8(text) + 1;
    const result = _malloc(length);
    stringToUTF8(text, result, length);
    return result;
  },
});

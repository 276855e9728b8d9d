// WebNotifications: the browser side of platform/web/WebNotifications.cpp.
// A library of the module (linked with --js-library); each function is
// declared in platform/web/WebJs.h.
mergeInto(LibraryManager.library, {
  mb_js_notifications_init: function () {
    const root = (globalThis.marbleth = globalThis.marbleth || {});
    if (!root.notifications) root.notifications = {timers: new Map(), opened: ""};
  },

  mb_js_notifications_request: function (callbackId) {
    const answer = (granted) => Module._mb_callback(callbackId, granted ? 1 : 0, 0, 0);
    if (!("Notification" in globalThis)) { answer(false); return; }
    if (Notification.permission !== "default") { answer(Notification.permission === "granted"); return; }
    Promise.resolve(Notification.requestPermission())
        .then((state) => answer(state === "granted"))
        .catch(() => answer(false));
  },

  // Timers longer than about 24.8 days overflow setTimeout; such notifications
  // are skipped (the page will not stay open that long).
  mb_js_notifications_schedule: function (id, title, text, data, delayMs) {
    const state = globalThis.marbleth.notifications;
    const old = state.timers.get(id);
    if (old) clearTimeout(old);
    state.timers.delete(id);
    if (!("Notification" in globalThis) || delayMs > 2147483000) return;
    const heading = UTF8ToString(title);
    const body = UTF8ToString(text);
    const payload = UTF8ToString(data);
    state.timers.set(id, setTimeout(() => {
      state.timers.delete(id);
      if (Notification.permission !== "granted") return;
      try {
        const shown = new Notification(heading, {body: body, data: payload, tag: "marbleth-" + id});
        shown.onclick = () => { state.opened = payload; window.focus(); shown.close(); };
      } catch (e) {
        console.warn("marbleth: notification failed", e);
      }
    }, Math.max(0, delayMs)));
  },

  mb_js_notifications_cancel: function (id) {
    const state = globalThis.marbleth.notifications;
    const timer = state.timers.get(id);
    if (timer) clearTimeout(timer);
    state.timers.delete(id);
  },

  mb_js_notifications_cancel_all: function () {
    const state = globalThis.marbleth.notifications;
    for (const timer of state.timers.values()) clearTimeout(timer);
    state.timers.clear();
  },

  mb_js_notifications_opened: function () {
    const text = globalThis.marbleth.notifications.opened || "";
    const length = lengthBytesUTF8(text) + 1;
    const result = _malloc(length);
    stringToUTF8(text, result, length);
    return result;
  },
});

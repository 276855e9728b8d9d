#include "platform/web/WebNotifications.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <utility>

#include "platform/IClock.h"
#include "platform/Platform.h"
#include "platform/web/WebCallbacks.h"

namespace marbleth {

namespace {

// clang-format off
EM_JS(void, mb_js_notifications_init, (), {
  const root = (globalThis.marbleth = globalThis.marbleth || {});
  if (!root.notifications) root.notifications = {timers: new Map(), opened: ""};
});
// clang-format on

// clang-format off
EM_JS(void, mb_js_notifications_request, (int callbackId), {
  const answer = (granted) => Module._mb_callback(callbackId, granted ? 1 : 0, 0, 0);
  if (!("Notification" in globalThis)) { answer(false); return; }
  if (Notification.permission !== "default") { answer(Notification.permission === "granted"); return; }
  Promise.resolve(Notification.requestPermission())
      .then((state) => answer(state === "granted"))
      .catch(() => answer(false));
});
// clang-format on

// clang-format off
// Timers longer than about 24.8 days overflow setTimeout; such notifications
// are skipped (the page will not stay open that long).
EM_JS(void, mb_js_notifications_schedule,
      (int id, const char* title, const char* text, const char* data, double delayMs), {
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
});
// clang-format on

// clang-format off
EM_JS(void, mb_js_notifications_cancel, (int id), {
  const state = globalThis.marbleth.notifications;
  const timer = state.timers.get(id);
  if (timer) clearTimeout(timer);
  state.timers.delete(id);
});
// clang-format on

// clang-format off
EM_JS(void, mb_js_notifications_cancel_all, (), {
  const state = globalThis.marbleth.notifications;
  for (const timer of state.timers.values()) clearTimeout(timer);
  state.timers.clear();
});
// clang-format on

// clang-format off
EM_JS(char*, mb_js_notifications_opened, (), {
  const text = globalThis.marbleth.notifications.opened || "";
  const length = lengthBytesUTF8(text) + 1;
  const result = _malloc(length);
  stringToUTF8(text, result, length);
  return result;
});
// clang-format on

void EnsureInit() {
  static bool done = false;
  if (!done) mb_js_notifications_init();
  done = true;
}

}  // namespace

void WebNotifications::RequestPermission(std::function<void(bool granted)> onDone) {
  EnsureInit();
  const int id = WebCallbacks::Register([onDone = std::move(onDone)](int code, const std::string&) {
    if (onDone) onDone(code == 1);
  });
  mb_js_notifications_request(id);
}

void WebNotifications::Schedule(const LocalNotification& notification) {
  EnsureInit();
  const IClock* clock = Platform::Get().clock;
  const int64_t localNow = clock ? clock->NowUnixSeconds() + clock->UtcOffsetSeconds() : 0;
  const double delayMs = static_cast<double>(notification.fireTimeLocalUnix - localNow) * 1000.0;
  mb_js_notifications_schedule(notification.id, notification.title.c_str(),
                               notification.text.c_str(), notification.data.c_str(), delayMs);
}

void WebNotifications::Cancel(int id) {
  EnsureInit();
  mb_js_notifications_cancel(id);
}

void WebNotifications::CancelAll() {
  EnsureInit();
  mb_js_notifications_cancel_all();
}

std::string WebNotifications::LastOpenedData() const {
  EnsureInit();
  char* text = mb_js_notifications_opened();
  std::string data = text ? text : "";
  std::free(text);
  return data;
}

}  // namespace marbleth

/*
 * Forwards local notifications to the page's JavaScript, converting times and strings on the way.
 * Each method calls EnsureInit first, so callers need no set-up step of their own.
 */
#include "platform/web/WebNotifications.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <utility>

#include "platform/IClock.h"
#include "platform/Platform.h"
#include "platform/web/WebCallbacks.h"
#include "platform/web/WebJs.h"

namespace marbleth {

namespace {

// The static flag limits the page's set-up to one call per page load, whichever method comes
// first.
void EnsureInit() {
  static bool done = false;
  if (!done) mb_js_notifications_init();
  done = true;
}

}  // namespace

void WebNotifications::RequestPermission(std::function<void(bool granted)> onDone) {
  EnsureInit();
  // Code 1 means granted; any other code is passed on as false.
  const int id = WebCallbacks::Register([onDone = std::move(onDone)](int code, const std::string&) {
    if (onDone) onDone(code == 1);
  });
  mb_js_notifications_request(id);
}

void WebNotifications::Schedule(const LocalNotification& notification) {
  EnsureInit();
  // The page keeps the schedule in UTC, so a reload or a new time zone
  // does not move a pending notice.
  const IClock* clock = Platform::Get().clock;
  // Local time minus the offset is UTC: at UTC+2, 36000 - 7200 = 28800 s, sent as 28800000 ms.
  // Without a clock the time is taken as UTC already.
  const int64_t offset = clock ? clock->UtcOffsetSeconds() : 0;
  const double atMs = static_cast<double>(notification.fireTimeLocalUnix - offset) * 1000.0;
  mb_js_notifications_schedule(notification.id, notification.title.c_str(),
                               notification.text.c_str(), notification.data.c_str(), atMs);
}

void WebNotifications::Cancel(int id) {
  EnsureInit();
  mb_js_notifications_cancel(id);
}

void WebNotifications::CancelAll() {
  EnsureInit();
  mb_js_notifications_cancel_all();
}

void WebNotifications::CancelData(const std::string& data) {
  EnsureInit();
  mb_js_notifications_cancel_data(data.c_str());
}

void WebNotifications::ClearShown() {
  EnsureInit();
  mb_js_notifications_clear_shown();
}

std::string WebNotifications::LastOpenedData() const {
  EnsureInit();
  char* text = mb_js_notifications_opened();
  std::string data = text ? text : "";
  // Freed after the copy into data, since the page malloc'ed it; free accepts null.
  std::free(text);
  return data;
}

}  // namespace marbleth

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

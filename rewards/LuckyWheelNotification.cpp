#include "rewards/LuckyWheelNotification.h"

#include <cmath>

#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "platform/Platform.h"
#include "presentation/Languagecontroller.h"

namespace marbleth {

DateTimeOffset LuckyWheelNotification::ApplyQuietHours(const DateTimeOffset& delivery,
                                                       float startHour, float endHour) {
  const int hour = delivery.SecondsOfDay() / 3600;
  double shiftHours = 0;
  if (startHour > static_cast<float>(hour)) {
    shiftHours = startHour - static_cast<float>(hour);
  } else if (endHour < static_cast<float>(hour)) {
    shiftHours = 24.0 + startHour - static_cast<float>(hour);
  }
  DateTimeOffset moved = delivery;
  moved.unixSeconds += static_cast<int64_t>(std::llround(shiftHours * 3600.0));
  return moved;
}

void LuckyWheelNotification::DeleteAllHeartsNotifications() {
  GameData::Instance().heartNotificationObjects.clear();
  if (INotifications* notifications = Platform::Get().notifications) {
    notifications->Cancel(kHeartsId);
  }
}

void LuckyWheelNotification::ScheduleWheelReady(const DateTimeOffset& localNow,
                                                int64_t intervalSeconds) {
  INotifications* notifications = Platform::Get().notifications;
  if (!notifications) return;
  notifications->Cancel(kForgotWheelId);
  notifications->Cancel(kWheelId);

  const FireStoreData& settings = FireStoreData::Instance();
  DateTimeOffset delivery = localNow;
  delivery.unixSeconds += intervalSeconds;
  delivery =
      ApplyQuietHours(delivery, settings.notificationTimeoutStart, settings.notificationTimeoutEnd);

  LocalNotification notice;
  notice.id = kWheelId;
  notice.title = Languagecontroller::Lookup(Languagecontroller::notification_lucky_wheel_title);
  notice.text =
      Languagecontroller::Lookup(Languagecontroller::notification_lucky_wheel_description);
  notice.data = kWheelData;
  notice.fireTimeLocalUnix = delivery.unixSeconds + delivery.offsetSeconds;
  notifications->Schedule(notice);
}

}  // namespace marbleth

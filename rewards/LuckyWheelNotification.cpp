/*
 * Hands the wheel's requests on to NotificationController, which owns the scheduling, the quiet
 * hours and the heart entries, so the same rules hold for every caller.
 */
#include "rewards/LuckyWheelNotification.h"

#include "presentation/Languagecontroller.h"
#include "rewards/NotificationController.h"

namespace marbleth {

DateTimeOffset LuckyWheelNotification::ApplyQuietHours(const DateTimeOffset& delivery,
                                                       float startHour, float endHour) {
  return NotificationController::ApplyQuietHours(delivery, startHour, endHour);
}

void LuckyWheelNotification::DeleteAllHeartsNotifications() {
  NotificationController::DeleteAllHeartsNotifications();
}

void LuckyWheelNotification::ScheduleWheelReady(const DateTimeOffset& localNow,
                                                int64_t intervalSeconds) {
  NotificationController::CancelKind(notificationId::forgotWheel);
  // The pending ready notice goes too, so that the new one replaces it.
  NotificationController::CancelKind(notificationId::wheel);
  DateTimeOffset delivery = localNow;
  delivery.unixSeconds += intervalSeconds;
  // The offset of `localNow` is kept, so the quiet hours, switched on by the last argument, are
  // judged in local time.
  NotificationController::CreateNewGameNotification(
      delivery, Languagecontroller::notification_lucky_wheel_title,
      Languagecontroller::notification_lucky_wheel_description, notificationId::wheel, true);
}

}  // namespace marbleth

#pragma once
#include <cstdint>

#include "presentation/DateTimeOffset.h"

namespace marbleth {

// The wheel's local notifications, through NotificationController. Each
// kind has one fixed id and carries its kind's name as its data text.
class LuckyWheelNotification {
 public:
  static constexpr int kWheelId = 1;  // "the wheel is ready again"
  static constexpr const char* kWheelData = "wheel";
  static constexpr int kForgotWheelId = 5;  // "a free spin is waiting"
  static constexpr const char* kForgotWheelData = "forgotWheel";
  static constexpr int kHeartsId = 2;  // "the hearts are back"
  static constexpr const char* kHeartsData = "hearts";

  // After a spin: cancels the pending "forgotWheel" and "wheel" notices and
  // schedules "wheel" (texts in the current interface language) for
  // `localNow` + `intervalSeconds`, moved into the allowed hours.
  static void ScheduleWheelReady(const DateTimeOffset& localNow, int64_t intervalSeconds);

  // Every question's hearts came back at once: forgets the heart entries of
  // the player record and cancels the pending "hearts" notice.
  static void DeleteAllHeartsNotifications();

  // Quiet hours: a delivery before `startHour` moves to that hour of the
  // same day, one after `endHour` to `startHour` of the next day; minutes
  // and seconds stay. Hours are of the moment's own offset.
  static DateTimeOffset ApplyQuietHours(const DateTimeOffset& delivery, float startHour,
                                        float endHour);
};

}  // namespace marbleth

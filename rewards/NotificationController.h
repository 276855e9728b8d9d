#pragma once
#include <cstdint>
#include <string>

#include "presentation/DateTimeOffset.h"
#include "presentation/Languagecontroller.h"
#include "rewards/NotificationId.h"

namespace marbleth {

// The game's local notifications on the platform's scheduler: the hearts
// notice that follows the question whose hearts refill last (its entries
// live in GameData::heartNotificationObjects), the onboarding and come-back
// reminders with their coin bonuses (GameData::retentionNotificationObjects),
// the forgotten-spin reminder and the wheel notice.
//
// A notification's scheduler id is its kind's value plus ten per slot
// (day 7 and day 30 are slots 0 and 1 of `retention`, days 1 to 3 slots 0
// to 2 of `retentionBoarding`), so scheduling a slot again replaces it.
// Texts are read in the current interface language when scheduled. Moments
// are device-clock Unix seconds; delivery is in device local time. Static
// operations, main thread only; without a scheduler they only keep the
// records.
class NotificationController {
 public:
  NotificationController() = delete;

  // Times of day of the onboarding reminders, seconds since midnight.
  static constexpr int64_t kDay0TimeSpan = 15 * 60;
  static constexpr int64_t kDay1TimeSpan = 10 * 3600 + 50 * 60;
  static constexpr int64_t kDay2TimeSpan = 10 * 3600 + 35 * 60;
  static constexpr int64_t kDay3TimeSpan = 10 * 3600 + 15 * 60;
  static constexpr int64_t kDaySeconds = 86400;
  // The resend loop's period (GameHelper::notificationResendTimeSec).
  static constexpr int64_t kResendSeconds = 900;
  // Indices of the bonuses in the player record's table.
  static constexpr int kBonusDay0 = 0;
  static constexpr int kBonusDay7 = 4;
  static constexpr int kBonusDay30 = 5;

  // The data text of a kind ("hearts", "retentionBoarding", ...).
  static std::string KindName(notificationId kind);
  static int NoticeId(notificationId kind, int slot = 0);

  // Schedules one notification for `dateTime` (a moment and the local
  // offset it is read in). With `isTimeLimited` it is first moved into the
  // allowed hours of the remote settings.
  static void CreateNewGameNotification(const DateTimeOffset& dateTime, const std::string& title,
                                        const std::string& body, notificationId id,
                                        bool isTimeLimited, int slot = 0);
  static void CreateNewGameNotification(const DateTimeOffset& dateTime, const LanguageTexts& title,
                                        const LanguageTexts& body, notificationId id,
                                        bool isTimeLimited, int slot = 0);
  // Cancels every pending notification of the kind.
  static void CancelKind(notificationId kind);

  // Quiet hours: a delivery before `startHour` moves to that hour of the
  // same day, one after `endHour` to `startHour` of the next day; minutes
  // and seconds stay. Hours are of the moment's own offset.
  static DateTimeOffset ApplyQuietHours(const DateTimeOffset& delivery, float startHour,
                                        float endHour);

  // --- the hearts notice ---
  // The question lost a heart; `timeToSend` is when it is full again.
  static void UpdateHeartNotification(int id, int topicId, int64_t timeToSend);
  // The question's full refill moved earlier (a heart from a video).
  static void DecreaseFromHeartNotification(int id, int topicId, int64_t timeToSend);
  // The question no longer refills (solved, or its hearts bought back).
  static void RemoveFromHeartNotification(int id, int topicId);
  // Every question's hearts came back at once.
  static void DeleteAllHeartsNotifications();
  // Schedules the notice for the entry with the latest time (the earliest
  // such entry on a tie) and marks it current; nothing when there is none.
  // A time already past marks the entry but schedules nothing: its hearts
  // are back and there is nothing left to announce.
  static void CreateHeartNotification();
  // Cancels the pending hearts notice.
  static void DeleteCurrentNotification();

  // --- reminders (run by GameHelper) ---
  // Once per start: marks the bonuses whose time has come (true when any
  // did), then, in the first run, the day 1 to 3 reminders, and every time
  // the day 7 and day 30 ones from now.
  static bool RetentionNotifications(bool isFirstSession);
  // At start and every 15 minutes: moves the first run's half-hour
  // reminder, and the forgotten-spin one while a free spin waits, forward.
  static void ResendedNotifications(bool isFirstSession);

 private:
  static void ScheduleHearts(int64_t timeToSend);
};

}  // namespace marbleth

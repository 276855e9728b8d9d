/*
 * Schedules and cancels the game's local notices and keeps the player record in step with them.
 * Everything scheduled passes through CreateNewGameNotification, which applies quiet hours on
 * request and tags the notice with its kind's name; CancelKind cancels by that same name. For
 * hearts there is one pending notice for many questions: the entries in the player record hold a
 * moment per question, and the one marked current is the one the notice was made for. The reminder
 * methods also store when their bonuses open. Without a scheduler the records are still updated.
 */
#include "rewards/NotificationController.h"

#include <array>
#include <cmath>

#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "platform/Platform.h"
#include "presentation/Utilities.h"

namespace marbleth {

namespace {

INotifications* Scheduler() {
  return Platform::Get().notifications;
}

std::vector<HeartNotificationObject>& Entries() {
  return GameData::Instance().heartNotificationObjects;
}

// An entry is identified by both ids together. The pointer holds only until the list next grows or
// shrinks.
HeartNotificationObject* FindEntry(int id, int topicId) {
  for (HeartNotificationObject& entry : Entries()) {
    if (entry.id == id && entry.topicId == topicId) return &entry;
  }
  return nullptr;
}

HeartNotificationObject* CurrentEntry() {
  for (HeartNotificationObject& entry : Entries()) {
    if (entry.isCurrentNotification) return &entry;
  }
  return nullptr;
}

// An index outside the stored list is ignored, so a record with fewer bonuses is left as it is.
void MarkBonusTime(int index, int64_t timeToTake) {
  auto& bonuses = GameData::Instance().retentionNotificationObjects;
  if (index >= 0 && static_cast<size_t>(index) < bonuses.size()) {
    bonuses[static_cast<size_t>(index)].timeToTake = timeToTake;
  }
}

struct BoardingDay {
  int64_t timeOfDay;
  const LanguageTexts* title;
  const LanguageTexts* body;
};

}  // namespace

// The name is both the notice's data text and the key for cancelling, so after a change here
// CancelKind no longer matches notices scheduled under the old name.
std::string NotificationController::KindName(notificationId kind) {
  switch (kind) {
    case notificationId::retention:
      return "retention";
    case notificationId::wheel:
      return "wheel";
    case notificationId::hearts:
      return "hearts";
    case notificationId::day0:
      return "day0";
    case notificationId::retentionBoarding:
      return "retentionBoarding";
    case notificationId::forgotWheel:
      return "forgotWheel";
  }
  return {};
}

// Lets several notices of one kind be pending together: kind 5 in slot 2 gets 25. Ids stay
// distinct as long as the kind values stay within 0 to 9.
int NotificationController::NoticeId(notificationId kind, int slot) {
  return static_cast<int>(kind) + 10 * slot;
}

DateTimeOffset NotificationController::ApplyQuietHours(const DateTimeOffset& delivery,
                                                       float startHour, float endHour) {
  // Whole hours are compared, so the end hour itself still counts as allowed. With 9 and 21, 07:15
  // moves by 2 hours to 09:15, 21:45 stays, and 22:30 moves by 24 + 9 - 22 = 11 hours to 09:30 the
  // next day.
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

void NotificationController::CreateNewGameNotification(const DateTimeOffset& dateTime,
                                                       const std::string& title,
                                                       const std::string& body, notificationId id,
                                                       bool isTimeLimited, int slot) {
  INotifications* scheduler = Scheduler();
  if (!scheduler) return;
  DateTimeOffset delivery = dateTime;
  if (isTimeLimited) {
    const FireStoreData& settings = FireStoreData::Instance();
    delivery = ApplyQuietHours(delivery, settings.notificationTimeoutStart,
                               settings.notificationTimeoutEnd);
  }
  LocalNotification notice;
  notice.id = NoticeId(id, slot);
  notice.title = title;
  notice.text = body;
  notice.data = KindName(id);
  // The scheduler takes local wall-clock time written as Unix seconds, hence the added offset: at
  // two hours ahead of UTC, 7200 is added.
  notice.fireTimeLocalUnix = delivery.unixSeconds + delivery.offsetSeconds;
  scheduler->Schedule(notice);
}

void NotificationController::CreateNewGameNotification(const DateTimeOffset& dateTime,
                                                       const LanguageTexts& title,
                                                       const LanguageTexts& body, notificationId id,
                                                       bool isTimeLimited, int slot) {
  // The texts are fixed now; a later change of language does not reach a notice that is already
  // pending.
  CreateNewGameNotification(dateTime, Languagecontroller::Lookup(title),
                            Languagecontroller::Lookup(body), id, isTimeLimited, slot);
}

void NotificationController::CancelKind(notificationId kind) {
  if (INotifications* scheduler = Scheduler()) scheduler->CancelData(KindName(kind));
}

// ---------------------------------------------------------------- hearts

void NotificationController::ScheduleHearts(int64_t timeToSend) {
  const DateTimeOffset now = Utilities::GetDateTimeNow();
  // A moment that has come or passed gets no notice, though the callers still mark its entry as
  // current.
  if (timeToSend <= now.unixSeconds) return;
  CreateNewGameNotification(DateTimeOffset{timeToSend, now.offsetSeconds},
                            Languagecontroller::notification_hearts_refill_title,
                            Languagecontroller::notification_hearts_refill_description,
                            notificationId::hearts, true);
}

void NotificationController::UpdateHeartNotification(int id, int topicId, int64_t timeToSend) {
  std::vector<HeartNotificationObject>& entries = Entries();
  // Entries with none marked current have no notice behind them and are dropped. This also
  // guarantees that `current` below is not null.
  if (!entries.empty() && CurrentEntry() == nullptr) entries.clear();
  if (entries.empty()) {
    entries.push_back({id, topicId, timeToSend, true});
    ScheduleHearts(timeToSend);
    return;
  }
  HeartNotificationObject* current = CurrentEntry();
  // With the current entry at 1000, a new one at 800 is just recorded, while one at 1500 cancels
  // the notice, becomes current and gets a new notice.
  if (current->timeToSend >= timeToSend) {
    // The pending notice already comes later; only the entry is kept.
    if (HeartNotificationObject* entry = FindEntry(id, topicId)) {
      entry->timeToSend = timeToSend;
    } else {
      entries.push_back({id, topicId, timeToSend, false});
    }
    return;
  }
  DeleteCurrentNotification();
  // Must come before the push_back below, which may move the list's storage and leave `current`
  // dangling.
  current->isCurrentNotification = false;
  if (HeartNotificationObject* entry = FindEntry(id, topicId)) {
    entry->timeToSend = timeToSend;
    entry->isCurrentNotification = true;
  } else {
    entries.push_back({id, topicId, timeToSend, true});
  }
  ScheduleHearts(timeToSend);
}

void NotificationController::DecreaseFromHeartNotification(int id, int topicId,
                                                           int64_t timeToSend) {
  HeartNotificationObject* entry = FindEntry(id, topicId);
  // An unknown question is recorded without being made current, and nothing is scheduled for it.
  if (!entry) {
    Entries().push_back({id, topicId, timeToSend, false});
    return;
  }
  // The new time has to be in place before the latest entry is chosen again. If the current entry
  // drops from 1500 to 700 and another stands at 1000, that other one becomes current.
  entry->timeToSend = timeToSend;
  if (entry->isCurrentNotification) {
    DeleteCurrentNotification();
    CreateHeartNotification();
  }
}

void NotificationController::RemoveFromHeartNotification(int id, int topicId) {
  std::vector<HeartNotificationObject>& entries = Entries();
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->id != id || it->topicId != topicId) continue;
    const bool wasCurrent = it->isCurrentNotification;
    // Erased first, so that the choice of the next current entry cannot fall on it. The erase also
    // invalidates `it`, so the loop must not go on.
    entries.erase(it);
    if (wasCurrent) {
      DeleteCurrentNotification();
      CreateHeartNotification();
    }
    return;
  }
}

void NotificationController::DeleteAllHeartsNotifications() {
  Entries().clear();
  DeleteCurrentNotification();
}

// Picks the entry with the latest moment, the first of equals, and makes it the only current one.
// It cancels nothing itself; callers run DeleteCurrentNotification first.
void NotificationController::CreateHeartNotification() {
  std::vector<HeartNotificationObject>& entries = Entries();
  if (entries.empty()) return;
  HeartNotificationObject* latest = &entries.front();
  for (HeartNotificationObject& entry : entries) {
    if (entry.timeToSend > latest->timeToSend) latest = &entry;
  }
  ScheduleHearts(latest->timeToSend);
  for (HeartNotificationObject& entry : entries) entry.isCurrentNotification = false;
  latest->isCurrentNotification = true;
}

void NotificationController::DeleteCurrentNotification() {
  CancelKind(notificationId::hearts);
}

// ---------------------------------------------------------------- reminders

bool NotificationController::RetentionNotifications(bool isFirstSession) {
  const DateTimeOffset now = Utilities::GetDateTimeNow();
  bool anyDue = false;
  // Due bonuses are collected before anything is rescheduled, because MarkBonusTime below pushes
  // the same moments into the future and they would no longer count as due.
  for (RetentionNotificationObject& bonus : GameData::Instance().retentionNotificationObjects) {
    if (now.unixSeconds >= bonus.timeToTake && !bonus.isTookBonus) {
      bonus.isNeedToTake = true;
      anyDue = true;
    }
  }

  if (isFirstSession) {
    const std::array<BoardingDay, 3> days = {{
        {kDay1TimeSpan, &Languagecontroller::notification_onboarding_day1_title,
         &Languagecontroller::notification_onboarding_day1_description},
        {kDay2TimeSpan, &Languagecontroller::notification_onboarding_day2_title,
         &Languagecontroller::notification_onboarding_day2_description},
        {kDay3TimeSpan, &Languagecontroller::notification_onboarding_day3_title,
         &Languagecontroller::notification_onboarding_day3_description},
    }};
    // Seconds since local midnight, to the minute.
    const int64_t minuteOfDay = now.SecondsOfDay() / 60 * 60;
    for (int k = 1; k <= 3; ++k) {
      const BoardingDay& day = days[static_cast<size_t>(k - 1)];
      // If today's time of day is still ahead, the series starts today, otherwise tomorrow. At
      // 14:30, a first notice set for 18:00 comes in 3.5 hours; set for 10:00, it comes tomorrow,
      // a day minus 4.5 hours away. An equal minute counts as past.
      const int64_t daysAhead = day.timeOfDay > minuteOfDay ? k - 1 : k;
      const int64_t delivery =
          now.unixSeconds + daysAhead * kDaySeconds + (day.timeOfDay - minuteOfDay);
      CreateNewGameNotification(DateTimeOffset{delivery, now.offsetSeconds}, *day.title, *day.body,
                                notificationId::retentionBoarding, false, k - 1);
      MarkBonusTime(k, delivery);
    }
  }

  // One call covers both slots, since they share the kind's name. Each run thus restarts the 7 and
  // 30 days from now.
  CancelKind(notificationId::retention);
  const int64_t day7 = now.unixSeconds + 7 * kDaySeconds;
  const int64_t day30 = now.unixSeconds + 30 * kDaySeconds;
  CreateNewGameNotification(
      DateTimeOffset{day7, now.offsetSeconds}, Languagecontroller::notification_day7ghost_title,
      Languagecontroller::notification_day7ghost_description, notificationId::retention, false, 0);
  CreateNewGameNotification(
      DateTimeOffset{day30, now.offsetSeconds}, Languagecontroller::notification_day30ghost_title,
      Languagecontroller::notification_day30ghost_description, notificationId::retention, false, 1);
  MarkBonusTime(kBonusDay7, day7);
  MarkBonusTime(kBonusDay30, day30);
  return anyDue;
}

void NotificationController::ResendedNotifications(bool isFirstSession) {
  const DateTimeOffset now = Utilities::GetDateTimeNow();
  if (isFirstSession) {
    // Cancelled and scheduled afresh, so each call in the first session pushes this reminder
    // further out.
    CancelKind(notificationId::day0);
    const int64_t delivery = now.unixSeconds + kDay0TimeSpan + kResendSeconds;
    CreateNewGameNotification(DateTimeOffset{delivery, now.offsetSeconds},
                              Languagecontroller::notification_onboarding_15min_title,
                              Languagecontroller::notification_onboarding_15min_description,
                              notificationId::day0, true);
    // This is the moment before quiet hours are applied; the notice itself may come later.
    MarkBonusTime(kBonusDay0, delivery);
  }
  // Without a waiting spin nothing is touched here; a pending reminder is cancelled when the spin
  // is used, in LuckyWheelNotification::ScheduleWheelReady.
  if (GameData::Instance().isSpinAvailable) {
    CancelKind(notificationId::forgotWheel);
    const int64_t delivery =
        now.unixSeconds + kResendSeconds + FireStoreData::Instance().notificationForgotSpinTimer;
    CreateNewGameNotification(DateTimeOffset{delivery, now.offsetSeconds},
                              Languagecontroller::notification_lucky_wheel_reminder_title,
                              Languagecontroller::notification_lucky_wheel_reminder_description,
                              notificationId::forgotWheel, false);
  }
}

}  // namespace marbleth

/*
 * Checks when local reminders are scheduled, moved and cancelled, with a device clock that stands
 * where each test sets it. The first group calls NotificationController directly and reads the
 * result from two places that have to agree: the notices the headless platform holds, and the
 * lists stored in GameData. The second group puts a GameHelper into the scene and lets simulated
 * time run, so the same scheduling happens through initialisation, the 15-minute loop and
 * resuming. GameData and FireStoreData are shared singletons, so they are reset before and after
 * each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "online/GameHelper.h"
#include "platform/headless/TestDriver.h"
#include "rewards/NotificationController.h"

namespace marbleth {
namespace {

// The device clock stands on 2026-03-10 in a time zone one hour ahead of
// UTC; times below are local.
constexpr int64_t kMidnightLocal = 1773100800 - 3600;  // 2026-03-10 00:00 at UTC+1
// Seconds to add to a UTC moment to get local time. SetUp gives the clock the same value, and
// Pending subtracts it again.
constexpr int32_t kOffset = 3600;
constexpr int64_t kDay = 86400;

// Gives the UTC Unix second of a local time, counted from day 0, 2026-03-10. At(0, 12, 0) is
// 1773097200 + 43200 = 1773140400, which is 11:00 UTC. A day is a flat 86400 seconds, which fits a
// fixed offset without daylight saving.
int64_t At(int day, int hour, int minute, int second = 0) {
  return kMidnightLocal + day * kDay + hour * 3600 + minute * 60 + second;
}

class NotificationControllerTest : public ::testing::Test {
 protected:
  // Each test starts at local noon of day 0 unless it moves the clock itself. The offset is set
  // along with the clock because expected hours such as 8 or 23 are local ones.
  void SetUp() override {
    GameData::ResetForTests();
    FireStoreData::ResetForTests();
    driver.platform().clock.SetUtcOffsetSeconds(kOffset);
    SetNow(At(0, 12, 0));
  }
  void TearDown() override {
    GameData::ResetForTests();
    FireStoreData::ResetForTests();
  }

  void SetNow(int64_t moment) { driver.platform().clock.SetNowUnixSeconds(moment); }
  RecordingNotifications& notices() { return driver.platform().notifications; }
  GameData& data() { return GameData::Instance(); }

  // The moments (UTC Unix seconds) of the pending notices of a kind.
  std::vector<int64_t> Pending(notificationId kind) {
    // The platform stores fire times as local seconds, while GameData and At work in UTC, so the
    // offset is taken off here. A notice for 10:50 local comes back equal to At(0, 10, 50).
    std::vector<int64_t> times;
    for (const LocalNotification& n :
         notices().ScheduledWithData(NotificationController::KindName(kind))) {
      times.push_back(n.fireTimeLocalUnix - kOffset);
    }
    return times;
  }

  TestDriver driver;
};

// The three reminders belong to 10:50, 10:35 and 10:15 local time on three successive days. Each
// one takes the next occurrence of its own time and then adds 0, 1 or 2 days, so a start late in
// the morning moves some of them by a day and others not.
TEST_F(NotificationControllerTest, OnboardingRemindersFallOnTheComingOccurrencesOfTheirTimes) {
  struct Case {
    int hour, minute, second;
    std::vector<int64_t> expected;  // days 1, 2, 3
  };
  // At 10:40 the first time, 10:50, is still ahead and stays on day 0. 10:35 has passed, so its
  // next occurrence is day 1, and one more day gives day 2. 10:15 has passed too and ends on day
  // 3.
  const std::vector<Case> cases = {
      {9, 0, 0, {At(0, 10, 50), At(1, 10, 35), At(2, 10, 15)}},
      {11, 0, 0, {At(1, 10, 50), At(2, 10, 35), At(3, 10, 15)}},
      // Between the times: only day 1's is still ahead today.
      {10, 40, 0, {At(0, 10, 50), At(2, 10, 35), At(3, 10, 15)}},
      // At the very minute the time counts as passed; the seconds carry over.
      {10, 50, 30, {At(1, 10, 50, 30), At(2, 10, 35, 30), At(3, 10, 15, 30)}},
  };
  // Between cases GameData is reset but the platform's list is not cleared here. The exact
  // comparison of three moments therefore also requires a new run to replace the notices of the
  // one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
    GameData::ResetForTests();
    SetNow(At(0, c.hour, c.minute, c.second));
    NotificationController::RetentionNotifications(true);

    EXPECT_EQ(Pending(notificationId::retentionBoarding), c.expected);
    // Slots 1 to 3 of the stored list belong to the onboarding reminders and must hold the same
    // UTC moments as the pending notices, because these times later decide whether a bonus is due.
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(data().retentionNotificationObjects[static_cast<size_t>(k)].timeToTake,
                c.expected[static_cast<size_t>(k - 1)]);
    }
    // NoticeId counts from 0 within a kind, so index 1 is the second day's reminder. The stored
    // list is shifted by one against it, since its slot 0 is the half-hour reminder.
    const LocalNotification& day2 = notices().scheduled().at(
        NotificationController::NoticeId(notificationId::retentionBoarding, 1));
    EXPECT_EQ(day2.title, "🎁 Pick your rewards! 🎁");
    EXPECT_EQ(day2.text, "We sent you 100 free coins. We are waiting for you!");
  }
}

// With false the onboarding kind stays empty and the two come-back reminders land 7 and 30 days
// ahead at the same time of day. They use slots 4 and 5, and an unused slot such as 1 keeps
// kNotScheduled instead of a moment.
TEST_F(NotificationControllerTest, ALaterRunSchedulesOnlyTheComeBackReminders) {
  NotificationController::RetentionNotifications(false);
  EXPECT_TRUE(Pending(notificationId::retentionBoarding).empty());
  EXPECT_EQ(Pending(notificationId::retention),
            (std::vector<int64_t>{At(7, 12, 0), At(30, 12, 0)}));
  EXPECT_EQ(data().retentionNotificationObjects[4].timeToTake, At(7, 12, 0));
  EXPECT_EQ(data().retentionNotificationObjects[5].timeToTake, At(30, 12, 0));
  EXPECT_EQ(data().retentionNotificationObjects[1].timeToTake,
            RetentionNotificationObject::kNotScheduled);
}

// A refill outside the allowed hours has its hour replaced by the opening hour while its minutes
// stay: 03:10 becomes 08:10 on the same day. A refill after the last allowed hour also moves on by
// one day.
TEST_F(NotificationControllerTest, HeartsNoticesMoveIntoTheAllowedHours) {
  struct Case {
    int64_t refilled;
    int64_t delivered;
  };
  const std::vector<Case> cases = {
      {At(1, 3, 10), At(1, 8, 10)},    // before 8: same day at 8
      {At(1, 0, 15), At(1, 8, 15)},    // just after midnight
      {At(0, 22, 30), At(0, 22, 30)},  // inside the hours
      {At(0, 23, 45), At(0, 23, 45)},  // the last allowed hour is 23
      {At(0, 8, 0), At(0, 8, 0)},
  };
  // 07:00 on day 0 lies before each refill time in the table, so no case is dropped for being in
  // the past.
  SetNow(At(0, 7, 0));
  // Clearing the entries first makes each case independent. Otherwise an entry left by the
  // previous case could influence which refill is announced.
  for (const Case& c : cases) {
    NotificationController::DeleteAllHeartsNotifications();
    NotificationController::UpdateHeartNotification(5, 1, c.refilled);
    EXPECT_EQ(Pending(notificationId::hearts), std::vector<int64_t>{c.delivered}) << c.refilled;
  }
  // A shorter day: hours after the end move to the start of the next day.
  FireStoreData::Instance().notificationTimeoutEnd = 20;
  // With 20 as the last allowed hour, 21:05 is too late and becomes 08:05 on day 1. TearDown
  // restores the changed limit.
  NotificationController::DeleteAllHeartsNotifications();
  NotificationController::UpdateHeartNotification(5, 1, At(0, 21, 5));
  EXPECT_EQ(Pending(notificationId::hearts), std::vector<int64_t>{At(1, 8, 5)});
}

// One notice at most is pending for hearts, and it belongs to the entry marked current, the one
// with the latest refill. Each step changes the entries and then checks that both the mark and the
// pending moment moved with them.
TEST_F(NotificationControllerTest, TheHeartsNoticeFollowsTheQuestionThatRefillsLast) {
  const int64_t two = At(0, 14, 0);
  const int64_t three = At(0, 15, 0);
  // The first two arguments together identify an entry. Question 1 becomes current at 14:00, then
  // question 2 takes the mark because 15:00 is later, and the 14:00 notice is replaced rather than
  // kept beside it.
  NotificationController::UpdateHeartNotification(1, 7, two);
  NotificationController::UpdateHeartNotification(2, 7, three);
  EXPECT_EQ(Pending(notificationId::hearts), std::vector<int64_t>{three});
  ASSERT_EQ(data().heartNotificationObjects.size(), 2u);
  EXPECT_FALSE(data().heartNotificationObjects[0].isCurrentNotification);
  EXPECT_TRUE(data().heartNotificationObjects[1].isCurrentNotification);

  // An earlier refill of another question only records its time.
  NotificationController::UpdateHeartNotification(3, 7, At(0, 13, 0));
  EXPECT_EQ(Pending(notificationId::hearts), std::vector<int64_t>{three});
  EXPECT_EQ(data().heartNotificationObjects.size(), 3u);

  // Solving the 15:00 question moves the notice to the next latest.
  NotificationController::RemoveFromHeartNotification(2, 7);
  // The entries left are 14:00 and 13:00, so the mark passes to 14:00, which is question 1 at
  // index 0.
  EXPECT_EQ(Pending(notificationId::hearts), std::vector<int64_t>{two});
  EXPECT_TRUE(data().heartNotificationObjects[0].isCurrentNotification);

  // A video heart moves the current one earlier; the latest takes over.
  NotificationController::DecreaseFromHeartNotification(1, 7, At(0, 12, 30));
  EXPECT_EQ(Pending(notificationId::hearts), std::vector<int64_t>{At(0, 13, 0)});

  // Removing the last entries must also withdraw the notice, or the player would be told about
  // hearts of a question that no longer waits.
  NotificationController::RemoveFromHeartNotification(1, 7);
  NotificationController::RemoveFromHeartNotification(3, 7);
  EXPECT_TRUE(Pending(notificationId::hearts).empty());
  EXPECT_TRUE(data().heartNotificationObjects.empty());
  // Removing a question that has no entry changes nothing.
  NotificationController::RemoveFromHeartNotification(9, 9);
  EXPECT_TRUE(data().heartNotificationObjects.empty());
}

// A non-empty list is expected to have one entry marked current. When none is, the old entries are
// dropped and the new one becomes the only entry. Its 13:00 is earlier than the stored 20:00 and
// 21:00, so merely comparing times would have left it unmarked.
TEST_F(NotificationControllerTest, HeartEntriesWithoutACurrentOneStartAgain) {
  data().heartNotificationObjects = {{1, 1, At(0, 20, 0), false}, {2, 1, At(0, 21, 0), false}};
  NotificationController::UpdateHeartNotification(3, 1, At(0, 13, 0));
  ASSERT_EQ(data().heartNotificationObjects.size(), 1u);
  EXPECT_EQ(data().heartNotificationObjects[0],
            (HeartNotificationObject{3, 1, At(0, 13, 0), true}));
  EXPECT_EQ(Pending(notificationId::hearts), std::vector<int64_t>{At(0, 13, 0)});

  // A video heart for a question with no entry adds one, not current.
  NotificationController::DecreaseFromHeartNotification(4, 1, At(0, 18, 0));
  EXPECT_EQ(data().heartNotificationObjects.back(),
            (HeartNotificationObject{4, 1, At(0, 18, 0), false}));
  EXPECT_EQ(Pending(notificationId::hearts), std::vector<int64_t>{At(0, 13, 0)});
}

// The clock stands at 12:00. Removing the 14:00 entry hands the mark to the 09:00 one, whose
// moment has gone by, so the entry is marked but no notice is scheduled.
TEST_F(NotificationControllerTest, ARefillTimeAlreadyPastAnnouncesNothing) {
  data().heartNotificationObjects = {{1, 1, At(0, 9, 0), false}, {2, 1, At(0, 14, 0), true}};
  NotificationController::RemoveFromHeartNotification(2, 1);
  EXPECT_TRUE(data().heartNotificationObjects[0].isCurrentNotification);
  EXPECT_TRUE(Pending(notificationId::hearts).empty()) << "those hearts are back already";
}

// CancelKind withdraws the pending notices of one kind. DeleteAllHeartsNotifications goes further
// and also empties the stored entries, which would otherwise take part in later comparisons.
TEST_F(NotificationControllerTest, CancellingAKindLeavesTheOthers) {
  NotificationController::RetentionNotifications(true);
  NotificationController::UpdateHeartNotification(1, 1, At(0, 18, 0));
  NotificationController::CancelKind(notificationId::retention);
  EXPECT_TRUE(Pending(notificationId::retention).empty());
  EXPECT_EQ(Pending(notificationId::retentionBoarding).size(), 3u);
  EXPECT_EQ(Pending(notificationId::hearts).size(), 1u);
  NotificationController::DeleteAllHeartsNotifications();
  EXPECT_TRUE(Pending(notificationId::hearts).empty());
  EXPECT_TRUE(data().heartNotificationObjects.empty());
  NotificationController::CancelKind(notificationId::wheel);  // nothing pending: no harm
  EXPECT_EQ(Pending(notificationId::retentionBoarding).size(), 3u);
}

// GameHelper runs the schedule: at initialisation, every 15 minutes, on
// resume.
class NotificationScheduleTest : public NotificationControllerTest {
 protected:
  // The base SetUp comes first so that the clock and fresh data are in place before the helper
  // exists. InitGameHelper is left to the tests, because they set GameData flags that it reads.
  void SetUp() override {
    NotificationControllerTest::SetUp();
    helper = driver.engine().sceneRoot()->CreateChild("GameHelper")->AddBehaviour<GameHelper>();
    driver.Step();
  }
  GameHelper* helper = nullptr;
};

// The half-hour reminder is due 1800 seconds after each run of the loop. The wheel reminder is due
// after 900 + 180 seconds, three minutes beyond the next run. While the game stays open each run
// pushes them ahead before they fire, so they reach the player only after leaving.
TEST_F(NotificationScheduleTest, TheFirstRunAsksOnceAndKeepsTheRemindersMovingForward) {
  data().isFirstEnter = true;
  data().isSpinAvailable = true;
  helper->InitGameHelper();
  EXPECT_EQ(notices().permissionRequests(), 1);
  EXPECT_EQ(notices().clearShownCalls(), 1);
  const int64_t start = At(0, 12, 0);
  EXPECT_EQ(Pending(notificationId::day0), std::vector<int64_t>{start + 1800});
  EXPECT_EQ(data().retentionNotificationObjects[0].timeToTake, start + 1800);
  EXPECT_EQ(Pending(notificationId::forgotWheel), std::vector<int64_t>{start + 900 + 180});
  EXPECT_EQ(Pending(notificationId::retentionBoarding).size(), 3u);
  EXPECT_EQ(Pending(notificationId::retention).size(), 2u);

  // 899 seconds stop just short of the 900-second loop and two more pass it. The split shows that
  // the move comes from the loop itself.
  driver.Advance(899);
  EXPECT_EQ(Pending(notificationId::day0), std::vector<int64_t>{start + 1800}) << "not yet";
  driver.Advance(2);
  // The resend ran at 900 s on a frame boundary: within the last second.
  const int64_t resent = start + 900;
  ASSERT_EQ(Pending(notificationId::day0).size(), 1u);
  EXPECT_NEAR(static_cast<double>(Pending(notificationId::day0)[0]), resent + 1800, 1);
  ASSERT_EQ(Pending(notificationId::forgotWheel).size(), 1u);
  EXPECT_NEAR(static_cast<double>(Pending(notificationId::forgotWheel)[0]), resent + 1080, 1);

  // Once the spin is used, the loop stops moving its reminder.
  data().isSpinAvailable = false;
  // The flag only keeps the loop from scheduling the reminder again; the one already pending has
  // to be cancelled separately. The next 901 seconds cover another run, which must not bring it
  // back.
  NotificationController::CancelKind(notificationId::forgotWheel);
  driver.Advance(901);
  EXPECT_TRUE(Pending(notificationId::forgotWheel).empty());
  EXPECT_EQ(Pending(notificationId::day0).size(), 1u);
}

// 01:20 plus 30 minutes is 01:50, before the allowed hours, so the hour becomes 8 and the minutes
// stay: 08:50.
TEST_F(NotificationScheduleTest, AQuietNightMovesTheHalfHourReminderToMorning) {
  SetNow(At(0, 1, 20));
  data().isFirstEnter = true;
  helper->InitGameHelper();
  EXPECT_EQ(Pending(notificationId::day0), std::vector<int64_t>{At(0, 8, 50)});
}

TEST_F(NotificationScheduleTest, ALaterRunHasNoOnboardingReminders) {
  data().isFirstEnter = false;
  data().isSpinAvailable = false;
  helper->InitGameHelper();
  EXPECT_TRUE(Pending(notificationId::day0).empty());
  EXPECT_TRUE(Pending(notificationId::retentionBoarding).empty());
  EXPECT_TRUE(Pending(notificationId::forgotWheel).empty());
  EXPECT_EQ(Pending(notificationId::retention).size(), 2u);
  EXPECT_FALSE(helper->isNeedToOpenNotification);
}

// The stored times from the previous start decide which bonuses are due, so the helper has to
// compare them with the clock before it writes new ones. After 8 days the 7-day time in slot 4 has
// passed; after 31 days the 30-day time in slot 5 has too. Slots 0 to 3 were never scheduled and
// stay false.
TEST_F(NotificationScheduleTest, ReturningAfterAnAbsenceMakesItsBonusesDue) {
  struct Case {
    int daysAway;
    std::vector<bool> due;  // the six bonuses
  };
  const std::vector<Case> cases = {
      {6, {false, false, false, false, false, false}},
      {8, {false, false, false, false, true, false}},
      {31, {false, false, false, false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.daysAway);
    GameData::ResetForTests();
    data().isFirstEnter = false;
    SetNow(At(0, 12, 0));
    NotificationController::RetentionNotifications(false);  // the previous start
    SetNow(At(c.daysAway, 12, 0));
    // The helper lives through all the cases, so its flag is cleared by hand; resetting GameData
    // does not touch it.
    helper->isNeedToOpenNotification = false;
    helper->RetentionNotifications();
    std::vector<bool> due;
    for (const RetentionNotificationObject& bonus : data().retentionNotificationObjects) {
      due.push_back(bonus.isNeedToTake);
    }
    EXPECT_EQ(due, c.due);
    EXPECT_EQ(helper->isNeedToOpenNotification, c.daysAway >= 7);
    // The come-back reminders start over from this start.
    EXPECT_EQ(Pending(notificationId::retention),
              (std::vector<int64_t>{At(c.daysAway + 7, 12, 0), At(c.daysAway + 30, 12, 0)}));
  }
}

TEST_F(NotificationScheduleTest, ResumingClearsShownNoticesAndKeepsPendingOnes) {
  data().isFirstEnter = false;
  helper->InitGameHelper();
  helper->isStartSessionMainMenu = true;
  const size_t pending = notices().scheduled().size();
  // Without this check, comparing the sizes before and after would also succeed for an empty
  // schedule.
  ASSERT_GT(pending, 0u);
  driver.engine().ApplicationPause(true);
  driver.engine().ApplicationPause(false);
  // The first call came from initialisation and the second from the resume. Clearing concerns
  // notices already shown, so the number still pending is unchanged.
  EXPECT_EQ(notices().clearShownCalls(), 2);
  EXPECT_EQ(notices().scheduled().size(), pending);
}

}  // namespace
}  // namespace marbleth

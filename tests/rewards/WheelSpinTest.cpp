#include <gtest/gtest.h>

#include <cmath>

#include "rewards/CountdownText.h"
#include "rewards/LuckyWheelNotification.h"
#include "rewards/WheelSpin.h"

namespace marbleth {
namespace {

TEST(WheelSpinTest, EveryPieceAndTurnCountRestsOnThatPiece) {
  const auto& sectors = WheelSpin::kSectorAngles;
  for (int k = 0; k < WheelSpin::kPieceCount; ++k) {
    for (int turns = WheelSpin::kMinTurns; turns <= WheelSpin::kMaxTurns; ++turns) {
      const float final = WheelSpin::FinalAngle(sectors, k, turns);
      EXPECT_FLOAT_EQ(final, sectors[static_cast<size_t>(k)] - 360.f * turns);
      const float rest = WheelSpin::RestAngle(final);
      EXPECT_GT(rest, -360.f);
      EXPECT_LE(rest, 0.f);
      EXPECT_EQ(WheelSpin::PieceForAngle(sectors, rest), k) << "piece " << k << ", " << turns;
    }
  }
  // Piece 6 lands on a whole number of turns and is found through 0.
  EXPECT_FLOAT_EQ(WheelSpin::RestAngle(WheelSpin::FinalAngle(sectors, 6, 5)), 0.f);
}

TEST(WheelSpinTest, AnglesBetweenThePiecesAwardNothing) {
  const auto& sectors = WheelSpin::kSectorAngles;
  for (float angle : {-10.f, -91.f, -359.f, 45.f}) {
    EXPECT_FALSE(WheelSpin::PieceForAngle(sectors, angle).has_value()) << angle;
  }
  // The whole-degree part decides.
  EXPECT_EQ(WheelSpin::PieceForAngle(sectors, -90.6f), 0);
}

TEST(WheelSpinTest, BothEasingsRunFromZeroToOneWithoutTurningBack) {
  for (int easing = 0; easing < 3; ++easing) {
    EXPECT_FLOAT_EQ(WheelSpin::Ease(0, easing), 0.f);
    EXPECT_FLOAT_EQ(WheelSpin::Ease(1, easing), 1.f);
    EXPECT_FLOAT_EQ(WheelSpin::Ease(1.2f, easing), 1.f) << "clamped";
    float last = 0;
    for (int i = 1; i <= 100; ++i) {
      const float e = WheelSpin::Ease(static_cast<float>(i) / 100.f, easing);
      EXPECT_GE(e, last);
      last = e;
    }
  }
  EXPECT_FLOAT_EQ(WheelSpin::Ease(0.5f, 0), 0.75f);  // ease-out: fast start
  EXPECT_FLOAT_EQ(WheelSpin::Ease(0.5f, 1), 0.5f);   // smoother step: symmetric
}

TEST(CountdownTextTest, AllTheHoursLeftThenMinutesAndSeconds) {
  const struct {
    int64_t seconds;
    const char* text;
  } cases[] = {{14400, "04:00:00"},      {14399, "03:59:59"},       {25 * 3600, "25:00:00"},
               {86400 + 61, "24:01:01"}, {100 * 3600, "100:00:00"}, {0, "00:00:00"},
               {-5, "00:00:00"}};
  for (const auto& c : cases) EXPECT_EQ(CountdownText::Format(c.seconds), c.text) << c.seconds;
}

TEST(LuckyWheelNotificationTest, QuietHoursMoveTheDeliveryIntoTheAllowedHours) {
  constexpr int64_t kMidnight = 1767225600;  // 2026-01-01 00:00 UTC
  constexpr int32_t kOffset = 2 * 3600;      // the device's zone
  auto at = [](int hour, int minute) {
    // Takes off the offset so that hour and minute are local: 02:40 here is 00:40 UTC, and going
    // by the UTC hour would give a different shift.
    return DateTimeOffset{kMidnight - kOffset + hour * 3600 + minute * 60, kOffset};
  };
  // A delivery before hour 8 moves to 8 with its minutes kept: 02:40 becomes 08:40, 6 hours on.
  // The end hour itself is still allowed, so 23:59 stays for 23, while 23:10 with an end of 22
  // moves to 08:10 the next day, 9 hours on.
  const struct {
    int hour, minute;
    float end;
    int64_t shift;
  } cases[] = {{2, 40, 23, 6 * 3600},
               {8, 0, 23, 0},
               {22, 30, 23, 0},
               {23, 59, 23, 0},
               {23, 10, 22, 9 * 3600}};
  for (const auto& c : cases) {
    const DateTimeOffset moved =
        LuckyWheelNotification::ApplyQuietHours(at(c.hour, c.minute), 8, c.end);
    EXPECT_EQ(moved.unixSeconds - at(c.hour, c.minute).unixSeconds, c.shift)
        << c.hour << ":" << c.minute;
  }
}

}  // namespace
}  // namespace marbleth

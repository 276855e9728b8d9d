#pragma once

namespace marbleth {

// The kinds of the game's local notifications. Every notification carries
// its kind's name as its data text; cancelling a kind cancels every pending
// notification with that data.
enum class notificationId {
  retention = 0,          // come-back reminders, day 7 and day 30
  wheel = 1,              // the wheel's free spin is ready again
  hearts = 2,             // a question's hearts are all back
  day0 = 3,               // onboarding reminder half an hour on
  retentionBoarding = 4,  // onboarding reminders, days 1 to 3
  forgotWheel = 5,        // a free spin is still waiting
};

}  // namespace marbleth

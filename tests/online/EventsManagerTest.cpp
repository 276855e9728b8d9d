/*
 * Checks the name, the parameters and their order for each analytics event that the senders
 * produce, using a recorder in place of the real service. Most events end with a tail naming the
 * interface language and the content database, read from GameData when the event is sent. The last
 * test covers events sent while collection is off: they wait in the recorder and go out once
 * collection starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/GameData.h"
#include "online/EventsManager.h"
#include "platform/headless/TestDriver.h"

namespace marbleth {
namespace {

using EM = EventsManager;

// Language and database get different indices, so a tail that mixed up the two would fail.
class EventsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameData::ResetForTests();
    GameData& data = GameData::Instance();
    data.currentLanguage = 8;  // Hebrew interface
    data.currentDataBase = 2;  // German content
  }
  void TearDown() override { GameData::ResetForTests(); }

  RecordingAnalytics& analytics() { return driver.platform().analytics; }

  TestDriver driver;
};

// The tail for the indices set in SetUp: language 8 is he and database 2 is data_de. Change both
// places together.
const EventParameters kTail = {{"language", "he"}, {"database", "data_de"}};

// Takes its list by value and adds the tail at the end, because parameters are compared in order.
EventParameters WithTail(EventParameters parameters) {
  parameters.insert(parameters.end(), kTail.begin(), kTail.end());
  return parameters;
}

TEST_F(EventsManagerTest, EachSenderSendsItsNameAndParametersInOrder) {
  struct Case {
    std::function<void()> send;
    std::string name;
    EventParameters parameters;
  };
  // These two are read by user_status only. The version in event_bug comes from its own constant,
  // so it stays 1.0.6 while the game version here is 1.2.0.
  GameData::Instance().gameFirstVersion = "1.0.0";
  GameData::Instance().gameVersion = "1.2.0";
  // The expected lists are built now, but each sender runs later, inside the loop, so the recorder
  // can be cleared in between. The last two cases use the plain senders, which add no tail.
  const std::vector<Case> cases = {
      {[] { EM::LogEventQuestionFinish(12, "PARIS"); }, "finish_question",
       WithTail({{"count", "12"}, {"answer", "PARIS"}})},
      {[] { EM::LogEventQuestionFinishChampion(3, "ROMA"); }, "finish_question_champion",
       WithTail({{"count", "3"}, {"answer", "ROMA"}})},
      {[] { EM::LogEventFailedIn5Tries("OSLO"); }, "failed_in_5_tries",
       WithTail({{"answer", "OSLO"}})},
      {[] { EM::LogEventBug(EM::BugHintFewLetterLogic, EM::BugVersion); }, "event_bug",
       WithTail({{"answer", "HintFewLetterLogic"}, {"version", "1.0.6"}})},
      {[] { EM::LogEventSpinWheel(7); }, "spin_wheel", WithTail({{"count", "7"}})},
      {[] { EM::LogEventRewardedFinish(EM::FromHeartPopup); }, "admob_rewarded_finish",
       WithTail({{"from", "heart_popup"}})},
      {[] { EM::LogEventRewardedFail(EM::FromGeneral); }, "admob_rewarded_failed",
       WithTail({{"from", "general"}})},
      {[] { EM::LogEventRateUs(4); }, "rate_us", WithTail({{"count", "4"}})},
      {[] { EM::LogEventInvitedFriend(1); }, "invited_friend", WithTail({{"count", "1"}})},
      {[] { EM::LogEventMissingFlag("XK"); }, "missing_flag", WithTail({{"from", "XK"}})},
      {[] { EM::LogEventUserStatus(); }, "user_status",
       WithTail({{"first_version", "1.0.0"}, {"version", "1.2.0"}})},
      {[] { EM::LogEventErrorWhileSaving("disk full"); }, "error_while_saving",
       WithTail({{"from", "disk full"}})},
      {[] { EM::LogEventWithLanguageParameter(EM::EventClickTiktok); }, "click_tiktok", kTail},
      {[] { EM::LogEventWithOutParameters(EM::EventErrorFilesNotFound); },
       "error_files_not_found",
       {}},
      {[] {
         EM::LogEventWithParameters(EM::EventFirstRewarded, {{"from", "x"}});
       },
       "first_rewarded",
       {{"from", "x"}}},
  };
  for (const Case& c : cases) {
    analytics().Clear();
    c.send();
    // Exactly one event per call, so a sender that also triggers another one fails here.
    ASSERT_EQ(analytics().Events().size(), 1u) << c.name;
    EXPECT_EQ(analytics().Events()[0].name, c.name);
    EXPECT_EQ(analytics().Events()[0].parameters, c.parameters) << c.name;
  }
}

TEST_F(EventsManagerTest, StarMilestonesOnlyOnTheExactTotals) {
  const std::vector<std::pair<int, const char*>> milestones = {
      {5, "gain_5_stars"},     {10, "gain_10_stars"},    {20, "gain_20_stars"},
      {50, "gain_50_stars"},   {100, "gain_100_stars"},  {250, "gain_250_stars"},
      {500, "gain_500_stars"}, {1000, "gain_1000_stars"}};
  for (const auto& [stars, name] : milestones) {
    analytics().Clear();
    EM::LogEventStarsMilestone(stars);
    ASSERT_EQ(analytics().Names(), std::vector<std::string>{name});
    EXPECT_EQ(analytics().Events()[0].parameters, kTail);
  }
  analytics().Clear();
  // Direct neighbours of the limits, zero, a negative total and 2000 send nothing: a milestone is
  // an exact match, so a total that jumps from 4 to 6 skips it.
  for (int stars : {0, 1, 4, 6, 11, 99, 101, 999, 1001, 2000, -5})
    EM::LogEventStarsMilestone(stars);
  EXPECT_TRUE(analytics().Events().empty());
}

TEST_F(EventsManagerTest, TheTailFollowsTheCurrentChoiceAndSurvivesOddIndices) {
  GameData& data = GameData::Instance();
  // The two indices are looked up independently, as 10 and 1 give ja with data_fr. A language
  // index below or beyond the list, here -1 and 99, falls back to en.
  const std::vector<std::tuple<int, int, std::string, std::string>> cases = {
      {0, 0, "en", "data_en"},
      {9, 9, "ar", "data_ar"},
      {10, 1, "ja", "data_fr"},
      {-1, 0, "en", "data_en"},
      {99, 0, "en", "data_en"}};
  for (const auto& [language, database, code, name] : cases) {
    data.currentLanguage = language;
    data.currentDataBase = database;
    EXPECT_EQ(EM::StandardTail(), (EventParameters{{"language", code}, {"database", name}}))
        << language;
  }
}

TEST_F(EventsManagerTest, EventsBeforeTheSwitchWaitAndAreSentWhenItComesOn) {
  // From here events are kept instead of sent.
  analytics().SetCollectionEnabled(false);
  EM::LogEventWithOutParameters(EM::EventErrorLoadFromNewFile);
  // The tail is the one of the moment the event happened.
  EM::LogEventWithLanguageParameter(EM::EventFirstSpin);
  // Switched to another language after the event: its tail must still say he, which proves that
  // the parameters are fixed when it is logged.
  GameData::Instance().currentLanguage = 0;
  EXPECT_TRUE(analytics().Events().empty());
  ASSERT_EQ(analytics().Waiting().size(), 2u);

  EM::StartCollection();
  EXPECT_TRUE(analytics().CollectionEnabled());
  // Waiting events leave in the order in which they were logged.
  EXPECT_EQ(analytics().Names(),
            (std::vector<std::string>{"error_load_from_new_file", "first_spin"}));
  EXPECT_EQ(analytics().Events()[1].parameters, kTail);
  EXPECT_TRUE(analytics().Waiting().empty());
}

}  // namespace
}  // namespace marbleth

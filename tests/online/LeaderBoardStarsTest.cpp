/*
 * Checks how star totals become leaderboard scores, how a reply with a new period id resets a
 * period, and what the client sends at main-menu start. LeaderBoardStars is first called directly
 * on two seeded databases; then GameHelper's refresh runs through the request queue, the recorded
 * HTTP call and the reply. GameData is shared by the whole process, so each test starts and ends
 * with a reset.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/GameData.h"
#include "online/DeviceIdentity.h"
#include "online/GameHelper.h"
#include "online/LeaderBoardStars.h"
#include "online/VelmoraApi.h"
#include "platform/headless/TestDriver.h"
#include "tests/online/LeaderboardTestHttp.h"

namespace marbleth {
namespace {

using Json = nlohmann::json;

class LeaderBoardStarsTest : public ::testing::Test {
 protected:
  // The first database leads the week (7 against 3), the second leads the month (12 against 8) and
  // the total (30 against 20). Reading the wrong field or adding the databases up would therefore
  // give a different number.
  void SetUp() override {
    GameData::ResetForTests();
    DeviceIdentity::ResetForTests();
    Platform::Get().http = &http;
    GameData& data = GameData::Instance();
    data.levelsDataBase.resize(2);
    data.levelsDataBase[0].dataBase = 0;
    data.levelsDataBase[0].stars = 20;
    data.levelsDataBase[0].weekStars = 7;
    data.levelsDataBase[0].monthStars = 8;
    data.levelsDataBase[1].dataBase = 1;
    data.levelsDataBase[1].stars = 30;
    data.levelsDataBase[1].weekStars = 3;
    data.levelsDataBase[1].monthStars = 12;
  }
  void TearDown() override { GameData::ResetForTests(); }

  LevelsDataBase& Db(size_t i) { return GameData::Instance().levelsDataBase[i]; }

  TestDriver driver;
  LeaderboardTestHttp http;
};

TEST_F(LeaderBoardStarsTest, EachPeriodScoresTheBestDatabaseNotTheSum) {
  EXPECT_EQ(LeaderBoardStars::GetLeaderBoardMostStars(LeaderBoardTypeEnum::week), 7);
  EXPECT_EQ(LeaderBoardStars::GetLeaderBoardMostStars(LeaderBoardTypeEnum::month), 12);
  EXPECT_EQ(LeaderBoardStars::GetLeaderBoardMostStars(LeaderBoardTypeEnum::allTime), 30);
  // allTimeStars is not seeded in SetUp; the allTime call above fills it, so this check must come
  // after that call.
  EXPECT_EQ(Db(0).allTimeStars, 20) << "all time first copies stars";
  EXPECT_EQ(LeaderBoardStars::GetDataBaseWithMostStars(), &Db(1));
  Db(0).stars = 30;
  EXPECT_EQ(LeaderBoardStars::GetDataBaseWithMostStars(), &Db(0)) << "a tie goes to the first";
  GameData::Instance().levelsDataBase.clear();
  EXPECT_EQ(LeaderBoardStars::GetLeaderBoardMostStars(LeaderBoardTypeEnum::allTime), 0);
}

TEST_F(LeaderBoardStarsTest, AWrongPeriodIdRenewsTheIdAndResetsOnlyThatPeriod) {
  const Json wrong = {{"message", "wrong leaderboard id"}, {"leaderboardId", "2026-W02"}};
  EXPECT_TRUE(LeaderBoardStars::ApplyNewPeriod(LeaderBoardTypeEnum::week, wrong));
  EXPECT_EQ(GameData::Instance().weekId, "2026-W02");
  // Both counters start above zero, so a sum of 0 shows that the reset reaches both databases, not
  // just the leading one.
  EXPECT_EQ(Db(0).weekStars + Db(1).weekStars, 0);
  EXPECT_EQ(Db(1).monthStars, 12);

  const Json month = {{"message", "wrong leaderboard id"}, {"leaderboardId", "2026-02"}};
  EXPECT_TRUE(LeaderBoardStars::ApplyNewPeriod(LeaderBoardTypeEnum::month, month));
  EXPECT_EQ(GameData::Instance().monthId, "2026-02");
  EXPECT_EQ(Db(1).monthStars, 0);

  const Json all = {{"message", "wrong leaderboard id"}, {"leaderboardId", "all"}};
  EXPECT_TRUE(LeaderBoardStars::ApplyNewPeriod(LeaderBoardTypeEnum::allTime, all));
  EXPECT_EQ(GameData::Instance().allTimeId, "all");
  EXPECT_EQ(Db(1).stars, 30) << "all time resets nothing";

  // The message decides, not the id: this reply carries a different week, 2026-W03, yet nothing is
  // renewed.
  const Json accepted = {{"message", "score updated"}, {"leaderboardId", "2026-W03"}};
  EXPECT_FALSE(LeaderBoardStars::ApplyNewPeriod(LeaderBoardTypeEnum::week, accepted));
  EXPECT_EQ(GameData::Instance().weekId, "2026-W02");
}

// The refresh at main-menu start, through the client.
class UpdateLeaderBoardTest : public LeaderBoardStarsTest {
 protected:
  // The base set-up goes first so that the fake HTTP is in place when GameHelper gets its first
  // frame.
  void SetUp() override {
    LeaderBoardStarsTest::SetUp();
    helper = driver.engine().sceneRoot()->CreateChild("GameHelper")->AddBehaviour<GameHelper>();
    driver.Step();
  }
  Json Requests() const { return Json::parse(http.sent.at(0).body)["requests"]; }

  GameHelper* helper = nullptr;
};

TEST_F(UpdateLeaderBoardTest, WithoutANameOnlyThePeriodIdsAreAskedAndAStaleWeekStillResets) {
  // Echoes each request's id so the client can match the elements, and calls only type "11", the
  // week, out of date. The other two periods must keep their stars.
  http.responder = [](const HttpCall& request) {
    Json reply = Json::array();
    const Json body = Json::parse(request.body);
    for (const Json& r : body["requests"]) {
      const bool week = r["type"] == "11";
      reply.push_back({{"id", r["id"]},
                       {"data",
                        {{"message", week ? "wrong leaderboard id" : "current leaderboard id"},
                         {"leaderboardId", week ? "2026-W02" : "0"}}}});
    }
    return LeaderboardTestHttp::Reply(reply.dump());
  };
  helper->UpdateLeaderBoard();
  // Sending and answering take separate frames, because the fake posts its reply to the next one.
  driver.StepFrames(4);

  ASSERT_EQ(http.sent.size(), 1u) << "one batch";
  const Json requests = Requests();
  ASSERT_EQ(requests.size(), 3u);
  const char* types[] = {"10", "11", "12"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(requests[i]["requestType"], "getLeaderboardIdService");
    EXPECT_EQ(requests[i]["type"], types[i]);
    EXPECT_EQ(requests[i]["leaderboardId"], "0");
    EXPECT_FALSE(requests[i].contains("userId"));
  }
  EXPECT_EQ(GameData::Instance().weekId, "2026-W02");
  EXPECT_EQ(Db(0).weekStars, 0);
  EXPECT_EQ(Db(1).monthStars, 12);
}

TEST_F(UpdateLeaderBoardTest, WithANameTheThreeScoresGoOutAndErrorsChangeNothing) {
  // With a name stored, the refresh sends scores instead of id queries, in the order all time,
  // week, month: 30, 7 and 12.
  GameData::Instance().userName = "ZED";
  GameData::Instance().weekId = "2026-W01";
  helper->UpdateLeaderBoard();
  driver.StepFrames(4);  // no responder: the network is down

  const Json requests = Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0]["amount"], "30");
  EXPECT_EQ(requests[1]["amount"], "7");
  EXPECT_EQ(requests[1]["leaderboardId"], "2026-W01");
  EXPECT_EQ(requests[2]["amount"], "12");
  EXPECT_EQ(GameData::Instance().weekId, "2026-W01");
  EXPECT_EQ(Db(0).weekStars, 7);
  // Three seconds is well past the client's one-second gap between batches, so a queued retry
  // would have gone out by now.
  driver.Advance(3);
  EXPECT_EQ(http.sent.size(), 1u) << "nothing is retried";
}

}  // namespace
}  // namespace marbleth

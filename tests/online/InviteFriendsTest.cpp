#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/FireStoreInit.h"
#include "online/IdentityHeaders.h"
#include "online/InviteFriendsButton.h"
#include "online/InviteFriendsLadder.h"
#include "online/InviteLink.h"
#include "online/LoadingHelper.h"
#include "online/PopUpInviteFriends.h"
#include "tests/progression/MainMenuFixture.h"

namespace marbleth {
namespace {

using Json = nlohmann::json;

constexpr const char* kMe = "http://marbleth.test/invites/me";
constexpr const char* kJoin = "http://marbleth.test/invites/join";
constexpr const char* kRewarded = "http://marbleth.test/invites/rewarded";

// ------------------------------------------------------------------ ladder

struct LadderCase {
  int rewarded;
  InviteStage stage;
};

TEST(InviteFriendsLadderTest, TheStageOfARewardedCountWalksTheLadderAndWraps) {
  // A stage reads as index, size, filled. The sizes 1, 3, 1, 5, 1, 3 and 10 add up to 24, so 23 is
  // the last step of stage 6 and 24 is stage 0 again. For example 9 uses up 1 + 3 + 1 = 5 and
  // leaves 4 of 5 in stage 3. A negative count reads as zero.
  const std::vector<LadderCase> cases = {
      {0, {0, 1, 0}},  {1, {1, 3, 0}},  {3, {1, 3, 2}},   {4, {2, 1, 0}},   {5, {3, 5, 0}},
      {9, {3, 5, 4}},  {10, {4, 1, 0}}, {11, {5, 3, 0}},  {14, {6, 10, 0}}, {23, {6, 10, 9}},
      {24, {0, 1, 0}}, {25, {1, 3, 0}}, {47, {6, 10, 9}}, {48, {0, 1, 0}},  {-3, {0, 1, 0}},
  };
  for (const LadderCase& c : cases) {
    SCOPED_TRACE(c.rewarded);
    EXPECT_EQ(InviteFriendsLadder::Locate(c.rewarded), c.stage);
  }
  // Stage 6 is the last one, so its successor is the first stage and not an index past the end.
  EXPECT_EQ(InviteFriendsLadder::Next(6), 0);
}

// ------------------------------------------------------------------ game side

Json Document(int rewarded, int fresh) {
  // An explicit array makes zero invitees serialize as an empty list; a default Json would be
  // null.
  Json invitees = Json::array();
  for (int i = 0; i < rewarded + fresh; ++i) {
    // The rewarded invitees come first, so the first unpaid one is always "friend-" followed by
    // the rewarded count. The payment test relies on that order to name the id it expects.
    invitees.push_back({{"udid", "friend-" + std::to_string(i)}, {"is_rewarded", i < rewarded}});
  }
  return {{"invitees", invitees}};
}

// The main menu with a database of two levels of three questions; the
// invitation routes of the service answer through ScriptedHttp.
class InviteFriendsTest : public MainMenuFixture {
 protected:
  void SetUp() override {
    MainMenuFixture::SetUp();
    FireStoreInit::ResetForTests();
    InviteLink::ResetForTests();
    GameData& data = GameData::Instance();
    data.currentDataBase = 0;
    data.levelsDataBase.clear();
    LevelsDataBase db;
    for (int l = 0; l < 2; ++l) {
      LevelProgress level;
      for (int q = 0; q < 3; ++q) {
        QuestionProgress question;
        question.lifeNum = 1;
        question.timeNextLifeURL = 1000;
        question.timeNextLifeLocal = 2000;
        level.levels.push_back(question);
      }
      db.levelProgresses.push_back(level);
    }
    // A champion quiz under way, with the shared hearts as low as the rest,
    // and a draw pool (its records get fresh hearts when drawn).
    ChampionObject quiz;
    quiz.levelProgress = db.levelProgresses[0];
    db.championObject = quiz;
    db.championObjectQuestionList = db.levelProgresses[1].levels;
    data.levelsDataBase.push_back(db);
    LoadMenu();
  }

  void TearDown() override {
    FireStoreInit::ResetForTests();
    InviteLink::ResetForTests();
    MainMenuFixture::TearDown();
  }

  ScriptedHttp& http() { return driver.platform().http; }

  // Returns null when no pop-up is visible or when the visible one has another type, so callers
  // assert on it before use. Replies scripted beforehand can arrive within the three frames.
  PopUpInviteFriends* Open() {
    popUps->OpenInviteFriendsPopup();
    driver.StepFrames(3);
    return dynamic_cast<PopUpInviteFriends*>(popUps->VisiblePopUp());
  }

  // The bodies sent to a route from request `from` on, as JSON.
  std::vector<Json> Bodies(const std::string& url, size_t from = 0) {
    // The index `from` counts requests of all routes, not just this one. The address is compared
    // before parsing because Json::parse throws on a body that is not JSON.
    std::vector<Json> bodies;
    const std::vector<HttpCall>& requests = http().requests();
    for (size_t i = from; i < requests.size(); ++i) {
      if (requests[i].url == url) bodies.push_back(Json::parse(requests[i].body));
    }
    return bodies;
  }

  // Every question of the levels and of the champion quiz.
  bool HeartsRefilled() {
    const LevelsDataBase& db = GameData::Instance().levelsDataBase[0];
    std::vector<const LevelProgress*> levels;
    for (const LevelProgress& level : db.levelProgresses) levels.push_back(&level);
    levels.push_back(&*db.championObject->levelProgress);
    for (const LevelProgress* level : levels) {
      for (const QuestionProgress& q : level->levels) {
        if (q.lifeNum != 8 || q.timeNextLifeURL != 0 || q.timeNextLifeLocal != 0) return false;
      }
    }
    return true;
  }
};

// One payment scenario: what the service holds before opening, and the coins, stage, progress text
// and hearts expected once the count has ended. Each new invitee brings 100 coins and each filled
// stage adds its own prize.
struct CountUpCase {
  int rewarded;
  int fresh;
  int coinsGained;
  int endStage;
  std::string endText;
  bool heartsRefilled;
};

TEST_F(InviteFriendsTest, NewInviteesArePaidAndCountedUpTheLadder) {
  // With 0 rewarded and 5 new, the invitees bring 500 and fill stages of 1, 3 and 1 for 300, 1000
  // and 400, ending at "0/5" in stage 3. With 1 rewarded and 1 new no stage fills, so there is no
  // prize and the hearts stay as they were.
  const std::vector<CountUpCase> cases = {
      {0, 2, 2 * 100 + 300, 1, "1/3", true}, {0, 1, 100 + 300, 1, "0/3", true},
      {1, 1, 100, 1, "1/3", false},          {0, 5, 500 + 300 + 1000 + 400, 3, "0/5", true},
      {23, 1, 100 + 5000, 0, "0/1", true},  // stage 6 fills, the ladder starts again
  };
  for (const CountUpCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.rewarded) + " rewarded, " + std::to_string(c.fresh) + " new");
    // Each case gets a freshly built menu and database, otherwise hearts refilled by one case
    // would hide a missing refill in the next.
    SetUp();
    GameData& data = GameData::Instance();
    const int coins = data.coins;
    // Marks the end of the request log, so that only the requests of this case are examined below;
    // the event count does the same for analytics.
    const size_t sent = http().requests().size();
    const size_t events = driver.platform().analytics.Events().size();
    http().Answer(kMe, 200, Document(c.rewarded, c.fresh).dump());
    http().Answer(kRewarded, 200, "{}");
    PopUpInviteFriends* popUp = Open();
    ASSERT_NE(popUp, nullptr);
    EXPECT_TRUE(popUp->countingUp());
    EXPECT_TRUE(driver.IsShown("blockImage"));
    EXPECT_EQ(data.invitedFriends, c.rewarded + c.fresh);
    EXPECT_EQ(data.coins, coins) << "nothing before the half second";
    // Passes the half-second delay. The check is a lower bound because a stage prize may already
    // have been added by then.
    driver.Advance(0.6);
    EXPECT_GE(data.coins, coins + c.fresh * 100) << "the invitees are paid when the count starts";
    // Long enough for the longest case, which fills three stages before it comes to rest.
    driver.Advance(3.0 * 4);
    EXPECT_FALSE(popUp->countingUp());
    EXPECT_EQ(data.coins, coins + c.coinsGained);
    EXPECT_EQ(popUp->maxFriendsIndex, c.endStage);
    EXPECT_EQ(driver.TextOf("friendsText"), c.endText);
    EXPECT_EQ(HeartsRefilled(), c.heartsRefilled);
    EXPECT_FALSE(driver.IsShown("blockImage"));
    // Once everyone is paid the flag behind the button's claim face has to be down again.
    EXPECT_FALSE(FireStoreInit::IsHavePrizeFromInviteFriends);
    // Only the ids paid now go to the service, once.
    const std::vector<Json> marked = Bodies(kRewarded, sent);
    ASSERT_EQ(marked.size(), 1u);
    ASSERT_EQ(marked[0]["udids"].size(), static_cast<size_t>(c.fresh));
    // Invitees below the rewarded count were paid before, so the first id sent is the one right
    // after them: with 23 rewarded it is "friend-23".
    EXPECT_EQ(marked[0]["udids"][0], "friend-" + std::to_string(c.rewarded));
    const auto& analytics = driver.platform().analytics.Events();
    int invitedEvents = 0;
    for (size_t i = events; i < analytics.size(); ++i) {
      // The comparison adds 1 for a match and 0 otherwise, which gives one event per new invitee
      // in the check below.
      invitedEvents += analytics[i].name == "invited_friend";
    }
    EXPECT_EQ(invitedEvents, c.fresh);
    TearDown();
  }
}

TEST_F(InviteFriendsTest, WithoutNewInviteesTheStageShowsAndNothingIsPaid) {
  // Three rewarded friends are one for stage 0 and two of the three in stage 1, hence "2/3" below.
  http().Answer(kMe, 200, Document(3, 0).dump());
  const int coins = GameData::Instance().coins;
  PopUpInviteFriends* popUp = Open();
  ASSERT_NE(popUp, nullptr);
  driver.Advance(5);
  EXPECT_EQ(popUp->maxFriendsIndex, 1);
  EXPECT_EQ(driver.TextOf("friendsText"), "2/3");
  Node* fill = driver.Find("friendsFillAmount");
  // The bar shows progress by sliding left by its empty part: at 2/3 that is one third of its
  // width, so x is about -width / 3.
  EXPECT_NEAR(fill->anchoredPosition().x, -fill->Width() / 3, 0.5f) << "two thirds full";
  EXPECT_EQ(GameData::Instance().coins, coins);
  EXPECT_EQ(http().CountRequests(kRewarded), 0u);
  EXPECT_FALSE(driver.IsShown("waitingLoder"));
  EXPECT_TRUE(driver.Find("inviteButton")->button()->interactable());
  EXPECT_EQ(driver.TextOf("bubbleCoinText"), "+1000") << "the bubble names the stage prize";
}

TEST_F(InviteFriendsTest, ClosingDuringTheCountBooksTheRestAtOnce) {
  http().Answer(kMe, 200, Document(0, 2).dump());
  http().Answer(kRewarded, 200, "{}");
  const int coins = GameData::Instance().coins;
  PopUpInviteFriends* popUp = Open();
  ASSERT_NE(popUp, nullptr);
  // Still inside the half-second delay, so no coins have been paid when the pop-up closes.
  driver.Advance(0.2);
  popUp->ClosePopUp();
  // Checked without another frame in between: ClosePopUp itself has to book 2 * 100 for the
  // invitees and 300 for the filled first stage before it returns.
  EXPECT_EQ(GameData::Instance().coins, coins + 200 + 300);
  EXPECT_TRUE(HeartsRefilled());
  EXPECT_EQ(http().CountRequests(kRewarded), 1u);
}

TEST_F(InviteFriendsTest, PaidInviteesAreNotPaidAgainOnTheNextOpening) {
  http().Answer(kMe, 200, Document(0, 1).dump());
  http().Answer(kRewarded, 200, "{}");
  PopUpInviteFriends* popUp = Open();
  ASSERT_NE(popUp, nullptr);
  driver.Advance(5);
  popUp->ClosePopUp();
  driver.Advance(1);
  // Read after the first payment, so any difference later can only come from the second opening.
  const int coins = GameData::Instance().coins;
  // The service now holds the invitee as rewarded.
  http().Answer(kMe, 200, Document(1, 0).dump());
  popUp = Open();
  ASSERT_NE(popUp, nullptr);
  driver.Advance(5);
  EXPECT_EQ(GameData::Instance().coins, coins);
  // Still the single request from the first opening; an invitee already marked as rewarded is not
  // sent again.
  EXPECT_EQ(http().CountRequests(kRewarded), 1u);
  EXPECT_EQ(driver.TextOf("friendsText"), "0/3");
}

TEST_F(InviteFriendsTest, AMarkTheServiceMissesIsSentUntilTakenAndNobodyIsPaidTwice) {
  GameData& data = GameData::Instance();
  http().Answer(kMe, 200, Document(0, 2).dump());
  http().Fail(kRewarded);
  PopUpInviteFriends* popUp = Open();
  ASSERT_NE(popUp, nullptr);
  driver.Advance(4);
  popUp->ClosePopUp();
  driver.Advance(0.5);
  const int paid = data.coins;
  EXPECT_EQ(data.invitePaidUdids, (std::vector<std::string>{"friend-0", "friend-1"}));

  // The service still holds them unpaid: the next opening pays nothing.
  popUp = Open();
  ASSERT_NE(popUp, nullptr);
  driver.Advance(4);
  EXPECT_FALSE(popUp->countingUp());
  EXPECT_EQ(data.coins, paid);
  EXPECT_EQ(driver.TextOf("friendsText"), "1/3");
  popUp->ClosePopUp();

  // The mark goes again, waiting longer each time, until it is taken.
  const size_t failed = http().CountRequests(kRewarded);
  EXPECT_GE(failed, 2u);
  http().Answer(kRewarded, 200, "{}");
  driver.Advance(FireStoreInit::kRewardedRetryMaxSeconds);
  EXPECT_TRUE(data.invitePaidUdids.empty());
  const std::vector<Json> marks = Bodies(kRewarded, 0);
  for (const Json& mark : marks) EXPECT_EQ(mark["udids"], (Json{"friend-0", "friend-1"}));
  const size_t taken = http().CountRequests(kRewarded);
  driver.Advance(FireStoreInit::kRewardedRetryMaxSeconds);
  EXPECT_EQ(http().CountRequests(kRewarded), taken) << "nothing more once taken";
}

TEST_F(InviteFriendsTest, TheNextStartSendsTheMarksAnEarlierRunCouldNotDeliver) {
  GameData& data = GameData::Instance();
  data.invitePaidUdids = {"friend-1"};
  struct Case {
    std::string name;
    int status;
    bool keptForLater;
  };
  for (const Case& c : {Case{"refused", 403, true}, Case{"taken", 200, false}}) {
    SCOPED_TRACE(c.name);
    FireStoreInit::ResetForTests();
    http().Answer(kMe, 200, Document(1, 2).dump());
    http().Answer(kRewarded, c.status, "{}");
    const size_t before = http().CountRequests(kRewarded);
    FireStoreInit::CheckIfNeedsToTakePrize();
    driver.Advance(FireStoreInit::kRewardedRetryMaxSeconds);
    EXPECT_EQ(http().CountRequests(kRewarded), before + 1) << "a refusal is not repeated";
    EXPECT_EQ(Bodies(kRewarded, 0).back()["udids"], (Json{"friend-1"}));
    EXPECT_TRUE(FireStoreInit::IsHavePrizeFromInviteFriends) << "friend-2 is still unpaid";
    EXPECT_EQ(!data.invitePaidUdids.empty(), c.keptForLater);
  }
  // Once the service shows an invitee rewarded, the record lets it go.
  data.invitePaidUdids = {"friend-0"};
  http().Answer(kMe, 200, Document(1, 0).dump());
  http().Fail(kRewarded);
  FireStoreInit::ReadInviteFriendsData();
  driver.StepFrames(3);
  EXPECT_TRUE(data.invitePaidUdids.empty());
}

TEST_F(InviteFriendsTest, AFailedReadKeepsTheLoaderAndTheButtonOff) {
  // A read without an answer differs from a 404: the number of friends stays unknown, so the
  // pop-up keeps waiting and does not fall back to the first stage.
  http().Fail(kMe);
  PopUpInviteFriends* popUp = Open();
  ASSERT_NE(popUp, nullptr);
  driver.Advance(2);
  EXPECT_TRUE(driver.IsShown("waitingLoder"));
  EXPECT_FALSE(driver.IsShown("inviteFriendsFill"));
  EXPECT_FALSE(driver.Find("inviteButton")->button()->interactable());
  EXPECT_EQ(FireStoreInit::inviteFriendEvent.Count(), 1u) << "still waiting";
  popUp->ClosePopUp();
  driver.Advance(1);
  EXPECT_EQ(FireStoreInit::inviteFriendEvent.Count(), 0u) << "its listener goes with it";
}

TEST_F(InviteFriendsTest, NoDocumentYetMeansTheFirstStage) {
  // A 404 is a valid answer for a player nobody has joined through yet and counts as zero
  // invitees, which gives "0/1".
  http().Answer(kMe, 404, R"({"error":"no document"})");
  ASSERT_NE(Open(), nullptr);
  driver.Advance(1);
  EXPECT_EQ(driver.TextOf("friendsText"), "0/1");
  EXPECT_EQ(GameData::Instance().invitedFriends, 0);
}

TEST_F(InviteFriendsTest, TheInviteButtonSharesTheLinkMadeOnceARun) {
  http().Answer(kMe, 200, Document(0, 0).dump());
  ASSERT_NE(Open(), nullptr);
  driver.Advance(1);
  auto& links = driver.platform().shortLinks;
  // The failure comes first to show that a failed attempt is not kept as the run's link: the next
  // tap has to ask again.
  links.fail = true;
  ASSERT_TRUE(driver.Tap("inviteButton"));
  driver.StepFrames(2);
  EXPECT_TRUE(driver.platform().share.shared.empty()) << "no link, no share sheet";
  EXPECT_FALSE(LoadingHelper::IsShown());

  links.fail = false;
  ASSERT_TRUE(driver.Tap("inviteButton"));
  // Checked before any frame is stepped, since the link arrives within the next two frames and
  // takes the loader away.
  EXPECT_TRUE(LoadingHelper::IsShown()) << "busy while the link is made";
  driver.StepFrames(2);
  EXPECT_FALSE(LoadingHelper::IsShown());
  // The failed attempt is counted too, so the first usable link is number 2, as the end of the
  // shared text shows.
  ASSERT_EQ(links.made.size(), 2u);
  EXPECT_EQ(links.made.back(), "http://marbleth.test/?udid=headless-device-0001");
  ASSERT_EQ(driver.platform().share.shared.size(), 1u);
  const std::string& text = driver.platform().share.shared[0].second;
  EXPECT_EQ(text, "Come play 'Marbleth' With me :) --> https://l.example.test/2");

  ASSERT_TRUE(driver.Tap("inviteButton"));
  driver.StepFrames(2);
  EXPECT_EQ(links.made.size(), 2u) << "the run's link is reused";
  EXPECT_EQ(driver.platform().share.shared.size(), 2u);
}

// A received link with the state of the run; inviter is what InviteLink should hold afterwards,
// empty when the link must not join.
struct LinkCase {
  std::string url;
  bool firstEnter;
  bool joins;
  std::string inviter;
};

TEST_F(InviteFriendsTest, AReceivedLinkJoinsOnlyAnotherPlayerOnTheFirstRun) {
  // An id may itself contain "=", so only the first one after the key separates the value. The
  // third link carries this device's own id, the fourth arrives on a later run and the fifth has
  // no id. The third also follows a successful join, so the previous inviter must not linger.
  const std::vector<LinkCase> cases = {
      {"http://marbleth.test/?udid=player-a", true, true, "player-a"},
      {"http://marbleth.test/?udid=player-a=b", true, true, "player-a=b"},
      {"http://marbleth.test/?udid=headless-device-0001", true, false, ""},
      {"http://marbleth.test/?udid=player-a", false, false, ""},
      {"http://marbleth.test/", true, false, ""},
  };
  InviteLink::Initialize();
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.url);
    http().ClearRules();
    // The request count grows over the cases, so each one is measured against its own starting
    // value.
    const size_t before = http().CountRequests(kJoin);
    http().Answer(kJoin, 200, "{}");
    GameData::Instance().isFirstEnter = c.firstEnter;
    driver.platform().shortLinks.OpenLink(c.url);
    driver.StepFrames(2);
    EXPECT_EQ(InviteLink::udidInviter, c.inviter);
    ASSERT_EQ(http().CountRequests(kJoin), before + (c.joins ? 1 : 0));
    // The checks below read the latest request, which is a join only if this case sent one.
    if (!c.joins) continue;
    const HttpCall& join = http().requests().back();
    EXPECT_EQ(join.method, "POST");
    EXPECT_EQ(Json::parse(join.body), (Json{{"inviter", c.inviter}}));
    // The join names the inviter in the body, while the joining player is identified by the
    // headers alone; at() throws if a header is absent.
    EXPECT_EQ(join.headers.at(IdentityHeaders::kDeviceIdHeader), "headless-device-0001");
    EXPECT_EQ(join.headers.at(IdentityHeaders::kDeviceSecretHeader).size(), 64u);
  }
}

// One reply to the prize check and whether it should raise the claim face. Only a readable
// document with an unpaid invitee does.
struct PrizeCheckCase {
  std::string name;
  int status;  // 0: no answer
  std::string body;
  bool prize;
};

TEST_F(InviteFriendsTest, ThePrizeCheckAtStartSetsTheClaimFace) {
  const std::vector<PrizeCheckCase> cases = {
      {"one unpaid", 200, Document(2, 1).dump(), true},
      {"all paid", 200, Document(3, 0).dump(), false},
      {"no document", 404, R"({"error":"none"})", false},
      {"no answer", 0, "", false},
      {"not JSON", 200, "<html>", false},
  };
  InviteFriendsButton* button =
      driver.Find("inviteFriendsButton")->GetBehaviour<InviteFriendsButton>();
  ASSERT_NE(button, nullptr);
  for (const PrizeCheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Lowered before each case, so a true value can only come from the check that follows.
    FireStoreInit::IsHavePrizeFromInviteFriends = false;
    if (c.status == 0) {
      http().Fail(kMe);
    } else {
      http().Answer(kMe, c.status, c.body);
    }
    FireStoreInit::CheckIfNeedsToTakePrize();
    driver.StepFrames(3);
    EXPECT_EQ(FireStoreInit::IsHavePrizeFromInviteFriends, c.prize);
    // The two faces exclude each other: the invite face shows exactly when there is no prize.
    EXPECT_EQ(button->inviteShown(), !c.prize);
    EXPECT_EQ(driver.IsShown("claimFace"), c.prize);
  }
  // The last case leaves the invite face showing; tapping it has to open the same pop-up.
  EXPECT_TRUE(driver.Tap("inviteFriendsButton"));
  driver.StepFrames(1);
  EXPECT_NE(dynamic_cast<PopUpInviteFriends*>(popUps->VisiblePopUp()), nullptr);
}

}  // namespace
}  // namespace marbleth

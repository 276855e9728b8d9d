/*
 * Follows a push grant from its message data to the player's balance. A message adds to the static
 * coins and hints counters and raises isNeedToOpenNotification on GameHelper; the next time the
 * level map shows, the pop-up pays everything waiting, clears the counters and displays the sum.
 * Payment happens on opening, so the collect button only closes the pop-up. The last test covers
 * copying the push token, which depends on the connection state.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "online/GameHelper.h"
#include "online/PushMessageController.h"
#include "progression/PopUpSettings.h"
#include "rewards/PopUpNotification.h"
#include "tests/progression/LevelMapFixture.h"

namespace marbleth {
namespace {

using Data = std::map<std::string, std::string>;

// Push grants reach the game through the platform's push service and are
// paid by the collect pop-up the next time the level map shows.
class PushMessageControllerTest : public LevelMapFixture {
 protected:
  // The counters are static and outlive a test, so they are cleared before the map loads; a
  // leftover grant could otherwise be paid during set-up. GameHelper is fetched only after LoadMap
  // and must exist before messages are delivered.
  void SetUp() override {
    LevelMapFixture::SetUp();
    PushMessageController::coins = 0;
    PushMessageController::hints = 0;
    MakeDataBase(3);
    LoadMap();
    helper = GameHelper::Instance();
    ASSERT_NE(helper, nullptr);
    PushMessageController::InitializeNotification();
    driver.Step();
  }
  // fetchPushToken is static too and would otherwise stay set after this test's driver is gone.
  void TearDown() override {
    PushMessageController::coins = 0;
    PushMessageController::hints = 0;
    PopUpSettings::fetchPushToken = nullptr;
    LevelMapFixture::TearDown();
  }

  // Goes through the platform's push service, then steps a frame so that the message has been
  // handled on return.
  void Send(const Data& data) {
    driver.platform().push.Deliver(data);
    driver.Step();
  }
  // Leaves the level map and comes back to it.
  void VisitLevelMap() {
    Go(Screens::luckyWheel);
    Go(Screens::levels);
  }
  // Null means that no collect pop-up is in the scene, which several tests expect.
  PopUpNotification* Collect() {
    Node* node = driver.Find("PopUpNotification");
    return node ? node->GetBehaviour<PopUpNotification>() : nullptr;
  }

  GameHelper* helper = nullptr;
};

TEST_F(PushMessageControllerTest, OnlyWholeAmountsOfTheTwoTypesCount) {
  struct Case {
    Data data;
    int coins, hints;
    bool flagged;
  };
  // An amount must be digits only and fit an int: a sign, a fraction, a leading space or
  // 99999999999, which is above 2147483647, makes the message count for nothing. Neither the
  // counters nor the flag may change then.
  const std::vector<Case> cases = {
      {{{"type", "coins"}, {"data", "50"}}, 50, 0, true},
      {{{"type", "hints"}, {"data", "5"}}, 0, 5, true},
      {{{"type", "gems"}, {"data", "5"}}, 0, 0, false},
      {{{"data", "5"}}, 0, 0, false},
      {{}, 0, 0, false},
      {{{"type", "coins"}}, 0, 0, false},
      {{{"type", "coins"}, {"data", "ten"}}, 0, 0, false},
      {{{"type", "coins"}, {"data", "-5"}}, 0, 0, false},
      {{{"type", "coins"}, {"data", "2.5"}}, 0, 0, false},
      {{{"type", "coins"}, {"data", " 5"}}, 0, 0, false},
      {{{"type", "coins"}, {"data", "99999999999"}}, 0, 0, false},
  };
  for (const Case& c : cases) {
    // Grants add up, so without this reset the 50 coins of the first case would show up in the
    // later ones.
    PushMessageController::coins = 0;
    PushMessageController::hints = 0;
    helper->isNeedToOpenNotification = false;
    PushMessageController::OnMessageReceived(c.data);
    const std::string label = c.data.count("data") ? c.data.at("data") : "(none)";
    EXPECT_EQ(PushMessageController::coins, c.coins) << label;
    EXPECT_EQ(PushMessageController::hints, c.hints) << label;
    EXPECT_EQ(helper->isNeedToOpenNotification, c.flagged) << label;
  }
}

TEST_F(PushMessageControllerTest, TwoGrantsArePaidTogetherOnceAtTheNextLevelMapVisit) {
  // The balance before the grants is the baseline; 50 + 25 must raise it by exactly 75.
  const int coins = GameData::Instance().coins;
  Send({{"type", "coins"}, {"data", "50"}});
  Send({{"type", "coins"}, {"data", "25"}});
  EXPECT_EQ(PushMessageController::coins, 75);
  EXPECT_EQ(Collect(), nullptr) << "it opens when the level map shows again";

  VisitLevelMap();
  PopUpNotification* popUp = Collect();
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(GameData::Instance().coins, coins + 75) << "credited when it opens";
  EXPECT_EQ(driver.TextOf("AmountText"), "75");
  EXPECT_EQ(driver.TextOf("mainImage"), "<sprite name=\"" + popUp->coinSprite + "\">");
  EXPECT_EQ(driver.TextOf("notification_collect_popup_button"), "COLLECT");
  // Counters and flag are cleared as the pop-up opens, which is what keeps the second visit below
  // from paying again.
  EXPECT_EQ(PushMessageController::coins, 0);
  EXPECT_FALSE(helper->isNeedToOpenNotification);

  ASSERT_TRUE(driver.Tap("collectButton"));
  // Leaves time for the pop-up to close and be removed before it is looked up again.
  driver.Advance(0.5);
  EXPECT_EQ(Collect(), nullptr);
  VisitLevelMap();
  EXPECT_EQ(Collect(), nullptr);
  EXPECT_EQ(GameData::Instance().coins, coins + 75) << "paid once";
}

TEST_F(PushMessageControllerTest, HintsAloneShowTheHintsPicture) {
  const int hints = GameData::Instance().freeHintsAmount;
  Send({{"type", "hints"}, {"data", "5"}});
  VisitLevelMap();
  PopUpNotification* popUp = Collect();
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(GameData::Instance().freeHintsAmount, hints + 5);
  EXPECT_EQ(driver.TextOf("AmountText"), "5");
  EXPECT_EQ(driver.TextOf("mainImage"), "<sprite name=\"" + popUp->hintsSprite + "\">");
}

TEST_F(PushMessageControllerTest, GrantsAndADueBonusArePaidInOnePopUp) {
  GameData& data = GameData::Instance();
  // Both bonuses are marked as due by hand, so no days have to pass. With the 50 pushed coins they
  // make 100 + 100 + 50 = 250, shown next to the 3 hints as "250 + 3".
  data.retentionNotificationObjects[4].isNeedToTake = true;  // day 7: 100, repeats
  data.retentionNotificationObjects[1].isNeedToTake = true;  // day 1: 100, once
  const int coins = data.coins;
  const int hints = data.freeHintsAmount;
  Send({{"type", "coins"}, {"data", "50"}});
  Send({{"type", "hints"}, {"data", "3"}});
  VisitLevelMap();
  PopUpNotification* popUp = Collect();
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(data.coins, coins + 250);
  EXPECT_EQ(data.freeHintsAmount, hints + 3);
  EXPECT_EQ(driver.TextOf("AmountText"), "250 + 3");
  EXPECT_EQ(driver.TextOf("mainImage"), "<sprite name=\"" + popUp->coinHintsSprite + "\">");
  // Taking a bonus clears its due mark. Only the one-time bonus is also marked as taken, so the
  // repeating one can fall due again.
  EXPECT_FALSE(data.retentionNotificationObjects[4].isNeedToTake);
  EXPECT_FALSE(data.retentionNotificationObjects[4].isTookBonus) << "day 7 can come again";
  EXPECT_TRUE(data.retentionNotificationObjects[1].isTookBonus) << "day 1 never again";
}

TEST_F(PushMessageControllerTest, TheVersionLabelCopiesTheTokenOnlyWhenOnline) {
  ASSERT_TRUE(PopUpSettings::fetchPushToken);
  std::vector<std::string> copied;
  // The token arrives through a callback, so a frame is stepped before the result is checked.
  auto fetch = [&] {
    PopUpSettings::fetchPushToken([&](const std::string& token) { copied.push_back(token); });
    driver.Step();
  };
  helper->internetState = InternetState::noInternet;
  fetch();
  EXPECT_TRUE(copied.empty());
  // Internet access alone is enough here; the game's own API need not be reachable.
  helper->internetState = InternetState::noApiYeaInternet;
  fetch();
  EXPECT_EQ(copied, std::vector<std::string>{"headless-push-token"});
  driver.platform().push.token.clear();
  fetch();
  // The size stays at 1 from the earlier copy, so this fetch added nothing.
  EXPECT_EQ(copied.size(), 1u) << "an empty token is not copied";
}

}  // namespace
}  // namespace marbleth

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "presentation/Utilities.h"
#include "rewards/CoinController.h"
#include "rewards/CounterAnimations.h"
#include "rewards/StarController.h"
#include "tests/progression/MainMenuFixture.h"

namespace marbleth {
namespace {

TEST(CounterAnimationsTest, CoinSharesAlwaysAddUpToTheReward) {
  struct Case {
    int64_t amount;
    size_t coins;
    int64_t bulkShare;
  };
  // From 18 on, 18 bulk coins share the amount evenly and the remainder flies as single coins. 100
  // gives 18 coins of 5 (90) plus 10 of 1, which is 28 coins; 1000 gives 18 of 55 (990) plus 10.
  // Below 18 each coin is worth 1.
  const Case cases[] = {{1, 1, 1},   {17, 17, 1}, {18, 18, 1},  {19, 19, 1},
                        {25, 25, 1}, {36, 18, 2}, {100, 28, 5}, {1000, 28, 55}};
  for (const Case& c : cases) {
    const std::vector<int64_t> shares = CounterAnimations::CoinShares(c.amount);
    EXPECT_EQ(shares.size(), c.coins) << c.amount;
    EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), int64_t{0}), c.amount) << c.amount;
    EXPECT_EQ(shares.front(), c.bulkShare) << c.amount;
    // The min keeps the start inside the vector when there are fewer than 18 shares; the range is
    // then empty and the check passes.
    EXPECT_TRUE(std::all_of(shares.begin() + std::min<size_t>(18, shares.size()), shares.end(),
                            [](int64_t s) { return s == 1; }))
        << c.amount;
  }
  // These stand outside the table because front() must not be called on an empty vector.
  EXPECT_TRUE(CounterAnimations::CoinShares(0).empty());
  EXPECT_TRUE(CounterAnimations::CoinShares(-5).empty());
}

class FlyingRewardsTest : public MainMenuFixture {
 protected:
  void SetUp() override {
    MainMenuFixture::SetUp();
    // One database has to exist before the menu loads; the star test also writes to its entry 0.
    GameData::Instance().levelsDataBase.resize(1);
    LoadMenu();
    start = menu->mainCanvas->CreateChild("rewardSpot");
    start->SetFixed({0.5f, 0.5f}, {100, 100}, {0, -300});
    driver.Step();
  }

  void FlyCoins(int64_t amount) {
    // The record is raised first, as a real reward would be, and the flight is only the display of
    // it. The counter text does not move until coins land.
    GameData::Instance().coins += static_cast<int>(amount);
    Utilities::Animation(menu->flyingCoinTemplate, start, menu->mainCanvas, menu->coinAnimTarget,
                         amount);
  }

  size_t Count(const std::string& effect) {
    const auto& effects = driver.platform().audio.effects;
    return static_cast<size_t>(std::count(effects.begin(), effects.end(), effect));
  }

  Node* start = nullptr;
};

TEST_F(FlyingRewardsTest, CoinsLeaveTogetherAndTheCounterCatchesUpAsTheyArrive) {
  FlyCoins(25);
  std::vector<Node*> coins = driver.FindAll("flyingCoin");
  ASSERT_EQ(coins.size(), 25u);
  for (Node* coin : coins) {
    EXPECT_EQ(coin->localScale(), (Vec3{1.5f, 1.5f, 1.5f}));
    const Vec2 at = coin->WorldRect().Center();
    EXPECT_NEAR(at.x, start->WorldRect().Center().x, 0.01);
    EXPECT_NEAR(at.y, start->WorldRect().Center().y, 0.01);
  }
  EXPECT_EQ(driver.TextOf("coinText"), "100") << "the booked coins show only as they land";

  // Nothing may land in 0.95 s. The next step reaches 1.75 s, just past the longest flight, and
  // the last 0.25 s lets the landed pictures disappear.
  driver.Advance(0.95);
  EXPECT_EQ(driver.TextOf("coinText"), "100") << "no coin is faster than a second";
  EXPECT_EQ(Count("reward_anim"), 0u);

  driver.Advance(0.8);  // every flight is done by 1.7 s
  EXPECT_EQ(driver.TextOf("coinText"), "125");
  EXPECT_EQ(Count("reward_anim"), 25u);
  driver.Advance(0.25);
  EXPECT_TRUE(driver.FindAll("flyingCoin").empty());
}

TEST_F(FlyingRewardsTest, ACoinLandsOnItsTarget) {
  FlyCoins(1);
  Node* coin = driver.Find("flyingCoin");
  ASSERT_NE(coin, nullptr);
  Vec2 last{};
  // Stops in the frame of the landing sound, with last holding the position one step earlier. The
  // coin can still be read then, because it is removed a little later. The 5 s limit ends the loop
  // if no coin ever lands.
  while (Count("reward_anim") == 0 && driver.engine().time() < 5) {
    last = coin->WorldRect().Center();
    driver.Step();
  }
  const Vec2 target = menu->coinAnimTarget->WorldRect().Center();
  EXPECT_NEAR(coin->WorldRect().Center().x, target.x, 0.5);
  EXPECT_NEAR(coin->WorldRect().Center().y, target.y, 0.5);
  // The coin must still have been short of the target one step before, so it truly travelled
  // there.
  EXPECT_GT(std::abs(last.x - target.x) + std::abs(last.y - target.y), 0.f);
}

TEST_F(FlyingRewardsTest, ACounterRefreshedDuringAFlightNeverShowsMoreThanThePlayerOwns) {
  // 36 coins fly as 18 coins of 2; the counter is refreshed after `before`
  // of them have landed (its own activation or the menu's refresh), and
  // `spent` coins may go in between.
  struct Case {
    const char* name;
    double refreshAt;
    int spent;
  };
  const Case cases[] = {
      {"before any coin lands", 0.0, 0},
      {"half way through the flight", 1.35, 0},
      {"after spending some while they fly", 0.5, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameData::Instance().coins = 100;
    menu->UpdateCoins();
    FlyCoins(36);
    driver.Advance(c.refreshAt);
    GameData::Instance().coins -= c.spent;
    Node* counter = driver.Find("coinsCounter");
    counter->SetActive(false);
    counter->SetActive(true);
    const std::string owned = std::to_string(GameData::Instance().coins);
    EXPECT_EQ(driver.TextOf("coinText"), owned);
    while (!driver.FindAll("flyingCoin").empty() && driver.engine().time() < 100) {
      driver.Step();
      ASSERT_LE(std::stoll(driver.TextOf("coinText")), GameData::Instance().coins);
    }
    EXPECT_EQ(driver.TextOf("coinText"), owned) << "it stays right without a new refresh";
  }
}

TEST_F(FlyingRewardsTest, AStarCounterRefreshedDuringAFlightStaysAtTheStarsEarned) {
  GameData::Instance().levelsDataBase[0].stars = 5;
  Utilities::StarAnimation(menu->flyingStarTemplate, start, menu->mainCanvas, menu->starAnimTarget,
                           1);
  driver.Find("starsCounter")->SetActive(false);
  driver.Find("starsCounter")->SetActive(true);
  EXPECT_EQ(driver.TextOf("starText"), "5");
  driver.Advance(1.5);
  EXPECT_EQ(Count("star"), 1u);
  EXPECT_EQ(driver.TextOf("starText"), "5");
}

TEST_F(FlyingRewardsTest, NineThousandNineHundredNinetyNineAndOneMoreShowTenK) {
  GameData::Instance().coins = 9999;
  menu->UpdateCoins();
  EXPECT_EQ(driver.TextOf("coinText"), "9,999");
  FlyCoins(1);
  driver.Advance(1.8);
  EXPECT_EQ(driver.TextOf("coinText"), "10K");
}

TEST_F(FlyingRewardsTest, OneStarFliesToTheStarCounter) {
  GameData::Instance().levelsDataBase[0].stars = 4;
  // Toggling makes the counter show the 4 stars set above. The later change to 5 must then appear
  // only through the landing star, between 1.3 s and 1.45 s.
  driver.Find("starsCounter")->SetActive(false);
  driver.Find("starsCounter")->SetActive(true);
  EXPECT_EQ(driver.TextOf("starText"), "4");
  GameData::Instance().levelsDataBase[0].stars = 5;
  Utilities::StarAnimation(menu->flyingStarTemplate, start, menu->mainCanvas, menu->starAnimTarget,
                           1);
  ASSERT_EQ(driver.FindAll("flyingStar").size(), 1u);
  driver.Advance(1.3);
  EXPECT_EQ(driver.TextOf("starText"), "4");
  driver.Advance(0.15);
  EXPECT_EQ(driver.TextOf("starText"), "5");
  EXPECT_EQ(Count("star"), 1u);
  driver.Advance(0.25);
  EXPECT_TRUE(driver.FindAll("flyingStar").empty());
}

TEST_F(FlyingRewardsTest, NothingFliesForNoRewardOrAMissingTemplate) {
  FlyCoins(0);
  Utilities::Animation("noSuchTemplate", start, menu->mainCanvas, menu->coinAnimTarget, 5);
  EXPECT_TRUE(driver.FindAll("flyingCoin").empty());
}

TEST_F(FlyingRewardsTest, FlyingPicturesGoWithTheScene) {
  FlyCoins(5);
  driver.engine().LoadSceneAsync(2);
  driver.StepFrames(2);
  // Longer than any coin flight, so a landing that survived the scene change would have raised the
  // text above 105.
  driver.Advance(2);
  EXPECT_TRUE(driver.FindAll("flyingCoin").empty());
  EXPECT_EQ(driver.TextOf("coinText"), "105") << "the new counter shows the record";
}

}  // namespace
}  // namespace marbleth

/*
 * Checks the social entries of the store overlay: which are offered, where they stand, and that
 * each pays its coins once. A tap opens the network's page at once, while the coins, the analytics
 * event and the collected mark are checked after a short delay. The tests therefore let time run
 * after a tap before they look at the results, and a collected entry is gone from the store from
 * then on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rewards/StoreScreen.h"
#include "tests/progression/MainMenuFixture.h"

namespace marbleth {
namespace {

// The node names of the four entries. Adding "Button" to one gives the name of its button.
const std::vector<std::string> kEntries = {"facebookLike", "instagramFollow", "tikTokFollow",
                                           "youtubeSuscribe"};

// The store overlay's social entries on the main menu.
class StoreScreenTest : public MainMenuFixture {
 protected:
  void OpenStore() {
    menu->OpenStore();
    driver.Advance(0.3);
  }

  // Goes through the names in the order of kEntries, so the result says which entries are shown
  // but nothing about their order on screen.
  std::vector<std::string> ShownEntries() {
    std::vector<std::string> shown;
    for (const std::string& name : kEntries) {
      if (driver.IsShown(name)) shown.push_back(name);
    }
    return shown;
  }

  int Count(const std::string& event) {
    const auto names = driver.platform().analytics.Names();
    return static_cast<int>(std::count(names.begin(), names.end(), event));
  }
};

// Instagram has an empty address and TikTok none at all; both are left out. YouTube's address is a
// path without a host, and that is enough to be offered.
TEST_F(StoreScreenTest, ANetworkWithoutAnAddressIsNeverOffered) {
  FireStoreData::Instance().socialLinks = {
      {"facebook", "https://social.example/fb"}, {"instagram", ""}, {"youtube", "/social/youtube"}};
  LoadMenu();
  OpenStore();
  EXPECT_EQ(ShownEntries(), (std::vector<std::string>{"facebookLike", "youtubeSuscribe"}));
  EXPECT_EQ(driver.TextOf("facebookLikeMainText"), "100");
  EXPECT_EQ(driver.TextOf("storeTitle"), "STORE");
  // The shown rows close up under the title, inside the screen.
  const Rect title = driver.Find("storeTitle")->WorldRect();
  const Rect first = driver.Find("facebookLike")->WorldRect();
  const Rect second = driver.Find("youtubeSuscribe")->WorldRect();
  // The y axis points up and y is a rectangle's lower edge, so y plus height is the top. Each
  // row's top must not rise above the lower edge of what stands over it, and the last row must not
  // fall below 0.
  EXPECT_LE(first.y + first.height, title.y);
  EXPECT_LE(second.y + second.height, first.y);
  EXPECT_GE(second.y, 0.f);
  EXPECT_GE(first.x, 0.f);
  EXPECT_LE(first.x + first.width, 1080.f);
}

// The row and its button both react to a tap. The second tap comes before the first one's payment,
// so the page opens twice, but coins, event and sound must each come once.
TEST_F(StoreScreenTest, TwoQuickTapsOpenThePageTwiceAndPayOnce) {
  LoadMenu();
  OpenStore();
  GameData& data = GameData::Instance();
  const int coins = data.coins;
  ASSERT_TRUE(driver.Tap("instagramFollow"));
  ASSERT_TRUE(driver.Tap("instagramFollowButton"));
  EXPECT_EQ(data.coins, coins) << "paid a tenth of a second later";
  driver.Advance(0.2);
  EXPECT_EQ(data.coins, coins + 100);
  EXPECT_TRUE(data.isInstagramPrizeCollect);
  EXPECT_EQ(driver.platform().urlOpener.opened,
            (std::vector<std::string>(2, "http://marbleth.test/social/instagram")));
  EXPECT_EQ(Count("click_instagram"), 1);
  EXPECT_FALSE(driver.IsShown("instagramFollow"));
  const auto& effects = driver.platform().audio.effects;
  EXPECT_EQ(std::count(effects.begin(), effects.end(), "social_media_reward"), 1);
}

TEST_F(StoreScreenTest, AfterAllFourTheStoreOffersNone) {
  LoadMenu();
  OpenStore();
  const int coins = GameData::Instance().coins;
  for (const std::string& name : kEntries) {
    ASSERT_TRUE(driver.Tap(name + "Button")) << name;
    // Longer than the tenth of a second before payment, so each reward has arrived before the next
    // tap.
    driver.Advance(0.2);
  }
  EXPECT_EQ(GameData::Instance().coins, coins + 400);
  // Closing and opening again shows that the empty list comes from the stored marks, not just from
  // rows hidden after their taps.
  menu->CloseStore();
  OpenStore();
  EXPECT_TRUE(ShownEntries().empty());
  const std::vector<std::pair<StoreScreen::Social, std::string>> events = {
      {StoreScreen::Social::facebook, "click_facebook"},
      {StoreScreen::Social::instagram, "click_instagram"},
      {StoreScreen::Social::tiktok, "click_tiktok"},
      {StoreScreen::Social::youtube, "click_youtube"}};
  for (const auto& [network, event] : events) {
    EXPECT_TRUE(StoreScreen::Collected(network)) << event;
    EXPECT_EQ(Count(event), 1) << event;
  }
}

}  // namespace
}  // namespace marbleth

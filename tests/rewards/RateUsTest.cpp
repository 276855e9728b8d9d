#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "online/IdentityHeaders.h"
#include "online/LoadingHelper.h"
#include "rewards/FlowingRateUs.h"
#include "rewards/PopUpRateUs.h"
#include "rewards/RateUsStars.h"
#include "rewards/RateUsView.h"
#include "tests/progression/LevelMapFixture.h"

namespace marbleth {
namespace {

using Json = nlohmann::json;

constexpr const char* kRatings = "http://marbleth.test/ratings";

// The rating pop-up, the strip above the level map and the review step on
// the headless platform (its review prompt answers with `review().answer`).
class RateUsTest : public LevelMapFixture {
 protected:
  // The level data and the server's reply are prepared before any test calls LoadMap.
  void SetUp() override {
    LevelMapFixture::SetUp();
    LevelsDataBase& db = MakeDataBase(3);
    db.questionSolved = 3;
    http().Answer(kRatings, 200, R"({"stars":5})");
  }

  ScriptedHttp& http() { return driver.platform().http; }
  RecordingReview& review() { return driver.platform().review; }

  // The 0.3 seconds let the pop-up finish opening. The result is null when nothing, or another
  // kind of pop-up, is visible, so callers check it first.
  PopUpRateUs* OpenPopUp(float seconds) {
    popUps->OpenRateUs(seconds);
    driver.Advance(0.3);
    return dynamic_cast<PopUpRateUs*>(popUps->VisiblePopUp());
  }

  // Counts the events for one particular number of stars. Parameter values are text, so the number
  // is compared in its written form.
  int RateUsEvents(int stars) {
    int count = 0;
    for (const auto& event : driver.platform().analytics.Events()) {
      if (event.name != "rate_us") continue;
      for (const auto& [name, value] : event.parameters) {
        if (name == "count" && value == std::to_string(stars)) ++count;
      }
    }
    return count;
  }

  // Returns the bodies sent to the ratings address, oldest first, which makes back() the latest. A
  // body that is not valid JSON throws and fails the test.
  std::vector<Json> Ratings() {
    std::vector<Json> sent;
    for (const HttpCall& call : http().requests()) {
      if (call.url == kRatings) sent.push_back(Json::parse(call.body));
    }
    return sent;
  }
};

struct SubmitCase {
  int stars;
  bool review;
};

// Submitting marks the player as having rated and reports the stars whatever their number. With 4
// or 5 stars the review prompt follows, and only then is a rating sent to the server.
TEST_F(RateUsTest, SubmittingRecordsTheRatingAndHighOnesGoOnToTheReview) {
  const std::vector<SubmitCase> cases = {{1, false}, {2, false}, {3, false}, {4, true}, {5, true}};
  LoadMap();
  // The prompt answers 4 for each case, including the one where 5 stars were tapped. The final
  // check for 4 thus shows that the server gets the prompt's rating, not the pop-up's.
  review().answer = {true, 4, "nice clues"};
  for (const SubmitCase& c : cases) {
    SCOPED_TRACE(c.stars);
    GameData::Instance().isRateUs = false;
    const int requests = review().requests;
    const size_t sent = Ratings().size();
    PopUpRateUs* popUp = OpenPopUp(0);
    ASSERT_NE(popUp, nullptr);
    EXPECT_FALSE(driver.Find("submitButton")->button()->interactable()) << "no stars yet";
    ASSERT_TRUE(driver.Tap("rateUsStar" + std::to_string(c.stars)));
    EXPECT_EQ(popUp->starAmount, c.stars);
    // Child 0 of a star is its filled picture. After a tap on star 3, stars 1 to 3 have alpha 1
    // and stars 4 and 5 have 0.
    for (int n = 1; n <= 5; ++n) {
      EXPECT_FLOAT_EQ(RateUsStars::Star(popUp->starAnimator, n)->Child(0)->canvasGroup()->alpha(),
                      n <= c.stars ? 1.f : 0.f);
    }
    ASSERT_TRUE(driver.Tap("submitButton"));
    EXPECT_TRUE(GameData::Instance().isRateUs);
    EXPECT_EQ(RateUsEvents(c.stars), 1);
    EXPECT_EQ(driver.IsShown("loader"), c.review);
    // The prompt answers some frames after the tap, so requests, closing and sending are checked
    // only after these.
    driver.StepFrames(3);
    EXPECT_EQ(review().requests, requests + (c.review ? 1 : 0));
    EXPECT_TRUE(popUp->isClosing());
    EXPECT_EQ(Ratings().size(), sent + (c.review ? 1 : 0));
    // Lets the closing animation end, so that the next case opens its pop-up on a free screen.
    driver.Advance(0.5);
  }
  const Json last = Ratings().back();
  EXPECT_EQ(last, (Json{{"stars", 4}, {"comment", "nice clues"}}));
  const HttpCall& call = http().requests().back();
  EXPECT_EQ(call.method, "POST");
  EXPECT_EQ(call.headers.at(IdentityHeaders::kDeviceIdHeader), "headless-device-0001");
  EXPECT_EQ(call.headers.at(IdentityHeaders::kDeviceSecretHeader).size(), 64u);
}

// An empty sent means that no rating request may go out. storePage says whether the store page is
// expected instead.
struct ReviewCase {
  std::string name;
  ReviewOutcome answer;
  bool storePage;
  std::optional<Json> sent;
};

TEST_F(RateUsTest, TheReviewOutcomeDecidesWhatIsSentOrOpened) {
  const std::string longComment(1200, 'a');
  // The limit is 1000 bytes, and the two-byte é takes up bytes 1000 and 1001. Cutting at exactly
  // 1000 would leave half a character, which is invalid UTF-8, so the whole character goes and 999
  // bytes remain.
  const std::string accented = std::string(999, 'b') + "\xC3\xA9";  // 1001 bytes, é at the cut
  const std::vector<ReviewCase> cases = {
      {"rated with a comment", {true, 5, "great"}, false, Json{{"stars", 5}, {"comment", "great"}}},
      {"rated without a comment", {true, 2, ""}, false, Json{{"stars", 2}}},
      {"a long comment is cut",
       {true, 3, longComment},
       false,
       Json{{"stars", 3}, {"comment", std::string(1000, 'a')}}},
      {"never inside a character",
       {true, 3, accented},
       false,
       Json{{"stars", 3}, {"comment", std::string(999, 'b')}}},
      {"closed without a rating", {true, 0, ""}, false, std::nullopt},
      {"the prompt cannot show", {false, 0, ""}, true, std::nullopt},
  };
  LoadMap();
  for (const ReviewCase& c : cases) {
    SCOPED_TRACE(c.name);
    review().answer = c.answer;
    const size_t sent = Ratings().size();
    const size_t opened = driver.platform().urlOpener.opened.size();
    // Puts the player back to unrated, since the case before has submitted a rating.
    GameData::Instance().isRateUs = false;
    ASSERT_NE(OpenPopUp(0), nullptr);
    ASSERT_TRUE(driver.Tap("rateUsStar5"));
    ASSERT_TRUE(driver.Tap("submitButton"));
    driver.StepFrames(3);
    const std::vector<Json> ratings = Ratings();
    // The size is asserted before back() is read, which would be undefined on an empty list. A
    // prompt that was shown but closed with 0 stars sends nothing and opens nothing; one that
    // could not be shown leads to the store page.
    ASSERT_EQ(ratings.size(), sent + (c.sent ? 1 : 0));
    if (c.sent) {
      EXPECT_EQ(ratings.back(), *c.sent);
    }
    const auto& urls = driver.platform().urlOpener.opened;
    ASSERT_EQ(urls.size(), opened + (c.storePage ? 1 : 0));
    if (c.storePage) {
      EXPECT_EQ(urls.back(), "http://marbleth.test/store/android");
    }
    driver.Advance(0.5);
  }
}

TEST_F(RateUsTest, TheWayOutAppearsAfterTheOpenersDelay) {
  LoadMap();
  PopUpRateUs* popUp = OpenPopUp(2.5f);
  ASSERT_NE(popUp, nullptr);
  EXPECT_FLOAT_EQ(popUp->secToExitApear, 2.5f);
  EXPECT_FALSE(popUp->canClosePopUp);
  // OpenPopUp has already used 0.3 seconds, so this reaches 2.2, still below the 2.5 asked for.
  // The next 0.5 reach 2.7, and both ways out are there.
  driver.Advance(1.9);
  EXPECT_FALSE(driver.IsShown("exitButton"));
  EXPECT_FALSE(driver.IsShown("notThanksButton"));
  driver.Advance(0.5);
  EXPECT_TRUE(driver.IsShown("exitButton"));
  EXPECT_TRUE(driver.IsShown("notThanksButton"));
  ASSERT_TRUE(driver.Tap("notThanksButton"));
  EXPECT_TRUE(popUp->isClosing());
  EXPECT_FALSE(GameData::Instance().isRateUs) << "no thanks records nothing";
}

TEST_F(RateUsTest, TheBackKeyClosesThePopUpWithoutARatingEvenBeforeTheWayOutShows) {
  LoadMap();
  PopUpRateUs* popUp = OpenPopUp(2.5f);
  ASSERT_NE(popUp, nullptr);
  ASSERT_TRUE(driver.Tap("rateUsStar4"));  // chosen, not submitted
  driver.PressKey("Escape");
  EXPECT_TRUE(popUp->isClosing());
  EXPECT_FALSE(GameData::Instance().isRateUs);
  EXPECT_EQ(RateUsEvents(4), 0);
  EXPECT_EQ(review().requests, 0);
  driver.Advance(0.5);
  EXPECT_EQ(popUps->VisiblePopUp(), nullptr);
}

// The row is mirrored by position: star 1 has the largest x instead of the smallest. Star 3 stands
// at 0 in both layouts, because the row is centred on it.
TEST_F(RateUsTest, TheStarRowIsMirroredForARightToLeftSystemLanguageOnly) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"Hebrew", true}, {"Arabic", true}, {"English", false}, {"German", false}};
  LoadMap();
  for (const auto& [language, mirrored] : cases) {
    SCOPED_TRACE(language);
    // Set before the pop-up opens, and each case opens a new one, so no layout is carried over
    // from another language.
    driver.platform().device.systemLanguage = language;
    PopUpRateUs* popUp = OpenPopUp(0);
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->mirrored(), mirrored);
    const float first = RateUsStars::Star(popUp->starAnimator, 1)->anchoredPosition().x;
    const float last = RateUsStars::Star(popUp->starAnimator, 5)->anchoredPosition().x;
    EXPECT_EQ(first > last, mirrored) << "star 1 at the right in a mirrored row";
    EXPECT_FLOAT_EQ(RateUsStars::Star(popUp->starAnimator, 3)->anchoredPosition().x, 0.f);
    popUp->ClosePopUp();
    driver.Advance(0.5);
  }
}

// Three stars on the strip are not recorded as a rating. The strip goes away, is switched off for
// this menu, and the pop-up asks again, without the review prompt.
TEST_F(RateUsTest, ALowRatingOnTheMapStripOpensThePopUpInstead) {
  LoadMap();
  ASSERT_TRUE(driver.IsShown("rateUsMenu"));
  EXPECT_EQ(driver.TextOf("rateUsMenuText"), "HAVING FUN?");
  ASSERT_TRUE(driver.Tap("rateUsMenuStar3"));
  driver.Advance(0.3);
  EXPECT_FALSE(driver.IsShown("rateUsMenu"));
  EXPECT_FALSE(GameData::Instance().isRateUs);
  EXPECT_FALSE(menu->canOpenRateUsMenu);
  EXPECT_NE(dynamic_cast<PopUpRateUs*>(popUps->VisiblePopUp()), nullptr);
  EXPECT_EQ(review().requests, 0);
}

TEST_F(RateUsTest, AHighRatingOnTheMapStripRunsTheReviewAndTheStripStaysAway) {
  LoadMap();
  ASSERT_TRUE(driver.Tap("rateUsMenuStar5"));
  EXPECT_TRUE(GameData::Instance().isRateUs);
  EXPECT_EQ(RateUsEvents(5), 1);
  EXPECT_TRUE(LoadingHelper::IsShown()) << "the game-wide overlay while the prompt is up";
  driver.StepFrames(3);
  EXPECT_FALSE(LoadingHelper::IsShown());
  EXPECT_EQ(review().requests, 1);
  EXPECT_FALSE(driver.IsShown("rateUsMenu"));
  EXPECT_EQ(Ratings().size(), 1u);
  EXPECT_EQ(popUps->VisiblePopUp(), nullptr);
  EXPECT_TRUE(menu->canOpenRateUsMenu) << "not closed by hand";
  // Leaving and returning gives the strip another chance to appear. canOpenRateUsMenu is still
  // true at this point, so it is isRateUs that keeps the strip away.
  Go(Screens::celebs);
  Go(Screens::levels);
  EXPECT_FALSE(driver.IsShown("rateUsMenu")) << "a rated player is not asked again";
}

TEST_F(RateUsTest, ClosingAStripKeepsItAwayForTheMenusLife) {
  LoadMap();
  ASSERT_TRUE(driver.Tap("rateUsMenuClose"));
  EXPECT_FALSE(driver.IsShown("rateUsMenu"));
  EXPECT_FALSE(menu->canOpenRateUsMenu);
  // Here the player has not rated, so the cleared canOpenRateUsMenu alone must stop the strip on
  // the return to the map.
  Go(Screens::celebs);
  Go(Screens::levels);
  EXPECT_FALSE(driver.IsShown("rateUsMenu"));

  // A question screen's strip fades out and clears its own switch.
  Node* strip = RateUsView::BuildStrip(menu->mainCanvas, "rateUsBack", true);
  // The strip is built directly on the menu's canvas, without opening a question screen. The true
  // passed to BuildStrip arrives as isGameplay, which decides which of the two menu switches
  // closing clears.
  auto* flowing = strip->GetBehaviour<FlowingRateUs>();
  ASSERT_NE(flowing, nullptr);
  EXPECT_TRUE(flowing->isGameplay);
  flowing->CloseClick();
  // The node is deactivated once its fade has ended, so time has to pass before ActiveSelf is
  // checked.
  driver.Advance(0.5);
  EXPECT_FALSE(menu->canOpenRateUsGamePlay);
  EXPECT_FALSE(strip->ActiveSelf());
}

}  // namespace
}  // namespace marbleth

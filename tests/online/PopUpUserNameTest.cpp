/*
 * Checks the player name from typed text to stored value: which characters are kept, which names
 * are refused, how random names are built, and how the pop-up ties these together. The rules are
 * tested as plain functions first, then through a real menu with simulated typing and taps. Text
 * is filtered while it is typed, turned to upper case when the field is left, and judged only on
 * confirmation. UserNamesData keeps state between tests, so it is reset around each use.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "online/LeaderBoardView.h"
#include "online/PopUpUserName.h"
#include "online/UserNameRules.h"
#include "online/UserNamesData.h"
#include "tests/progression/MainMenuFixture.h"

namespace marbleth {
namespace {

// A small stand-in for the shipped "names" resource (whose words a tools
// test checks against the rules).
std::string NamesFixture() {
  // The mixed letter case is deliberate: the tests expect only a-z in the words, so "Brave" and
  // "Comet" pass only if the generator lowers them.
  return R"({"first_word": ["Brave", "calm", "swift"], "second_word": ["otter", "Comet"]})";
}

TEST(UserNameRulesTest, OnlyTheAllowedCharactersStayWhateverIsTypedOrPasted) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  const Case cases[] = {
      {"Jo!", "Jo!"},
      {"Jo\xD0\x96!", "Jo!"},                        // a Cyrillic letter goes at once
      {"ZO\xF0\x9F\x98\x80\xC3\x89", "ZO\xC3\x89"},  // so does an emoji; É stays
      {"a b_c|1?@#$%^&*()+", "a b_c|1?@#$%^&*()+"},
      {"tab\there", "tabhere"},
      {"<script>", "script"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UserNameRules::Filter(c.typed), c.kept) << c.typed;
  }
}

TEST(UserNameRulesTest, ShortAndBlockedNamesAreRefused) {
  using V = UserNameRules::Verdict;
  EXPECT_EQ(UserNameRules::Check(""), V::TooShort);
  EXPECT_EQ(UserNameRules::Check("A"), V::TooShort);
  // Five characters are typed, but only the A counts towards the minimum of two.
  EXPECT_EQ(UserNameRules::Check("  A  "), V::TooShort) << "spaces do not count";
  EXPECT_EQ(UserNameRules::Check("AB"), V::Accepted);
  EXPECT_EQ(UserNameRules::Check("BIGSHITTER"), V::Blocked) << "inside a longer name";
  EXPECT_EQ(UserNameRules::Check("ShIt"), V::Blocked) << "any letter case";
  EXPECT_EQ(UserNameRules::Check("ENCUL\xC3\x89"), V::Blocked) << "accented letters too";
  // Guards the word list itself: an entry that the filter would change could never match text that
  // has already been filtered.
  for (const std::string& word : UserNameRules::badWords) {
    EXPECT_EQ(word, UserNameRules::ToLower(word)) << "entries are lower case";
    EXPECT_EQ(UserNameRules::Filter(word), word) << word << " could never be typed";
  }
  // Letters outside ASCII take two bytes in UTF-8, so upper-casing has to change the second one:
  // C3 A9 becomes C3 89, and C3 B1 becomes C3 91.
  EXPECT_EQ(UserNameRules::ToUpper("zo\xC3\xA9_\xC3\xB1"), "ZO\xC3\x89_\xC3\x91");
}

TEST(UserNamesDataTest, RandomNamesAreTwoLowerCaseWordsAndThreeDigits) {
  TestDriver driver;
  UserNamesData::ResetForTests();
  driver.platform().textResources.resources["names"] = NamesFixture();
  const std::regex form("[a-z]+_[a-z]+[0-9]{3}");
  for (int i = 0; i < 20; ++i) {
    const std::string name = UserNamesData::GenerateRandomNamePopUp();
    EXPECT_TRUE(std::regex_match(name, form)) << name;
  }
  // Resetting again makes the next name start from a fresh state, with the resource gone.
  UserNamesData::ResetForTests();
  driver.platform().textResources.resources.clear();
  EXPECT_TRUE(
      std::regex_match(UserNamesData::GenerateRandomNamePopUp(), std::regex("player[0-9]{3}")))
      << "without the resource a name still comes";
  UserNamesData::ResetForTests();
}

class PopUpUserNameTest : public MainMenuFixture {
 protected:
  // The templates and the names resource are registered before the menu loads, so they are there
  // when the pop-up is opened.
  void SetUp() override {
    MainMenuFixture::SetUp();
    UserNamesData::ResetForTests();
    LeaderBoardView::RegisterTemplates();
    driver.platform().textResources.resources["names"] = NamesFixture();
    LoadMenu();
  }
  void TearDown() override {
    UserNamesData::ResetForTests();
    MainMenuFixture::TearDown();
  }
  // Gives null if the pop-up that opens is of another type. The step lets it run a frame before a
  // test touches its field.
  PopUpUserName* Open() {
    auto* popUp = dynamic_cast<PopUpUserName*>(popUps->OpenUserNamePopUp());
    driver.Step();
    return popUp;
  }
  std::string Field() { return driver.Find("userNameText")->textInput()->text(); }
};

TEST_F(PopUpUserNameTest, TypingIsFilteredAndLeavingTheFieldTurnsItUpperCase) {
  GameData::Instance().userName = "OLD";
  PopUpUserName* popUp = Open();
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(Field(), "OLD");
  // The Cyrillic letter is dropped during typing, leaving "jo!"; the end of typing then makes it
  // "JO!".
  ASSERT_TRUE(driver.Type("userNameText", "jo\xD0\x96!"));
  EXPECT_EQ(Field(), "JO!");
}

TEST_F(PopUpUserNameTest, RefusedNamesShowTheErrorAndKeepThePopUpOpen) {
  PopUpUserName* popUp = Open();
  // One name for each refusal: " x " has a single character that counts, and the other contains a
  // blocked word.
  for (const char* name : {" x ", "the fuck"}) {
    SCOPED_TRACE(name);
    driver.Type("userNameText", name);
    EXPECT_FALSE(driver.IsShown("placeHolderBG")) << "typing hides it";
    // Cleared after typing so that the list holds only what the tap on the button plays.
    driver.platform().audio.effects.clear();
    driver.Tap("okButton");
    EXPECT_TRUE(driver.IsShown("placeHolderBG"));
    EXPECT_EQ(driver.platform().audio.effects, std::vector<std::string>{"error"});
    EXPECT_EQ(popUps->VisiblePopUp(), popUp);
  }
  EXPECT_EQ(GameData::Instance().userName, "default");
}

TEST_F(PopUpUserNameTest, EnterConfirmsAndStoresTheUpperCaseNameOnceWithTheEvent) {
  Open();
  driver.Type("userNameText", "  kim ", TestDriver::TypingEnd::Submit);
  // Half a second gives the pop-up time to close before the check that none is visible.
  driver.Advance(0.5);
  EXPECT_EQ(GameData::Instance().userName, "  KIM ") << "stored untrimmed";
  EXPECT_TRUE(GameData::Instance().isEnterLeaderBoard);
  EXPECT_EQ(popUps->VisiblePopUp(), nullptr);
  const auto events = driver.platform().analytics.Names();
  EXPECT_EQ(std::count(events.begin(), events.end(), "leader_board_open"), 1);

  // A second round with a new name replaces the stored one, but the event count stays at 1.
  Open();
  driver.Type("userNameText", "lee", TestDriver::TypingEnd::Submit);
  driver.Advance(0.5);
  EXPECT_EQ(GameData::Instance().userName, "LEE");
  const auto again = driver.platform().analytics.Names();
  EXPECT_EQ(std::count(again.begin(), again.end(), "leader_board_open"), 1) << "only the first";
}

TEST_F(PopUpUserNameTest, TheDiceFillsARandomName) {
  Open();
  EXPECT_TRUE(driver.Tap("diceButton"));
  // The generated name stays in lower case here, because no typing has ended in the field to turn
  // it to upper case.
  EXPECT_TRUE(std::regex_match(Field(), std::regex("[a-z]+_[a-z]+[0-9]{3}"))) << Field();
}

}  // namespace
}  // namespace marbleth

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/Utf8.h"
#include "content/GameData.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "platform/headless/RecordingServices.h"
#include "platform/headless/TestDriver.h"
#include "presentation/ArabicShaper.h"
#include "presentation/Languagecontroller.h"
#include "presentation/Utilities.h"

namespace marbleth {
namespace {

using LC = Languagecontroller;

size_t CountPlaceholders(const std::string& text) {
  size_t count = 0;
  // Moves on by 3, the length of "{0}", so that each placeholder is counted once.
  for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + 3)) {
    ++count;
  }
  return count;
}

class LanguagecontrollerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GameData is one shared instance, so it is reset on both sides: the test starts from
    // defaults, and its language does not reach the next one.
    GameData::ResetForTests();
    Node* node = driver.engine().sceneRoot()->CreateChild("Label");
    label = node->AddText();
  }
  void TearDown() override { GameData::ResetForTests(); }

  void UseLanguage(int language) { GameData::Instance().currentLanguage = language; }

  TestDriver driver;
  Text* label = nullptr;
};

// ------------------------------------------------------------ the table

TEST_F(LanguagecontrollerTest, EveryKeyHasTwelveTextsWithTheSamePlaceholders) {
  std::set<std::string_view> names;
  // Without this an empty key list would pass, as the loop would have nothing to check.
  ASSERT_GT(LC::AllKeys().size(), 100u);
  for (const LC::Key& key : LC::AllKeys()) {
    EXPECT_TRUE(names.insert(key.name).second) << "duplicate key " << key.name;
    // Compares addresses: FindKey must return this very row, not one with equal texts.
    EXPECT_EQ(LC::FindKey(key.name), key.texts);
    const LanguageTexts& texts = *key.texts;
    for (int language = 0; language < kLanguageCount; ++language) {
      const char* text = texts[static_cast<size_t>(language)];
      // ASSERT, not EXPECT: the checks below would read through the null pointer.
      ASSERT_NE(text, nullptr) << key.name << " column " << language;
      EXPECT_STRNE(text, "") << key.name << " column " << language;
      // English, column 0, sets the number of placeholders; a translation without one would lose
      // the number, and one with an extra would show it twice.
      EXPECT_EQ(CountPlaceholders(text), CountPlaceholders(texts[0]))
          << key.name << " column " << language << ": " << text;
      // Utf8ToCodePoints puts U+FFFD in place of bytes it cannot decode, so finding one means the
      // table text is damaged.
      EXPECT_EQ(Utf8ToCodePoints(text).find(U'\uFFFD'), std::u32string::npos)
          << key.name << " column " << language << " is not valid UTF-8";
    }
  }
  EXPECT_EQ(LC::FindKey("no_such_key"), nullptr);
}

TEST_F(LanguagecontrollerTest, FixedRowsAndLanguageCodesStandAsGiven) {
  const std::vector<std::string> codes = {"en", "fr", "de", "es", "pt", "ru",
                                          "pl", "it", "he", "ar", "ja", "in"};
  for (int i = 0; i < kLanguageCount; ++i) EXPECT_EQ(LC::language_code[i], codes[i]);

  EXPECT_STREQ(LC::luckyspin_refill_hearts[0], "REFILL ") << "the English text keeps its space";
  EXPECT_STREQ(LC::luckyspin_refill_hearts[1], "RECHARGER");
  // The Arabic text begins with a combining mark in the table; the Localize test checks that it is
  // gone on screen.
  EXPECT_EQ(FirstCodePoint(LC::settings_reset_game_no_button[9]), U'\u064B');
  EXPECT_STREQ(LC::champions_quiz_complete_info[10], "今日はさらに{0}の質問をしてください！");
  EXPECT_STREQ(LC::champions_quiz_unlock_description[0],
               "YOU CAN NOW ENTER THE CHAMPIONS QUIZ! \nPLAY {0} MYSTERY QUESTIONS A DAY! ");
  EXPECT_STREQ(LC::level_title[8], "שלב");
}

TEST_F(LanguagecontrollerTest, TheTwoLanguageEntriesOfSettingsDifferInEveryLanguage) {
  for (int i = 0; i < kLanguageCount; ++i) {
    EXPECT_STRNE(LC::settings_interface_language[i], LC::settings_content_language[i])
        << LC::language_code[i];
  }
}

TEST_F(LanguagecontrollerTest, CountsTakeArabicIndicDigitsOnlyInArabic) {
  struct Case {
    int language;
    std::string text;
    std::string shown;
  };
  // Languages 0 and 8 are left alone; 9 swaps the digits and keeps the slash, point and letter.
  const Case cases[] = {
      {0, "3/10", "3/10"},           {8, "3/10", "3/10"}, {9, "3/10", "\u0663/\u0661\u0660"},
      {9, "1.2K", "\u0661.\u0662K"}, {9, "", ""},
  };
  for (const Case& c : cases) {
    UseLanguage(c.language);
    EXPECT_EQ(LC::LocalDigits(c.text), c.shown) << c.language << " " << c.text;
  }
  UseLanguage(9);
  EXPECT_EQ(LC::LocalDigits(int64_t{-25}), "-\u0662\u0665");
}

// ------------------------------------------------------------ FixRTLNumbers

TEST_F(LanguagecontrollerTest, FixRTLNumbersReversesDigitAndLatinRunsInHebrew) {
  struct Case {
    std::string in, out;
  };
  // Digits, basic Latin letters, brackets, point and question mark form a run that is reversed
  // whole: "1.5" gives "5.1" and "(5)" gives ")5(". Space, comma, colon, newline and other letters
  // end a run, so "12:30" gives "21:03", not "03:21". In "1,000" the runs "1" and "000" read the
  // same both ways.
  const std::vector<Case> cases = {
      {"שלב 12", "שלב 21"},
      {"(5)", ")5("},
      {"ABC DEF", "CBA FED"},
      {"7", "7"},
      {"a", "a"},
      {"איסוף x3", "איסוף 3x"},
      {"12:30", "21:03"},
      {"1,000", "1,000"},
      {"1.5", "5.1"},
      {"HELLO?", "?OLLEH"},
      {"25 מטבעות חינם, 10 נוספים", "52 מטבעות חינם, 01 נוספים"},
      {"נחשו 12\nשאלות", "נחשו 21\nשאלות"},
      {"ÉCOLE", "ÉELOC"},  // an accented letter is not kept, and stays whole
      {"", ""},
  };
  UseLanguage(LC::kHebrew);
  for (const Case& c : cases) EXPECT_EQ(LC::FixRTLNumbers(c.in), c.out) << c.in;

  // Arabic is among them: its numbers are handled by shaping, not here.
  for (int language : {0, 1, 5, LC::kArabic, 10, 11}) {
    UseLanguage(language);
    for (const Case& c : cases) EXPECT_EQ(LC::FixRTLNumbers(c.in), c.in) << language;
  }
}

TEST_F(LanguagecontrollerTest, ReverseStringReversesCharactersNotBytes) {
  EXPECT_EQ(LC::ReverseString("abc"), "cba");
  // Hebrew letters take two bytes in UTF-8, so turning the bytes around would break them.
  EXPECT_EQ(LC::ReverseString("שלב 1"), "1 בלש");
  EXPECT_EQ(LC::ReverseString(""), "");
}

// ------------------------------------------------------------ text elements

TEST_F(LanguagecontrollerTest, LocalizeAppliesEachLanguagesTreatment) {
  // Both are set beforehand, so that a treatment that changes them can be told from one that
  // leaves them.
  label->SetRightToLeft(true);
  label->SetCharacterSpacing(5);
  UseLanguage(0);
  LC::Localize(*label, LC::level_title, " 3");
  EXPECT_EQ(label->text(), "LEVEL 3");
  EXPECT_FALSE(label->rightToLeft()) << "a left-to-right language switches it off";
  EXPECT_EQ(label->characterSpacing(), 5) << "spacing is only reset for Hebrew";

  UseLanguage(LC::kHebrew);
  LC::Localize(*label, LC::level_title, " 12");
  EXPECT_EQ(label->text(), "שלב 12") << "Localize itself fixes no digits";
  EXPECT_TRUE(label->rightToLeft());
  EXPECT_EQ(label->characterSpacing(), 0);
  // The step a caller adds for Hebrew: FixRTLNumbers turns 12 into 21, and a second call would
  // turn it back.
  label->SetText(LC::FixRTLNumbers(label->text()));
  EXPECT_EQ(label->text(), "שלב 21");

  label->SetRightToLeft(true);
  UseLanguage(LC::kArabic);
  LC::Localize(*label, LC::level_title, " 12");
  EXPECT_FALSE(label->rightToLeft()) << "shaped Arabic is already in display order";
  EXPECT_EQ(label->text(), ArabicShaper().Shape("مستوى 12"));
  EXPECT_EQ(label->text().find("12"), std::string::npos) << "digits are Arabic-Indic";

  UseLanguage(LC::kArabic);
  LC::Localize(*label, LC::settings_reset_game_no_button);
  EXPECT_NE(FirstCodePoint(label->text()), U'\u064B') << "the leading mark is not shown";

  UseLanguage(10);
  LC::Localize(*label, LC::settings_title);
  EXPECT_EQ(label->text(), "設定");
  EXPECT_FALSE(label->rightToLeft());
}

TEST_F(LanguagecontrollerTest, APlatformsOwnArabicShaperTakesOverFromTheGames) {
  PassthroughArabicShaper platformShaper;
  Platform::Get().arabicShaper = &platformShaper;
  UseLanguage(LC::kArabic);
  LC::ShowInLanguage(*label, "مستوى");
  Platform::Get().arabicShaper = nullptr;
  EXPECT_EQ(label->text(), "مستوى") << "the platform's drawing shapes it";
}

TEST_F(LanguagecontrollerTest, LocalizeOnANodeTreatsItsTextAndSkipsANodeWithout) {
  UseLanguage(LC::kHebrew);
  LC::Localize(label->node(), LC::settings_title);
  EXPECT_EQ(label->text(), LC::settings_title[LC::kHebrew]);
  EXPECT_TRUE(label->rightToLeft());
  Node* bare = driver.engine().sceneRoot()->CreateChild("Bare");
  // A node without text does not get one, and the null node below is accepted too.
  LC::Localize(bare, LC::settings_title);
  EXPECT_EQ(bare->text(), nullptr);
  LC::Localize(nullptr, LC::settings_title);
}

TEST_F(LanguagecontrollerTest, LanguageOutsideTheTableReadsEnglish) {
  // Valid columns are 0 to 11; a number outside them falls back to column 0.
  for (int language : {-1, 12, 99}) {
    UseLanguage(language);
    LC::Localize(*label, LC::settings_title);
    EXPECT_EQ(label->text(), "SETTINGS") << language;
    EXPECT_EQ(LC::Lookup(LC::share_text), LC::share_text[0]);
  }
  UseLanguage(11);
  EXPECT_EQ(LC::Lookup(LC::settings_title), "PENGATURAN") << "the table itself has 12 columns";
}

TEST_F(LanguagecontrollerTest, LocalizeWithNumberMiddlePlacesTheNumberAndFixesIt) {
  struct Case {
    int language;
    std::string text;
    bool rightToLeft;
  };
  const std::vector<Case> cases = {
      {0, "PLAY 12 MORE QUESTIONS TODAY!!", false},
      {3, "¡JUEGA 12 PREGUNTAS MÁS HOY!!", false},
      {LC::kHebrew, "נחשו 21 שאלות נוספות היום!!", true},
      {LC::kArabic, ArabicShaper().Shape("العب 12 أسئلة أخرى اليوم!!"), false},
      {10, "今日はさらに12の質問をしてください！!", false},
  };
  for (const Case& c : cases) {
    UseLanguage(c.language);
    // Starts with the opposite direction, so the call has to set it in both cases.
    label->SetRightToLeft(!c.rightToLeft);
    // The number fills {0}, the "!" is appended and the language's treatment is applied: the
    // Hebrew 12 becomes 21 with no separate call to FixRTLNumbers.
    LC::LocalizeWithNumberMiddle(*label, LC::champions_quiz_complete_info, "!", 12);
    EXPECT_EQ(label->text(), c.text) << c.language;
    EXPECT_EQ(label->rightToLeft(), c.rightToLeft) << c.language;
  }
  UseLanguage(0);
  LC::LocalizeWithNumberMiddle(*label, LC::champions_quiz_unlock_description, "", 3);
  EXPECT_EQ(label->text(),
            "YOU CAN NOW ENTER THE CHAMPIONS QUIZ! \nPLAY 3 MYSTERY QUESTIONS A DAY! ");
  // Both placeholders take the number; a text without one comes back unchanged.
  EXPECT_EQ(LC::FormatNumber("{0} and {0}", -4), "-4 and -4");
  EXPECT_EQ(LC::FormatNumber("no number", 4), "no number");
}

TEST_F(LanguagecontrollerTest, ShowInLanguageTreatsContentTexts) {
  UseLanguage(LC::kHebrew);
  // Takes a ready text in place of a table row and, unlike Localize, fixes the runs itself: VIP 10
  // becomes PIV 01.
  LC::ShowInLanguage(*label, "שלב VIP 10");
  EXPECT_EQ(label->text(), "שלב PIV 01");
  EXPECT_TRUE(label->rightToLeft());

  UseLanguage(LC::kArabic);
  LC::ShowInLanguage(*label, "مستوى 2");
  EXPECT_EQ(label->text(), ArabicShaper().Shape("مستوى 2"));
  EXPECT_FALSE(label->rightToLeft());

  UseLanguage(1);
  LC::ShowInLanguage(*label, "Niveau 2 (VIP)");
  EXPECT_EQ(label->text(), "Niveau 2 (VIP)");
  EXPECT_FALSE(label->rightToLeft());
}

// ------------------------------------------------------------ languages

TEST_F(LanguagecontrollerTest, SystemLanguageMapsToItsInterfaceLanguage) {
  struct Case {
    const char* name;
    int index;
  };
  // Names match by exact case, so "german" gives 0. Indonesian gives 0 too, although the table has
  // a column 11 for it.
  const std::vector<Case> cases = {
      {"English", 0},   {"French", 1},     {"German", 2},  {"Spanish", 3}, {"Portuguese", 4},
      {"Russian", 5},   {"Polish", 6},     {"Italian", 7}, {"Hebrew", 8},  {"Arabic", 9},
      {"Japanese", 10}, {"Indonesian", 0}, {"Chinese", 0}, {"Dutch", 0},   {"Unknown", 0},
      {"", 0},          {"german", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LC::LanguageForSystemLanguage(c.name), c.index) << c.name;
    driver.platform().device.systemLanguage = c.name;
    EXPECT_EQ(Utilities::GetPlayerPhoneSystemLanguage(), c.index) << c.name;
  }
}

TEST_F(LanguagecontrollerTest, CurrentLangStringCoversElevenLanguages) {
  const std::vector<std::string> codes = {"en", "fr", "de", "es", "pt", "ru",
                                          "pl", "it", "he", "ar", "ja"};
  for (int i = 0; i < static_cast<int>(codes.size()); ++i) {
    UseLanguage(i);
    EXPECT_EQ(Utilities::GetCurrentLangString(), codes[static_cast<size_t>(i)]);
  }
  // 11 is a table column, but this function gives "en" for it, where LanguageCode gives "in".
  for (int language : {11, 12, -1}) {
    UseLanguage(language);
    EXPECT_EQ(Utilities::GetCurrentLangString(), "en") << language;
  }
}

TEST_F(LanguagecontrollerTest, LanguageCodeKeepsIndonesianAndFallsBackToEnglish) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "en"}, {8, "he"}, {10, "ja"}, {11, "in"}, {12, "en"}, {-1, "en"}, {1000, "en"}};
  for (const auto& [language, code] : cases) {
    EXPECT_EQ(LC::LanguageCode(language), code) << language;
  }
}

TEST_F(LanguagecontrollerTest, FirstRunTakesTheSystemLanguageOnce) {
  driver.platform().device.systemLanguage = "German";
  GameData& data = GameData::Instance();
  // Needs both isFirstEnter set and no level databases; it then stores the column for German, 2.
  EXPECT_TRUE(LC::ChooseFirstRunLanguage());
  EXPECT_EQ(data.currentLanguage, 2);
  EXPECT_EQ(data.currentDataBase, 0) << "the content database waits for the player's choice";

  // Japanese would give 10, so a language still at 2 shows that the later calls changed nothing.
  driver.platform().device.systemLanguage = "Japanese";
  data.isFirstEnter = false;
  EXPECT_FALSE(LC::ChooseFirstRunLanguage()) << "a returning player keeps the language";
  EXPECT_EQ(data.currentLanguage, 2);

  data.isFirstEnter = true;
  data.levelsDataBase.emplace_back();
  EXPECT_FALSE(LC::ChooseFirstRunLanguage()) << "a record with content is no first run";
  EXPECT_EQ(data.currentLanguage, 2);
}

}  // namespace
}  // namespace marbleth

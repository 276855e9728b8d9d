/*
 * Checks the figures of the statistics pop-up through a running menu: a test fills GameData, Show
 * loads the menu and opens the pop-up, and the texts are read back by node name. The data has to
 * be set before Show, because nothing in these tests refreshes an open pop-up. ProgressText is
 * also tried on plain StatisticsFigures, without a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/Languagecontroller.h"
#include "progression/PopUpStatistics.h"
#include "tests/progression/SettingsFixture.h"

namespace marbleth {
namespace {

namespace fx = settings_fixture;

class PopUpStatisticsTest : public MainMenuFixture {
 protected:
  void Show() {
    LoadMenu();
    popUps->OpenStatisticsPopup();
    driver.Advance(0.25);
  }
  std::string Amount(const std::string& figure) { return driver.TextOf(figure + "Amount"); }
};

TEST_F(PopUpStatisticsTest, ShowsTheFiguresOfTheCurrentDataBaseOnly) {
  GameData& data = GameData::Instance();
  LevelsDataBase other;
  other.dataBase = 0;
  // A second database with all 10 of its questions solved. If it leaked into the sums, the totals
  // would read 130 and 55 instead of 120 and 45.
  other.levelProgresses = {fx::Level(1, 10, 10, LevelState::done)};
  data.levelsDataBase = {other, fx::DataBaseWithProgress(2)};
  data.currentDataBase = 2;
  data.totalHintUsed = 7;
  data.totalFails = 12;
  Show();

  EXPECT_EQ(driver.TextOf("totalQuestionsLabel"), "TOTAL QUESTIONS");
  EXPECT_EQ(driver.TextOf("levelsCompletedLabel"), "LEVELS COMPLETED");
  EXPECT_EQ(driver.TextOf("statisticsBackText"), "BACK");
  // Progress is 45 / 120 = 37.5 percent, and 120 - 45 = 75 questions are unsolved. One level
  // counts as completed, since only level 1 of the fixture has the done state.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"totalQuestions", "120"}, {"solved", "45"},   {"unsolved", "75"},
      {"gameProgress", "37.5"},  {"hintsUsed", "7"}, {"fails", "12"},
      {"levelsCompleted", "1"}};
  for (const auto& [figure, value] : expected) EXPECT_EQ(Amount(figure), value) << figure;

  ASSERT_TRUE(driver.Tap("statisticsBackButton"));
  EXPECT_EQ(popUps->openPopUpsCounter, 0);
}

TEST_F(PopUpStatisticsTest, ProgressHasOneDecimalAndADashWithoutQuestions) {
  struct Case {
    int total, solved;
    const char* text;
  };
  // 1 of 3 rounds down to 33.3 and 2 of 3 rounds up to 66.7. A whole percentage keeps its decimal,
  // and a total of 0 gives the dash because there is nothing to divide by.
  for (const Case& c : {Case{120, 45, "37.5"}, Case{3, 1, "33.3"}, Case{3, 2, "66.7"},
                        Case{7, 7, "100.0"}, Case{9, 0, "0.0"}, Case{0, 0, "-"}}) {
    StatisticsFigures figures;
    figures.totalQuestions = c.total;
    figures.solved = c.solved;
    EXPECT_EQ(figures.ProgressText(), c.text) << c.solved << " of " << c.total;
  }
}

TEST_F(PopUpStatisticsTest, ADataBaseWithoutQuestionsShowsZerosAndADash) {
  GameData::Instance().currentDataBase = 6;  // nothing loaded for it
  Show();
  EXPECT_EQ(Amount("totalQuestions"), "0");
  EXPECT_EQ(Amount("unsolved"), "0");
  EXPECT_EQ(Amount("gameProgress"), "-");
}

TEST_F(PopUpStatisticsTest, HebrewFiguresReadLeftToRightInARightToLeftText) {
  GameData& data = GameData::Instance();
  data.levelsDataBase = {fx::DataBaseWithProgress(8)};
  data.currentDataBase = 8;
  data.currentLanguage = 8;
  Show();
  Node* progress = driver.Find("gameProgressAmount");
  EXPECT_TRUE(progress->text()->rightToLeft());
  // The same 45 of 120 as in the first test: 37.5 with its characters back to front.
  EXPECT_EQ(progress->text()->text(), "5.73") << "pre-reversed for the right-to-left layout";
  EXPECT_EQ(driver.TextOf("totalQuestionsLabel"),
            Languagecontroller::Lookup(Languagecontroller::settings_statistics_total_questions, 8));
}

}  // namespace
}  // namespace marbleth

/*
 * Builds small level databases and checks which emoji pictures their clues name and which files
 * get warmed up. CluePictures and PictureCatalog keep static state, so a test must leave both
 * reset for the next one, which the fixture's TearDown does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PictureCatalog.h"
#include "presentation/CluePictures.h"

namespace marbleth {
namespace {

using Names = std::vector<std::string>;

LevelProgress Level(const std::vector<std::string>& clues) {
  LevelProgress level;
  for (const std::string& clue : clues) {
    QuestionProgress question;
    question.questionText = clue;
    level.levels.push_back(question);
  }
  return level;
}

LevelsDataBase DataBaseOf(int id, const std::vector<std::vector<std::string>>& levels) {
  LevelsDataBase db;
  db.dataBase = id;
  for (const auto& clues : levels) db.levelProgresses.push_back(Level(clues));
  return db;
}

class CluePicturesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CluePictures::Reset();
    PictureCatalog::Clear();
  }
};

TEST_F(CluePicturesTest, NamesEveryClueElementOnceInLevelOrder) {
  // The empty element in the middle, the repeats of 1F600 and 1F525 and the empty clue give no
  // name.
  const LevelsDataBase db = DataBaseOf(0, {{"😀,🔥", "❤️,,😀"}, {"🔥,🐶"}, {""}});
  EXPECT_EQ(CluePictures::Names(db), (Names{"1F600", "1F525", "2764-FE0F", "1F436"}));
}

TEST_F(CluePicturesTest, EachDatabaseIsWarmedUpOncePerRun) {
  std::vector<std::vector<std::string>> asked;
  PictureCatalog::SetSiteFiles({"emoji/1f600.png", "emoji/1f525.png", "emoji/1f436.png"});
  // The lambda fills a local by reference, so it must not be called after this test returns.
  PictureCatalog::SetWarmer([&](const std::vector<std::string>& files) { asked.push_back(files); });
  const LevelsDataBase english = DataBaseOf(0, {{"😀,🔥"}});
  const LevelsDataBase french = DataBaseOf(1, {{"🐶,😀"}});
  CluePictures::WarmUp(english);
  CluePictures::WarmUp(english);
  CluePictures::WarmUp(french);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], (Names{"emoji/1f600.png", "emoji/1f525.png"}));
  // 1f600.png is asked for again: repeats are left out within a database, not across databases.
  EXPECT_EQ(asked[1], (Names{"emoji/1f436.png", "emoji/1f600.png"}));
}

}  // namespace
}  // namespace marbleth

#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Utf8.h"
#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "core/Gameplay.h"
#include "core/GameplayView.h"
#include "platform/headless/TestDriver.h"
#include "presentation/Utilities.h"
#include "progression/MainMenuController.h"
#include "progression/MainMenuView.h"
#include "tests/core/KeyboardTaps.h"

namespace marbleth {

// The question screen inside the real main menu, over fresh records with one
// content database. `CatAndDogLevel` is a level in progress whose two
// questions are "CAT" and "DOG", each on a keyboard of its letters and
// "XYZQRSW". A test fills the database, then calls `LoadMenu`; `OpenQuestion`
// enters a question of the first level as the menu does. `Base` is the
// GoogleTest base (::testing::TestWithParam<...> for a table of cases).
template <class Base = ::testing::Test>
class MenuLevelFixture : public Base {
 public:
  void SetUp() override {
    GameData::ResetForTests();
    FireStoreData::ResetForTests();
    GameData& data = GameData::Instance();
    // No finger hint unless a test asks for it.
    data.isFingerTutorial = true;
    data.levelsDataBase.assign(1, LevelsDataBase());
  }

  void TearDown() override {
    GameData::ResetForTests();
    FireStoreData::ResetForTests();
  }

  // Level 1, in progress, with the questions CAT and DOG, each with
  // `lifeNum` hearts.
  static LevelProgress CatAndDogLevel(int lifeNum = GameConsts::LIFE_NUM) {
    LevelProgress level;
    level.levelNum = 1;
    level.levelState = LevelState::progress;
    for (const char* answer : {"CAT", "DOG"}) {
      QuestionProgress q;
      q.answer = answer;
      q.letters = Utf8ToCharArray(std::string(answer) + "XYZQRSW");
      q.lettersColorState =
          std::vector<ColorLetterState>(q.letters->size(), ColorLetterState::white);
      q.lifeNum = lifeNum;
      level.levels.push_back(q);
    }
    return level;
  }

  // Loads the main-menu scene with the question screen's templates and runs
  // its first frame.
  void LoadMenu() {
    GameplayView::RegisterTemplates();
    driver.engine().RegisterScene(2, &MainMenuView::BuildScene);
    driver.engine().LoadSceneAsync(2);
    driver.Step();
    driver.Step();
    menu = MainMenuController::instance;
    ASSERT_NE(menu, nullptr);
  }

  // Enters question `question` of the first level through the menu.
  void OpenQuestion(int question) {
    menu->currentLevelIndex = 0;
    menu->currentCelebIndex = question;
    menu->GoToScreen(Screens::gamePlay);
    driver.Advance(0.5);
    ASSERT_NE(Gameplay::Instance, nullptr);
  }

  // Taps a free keyboard key for every letter of `keys`, in order.
  void Press(const std::string& keys) { keyboard_taps::Type(driver, *Gameplay::Instance, keys); }

  QuestionProgress& Question(int level, int i) {
    return Utilities::GetCurrentDataBase()
        ->levelProgresses[static_cast<size_t>(level)]
        .levels[static_cast<size_t>(i)];
  }

  TestDriver driver;
  MainMenuController* menu = nullptr;
};

}  // namespace marbleth

#include <gtest/gtest.h>

#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "core/Gameplay.h"
#include "core/GameplayStubs.h"
#include "core/GameplayView.h"
#include "core/Letter.h"
#include "core/PopUpOutOfHearts.h"
#include "core/Utf8.h"
#include "platform/Image.h"
#include "platform/headless/TestDriver.h"
#include "presentation/Utilities.h"
#include "progression/MainMenuController.h"
#include "progression/MainMenuView.h"
#include "progression/PopUpManager.h"

namespace marbleth {
namespace {

// The question screen inside the real main menu: entered through the menu,
// its pop-ups through the pop-up manager, its solve on the menu's counters.
class GameplayInMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameData::ResetForTests();
    FireStoreData::ResetForTests();
    GameplayStubs::Reset();
    GameData& data = GameData::Instance();
    data.isFingerTutorial = true;
    data.levelsDataBase.assign(1, LevelsDataBase());
    LevelProgress level;
    level.levelNum = 1;
    level.levelState = LevelState::progress;
    for (const char* answer : {"CAT", "DOG"}) {
      QuestionProgress q;
      q.answer = answer;
      q.letters = Utf8ToCharArray(std::string(answer) + "XYZQRSW");
      q.lettersColorState =
          std::vector<ColorLetterState>(q.letters->size(), ColorLetterState::white);
      level.levels.push_back(q);
    }
    data.levelsDataBase[0].levelProgresses.push_back(level);
    GameplayView::RegisterTemplates();
    driver_.engine().RegisterScene(2, &MainMenuView::BuildScene);
    driver_.engine().LoadSceneAsync(2);
    driver_.Step();
    driver_.Step();
    menu_ = MainMenuController::instance;
    ASSERT_NE(menu_, nullptr);
  }
  void TearDown() override {
    GameplayStubs::Reset();
    GameData::ResetForTests();
    FireStoreData::ResetForTests();
  }

  void Open(int question) {
    menu_->currentLevelIndex = 0;
    menu_->currentCelebIndex = question;
    menu_->GoToScreen(Screens::gamePlay);
    driver_.Advance(0.5);
  }

  void Press(const std::string& keys) {
    for (char32_t c : Utf8ToCodePoints(keys)) {
      Letter* found = nullptr;
      for (Letter* key : Gameplay::Instance->keyboardObjects) {
        if (key->GetLetter() == CodePointToUtf8(c) && key->IsKeyBoard() && key->IsPressable()) {
          found = key;
          break;
        }
      }
      ASSERT_NE(found, nullptr);
      ASSERT_TRUE(driver_.Tap(found->node())) << CodePointToUtf8(c);
    }
  }

  QuestionProgress& Question(int i) {
    return Utilities::GetCurrentDataBase()->levelProgresses[0].levels[static_cast<size_t>(i)];
  }

  TestDriver driver_;
  MainMenuController* menu_ = nullptr;
};

TEST_F(GameplayInMenuTest, MenuOpensTheQuestionAndTheNextOneAfterASolve) {
  Open(0);
  ASSERT_NE(Gameplay::Instance, nullptr);
  EXPECT_EQ(Gameplay::Instance->questionProgress, &Question(0));
  EXPECT_TRUE(Gameplay::Instance->node()->ActiveInHierarchy());
  Press("CAT");
  EXPECT_TRUE(Question(0).isDone);
  EXPECT_EQ(menu_->currentCelebIndex, 1);
  driver_.Advance(4);
  ASSERT_TRUE(driver_.Tap(Gameplay::Instance->next));
  driver_.Advance(0.5);
  EXPECT_EQ(menu_->screen(), Screens::gamePlay);
  EXPECT_EQ(Gameplay::Instance->questionProgress, &Question(1));
  EXPECT_TRUE(Gameplay::Instance->keyboardParents->ActiveInHierarchy());
  EXPECT_FALSE(Gameplay::Instance->next->ActiveInHierarchy());
}

TEST_F(GameplayInMenuTest, NoHeartsOpenTheOutOfHeartsPopUpThroughTheManager) {
  Question(0).lifeNum = 0;
  Open(0);
  Press("C");
  driver_.Step();
  ASSERT_NE(PopUpOutOfHearts::Instance, nullptr);
  EXPECT_EQ(PopUpOutOfHearts::Instance->node()->Parent(), PopUpManager::Instance->popUpParent);
  EXPECT_TRUE(menu_->isOutOfHeartsOpen);
  EXPECT_EQ(PopUpManager::Instance->openPopUpsCounter, 1);
  PopUpOutOfHearts::Instance->ClosePopUp();
  driver_.Advance(0.3);
  EXPECT_FALSE(menu_->isOutOfHeartsOpen);
  EXPECT_EQ(PopUpManager::Instance->openPopUpsCounter, 0);
}

TEST_F(GameplayInMenuTest, HighContrastRecoloursTheKeysOnScreenAtOnce) {
  Open(0);
  Press("CXY");
  driver_.Advance(1.1);
  Letter* c = Gameplay::Instance->keyboardObjects[0];
  ASSERT_EQ(c->GetColorState(), ColorLetterState::green);
  ASSERT_EQ(c->image->color(), c->greenColor);
  PopUpManager::Instance->OpenSettingsPopup();
  driver_.Advance(0.25);
  ASSERT_TRUE(driver_.Tap("highContrastButton"));
  EXPECT_EQ(c->image->color(), Letter::kHighContrastGreen);
  ASSERT_TRUE(driver_.Tap("highContrastButton"));
  EXPECT_EQ(c->image->color(), c->greenColor);
}

}  // namespace
}  // namespace marbleth

#include <gtest/gtest.h>

#include "content/GameData.h"
#include "core/Gameplay.h"
#include "core/Letter.h"
#include "core/PopUpOutOfHearts.h"
#include "platform/Image.h"
#include "progression/MainMenuController.h"
#include "progression/PopUpManager.h"
#include "tests/core/MenuLevelFixture.h"

namespace marbleth {
namespace {

// The question screen inside the real main menu: entered through the menu,
// its pop-ups through the pop-up manager, its solve on the menu's counters.
class GameplayInMenuTest : public MenuLevelFixture<> {
 protected:
  void SetUp() override {
    MenuLevelFixture::SetUp();
    GameData::Instance().levelsDataBase[0].levelProgresses.push_back(CatAndDogLevel());
    LoadMenu();
  }
};

TEST_F(GameplayInMenuTest, MenuOpensTheQuestionAndTheNextOneAfterASolve) {
  OpenQuestion(0);
  ASSERT_NE(Gameplay::Instance, nullptr);
  EXPECT_EQ(Gameplay::Instance->questionProgress, &Question(0, 0));
  EXPECT_TRUE(Gameplay::Instance->node()->ActiveInHierarchy());
  Press("CAT");
  EXPECT_TRUE(Question(0, 0).isDone);
  EXPECT_EQ(menu->currentCelebIndex, 1);
  // The next button is tapped after four seconds, which gives the solve sequence time to bring it
  // up.
  driver.Advance(4);
  ASSERT_TRUE(driver.Tap(Gameplay::Instance->next));
  driver.Advance(0.5);
  EXPECT_EQ(menu->screen(), Screens::gamePlay);
  EXPECT_EQ(Gameplay::Instance->questionProgress, &Question(0, 1));
  EXPECT_TRUE(Gameplay::Instance->keyboardParents->ActiveInHierarchy());
  EXPECT_FALSE(Gameplay::Instance->next->ActiveInHierarchy());
}

TEST_F(GameplayInMenuTest, NoHeartsOpenTheOutOfHeartsPopUpThroughTheManager) {
  Question(0, 0).lifeNum = 0;
  OpenQuestion(0);
  // The board's out-of-hearts cover takes the tap on the key.
  driver.Tap(keyboard_taps::FreeKey(*Gameplay::Instance, "C")->node());
  driver.Step();
  ASSERT_NE(PopUpOutOfHearts::Instance, nullptr);
  EXPECT_EQ(PopUpOutOfHearts::Instance->node()->Parent(), PopUpManager::Instance->popUpParent);
  EXPECT_TRUE(menu->isOutOfHeartsOpen);
  EXPECT_EQ(PopUpManager::Instance->openPopUpsCounter, 1);
  PopUpOutOfHearts::Instance->ClosePopUp();
  driver.Advance(0.3);
  EXPECT_FALSE(menu->isOutOfHeartsOpen);
  EXPECT_EQ(PopUpManager::Instance->openPopUpsCounter, 0);
}

TEST_F(GameplayInMenuTest, HighContrastRecoloursTheKeysOnScreenAtOnce) {
  OpenQuestion(0);
  // Against CAT this try makes C green and costs a heart; 1.1 seconds outlast the pause that
  // follows a wrong try.
  Press("CXY");
  driver.Advance(1.1);
  Letter* c = Gameplay::Instance->keyboardObjects[0];
  ASSERT_EQ(c->GetColorState(), ColorLetterState::green);
  ASSERT_EQ(c->image->color(), c->greenColor);
  PopUpManager::Instance->OpenSettingsPopup();
  driver.Advance(0.25);
  ASSERT_TRUE(driver.Tap("highContrastButton"));
  EXPECT_EQ(c->image->color(), Letter::kHighContrastGreen);
  ASSERT_TRUE(driver.Tap("highContrastButton"));
  EXPECT_EQ(c->image->color(), c->greenColor);
}

}  // namespace
}  // namespace marbleth

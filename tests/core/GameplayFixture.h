#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/Utf8.h"
#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "core/Gameplay.h"
#include "core/GameplayView.h"
#include "core/Letter.h"
#include "core/WordleGame.h"
#include "online/EventsManager.h"
#include "platform/Image.h"
#include "platform/headless/TestDriver.h"
#include "presentation/Utilities.h"
#include "progression/PopUp.h"
#include "tests/core/KeyboardTaps.h"
#include "tests/core/QuestionScreenWorld.h"

namespace marbleth {

// The question screen over a current database of levels, inside the real
// main menu, entered as the menu enters it: indices set, then the screen
// activated.
class GameplayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    world_.Start();
    GameData::Instance().levelsDataBase.assign(1, LevelsDataBase());
    // No finger hint unless a test asks for it.
    GameData::Instance().isFingerTutorial = true;
    world_.Load();
    screen_ = world_.slot;
    gameplay_ = world_.gameplay;
  }

  void TearDown() override {
    screen_->SetActive(false);
    driver_.Step();
    world_.Stop();
  }

  LevelsDataBase& Db() { return *Utilities::GetCurrentDataBase(); }

  // A question with a fixed keyboard.
  static QuestionProgress Question(const std::string& answer, const std::string& keys,
                                   const std::string& lang = "en") {
    QuestionProgress q;
    q.answer = answer;
    q.keyboardLang = lang;
    q.questionText = "\U0001F600,\U0001F602";
    q.category = "Test";
    // Filled before the colours, which take their count from it so that there is one per key.
    q.letters = Utf8ToCharArray(keys);
    q.lettersColorState = std::vector<ColorLetterState>(q.letters->size(), ColorLetterState::white);
    q.lifeNum = GameConsts::LIFE_NUM_VIP;
    q.id = 11;
    q.topicId = 4;
    return q;
  }

  // A level of the given questions, appended to the current database.
  LevelProgress& AddLevel(std::vector<QuestionProgress> questions, int levelNum = 1) {
    LevelProgress level;
    level.levelNum = levelNum;
    level.levelState = LevelState::progress;
    level.levels = std::move(questions);
    Db().levelProgresses.push_back(std::move(level));
    // Use the reference before adding another level, as a further append may move the elements.
    return Db().levelProgresses.back();
  }

  // Enters question `question` of level `level` (a new visit).
  void Enter(int level = 0, int question = 0) {
    // A visit that left the screen may have left the switch's fade running
    // and a pop-up of the level map open.
    driver_.StepUntil([&] { return !FadeCatchesTaps(); }, 2.0);
    while (PopUp* open = world_.popUps->VisiblePopUp()) {
      open->ClosePopUp();
      driver_.Advance(0.3);
    }
    // As the menu's switch leaves it: the question screen alone in front.
    for (size_t i = 0; i < Menu().gameScreens.size(); ++i) {
      if (i != static_cast<size_t>(Screens::gamePlay)) Menu().gameScreens[i]->SetActive(false);
    }
    Menu().currentScreen = static_cast<int>(Screens::gamePlay);
    Menu().topBarBack->SetActive(true);
    Menu().currentLevelIndex = level;
    Menu().currentCelebIndex = question;
    screen_->SetActive(false);
    screen_->SetActive(true);
    driver_.Step();
  }

  QuestionProgress& Shown() { return *gameplay_->questionProgress; }

  Letter* FreeKey(const std::string& c) { return keyboard_taps::FreeKey(*gameplay_, c); }

  void Press(const std::string& guess) { keyboard_taps::Type(driver_, *gameplay_, guess); }

  std::string Word() {
    std::string out;
    // An empty slot prints as a dot, so C and T around a gap give "C.T".
    for (char32_t c : *Shown().word) out += c == U'\0' ? "." : CodePointToUtf8(c);
    return out;
  }

  std::string SlotColours() {
    std::string out;
    for (ColorLetterState c : *Shown().wordColorState) {
      // Any state other than green or yellow prints as W.
      out += c == ColorLetterState::green ? 'G' : c == ColorLetterState::yellow ? 'Y' : 'W';
    }
    return out;
  }

  MainMenuController& Menu() { return *world_.menu; }
  bool FadeCatchesTaps() {
    Node* fade = Menu().fadeScreen;
    return fade != nullptr && fade->ActiveInHierarchy() && fade->image()->raycastTarget();
  }
  int Sounds(const std::string& id) const { return world_.Sounds(id); }
  int Events(const std::string& name, const EventParameters& with = {}) const {
    return world_.Events(name, with);
  }

  bool Blocked() { return gameplay_->imageBlock->ActiveInHierarchy(); }

  // A new run over the save files (QuestionScreenWorld::Restart).
  void Restart(bool savedOnClose) {
    world_.Restart(savedOnClose);
    screen_ = world_.slot;
    gameplay_ = world_.gameplay;
  }
  std::string CoinCounter() const { return driver_.TextOf("coinsCounter/coinText"); }

  TestDriver driver_;
  QuestionScreenWorld world_{driver_};
  // Neither pointer is deleted here; both are set in SetUp().
  Node* screen_ = nullptr;
  Gameplay* gameplay_ = nullptr;
};

}  // namespace marbleth

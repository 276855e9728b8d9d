#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/Utf8.h"
#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "core/Gameplay.h"
#include "core/GameplayStubs.h"
#include "core/GameplayView.h"
#include "core/Letter.h"
#include "core/WordleGame.h"
#include "platform/headless/TestDriver.h"
#include "presentation/Utilities.h"
#include "tests/core/KeyboardTaps.h"

namespace marbleth {

// The question screen over a current database of levels, entered as the
// main menu enters it: indices set, then the screen activated.
class GameplayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    GameData::ResetForTests();
    FireStoreData::ResetForTests();
    GameplayStubs::Reset();
    GameData::Instance().levelsDataBase.assign(1, LevelsDataBase());
    // No finger hint unless a test asks for it.
    GameData::Instance().isFingerTutorial = true;
    screen_ = driver_.engine().Instantiate(&GameplayView::Build, driver_.engine().sceneRoot());
    screen_->SetActive(false);
    gameplay_ = Gameplay::Instance;
    ASSERT_NE(gameplay_, nullptr);
    driver_.Step();
  }

  void TearDown() override {
    screen_->SetActive(false);
    driver_.Step();
    GameplayStubs::Reset();
    GameData::ResetForTests();
    FireStoreData::ResetForTests();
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
    return Db().levelProgresses.back();
  }

  // Enters question `question` of level `level` (a new visit).
  void Enter(int level = 0, int question = 0) {
    GameplayStubs::currentLevelIndex = level;
    GameplayStubs::currentCelebIndex = question;
    screen_->SetActive(false);
    screen_->SetActive(true);
    driver_.Step();
  }

  QuestionProgress& Shown() { return *gameplay_->questionProgress; }

  Letter* FreeKey(const std::string& c) { return keyboard_taps::FreeKey(*gameplay_, c); }

  void Press(const std::string& guess) { keyboard_taps::Type(driver_, *gameplay_, guess); }

  std::string Word() {
    std::string out;
    for (char32_t c : *Shown().word) out += c == U'\0' ? "." : CodePointToUtf8(c);
    return out;
  }

  std::string SlotColours() {
    std::string out;
    for (ColorLetterState c : *Shown().wordColorState) {
      out += c == ColorLetterState::green ? 'G' : c == ColorLetterState::yellow ? 'Y' : 'W';
    }
    return out;
  }

  int Calls(const std::string& call) {
    const auto& calls = GameplayStubs::calls;
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }

  bool Has(const std::string& call) { return Calls(call) > 0; }

  bool Blocked() { return gameplay_->imageBlock->ActiveInHierarchy(); }

  TestDriver driver_;
  Node* screen_ = nullptr;
  Gameplay* gameplay_ = nullptr;
};

}  // namespace marbleth

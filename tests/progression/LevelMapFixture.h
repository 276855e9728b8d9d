#pragma once
#include <string>

#include "core/LevelsDataBase.h"
#include "platform/ScrollView.h"
#include "progression/CelebScreen.h"
#include "progression/CelebScreenView.h"
#include "progression/LevelsScreenView.h"
#include "progression/LevelsScrollRect.h"
#include "tests/progression/MainMenuFixture.h"

namespace marbleth {

// The main menu with the real level map and question picker over a current
// database of `levels` levels of 10 questions each: the first level open,
// the rest locked at 10, 20, 30 ... stars and 50, 60, 70 ... coins; the
// player is past the first-steps tutorial.
class LevelMapFixture : public MainMenuFixture {
 protected:
  static constexpr int kQuestions = 10;

  static LevelsDataBase& MakeDataBase(int levels) {
    GameData& data = GameData::Instance();
    data.currentDataBase = 0;
    data.isFinishTutorial = true;
    data.levelsDataBase.clear();
    LevelsDataBase db;
    db.dataBase = 0;
    for (int i = 0; i < levels; ++i) {
      LevelProgress level;
      level.levelNum = i + 1;
      level.order = i;
      level.levelState = i == 0 ? LevelState::progress : LevelState::locked;
      level.starAmount = i * 10;
      level.coinAmount = 40 + i * 10;
      for (int q = 0; q < kQuestions; ++q) {
        QuestionProgress question;
        question.questionText = q % 2 ? "\xF0\x9F\x98\x80,\xF0\x9F\x98\x81" : "\xF0\x9F\x94\xA5";
        question.answer = "WORD";
        level.levels.push_back(question);
      }
      db.levelProgresses.push_back(level);
    }
    data.levelsDataBase.push_back(db);
    return data.levelsDataBase.back();
  }

  static LevelsDataBase& DataBase() { return GameData::Instance().levelsDataBase.back(); }

  void LoadMap() {
    LevelsScreenView::RegisterTemplates();
    CelebScreenView::RegisterTemplates();
    LoadMenu();
    list = LevelsScrollRect::Instance;
    ASSERT_NE(list, nullptr);
    driver.Step();
  }

  ScrollView& scroll() { return *list->_recyclableScrollRect; }
  Node* Cell(int index) { return scroll().CellFor(index); }
  Node* Face(int index) {
    Node* cell = Cell(index);
    return cell ? cell->FindDeep("bgImage") : nullptr;
  }
  // A new player, for the finger tutorial's tests (the others start past it).
  static void NewPlayer() { GameData::Instance().isFinishTutorial = false; }
  // Goes to a screen and lets its fade end, so taps reach it.
  void Go(Screens screen) {
    menu->GoToScreen(screen);
    driver.Advance(0.3);
  }
  CelebScreen* Picker() {
    Node* node = driver.Find("celebPicker");
    return node ? node->GetBehaviour<CelebScreen>() : nullptr;
  }

  LevelsScrollRect* list = nullptr;
};

}  // namespace marbleth

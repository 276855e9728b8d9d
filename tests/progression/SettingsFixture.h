/*
 * Builds ready-made progress data for tests. Level makes one level whose leading questions are
 * solved, and DataBaseWithProgress combines four such levels with totals that tests can compare
 * against. Both return fresh values, so a test may change its own copy freely.
 */
#pragma once
#include <string>

#include "core/LevelsDataBase.h"
#include "tests/progression/MainMenuFixture.h"

namespace marbleth {
namespace settings_fixture {

// A level of `questions` questions of which `done` are solved.
inline LevelProgress Level(int levelNum, int questions, int done, LevelState state,
                           bool vip = false) {
  LevelProgress level;
  level.levelNum = levelNum;
  level.isVip = vip;
  level.levelState = state;
  level.doneCount = done;
  level.starAmount = levelNum * 10;
  level.coinAmount = levelNum * 100;
  // Solved questions come first. With 50 questions and 5 done, indices 0 to 4 hold a full word, 6,
  // 8 and so on up to 48 hold two loose letters, and the odd ones from 5 to 49 hold neither.
  for (int i = 0; i < questions; ++i) {
    QuestionProgress question;
    question.id = i + 1;
    question.answer = "WORD";
    question.keyboardLang = "fr";
    question.isDone = i < done;
    question.lifeNum = 2;
    question.timeNextLifeURL = 1700000000 + i;
    if (question.isDone) {
      question.word = CharArray{U'W', U'O', U'R', U'D'};
      question.wordColorState = std::vector<ColorLetterState>(4, ColorLetterState::green);
    } else if (i % 2 == 0) {
      question.letters = CharArray{U'X', U'Y'};
      question.lettersColorState = std::vector<ColorLetterState>(2, ColorLetterState::disable);
    }
    level.levels.push_back(question);
  }
  return level;
}

// A database with 120 questions, 45 of them solved, one level done and a
// VIP level.
inline LevelsDataBase DataBaseWithProgress(int dataBase) {
  LevelsDataBase db;
  db.dataBase = dataBase;
  db.version = 3;
  db.stars = 45;
  db.questionSolved = 45;
  db.allTimeStars = 45;
  db.weekStars = 12;
  db.monthStars = 30;
  // Questions add up to 40 + 50 + 30 + 0 = 120 and solved ones to 40 + 5 + 0 + 0 = 45. The totals
  // above are written by hand, so they have to change together with these counts.
  db.levelProgresses = {Level(1, 40, 40, LevelState::done), Level(2, 50, 5, LevelState::progress),
                        Level(3, 30, 0, LevelState::progress, /*vip=*/true),
                        Level(4, 0, 0, LevelState::locked)};
  db.championObject = ChampionObject{};
  db.championObject->questionSolved = 4;
  return db;
}

}  // namespace settings_fixture
}  // namespace marbleth

#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/LevelsDataBase.h"

namespace marbleth {

// One level of a content database document ("levels").
struct ContentLevel {
  int id = 0;
  std::string image;
  std::optional<std::map<std::string, std::string>> titleLang;
  bool isVip = false;
  bool isSpecialLevel = false;
  int levelNum = 0;
  int order = 0;
  int topicId = 0;
};

// One question of a content database document ("questions_list").
struct ContentQuestion {
  int levelNum = 0;
  int topicId = 0;
  int id = 0;
  std::string questionTxt;
  std::string answerTxt;
  std::string category;
  std::optional<std::string> keyboard;
};

// A content database document, checked field by field.
struct ContentDocument {
  std::vector<ContentLevel> levels;
  std::vector<ContentQuestion> questions;
};

// The rules that turn a content database document into the player's saved
// levels and questions, shared by the cloud reader and the built-in content.
// Everything here works on plain records; nothing reads the platform.
class ContentMerge {
 public:
  // Reads a database document. A missing required field, or one of the
  // wrong kind (numbers must be whole and fit 32 bits), throws
  // std::invalid_argument; optional fields are "title_lang" and "keyboard".
  static ContentDocument ParseDocument(const nlohmann::json& doc);

  // The version of `code` in a dbInfo list, or nothing when no entry has
  // that code or its "version" is not a whole number.
  static std::optional<int> DbInfoVersion(
      const std::vector<std::map<std::string, nlohmann::json>>& dbInfo, const std::string& code);

  // Star thresholds and coin prices, in list order, in single precision:
  // the ratio starts at 0.58 and grows by 0.02 per counted level up to 0.8;
  // a level's threshold is the ratio times the questions before it,
  // truncated, its price 50 times its place. VIP levels are skipped.
  static void ComputeThresholds(std::vector<LevelProgress>& levels);

  // The levels of a database the player has not had before: document
  // levels with their questions, thresholds in document order, empty
  // levels removed, sorted by order, the first level open.
  static void FirstFill(LevelsDataBase& entry, const ContentDocument& doc, int version);

  // Brings saved levels up to a newer document without losing progress:
  // level details and question texts are refreshed, new levels and
  // questions are added (new questions with the full heart count), a done
  // level with a new question goes back to progress, thresholds are
  // computed again over the sorted list, and empty levels are removed. A
  // changed answer keeps a solved question solved with the new answer all
  // green, and clears the board of an unsolved one.
  static void Update(LevelsDataBase& entry, const ContentDocument& doc, int version);

  static LevelProgress NewLevel(const ContentLevel& level);
  static QuestionProgress NewQuestion(const ContentQuestion& question);
};

}  // namespace marbleth

#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tools/SpriteIndex.h"

namespace marbleth {

// One fault of the content: where it is and what is wrong.
struct ContentFault {
  std::string document;  // "generalData", "data_en", ...
  std::string list;      // "levels", "questions_list", "dbInfo"; empty for a top-level field
  int index = -1;        // position in `list`; -1 outside a list
  std::string field;     // empty when the fault is about the whole element or document
  std::string message;

  // "data_en questions_list[12].answerTxt: ...", "generalData hintCost: ...",
  // "data_fr: ...".
  std::string ToString() const;
};

// Checks the general-settings document and the database documents of the
// collection "General" before they ship (the built-in resource, a publish to
// the document store): every field the game reads, of the kind it reads; the
// links between questions and levels; answers that the keyboard can spell;
// clues that the sprite sheet can draw. Collects every fault instead of
// stopping at the first. Knows nothing of the engine.
//
// Use: ValidateGeneral (once), ValidateDatabase for each database document,
// then CheckDatabaseSet; read Faults(), UncoveredLetters(), SpritesUsed().
class ContentValidator {
 public:
  // Interface languages whose title every VIP level carries in "title_lang".
  static const std::vector<std::string>& InterfaceLanguages();

  explicit ContentValidator(SpriteIndex sprites);

  void ValidateGeneral(const nlohmann::json& doc);
  // `name` is the document name ("data_en"); its language ("en") fixes the
  // script of the answers and the keyboard every question must name.
  void ValidateDatabase(const std::string& name, const nlohmann::json& doc);
  // After all documents: every database validated has a "dbInfo" entry; with
  // `requireAll`, every one of the nine databases is present and listed.
  void CheckDatabaseSet(bool requireAll);

  const std::vector<ContentFault>& Faults() const { return faults_; }
  // Per database: answer letters that the keyboard's alphabet lacks (allowed:
  // the answer's own keys always carry them), with how often they occur.
  const std::map<std::string, std::map<std::string, int>>& UncoveredLetters() const {
    return uncovered_;
  }
  // Lower-case sprite names of every clue emoji, and of level pictures that
  // name a sprite.
  const std::set<std::string>& SpritesUsed() const { return spritesUsed_; }

 private:
  struct Where;

  void Fault(const Where& where, const std::string& field, const std::string& message);
  void CheckGeneralNumbers(const nlohmann::json& doc, const Where& where);
  void CheckDbInfo(const nlohmann::json& doc, const Where& where);
  void CheckPrizeAmount(const nlohmann::json& doc, const Where& where);
  void CheckSocialLinks(const nlohmann::json& doc, const Where& where);
  void CheckLevels(const std::string& name, const nlohmann::json& levels,
                   std::map<std::pair<int, int>, int>& levelOfKey);
  void CheckLevel(const Where& where, const nlohmann::json& level);
  void CheckTitles(const Where& where, const nlohmann::json& level, bool isVip);
  void CheckQuestions(const std::string& name, const std::string& language,
                      const nlohmann::json& questions,
                      const std::map<std::pair<int, int>, int>* levelOfKey,
                      std::vector<int>& questionsPerLevel);
  void CheckAnswer(const Where& where, const std::string& language, const std::string& keyboard,
                   const std::string& answer);
  void CheckClue(const Where& where, const std::string& clue);

  SpriteIndex sprites_;
  std::vector<ContentFault> faults_;
  std::map<std::string, std::map<std::string, int>> uncovered_;
  std::set<std::string> spritesUsed_;
  bool generalSeen_ = false;
  std::set<std::string> dbInfoCodes_;
  std::set<std::string> databasesSeen_;
};

}  // namespace marbleth

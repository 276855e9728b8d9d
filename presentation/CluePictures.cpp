/*
 * Collects the sprite names of a database's clues and passes them on once per database id; the ids
 * already handled sit in one process-wide set.
 */
#include "presentation/CluePictures.h"

#include <set>

#include "platform/PictureCatalog.h"
#include "presentation/EmojiText.h"

namespace marbleth {

namespace {

std::set<int>& WarmedUp() {
  static std::set<int> databases;
  return databases;
}

}  // namespace

std::vector<std::string> CluePictures::Names(const LevelsDataBase& dataBase) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const LevelProgress& level : dataBase.levelProgresses) {
    for (const QuestionProgress& question : level.levels) {
      const std::string& clue = question.questionText;
      size_t begin = 0;
      // For "a," begin goes 0, 2, 3: the pass at 2 sees the empty last element, as substr accepts
      // a start equal to the size.
      while (begin <= clue.size()) {
        size_t comma = clue.find(',', begin);
        if (comma == std::string::npos) comma = clue.size();
        std::string name = EmojiText::SpriteName(clue.substr(begin, comma - begin));
        // The set spots repeats, while the vector keeps first-seen order.
        if (!name.empty() && seen.insert(name).second) names.push_back(std::move(name));
        begin = comma + 1;
      }
    }
  }
  return names;
}

void CluePictures::WarmUp(const LevelsDataBase& dataBase) {
  // The id is recorded before the request, so a repeated call stops here.
  if (!WarmedUp().insert(dataBase.dataBase).second) return;
  PictureCatalog::WarmUp(Names(dataBase));
}

void CluePictures::Reset() {
  WarmedUp().clear();
}

}  // namespace marbleth

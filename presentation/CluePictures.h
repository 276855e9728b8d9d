#pragma once
#include <string>
#include <vector>

#include "core/LevelsDataBase.h"

namespace marbleth {

// The clue pictures of a database: every emoji sprite its questions' clues
// draw. Once a question of a database is on screen, the page is asked to
// load that database's pictures in the background (PictureCatalog::WarmUp),
// so its clues draw at once later and the database plays offline.
class CluePictures {
 public:
  // The sprite names of every clue of the database, level by level in list
  // order, each name once; empty clue elements are skipped.
  static std::vector<std::string> Names(const LevelsDataBase& dataBase);
  // Hands the database's pictures to PictureCatalog::WarmUp the first time
  // it is asked for that database in this run; later calls do nothing.
  static void WarmUp(const LevelsDataBase& dataBase);
  // Forgets which databases were warmed up (tests).
  static void Reset();
};

}  // namespace marbleth

#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace marbleth {

class GameData;

// Puts a backup from the server ({"game_data": ..., "firestore_data": ...},
// each record as its save file holds it) in place of this device's records.
class BackupRestore {
 public:
  // What the player compares before replacing: over every content database.
  struct Summary {
    int stars = 0;
    int coins = 0;
    int solvedQuestions = 0;
    bool operator==(const Summary&) const = default;
  };

  static Summary Summarize(const GameData& data);
  // The summary of the backup's player record, or nothing when the backup
  // does not load as the game's records (then Apply would refuse it too).
  static std::optional<Summary> SummarizeBackup(const nlohmann::ordered_json& backup);

  // Replaces both records with the backup's: each is loaded as a fresh
  // record would load that file (a field the backup lacks takes its
  // default), then everything is written through the save store (main,
  // side and extra copies). False, with nothing changed, when the backup
  // does not load. The caller reloads the loader scene afterwards.
  static bool Apply(const nlohmann::ordered_json& backup);
};

}  // namespace marbleth

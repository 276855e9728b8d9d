#include "content/BackupRestore.h"

#include "common/JsonScanner.h"
#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "content/Log.h"
#include "content/SaveJson.h"
#include "content/SaveManager.h"

namespace marbleth {

namespace {

using Json = nlohmann::ordered_json;

// The record's stored form with its constructed defaults, then the backup's
// keys over them, so loading it into a live record leaves nothing of what
// that record held before.
template <typename Record>
Json OverDefaults(const Json& stored) {
  Record defaults;
  std::optional<SaveMap> map = defaults.Save();
  Json merged = JsonScanner::Parse(SaveJson::ConvertToJsonString(map.value_or(SaveMap())));
  for (const auto& [key, value] : stored.items()) merged[key] = value;
  return merged;
}

// Loads `stored` into a scratch record first: a backup that does not load
// must not leave the live record half changed.
template <typename Record>
std::optional<Json> Loadable(const Json& backup, const char* id) {
  auto it = backup.find(id);
  if (it == backup.end() || !it->is_object()) return std::nullopt;
  try {
    Json merged = OverDefaults<Record>(*it);
    Record probe;
    probe.LoadSaveData(true, merged);
    return merged;
  } catch (const std::exception& e) {
    Log::Error(std::string("The backup's ") + id + " does not load: " + e.what());
    return std::nullopt;
  }
}

}  // namespace

BackupRestore::Summary BackupRestore::Summarize(const GameData& data) {
  Summary summary;
  summary.coins = data.coins;
  for (const LevelsDataBase& db : data.levelsDataBase) {
    summary.stars += db.stars;
    summary.solvedQuestions += db.questionSolved;
  }
  return summary;
}

std::optional<BackupRestore::Summary> BackupRestore::SummarizeBackup(const Json& backup) {
  std::optional<Json> game = Loadable<GameData>(backup, "game_data");
  if (!game || !Loadable<FireStoreData>(backup, "firestore_data")) return std::nullopt;
  GameData preview;
  preview.LoadSaveData(true, *game);
  return Summarize(preview);
}

bool BackupRestore::Apply(const Json& backup) {
  std::optional<Json> game = Loadable<GameData>(backup, "game_data");
  std::optional<Json> settings = Loadable<FireStoreData>(backup, "firestore_data");
  SaveManager* saves = SaveManager::Instance();
  if (!game || !settings || !saves) return false;
  GameData::Instance().LoadSaveData(true, *game);
  FireStoreData::Instance().LoadSaveData(true, *settings);
  saves->SaveData();
  Log::Info("Progress restored from a backup");
  return true;
}

}  // namespace marbleth

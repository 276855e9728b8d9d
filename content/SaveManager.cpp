#include "content/SaveManager.h"

#include <algorithm>
#include <stdexcept>

#include "common/JsonScanner.h"
#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "content/Log.h"
#include "content/SaveCrypto.h"
#include "content/SaveJson.h"
#include "core/DataBase.h"
#include "online/EventsManager.h"
#include "platform/Platform.h"
#include "presentation/Languagecontroller.h"

namespace marbleth {

namespace {

// Set by Start() and cleared by the destructor of the same object; the pointer does not own it.
SaveManager* g_instance = nullptr;

// Throws instead of returning null, so callers use the reference unchecked. During a save
// SaveAndKeepText() catches this; in the loading and folder code it reaches the caller.
IFileSystem& Files() {
  IFileSystem* files = Platform::Get().files;
  if (files == nullptr) throw std::logic_error("no file system installed");
  return *files;
}

void ReportEvent(const std::string& name, const EventParameters& parameters = {}) {
  EventsManager::LogEventWithParameters(name, parameters);
}

// Suffixes belong to `name`, before the extension: folder "a/SaveFiles" and name "player_new" give
// "a/SaveFiles/player_new.json".
std::string FilePath(const std::string& folder, const std::string& name) {
  return folder + "/" + name + ".json";
}

// Writes `text` beside `target`, flushed, then renames it over `target`.
void ReplaceFile(IFileSystem& files, const std::string& side, const std::string& target,
                 const std::string& text) {
  if (!files.WriteFile(side, text)) throw std::runtime_error("could not write " + side);
  // Reached only once the write has succeeded, so a failed write leaves `target` with its previous
  // contents.
  if (!files.MoveFile(side, target)) {
    throw std::runtime_error("could not move " + side + " to " + target);
  }
}

}  // namespace

// A duplicate turned away by Start() is destroyed as well, and it must not clear the pointer to
// the started manager.
SaveManager::~SaveManager() {
  if (g_instance == this) g_instance = nullptr;
}

SaveManager* SaveManager::Instance() {
  return g_instance;
}

bool SaveManager::Start() {
  IFileSystem& files = Files();
  SaveFolderPath = files.PersistentDataPath() + "/SaveFiles";
  const std::string second = files.SecondFolderPath();
  // Without a second folder the copy still needs a place apart from the main files.
  SaveFolderPathExtraAndroid =
      second.empty() ? files.PersistentDataPath() + "/SaveFilesExtra" : second + "/SaveFiles";
  // Calling Start() again on the manager already started passes this test and returns true.
  if (g_instance != nullptr && g_instance != this) return false;
  // Has to come before the two records are created: while loading they look up Instance() to
  // register and find their file, and with null they would keep their defaults and never be
  // written.
  g_instance = this;
  FireStoreData::Instance();
  GameData::Instance();
  return true;
}

void SaveManager::CreateFolders() {
  IFileSystem& files = Files();
  for (const std::string& folder : {SaveFolderPath, SaveFolderPathExtraAndroid}) {
    // A failure is only logged and the loop goes on, so trouble with one folder does not keep the
    // other from being created.
    if (!files.DirectoryExists(folder) && !files.CreateDirectory(folder)) {
      Log::Error("Could not create the save folder " + folder);
    }
  }
}

std::string SaveManager::MainFilePath(const std::string& saveId) {
  return FilePath(SaveFolderPath, saveId);
}

std::string SaveManager::SideFilePath(const std::string& saveId) {
  return FilePath(SaveFolderPath, saveId + newPathFolder);
}

std::string SaveManager::ExtraFilePath(const std::string& saveId) {
  return FilePath(SaveFolderPathExtraAndroid, saveId);
}

std::string SaveManager::ExtraSideFilePath(const std::string& saveId) {
  return FilePath(SaveFolderPathExtraAndroid, saveId + newPathFolder);
}

std::optional<nlohmann::ordered_json> SaveManager::LoadSave(ISaveable& saveable) {
  // Registered before reading and whatever the result, so a record without a file still gets one
  // at the next SaveData(). The list holds plain pointers: a record must be unregistered before it
  // is destroyed, as SaveableManager does in its destructor.
  saveables.push_back(&saveable);
  return LoadSave(saveable.SaveId());
}

void SaveManager::Unregister(const ISaveable& saveable) {
  // Removes every entry for this record and keeps the order of the others; a record that is not in
  // the list changes nothing.
  saveables.erase(std::remove(saveables.begin(), saveables.end(), &saveable), saveables.end());
}

std::optional<nlohmann::ordered_json> SaveManager::ReadFile(const std::string& path) const {
  std::string text;
  if (!Files().ReadFile(path, text)) {
    Log::Error("Could not read " + path);
    return std::nullopt;
  }
  // Decoding and parsing errors both end as "nothing", which lets LoadSave() fall back to the next
  // file instead of stopping the start-up.
  try {
    if (enableEncryption) text = SaveCrypto::DecryptData(text);
    nlohmann::ordered_json data = JsonScanner::Parse(text);
    // A file holding only [1,2] counts as unreadable too, because records are looked up by key.
    if (!data.is_object()) throw std::invalid_argument("the file does not hold a JSON object");
    return data;
  } catch (const std::exception& e) {
    Log::Error("The save file " + path + " is not readable: " + e.what());
    return std::nullopt;
  }
}

std::optional<nlohmann::ordered_json> SaveManager::LoadSave(const std::string& saveId) {
  struct Candidate {
    std::string folder;
    std::string name;
    const char* event;  // reported when this file is the one read
  };
  const Candidate candidates[] = {
      {SaveFolderPath, saveId, nullptr},
      {SaveFolderPath, saveId + newPathFolder, "error_load_from_new_file"},
      {SaveFolderPathExtraAndroid, saveId, "error_load_from_extra_file"},
  };
  IFileSystem& files = Files();
  bool anyFound = false;
  for (const Candidate& candidate : candidates) {
    const std::string path = FilePath(candidate.folder, candidate.name);
    if (!files.FileExists(path)) continue;
    anyFound = true;
    std::optional<nlohmann::ordered_json> data = ReadFile(path);
    if (!data) {
      // The next save writes over every one of these names.
      KeepUnreadableFile(candidate.folder, candidate.name);
      continue;
    }
    if (candidate.event != nullptr) ReportEvent(candidate.event);
    return data;
  }
  if (!anyFound) {
    if (files.DirectoryExists(SaveFolderPath)) ReportEvent("error_files_not_found");
    return std::nullopt;
  }
  Log::Error("No save file of " + saveId + " is readable, using defaults");
  return std::nullopt;
}

std::string SaveManager::UnreadableFilePath(const std::string& folder, const std::string& name) {
  IFileSystem& files = Files();
  std::string path = FilePath(folder, name + kUnreadableSuffix);
  for (int n = 2; files.FileExists(path); ++n) {
    path = FilePath(folder, name + kUnreadableSuffix + "_" + std::to_string(n));
  }
  return path;
}

void SaveManager::KeepUnreadableFile(const std::string& folder, const std::string& name) {
  const std::string path = FilePath(folder, name);
  const std::string kept = UnreadableFilePath(folder, name);
  if (Files().MoveFile(path, kept)) {
    Log::Error("The unreadable save file " + path + " is kept as " + kept);
  } else {
    Log::Error("Could not keep the unreadable save file " + path);
  }
}

void SaveManager::SaveData() {
  // A copy: a record created while writing must not disturb the loop.
  const std::vector<ISaveable*> records = saveables;
  SavedRecords written;
  for (ISaveable* saveable : records) {
    if (std::optional<std::string> text = SaveAndKeepText(*saveable)) {
      written.emplace_back(saveable->SaveId(), std::move(*text));
    }
  }
  if (IFileSystem* files = Platform::Get().files) {
    files->Flush();
    AskToKeepFilesOnceProgressExists(*files);
  }
  if (onRecordsSaved) onRecordsSaved(written);
}

void SaveManager::AskToKeepFilesOnceProgressExists(IFileSystem& files) {
  // Before a first solve there is nothing to lose, and a browser that asks
  // the player would ask too early to make sense.
  const GameData* gameData = GameData::InstanceIfCreated();
  if (askedToKeepFiles_ || gameData == nullptr || !gameData->isFinishTutorial) return;
  askedToKeepFiles_ = true;
  files.RequestPersistentStorage();
}

std::string SaveManager::WriteRecord(ISaveable& saveable) {
  const std::string saveId = saveable.SaveId();
  const std::optional<SaveMap> map = saveable.Save();
  // A record that returns no map is written like one with an empty map.
  std::string plain = SaveJson::ConvertToJsonString(map.value_or(SaveMap()));
  // Megabytes for a full record: the plain text is not copied.
  std::string encrypted;
  if (enableEncryption) encrypted = SaveCrypto::EncryptData(plain);
  const std::string& text = enableEncryption ? encrypted : plain;
  IFileSystem& files = Files();
  // The text is complete before the first file is touched, so a failing Save() or conversion
  // changes no file. The main folder goes first: if that fails, the copy in the second folder
  // still holds the last save.
  ReplaceFile(files, SideFilePath(saveId), MainFilePath(saveId), text);
  ReplaceFile(files, ExtraSideFilePath(saveId), ExtraFilePath(saveId), text);
  return plain;
}

void SaveManager::Save(ISaveable& saveable) {
  SaveAndKeepText(saveable);
}

std::optional<std::string> SaveManager::SaveAndKeepText(ISaveable& saveable) {
  try {
    return WriteRecord(saveable);
  } catch (const std::exception& e) {
    ReportSaveFailure(saveable.SaveId(), e.what());
  } catch (...) {
    // Catches what does not derive from std::exception, so that nothing thrown by a record leaves
    // the loop in SaveData().
    ReportSaveFailure(saveable.SaveId(), "unknown error");
  }
  return std::nullopt;
}

void SaveManager::ReportSaveFailure(const std::string& saveId, const std::string& message) {
  // Read without creating: creating the player record here would load and
  // register it in the middle of a write.
  const GameData* gameData = GameData::InstanceIfCreated();
  // Before GameData exists both values fall back to 0, which reports the database as "data_en".
  const int language = gameData != nullptr ? gameData->currentLanguage : 0;
  const int dataBase = gameData != nullptr ? gameData->currentDataBase : 0;
  ReportEvent("error_while_saving", {{"from", message},
                                     {"language", Languagecontroller::LanguageCode(language)},
                                     {"database", DataBaseName(dataBase)}});
  Log::Error("An exception occured while saving " + saveId);
  Log::Error(message);
}

void SaveManager::DeleteSaveData() {
  // Removes files only: records in memory keep their values and stay registered.
  Files().DeleteDirectoryRecursive(SaveFolderPath);
  Log::Info("Save data deleted");
}

void SaveManager::OnApplicationPause(bool paused) {
  if (paused) SaveData();
}

void SaveManager::OnApplicationQuit() {
  SaveData();
}

}  // namespace marbleth

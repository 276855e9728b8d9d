#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/ISaveable.h"

namespace marbleth {

class IFileSystem;

// The save store: keeps each saveable record in "<id>.json" in the main
// folder and a copy in the second folder, and reads them back at start-up.
//
// Writing a record never leaves a half-written file under a name that is
// read: the text goes to the side file "<id>_new.json", which is flushed to
// storage and then renamed over "<id>.json" in one step; the copy in the
// second folder is written the same way. Reading takes the first of the
// main file, the side file and the copy that reads (decodes, with
// encryption, and parses as a JSON object), reporting which fallback was
// used. Every file tried that does not read is renamed, in its own folder,
// to "<name>_unreadable.json" (or "..._2", ...; an earlier one is never
// replaced), so the next save cannot overwrite what may still be recovered
// by hand. When files exist but none reads, the record keeps its defaults.
//
// One instance lives for the whole run (Instance()); the engine wrapper calls
// Start() once, CreateFolders() at the end of that frame, and the pause and
// quit notifications. Everything runs on the main thread.
class SaveManager {
 public:
  static constexpr const char* newPathFolder = "_new";
  static constexpr const char* kUnreadableSuffix = "_unreadable";

  SaveManager() = default;
  ~SaveManager();
  SaveManager(const SaveManager&) = delete;
  SaveManager& operator=(const SaveManager&) = delete;

  // The started save manager, or null.
  static SaveManager* Instance();

  // Sets both folder paths from the platform's file system. Returns false for
  // a duplicate (another instance is already started; this one should be
  // removed). Otherwise becomes Instance() and creates the records,
  // FireStoreData then GameData, each loading its file.
  bool Start();
  // Creates both folders if missing. Runs at the end of the start-up frame;
  // loading before it only tests for files.
  void CreateFolders();

  // Registers `saveable` for writing, then reads its file.
  std::optional<nlohmann::ordered_json> LoadSave(ISaveable& saveable);
  // Reads the record's file with the fallback order above. Nothing when no
  // file exists or none of them reads.
  std::optional<nlohmann::ordered_json> LoadSave(const std::string& saveId);
  void Unregister(const ISaveable& saveable);

  // Writes every registered record in registration order, then hands the
  // texts written (before encryption) to `onRecordsSaved`. Once the player
  // has solved a question, the first of these in a run also asks the
  // platform to keep the files under storage pressure.
  void SaveData();
  // Writes one record. Never throws: a failure is reported as the event
  // "error_while_saving" and logged, and the files stay as they were.
  void Save(ISaveable& saveable);

  // Deletes the main folder with everything in it (development only); the
  // second folder is not touched.
  static void DeleteSaveData();

  // Going to the background writes everything; resuming writes nothing.
  void OnApplicationPause(bool paused);
  void OnApplicationQuit();

  static std::string MainFilePath(const std::string& saveId);
  static std::string SideFilePath(const std::string& saveId);
  static std::string ExtraFilePath(const std::string& saveId);
  static std::string ExtraSideFilePath(const std::string& saveId);

  // File contents as Base64 of UTF-16LE text. Fixed per build; tests may
  // change it before Start().
#ifdef MARBLETH_ENABLE_ENCRYPTION
  bool enableEncryption = true;
#else
  bool enableEncryption = false;
#endif
  std::vector<ISaveable*> saveables;

  // Each record's id and JSON text, in registration order, of the records
  // SaveData() wrote. Set by the backup upload; it must not save again.
  using SavedRecords = std::vector<std::pair<std::string, std::string>>;
  static inline std::function<void(const SavedRecords&)> onRecordsSaved;

  static inline std::string SaveFolderPath;
  static inline std::string SaveFolderPathExtraAndroid;

 private:
  // The parsed object of one file, or nothing when it does not read.
  std::optional<nlohmann::ordered_json> ReadFile(const std::string& path) const;
  // A free name "<name>_unreadable.json", "<name>_unreadable_2.json", ... in
  // `folder`.
  static std::string UnreadableFilePath(const std::string& folder, const std::string& name);
  static void KeepUnreadableFile(const std::string& folder, const std::string& name);
  // Writes the record and returns its text before encryption; throws on
  // failure.
  std::string WriteRecord(ISaveable& saveable);
  // Save() that also returns the text written, or nothing on failure.
  std::optional<std::string> SaveAndKeepText(ISaveable& saveable);
  void ReportSaveFailure(const std::string& saveId, const std::string& message);
  void AskToKeepFilesOnceProgressExists(IFileSystem& files);

  bool askedToKeepFiles_ = false;
};

}  // namespace marbleth

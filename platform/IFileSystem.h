#pragma once
#include <string>

namespace marbleth {

// Files of the game. Paths are plain '/'-separated strings. The persistent
// folder survives restarts (IndexedDB in the browser); the second folder is a
// separate persistent location used for the extra copy of the save files.
// All operations report failure by return value and never throw.
class IFileSystem {
 public:
  virtual ~IFileSystem() = default;
  virtual std::string PersistentDataPath() const = 0;
  virtual std::string SecondFolderPath() const = 0;

  virtual bool FileExists(const std::string& path) const = 0;
  virtual bool DirectoryExists(const std::string& path) const = 0;
  // Creates the folder and its parents; true if it exists afterwards.
  virtual bool CreateDirectory(const std::string& path) = 0;
  // Reads a whole file; false when it cannot be read.
  virtual bool ReadFile(const std::string& path, std::string& out) const = 0;
  // Writes a whole file and flushes it to the storage before returning.
  virtual bool WriteFile(const std::string& path, const std::string& data) = 0;
  // Replaces `to` with `from` in one atomic step (rename).
  virtual bool MoveFile(const std::string& from, const std::string& to) = 0;
  // Deleting a missing file succeeds.
  virtual bool DeleteFile(const std::string& path) = 0;
  virtual bool DeleteDirectoryRecursive(const std::string& path) = 0;
  // Asks the platform to persist pending writes (browser: sync IndexedDB).
  virtual void Flush() {}
  // False when the stored copy of the persistent folders could not be read
  // at start: the game then runs on what it has, and the platform keeps the
  // stored copy instead of writing over it.
  virtual bool StoredCopyLoaded() const { return true; }
  // Asks that the stored files be kept when the device runs short of
  // storage (the browser's persistent storage); the platform may refuse
  // without telling. Nothing happens where storage is always kept.
  virtual void RequestPersistentStorage() {}
  // Whether every write so far has reached lasting storage.
  virtual bool WritesStored() const { return true; }
};

}  // namespace marbleth

#pragma once
#include <set>
#include <string>

#include "platform/IFileSystem.h"

namespace marbleth {

// IFileSystem over a real folder for tests and native tools. The constructor
// creates a fresh root under the temporary folder holding "persistent" (the
// persistent data folder) and "second" (the second folder); the destructor
// removes the root unless KeepFiles() was called.
//
// Failure injection: FailWritesTo(path) makes writes to that path stop half
// way and fail (a crash or a full disk in the middle of a write);
// FailMovesFrom(path) makes renames of that path fail and leave both files
// as they are (a crash between writing a file and moving it).
class HeadlessFileSystem : public IFileSystem {
 public:
  HeadlessFileSystem();
  ~HeadlessFileSystem() override;
  HeadlessFileSystem(const HeadlessFileSystem&) = delete;
  HeadlessFileSystem& operator=(const HeadlessFileSystem&) = delete;

  const std::string& Root() const { return root_; }
  void KeepFiles() { keep_ = true; }

  void FailWritesTo(const std::string& path) { failingWrites_.insert(path); }
  void FailMovesFrom(const std::string& path) { failingMoves_.insert(path); }
  void ClearFailures();

  std::string PersistentDataPath() const override;
  std::string SecondFolderPath() const override;
  bool FileExists(const std::string& path) const override;
  bool DirectoryExists(const std::string& path) const override;
  bool CreateDirectory(const std::string& path) override;
  bool ReadFile(const std::string& path, std::string& out) const override;
  bool WriteFile(const std::string& path, const std::string& data) override;
  bool MoveFile(const std::string& from, const std::string& to) override;
  bool DeleteFile(const std::string& path) override;
  bool DeleteDirectoryRecursive(const std::string& path) override;

  // As a browser whose stored copy could not be loaded at start.
  void SetStoredCopyLoaded(bool loaded) { storedCopyLoaded_ = loaded; }
  bool StoredCopyLoaded() const override { return storedCopyLoaded_; }
  void RequestPersistentStorage() override { ++persistenceRequests_; }
  int PersistenceRequests() const { return persistenceRequests_; }

 private:
  std::string root_;
  bool keep_ = false;
  std::set<std::string> failingWrites_;
  std::set<std::string> failingMoves_;
  bool storedCopyLoaded_ = true;
  int persistenceRequests_ = 0;
};

}  // namespace marbleth

#pragma once
#include <functional>
#include <string>

#include "platform/IFileSystem.h"

namespace marbleth {

// Files in two IndexedDB-backed folders (/persistent and /second). The
// folders are mounted and loaded from IndexedDB before the game boots
// (Mount); every change is reported to the page by path, and the page
// writes the changed paths to IndexedDB at the end of the frame that made
// them, and at once on Flush(), keeping a copy of them in localStorage
// (written synchronously) until that transaction has committed: a browser
// closed at any moment after the frame keeps them. KeepCopy() (WebApp calls
// it when the page is hidden or closed, after the game has saved) does the
// same for what is still not committed; the next Mount takes the copy when
// it is newer than IndexedDB's (web/lib/webFileSystem.js). The in-memory
// copy is authoritative while the page runs, except when loading failed:
// then nothing is written back or kept (a write-back would delete the
// stored files memory lacks), and StoredCopyLoaded() is false for the game
// to report.
class WebFileSystem : public IFileSystem {
 public:
  static constexpr const char* kPersistentPath = "/persistent";
  static constexpr const char* kSecondPath = "/second";

  // Mounts both folders and loads their stored contents; `onLoaded` runs
  // once that is done (also when IndexedDB is unavailable: the folders then
  // live in memory only).
  static void Mount(std::function<void(bool loaded)> onLoaded);
  // Reads a whole file of the page's file system (any folder); false when
  // it cannot be read, leaving `out` as it was.
  static bool ReadWholeFile(const std::string& path, std::string& out);

  std::string PersistentDataPath() const override { return kPersistentPath; }
  std::string SecondFolderPath() const override { return kSecondPath; }

  bool FileExists(const std::string& path) const override;
  bool DirectoryExists(const std::string& path) const override;
  bool CreateDirectory(const std::string& path) override;
  bool ReadFile(const std::string& path, std::string& out) const override;
  bool WriteFile(const std::string& path, const std::string& data) override;
  bool MoveFile(const std::string& from, const std::string& to) override;
  bool DeleteFile(const std::string& path) override;
  bool DeleteDirectoryRecursive(const std::string& path) override;
  void Flush() override;
  void RequestPersistentStorage() override;
  bool StoredCopyLoaded() const override { return storedCopyLoaded_; }
  bool WritesStored() const override;

  // Keeps the changed files where a closing page can still put them, then
  // starts the write-back (Flush).
  void KeepCopy();

  void SetStoredCopyLoaded(bool loaded) { storedCopyLoaded_ = loaded; }

 private:
  bool storedCopyLoaded_ = true;
};

}  // namespace marbleth

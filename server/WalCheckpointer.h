#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace marbleth {

// Keeps a WAL-mode SQLite file's log short without making commits wait: on
// its own thread and connection it copies the log back into the file
// (a passive checkpoint, which never blocks readers or the writer) once a
// commit has left more than kWakePages pages in the log. Should it fall far
// behind (kInlinePages), the committing connection checkpoints itself, as
// SQLite's own automatic checkpoint would.
//
// Takes over the writer connection's commit hook, which replaces SQLite's
// automatic checkpoint. The writer connection outlives the checkpointer.
class WalCheckpointer {
 public:
  static constexpr int kWakePages = 1000;
  static constexpr int kInlinePages = 20000;

  // Throws DatabaseError when `path` cannot be opened.
  WalCheckpointer(sqlite3* writer, const std::string& path);
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Checkpoints passes finished so far (for tests and figures).
  long Passes() const;

 private:
  static int OnCommit(void* self, sqlite3* db, const char* schema, int pages);
  void Run();

  sqlite3* writer_;
  sqlite3* db_ = nullptr;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool due_ = false;       // guarded by mutex_
  bool stopping_ = false;  // guarded by mutex_
  long passes_ = 0;        // guarded by mutex_
  std::thread thread_;
};

}  // namespace marbleth

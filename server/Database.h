#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "server/Statement.h"
#include "server/WalCheckpointer.h"

struct sqlite3;

namespace marbleth {

// The server's SQLite store: one connection in WAL mode, shared by the HTTP
// worker threads under a mutex, with the log checkpointed in the background
// (WalCheckpointer) for a file on disk. Opening creates the file if needed and
// migrates the schema to `kSchemaVersion`; a file written by a newer server
// (a higher version) is refused. All methods are thread-safe and throw
// DatabaseError on storage failures (Ping excepted).
class Database {
 public:
  static constexpr int kSchemaVersion = 1;

  explicit Database(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  int SchemaVersion();
  std::string JournalMode();

  std::optional<std::string> GetMeta(const std::string& key);
  void SetMeta(const std::string& key, const std::string& value);

  // Runs a trivial query; false when the store does not answer.
  bool Ping();

  // Runs `fn(sqlite3*)` with exclusive use of the connection, for feature
  // stores that prepare their own statements. Returns what `fn` returns.
  template <class Fn>
  auto WithConnection(Fn&& fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    return fn(db_);
  }

 private:
  void Configure();
  void Migrate();
  int StoredVersion();

  sqlite3* db_ = nullptr;
  std::mutex mutex_;
  std::unique_ptr<WalCheckpointer> checkpointer_;  // none for an in-memory file
};

}  // namespace marbleth

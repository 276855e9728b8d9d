/*
 * Moves checkpoint work from the committing thread to a background one. OnCommit, which SQLite
 * calls after commits on the writer connection, sets due_ and signals wake_; Run waits for that,
 * clears the flag and checkpoints over its own connection, db_. mutex_ guards the flags and the
 * pass count and is not held during a checkpoint.
 */
#include "server/WalCheckpointer.h"

#include <sqlite3.h>

#include "server/DatabaseError.h"

namespace marbleth {

namespace {

constexpr int kBusyTimeoutMs = 5000;

}  // namespace

WalCheckpointer::WalCheckpointer(sqlite3* writer, const std::string& path) : writer_(writer) {
  const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    throw DatabaseError("cannot open " + path + " for checkpoints: " + message);
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  thread_ = std::thread([this] { Run(); });
  // Installed last, so no commit can call in before the connection and the thread are ready.
  sqlite3_wal_hook(writer_, &WalCheckpointer::OnCommit, this);
}

WalCheckpointer::~WalCheckpointer() {
  // The hook goes first so that no commit calls in any more, then the thread ends, and only then
  // can its connection close.
  sqlite3_wal_hook(writer_, nullptr, nullptr);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
  sqlite3_close(db_);
}

long WalCheckpointer::Passes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return passes_;
}

int WalCheckpointer::OnCommit(void* self, sqlite3* db, const char* schema, int pages) {
  auto* checkpointer = static_cast<WalCheckpointer*>(self);
  if (pages >= kInlinePages) {
    // Far behind (readers kept it from finishing): catch up here.
    sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  } else if (pages >= kWakePages) {
    {
      std::lock_guard<std::mutex> lock(checkpointer->mutex_);
      checkpointer->due_ = true;
    }
    checkpointer->wake_.notify_one();
  }
  return SQLITE_OK;
}

void WalCheckpointer::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return due_ || stopping_; });
    if (stopping_) return;
    // Cleared before the pass, so a commit that lands during it can ask for another one.
    due_ = false;
    lock.unlock();
    // A busy file (another checkpoint under way) is simply tried again at
    // the next wake-up.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    lock.lock();
    ++passes_;
  }
}

}  // namespace marbleth

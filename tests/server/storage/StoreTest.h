#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "server/Database.h"
#include "server/storage/Storage.h"
#include "tests/server/TempDir.h"

namespace marbleth {

enum class StoreBackend { Sqlite, Redis };

// Base of the store suites that run once per backend: SQLite in a fresh
// temporary file, and Redis on the test process's own redis-server (flushed
// before each test), skipped with a message when redis-server is missing.
class StoreTest : public testing::TestWithParam<StoreBackend> {
 protected:
  void SetUp() override;

  Storage& Stores() { return *storage_; }
  Database& Db() { return *database_; }
  // The address given to Storage::Open: "" for SQLite.
  const std::string& Address() const { return address_; }

 private:
  TempDir dir_;
  std::unique_ptr<Database> database_;
  std::unique_ptr<Storage> storage_;
  std::string address_;
};

std::string StoreBackendName(const testing::TestParamInfo<StoreBackend>& info);

#define MB_INSTANTIATE_FOR_EACH_BACKEND(Suite)                                         \
  INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                            \
                           testing::Values(StoreBackend::Sqlite, StoreBackend::Redis), \
                           StoreBackendName)

}  // namespace marbleth

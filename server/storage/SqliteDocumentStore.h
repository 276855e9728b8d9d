#pragma once
#include "server/Database.h"
#include "server/storage/DocumentStore.h"
#include "server/storage/SqliteAccess.h"

struct sqlite3;

namespace marbleth {

// Documents in the server's SQLite file: table `documents`, one row per
// collection and id holding the document as JSON text. Merges and updates
// read and write inside one transaction on the shared connection, so they
// are atomic for every caller of this server. Calls are serialised on the
// Database lock.
class SqliteDocumentStore : public DocumentStore {
 public:
  // Creates the table when missing. `database` outlives the store.
  explicit SqliteDocumentStore(Database& database);

  std::optional<Json> Get(const std::string& collection, const std::string& id) override;
  void Put(const std::string& collection, const std::string& id, const Json& document) override;
  void Merge(const std::string& collection, const std::string& id, const Json& fields) override;
  bool Create(const std::string& collection, const std::string& id, const Json& document) override;
  bool Remove(const std::string& collection, const std::string& id) override;
  std::optional<Json> Update(const std::string& collection, const std::string& id,
                             const Change& change) override;

 private:
  static std::optional<Json> Read(sqlite3* db, const std::string& collection,
                                  const std::string& id);
  static void Write(sqlite3* db, const std::string& collection, const std::string& id,
                    const Json& document);

  SqliteAccess access_;
};

}  // namespace marbleth

/*
 * Upgrades the tables of one store step by step, with the version reached recorded in the meta
 * table. The whole upgrade runs inside one Run call, so the connection is held from reading the
 * version to the last commit.
 */
#include "server/storage/SqliteAccess.h"

#include "server/Statement.h"
#include "server/storage/SqliteTransaction.h"

namespace marbleth {

void SqliteAccess::EnsureSchema(const std::string& store,
                                const std::vector<std::vector<const char*>>& steps) {
  const std::string key = "schema." + store;
  Run([&](sqlite3* db) {
    // Stays 0 when the store has no meta row, so a new file runs all the steps.
    std::int64_t version = 0;
    {
      // Finished before the steps run: a statement still reading keeps
      // SQLite from dropping a table or an index.
      Statement read(db, "SELECT value FROM meta WHERE key = ?1");
      read.Bind(1, key);
      if (read.Step()) {
        try {
          version = std::stoll(read.ColumnText(0));
        } catch (const std::exception&) {
          throw StorageError("sqlite: damaged meta value for " + key);
        }
      }
    }
    const auto latest = static_cast<std::int64_t>(steps.size());
    if (version > latest) {
      throw StorageError("sqlite: the " + store + " tables are at version " +
                         std::to_string(version) + ", newer than this server (" +
                         std::to_string(latest) + ")");
    }
    // A store at version 1 with three steps runs steps[1] and steps[2], recording 2 and then 3.
    // The number commits together with its step. Since finished steps are not run again, a schema
    // change has to be a new step at the end; editing an old one does not reach existing files.
    for (; version < latest; ++version) {
      SqliteTransaction transaction(db);
      for (const char* sql : steps[static_cast<std::size_t>(version)]) Statement(db, sql).Run();
      Statement(db,
                "INSERT INTO meta (key, value) VALUES (?1, ?2) "
                "ON CONFLICT(key) DO UPDATE SET value = excluded.value")
          .Bind(1, key)
          .Bind(2, std::to_string(version + 1))
          .Run();
      transaction.Commit();
    }
  });
}

}  // namespace marbleth

/*
 * Stores JSON documents as text in one SQLite table, keyed by collection and id. Public calls take
 * the connection through access_.Run and share Read and Write, which work on a connection already
 * held. Merge and Update read, change and write back inside one transaction, while the other calls
 * need a single statement.
 */
#include "server/storage/SqliteDocumentStore.h"

#include <sqlite3.h>

#include "server/Statement.h"
#include "server/storage/SqliteTransaction.h"

namespace marbleth {

namespace {

const std::vector<std::vector<const char*>>& SchemaSteps() {
  static const std::vector<std::vector<const char*>> steps{
      {
          "CREATE TABLE documents ("
          " collection TEXT NOT NULL, id TEXT NOT NULL, body TEXT NOT NULL,"
          " PRIMARY KEY (collection, id)) WITHOUT ROWID",
      },
  };
  return steps;
}

}  // namespace

SqliteDocumentStore::SqliteDocumentStore(Database& database) : access_(database) {
  access_.EnsureSchema("documents", SchemaSteps());
}

std::optional<DocumentStore::Json> SqliteDocumentStore::Read(sqlite3* db,
                                                             const std::string& collection,
                                                             const std::string& id) {
  Statement query(db, "SELECT body FROM documents WHERE collection = ?1 AND id = ?2");
  query.Bind(1, collection).Bind(2, id);
  if (!query.Step()) return std::nullopt;
  // With exceptions off, broken JSON parses to a discarded value, which is not an object either.
  // The check below therefore catches both unreadable text and valid JSON of another type, such as
  // an array.
  Json document = Json::parse(query.ColumnText(0), nullptr, /*allow_exceptions=*/false);
  if (!document.is_object()) {
    throw StorageError("sqlite: damaged document " + collection + "/" + id);
  }
  return document;
}

// Inserts the document or replaces the stored body whole; fields missing from the new document are
// gone. Callers that want to keep them read first, as Merge does.
void SqliteDocumentStore::Write(sqlite3* db, const std::string& collection, const std::string& id,
                                const Json& document) {
  Statement(db,
            "INSERT INTO documents (collection, id, body) VALUES (?1, ?2, ?3)"
            " ON CONFLICT (collection, id) DO UPDATE SET body = excluded.body")
      .Bind(1, collection)
      .Bind(2, id)
      .Bind(3, ToText(document))
      .Run();
}

std::optional<DocumentStore::Json> SqliteDocumentStore::Get(const std::string& collection,
                                                            const std::string& id) {
  return access_.Run([&](sqlite3* db) { return Read(db, collection, id); });
}

void SqliteDocumentStore::Put(const std::string& collection, const std::string& id,
                              const Json& document) {
  // Checked before Run, so the connection is not held for it.
  CheckDocument(document);
  access_.Run([&](sqlite3* db) { Write(db, collection, id, document); });
}

void SqliteDocumentStore::Merge(const std::string& collection, const std::string& id,
                                const Json& fields) {
  CheckDocument(fields);
  access_.Run([&](sqlite3* db) {
    SqliteTransaction transaction(db);
    // A missing document starts as an empty object, so merging into an unknown id creates it.
    Json document = Read(db, collection, id).value_or(Json::object());
    // Only top-level fields are merged, and a nested object is replaced whole: {"a":{"x":1}}
    // merged with {"a":{"y":2}} gives {"a":{"y":2}}.
    for (const auto& [name, value] : fields.items()) document[name] = value;
    Write(db, collection, id, document);
    transaction.Commit();
  });
}

bool SqliteDocumentStore::Create(const std::string& collection, const std::string& id,
                                 const Json& document) {
  CheckDocument(document);
  return access_.Run([&](sqlite3* db) {
    Statement(db,
              "INSERT INTO documents (collection, id, body) VALUES (?1, ?2, ?3)"
              " ON CONFLICT (collection, id) DO NOTHING")
        .Bind(1, collection)
        .Bind(2, id)
        .Bind(3, ToText(document))
        .Run();
    // One changed row means the insert took place; on a conflict the count is 0 and the stored
    // document is untouched. The count belongs to the connection's latest write, so it has to be
    // read before the connection is released.
    return sqlite3_changes(db) == 1;
  });
}

bool SqliteDocumentStore::Remove(const std::string& collection, const std::string& id) {
  return access_.Run([&](sqlite3* db) {
    Statement(db, "DELETE FROM documents WHERE collection = ?1 AND id = ?2")
        .Bind(1, collection)
        .Bind(2, id)
        .Run();
    return sqlite3_changes(db) == 1;
  });
}

// Gives `change` the current document, or nullopt when there is none, and stores what it returns.
// `change` runs with the connection held and the transaction open, so slow work in it delays other
// users of the database.
std::optional<DocumentStore::Json> SqliteDocumentStore::Update(const std::string& collection,
                                                               const std::string& id,
                                                               const Change& change) {
  return access_.Run([&](sqlite3* db) {
    SqliteTransaction transaction(db);
    std::optional<Json> current = Read(db, collection, id);
    std::optional<Json> next = change(current);
    // No new document means leave things as they are: nothing is written, and the caller gets the
    // current document, or nullopt if none exists.
    if (!next) return current;
    // The new document exists only once `change` has run, so unlike in Put the check happens
    // inside the transaction, still ahead of the write.
    CheckDocument(*next);
    Write(db, collection, id, *next);
    transaction.Commit();
    return next;
  });
}

}  // namespace marbleth

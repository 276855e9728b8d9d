#pragma once
#include "server/storage/DocumentStore.h"
#include "server/storage/RedisClient.h"

namespace marbleth {

// Documents in Redis: one hash per document, key
// `<p>doc:<length of collection>:<collection>:<id>` (the length keeps
// "a:b"/"c" apart from "a"/"b:c"), one field per top-level member holding
// that member's value as JSON text, plus the field "\xFF" (never a UTF-8
// member name) so that an empty document still exists. A merge is one HSET;
// whole writes run in MULTI/EXEC; Create and Update use WATCH so that a
// racing write makes them look again (Update retries its change, with a
// short random pause, up to 64 times, then fails with StorageError).
class RedisDocumentStore : public DocumentStore {
 public:
  // `client` outlives the store.
  explicit RedisDocumentStore(RedisClient& client) : client_(client) {}

  std::optional<Json> Get(const std::string& collection, const std::string& id) override;
  void Put(const std::string& collection, const std::string& id, const Json& document) override;
  void Merge(const std::string& collection, const std::string& id, const Json& fields) override;
  bool Create(const std::string& collection, const std::string& id, const Json& document) override;
  bool Remove(const std::string& collection, const std::string& id) override;
  std::optional<Json> Update(const std::string& collection, const std::string& id,
                             const Change& change) override;

 private:
  std::string DocumentKey(const std::string& collection, const std::string& id) const;
  static std::optional<Json> Read(RedisConnection& connection, const std::string& key);
  // Runs MULTI, DEL, HSET, EXEC; false when a WATCH made EXEC abort.
  static bool WriteWhole(RedisConnection& connection, const std::string& key, const Json& document);

  RedisClient& client_;
};

}  // namespace marbleth

/*
 * Stores JSON documents as Redis hashes, one field per top-level member, and converts them back on
 * reading. Whole writes share WriteWhole, while Merge sends a single HSET. Create and Update watch
 * the key before looking at it, so the EXEC inside WriteWhole fails if the key changed in between.
 * Those steps must share one connection, because Redis keeps WATCH and MULTI state per connection.
 */
#include "server/storage/RedisDocumentStore.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "server/storage/StorageError.h"

namespace marbleth {

namespace {

const std::string kExistsField = "\xFF";
constexpr int kUpdateAttempts = 64;

// After a lost race, waits a random while that grows with the attempts
// (up to about 5 ms), so racing writers spread out instead of colliding
// again at once.
void BackOff(int attempt) {
  thread_local std::minstd_rand random{std::random_device{}()};
  // Attempt 0 waits up to 50 microseconds, attempt 3 up to 400, and attempt 7 or later up to 6400;
  // the cap on the shift stops further growth.
  const int ceilingMicros = 50 << std::min(attempt, 7);
  std::uniform_int_distribution<int> pause(0, ceilingMicros);
  std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
}

// HSET arguments that set the marker and every member of `fields`.
std::vector<std::string> HsetCommand(const std::string& key, const DocumentStore::Json& fields) {
  // The marker also keeps the HSET valid when `fields` is empty, as the command needs at least one
  // field and value.
  std::vector<std::string> args{"HSET", key, kExistsField, ""};
  args.reserve(4 + fields.size() * 2);
  for (const auto& [name, value] : fields.items()) {
    args.push_back(name);
    args.push_back(DocumentStore::ToText(value));
  }
  return args;
}

}  // namespace

std::string RedisDocumentStore::DocumentKey(const std::string& collection,
                                            const std::string& id) const {
  return client_.Key("doc:" + std::to_string(collection.size()) + ":" + collection + ":" + id);
}

std::optional<DocumentStore::Json> RedisDocumentStore::Read(RedisConnection& connection,
                                                            const std::string& key) {
  RedisValue reply = connection.Command({"HGETALL", key});
  // HGETALL answers a missing key with an empty array. A stored empty document still returns its
  // marker, so it comes out as {} rather than nothing.
  if (reply.elements.empty()) return std::nullopt;
  Json document = Json::object();
  // Names and values alternate in the reply, hence the step of two.
  for (std::size_t i = 0; i + 1 < reply.elements.size(); i += 2) {
    const std::string& name = reply.elements[i].text;
    if (name == kExistsField) continue;
    Json value = Json::parse(reply.elements[i + 1].text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) throw StorageError("redis: damaged document field in " + key);
    document[name] = std::move(value);
  }
  return document;
}

bool RedisDocumentStore::WriteWhole(RedisConnection& connection, const std::string& key,
                                    const Json& document) {
  // Built before MULTI, so an exception while turning values into text leaves no transaction open.
  std::vector<std::string> hset = HsetCommand(key, document);
  connection.Command({"MULTI"});
  // HSET alone would leave behind old members that the new document lacks. Inside the transaction
  // no other client can see the key between the delete and the write.
  connection.Command({"DEL", key});
  connection.Command(hset);
  return !connection.Command({"EXEC"}).IsNil();
}

std::optional<DocumentStore::Json> RedisDocumentStore::Get(const std::string& collection,
                                                           const std::string& id) {
  const std::string key = DocumentKey(collection, id);
  return client_.WithConnection([&](RedisConnection& connection) { return Read(connection, key); });
}

void RedisDocumentStore::Put(const std::string& collection, const std::string& id,
                             const Json& document) {
  CheckDocument(document);
  const std::string key = DocumentKey(collection, id);
  // Without a WATCH, EXEC has no reason to abort, so the result of WriteWhole is not needed.
  client_.WithConnection(
      [&](RedisConnection& connection) { WriteWhole(connection, key, document); });
}

void RedisDocumentStore::Merge(const std::string& collection, const std::string& id,
                               const Json& fields) {
  CheckDocument(fields);
  // Creates the document if it is absent, since the marker is set too. Members are replaced whole:
  // merging {"a":{"y":2}} into {"a":{"x":1}} leaves {"a":{"y":2}}.
  client_.Command(HsetCommand(DocumentKey(collection, id), fields));
}

bool RedisDocumentStore::Create(const std::string& collection, const std::string& id,
                                const Json& document) {
  CheckDocument(document);
  const std::string key = DocumentKey(collection, id);
  return client_.WithConnection([&](RedisConnection& connection) {
    connection.Command({"WATCH", key});
    if (connection.Command({"EXISTS", key}).integer != 0) {
      // The connection goes back to the pool, where a leftover WATCH could abort another caller's
      // transaction.
      connection.Command({"UNWATCH"});
      return false;
    }
    // EXEC aborts when another writer created the document after WATCH.
    return WriteWhole(connection, key, document);
  });
}

bool RedisDocumentStore::Remove(const std::string& collection, const std::string& id) {
  return client_.Command({"DEL", DocumentKey(collection, id)}).integer == 1;
}

std::optional<DocumentStore::Json> RedisDocumentStore::Update(const std::string& collection,
                                                              const std::string& id,
                                                              const Change& change) {
  const std::string key = DocumentKey(collection, id);
  return client_.WithConnection([&](RedisConnection& connection) -> std::optional<Json> {
    for (int attempt = 0; attempt < kUpdateAttempts; ++attempt) {
      // The watch must come before the read; otherwise a write between the two would go unnoticed
      // and be overwritten.
      connection.Command({"WATCH", key});
      std::optional<Json> current = Read(connection, key);
      // Runs again on fresh data after each lost race, so `change` must tolerate being called
      // several times. It gets an empty optional when the document does not exist. If it throws,
      // WithConnection closes the connection, which ends the watch.
      std::optional<Json> next = change(current);
      if (!next) {
        connection.Command({"UNWATCH"});
        return current;
      }
      CheckDocument(*next);
      // EXEC drops the watch whether it succeeds or aborts, so the next attempt starts with a new
      // one.
      if (WriteWhole(connection, key, *next)) return next;
      BackOff(attempt);
    }
    throw StorageError("redis: document " + collection + "/" + id +
                       " kept changing; update given up");
  });
}

}  // namespace marbleth

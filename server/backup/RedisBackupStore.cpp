/*
 * Keeps each backup as one plain value and each code as a small hash, with a second key per device
 * that names its live code. PutCode writes the hash and that pointer, and reads the pointer to
 * find the earlier code it must delete; TakeCode needs only the hash. Both run their whole
 * sequence inside one WithConnection call, because WATCH, MULTI and EXEC belong to a single
 * connection.
 */
#include "server/backup/RedisBackupStore.h"

#include <map>

#include "server/storage/RedisClient.h"
#include "server/storage/StorageError.h"

namespace marbleth {

namespace {
// A code's keys outlive its day of validity by another day; Redis counts
// in its own clock, so the expiry is relative.
constexpr const char* kKeysLifetime = "172800";
constexpr int kTakeAttempts = 8;

// HGETALL answers with a flat list of names and values, so {used, 0, expires, 900} becomes two
// entries. An absent key gives an empty map, which TakeCode reads as an unknown code.
std::map<std::string, std::string> Fields(const RedisValue& reply) {
  std::map<std::string, std::string> fields;
  for (std::size_t i = 0; i + 1 < reply.elements.size(); i += 2) {
    fields[reply.elements[i].text] = reply.elements[i + 1].text;
  }
  return fields;
}

std::int64_t ToInt(const std::string& text) {
  try {
    return std::stoll(text);
  } catch (const std::exception&) {
    throw StorageError("redis: damaged backup code record");
  }
}
}  // namespace

void RedisBackupStore::PutBackup(const std::string& deviceId, const std::string& body,
                                 std::int64_t /*unixNow*/) {
  client_.Command({"SET", client_.Key("backup:" + deviceId), body});
}

std::optional<std::string> RedisBackupStore::Backup(const std::string& deviceId) {
  RedisValue reply = client_.Command({"GET", client_.Key("backup:" + deviceId)});
  if (reply.IsNil()) return std::nullopt;
  return reply.text;
}

bool RedisBackupStore::PutCode(const std::string& codeHash, const std::string& deviceId,
                               std::int64_t expires) {
  const std::string codeKey = client_.Key("backupcode:" + codeHash);
  const std::string ofKey = client_.Key("backupcodeof:" + deviceId);
  return client_.WithConnection([&](RedisConnection& connection) {
    // HSETNX tests and claims the hash in one step, so of two callers with the same code hash only
    // one goes on. Until the transaction below adds the expiry, TakeCode reports such a record as
    // unknown.
    if (connection.Command({"HSETNX", codeKey, "device", deviceId}).integer == 0) return false;
    // Read before MULTI, since a queued GET would give its value only in the reply to EXEC.
    RedisValue previous = connection.Command({"GET", ofKey});
    connection.Command({"MULTI"});
    connection.Command({"HSET", codeKey, "expires", std::to_string(expires), "used", "0"});
    connection.Command({"EXPIRE", codeKey, kKeysLifetime});
    connection.Command({"SET", ofKey, codeHash});
    connection.Command({"EXPIRE", ofKey, kKeysLifetime});
    // If the pointer already named this same hash, the DEL would remove the code just written.
    if (!previous.IsNil() && previous.text != codeHash) {
      connection.Command({"DEL", client_.Key("backupcode:" + previous.text)});
    }
    connection.Command({"EXEC"});
    return true;
  });
}

BackupStore::Redemption RedisBackupStore::TakeCode(const std::string& codeHash,
                                                   std::int64_t unixNow) {
  const std::string codeKey = client_.Key("backupcode:" + codeHash);
  return client_.WithConnection([&](RedisConnection& connection) {
    for (int attempt = 0; attempt < kTakeAttempts; ++attempt) {
      // WATCH has to precede the read: a change between the two then makes EXEC abort, instead of
      // letting a stale used flag through.
      connection.Command({"WATCH", codeKey});
      std::map<std::string, std::string> fields = Fields(connection.Command({"HGETALL", codeKey}));
      Outcome refusal = Outcome::Taken;
      if (fields.count("device") == 0 || fields.count("expires") == 0) {
        refusal = Outcome::Unknown;
      } else if (fields["used"] != "0") {
        refusal = Outcome::Used;
      } else if (unixNow >= ToInt(fields["expires"])) {
        refusal = Outcome::Expired;
      }
      if (refusal != Outcome::Taken) {
        // A watch left on the connection could abort a later, unrelated transaction on it.
        connection.Command({"UNWATCH"});
        return Redemption{refusal, ""};
      }
      connection.Command({"MULTI"});
      connection.Command({"HSET", codeKey, "used", "1"});
      // EXEC aborts when another redeemer changed the code after WATCH; the
      // next round then finds it used.
      if (!connection.Command({"EXEC"}).IsNil())
        return Redemption{Outcome::Taken, fields["device"]};
    }
    throw StorageError("redis: backup code kept changing; redemption given up");
  });
}

}  // namespace marbleth

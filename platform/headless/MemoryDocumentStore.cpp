/*
 * Serves document reads and writes from a map keyed by collection and id, and reports each outcome
 * through Engine::Post. The lookup or change happens during the call and only the report waits, so
 * a later Put or SetFailing doesn't alter an answer already queued. Put, Has and Get go straight
 * to the map and ignore the failing switch.
 */
#include "platform/headless/MemoryDocumentStore.h"

#include <nlohmann/json.hpp>

#include "platform/Engine.h"

namespace marbleth {

void MemoryDocumentStore::Read(const std::string& collection, const std::string& id,
                               ReadCallback onDone) {
  ++reads_;
  DocumentResult result;
  if (failing_) {
    result.status = failStatus_;
  } else if (auto it = docs_.find({collection, id}); it != docs_.end()) {
    result.status = DocumentStatus::Ok;
    result.json = it->second;
  } else {
    result.status = DocumentStatus::NotFound;
  }
  Engine::Get().Post([onDone = std::move(onDone), result] { onDone(result); });
}

void MemoryDocumentStore::Write(const std::string& collection, const std::string& id,
                                const std::string& json, bool merge, WriteCallback onDone) {
  bool ok = !failing_;
  if (ok) {
    auto key = std::make_pair(collection, id);
    // With exceptions turned off, malformed text comes back as a discarded value and ends as a
    // failed write that leaves the map as it was.
    auto parsed = nlohmann::ordered_json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
      ok = false;
    } else if (merge && docs_.count(key)) {
      auto current = nlohmann::ordered_json::parse(docs_[key], nullptr, false);
      // Put stores text unparsed, so the stored document may not be an object; the merge then
      // starts from an empty one.
      if (!current.is_object()) current = nlohmann::ordered_json::object();
      // Only top-level keys are merged: {"a":{"x":1},"b":2} merged with {"a":{"y":3}} gives
      // {"a":{"y":3},"b":2}.
      for (auto& [k, v] : parsed.items()) current[k] = v;
      docs_[key] = current.dump();
    } else {
      docs_[key] = parsed.dump();
    }
  }
  if (onDone) Engine::Get().Post([onDone = std::move(onDone), ok] { onDone(ok); });
}

void MemoryDocumentStore::Put(const std::string& collection, const std::string& id,
                              const std::string& json) {
  docs_[{collection, id}] = json;
}

bool MemoryDocumentStore::Has(const std::string& collection, const std::string& id) const {
  return docs_.count({collection, id}) > 0;
}

std::string MemoryDocumentStore::Get(const std::string& collection, const std::string& id) const {
  auto it = docs_.find({collection, id});
  return it == docs_.end() ? std::string() : it->second;
}

}  // namespace marbleth

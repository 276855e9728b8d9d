#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace marbleth {

// Collections of named JSON documents. A document is a JSON object whose
// members hold any JSON value (maps, arrays, numbers, booleans, texts, null);
// numbers keep the exact form nlohmann parsed (integers stay integers).
//
// Implementations are safe to call from several threads at once. Storage
// failures throw StorageError; a document that is not a JSON object throws
// std::invalid_argument. Nothing is changed when a call throws.
class DocumentStore {
 public:
  using Json = nlohmann::json;
  // Given the document as stored (nothing when absent), returns the document
  // to store, or nothing to leave it as it is. It may be called more than
  // once for one Update (when another writer got there first), so it must
  // not have side effects of its own; it runs while the store holds its
  // lock or connection, so it must be quick and must not call the store.
  using Change = std::function<std::optional<Json>(const std::optional<Json>& current)>;

  virtual ~DocumentStore() = default;

  // The document, or nothing when it does not exist.
  virtual std::optional<Json> Get(const std::string& collection, const std::string& id) = 0;

  // Replaces the whole document (creating it when absent).
  virtual void Put(const std::string& collection, const std::string& id, const Json& document) = 0;

  // Sets each top-level member of `fields` on the document, keeping its
  // other members (creating the document when absent). Members are replaced
  // whole: a nested map is not merged into the stored one.
  virtual void Merge(const std::string& collection, const std::string& id, const Json& fields) = 0;

  // Stores `document` only when no document of that id exists. Returns true
  // when it was created, false when one was already there (left unchanged).
  virtual bool Create(const std::string& collection, const std::string& id,
                      const Json& document) = 0;

  // Removes the document; true when there was one.
  virtual bool Remove(const std::string& collection, const std::string& id) = 0;

  // Reads, changes and writes one document as one step: no other write to
  // that document lands between the read that `change` sees and the write
  // of its result. Returns the document as stored afterwards.
  virtual std::optional<Json> Update(const std::string& collection, const std::string& id,
                                     const Change& change) = 0;

  // Throws std::invalid_argument unless `document` is a JSON object.
  static void CheckDocument(const Json& document);
  // `value` as JSON text; std::invalid_argument when it holds a text that is
  // not UTF-8 (only values built in C++ can: parsed ones are checked).
  static std::string ToText(const Json& value);
};

}  // namespace marbleth

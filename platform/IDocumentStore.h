#pragma once
#include <functional>
#include <string>

namespace marbleth {

enum class DocumentStatus { Ok, NotFound, Faulted, Canceled };

struct DocumentResult {
  DocumentStatus status = DocumentStatus::Faulted;
  std::string json;  // the document's fields as a JSON object text
};

// Cloud document store: one document by collection and id; writes whole or
// by merging top-level fields. Completions run on the main thread.
class IDocumentStore {
 public:
  using ReadCallback = std::function<void(const DocumentResult&)>;
  using WriteCallback = std::function<void(bool ok)>;
  virtual ~IDocumentStore() = default;
  virtual void Read(const std::string& collection, const std::string& id, ReadCallback onDone) = 0;
  virtual void Write(const std::string& collection, const std::string& id, const std::string& json,
                     bool merge, WriteCallback onDone) = 0;
};

}  // namespace marbleth

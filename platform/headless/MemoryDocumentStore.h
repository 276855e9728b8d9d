/*
 * Declares a document store whose asynchronous Read and Write share one map with the direct Put,
 * Has and Get, so a test can seed documents and inspect what was written.
 */
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/IDocumentStore.h"

namespace marbleth {

// Documents kept in memory; completions arrive on the next frame. With
// SetFailing(status) every read reports that status instead.
class MemoryDocumentStore : public IDocumentStore {
 public:
  void Read(const std::string& collection, const std::string& id, ReadCallback onDone) override;
  void Write(const std::string& collection, const std::string& id, const std::string& json,
             bool merge, WriteCallback onDone) override;

  void Put(const std::string& collection, const std::string& id, const std::string& json);
  bool Has(const std::string& collection, const std::string& id) const;
  std::string Get(const std::string& collection, const std::string& id) const;
  // While failing, Write reports false and changes nothing; the status reaches only Read. Leaving
  // out the second argument sets the status back to Faulted.
  void SetFailing(bool failing, DocumentStatus status = DocumentStatus::Faulted) {
    failing_ = failing;
    failStatus_ = status;
  }
  // Counts failed and not-found reads as well.
  size_t readCount() const { return reads_; }

 private:
  std::map<std::pair<std::string, std::string>, std::string> docs_;
  bool failing_ = false;
  DocumentStatus failStatus_ = DocumentStatus::Faulted;
  size_t reads_ = 0;
};

}  // namespace marbleth

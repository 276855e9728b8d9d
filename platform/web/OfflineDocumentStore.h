#pragma once
#include "platform/IDocumentStore.h"

namespace marbleth {

// The document store of a build without a cloud document service: every
// read reports a fault (the game then uses its cached or built-in content)
// and every write reports failure. Answers arrive on the next frame.
class OfflineDocumentStore : public IDocumentStore {
 public:
  void Read(const std::string& collection, const std::string& id, ReadCallback onDone) override;
  void Write(const std::string& collection, const std::string& id, const std::string& json,
             bool merge, WriteCallback onDone) override;
};

}  // namespace marbleth

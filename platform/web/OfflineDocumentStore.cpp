/*
 * Answers document requests with failure whatever the arguments, handing the result to
 * WebCallbacks::Later.
 */
#include "platform/web/OfflineDocumentStore.h"

#include <utility>

#include "platform/web/WebCallbacks.h"

namespace marbleth {

void OfflineDocumentStore::Read(const std::string&, const std::string&, ReadCallback onDone) {
  WebCallbacks::Later([onDone = std::move(onDone)] {
    DocumentResult result;
    // Faulted, not NotFound, so a caller can tell an unavailable store from a document that
    // doesn't exist.
    result.status = DocumentStatus::Faulted;
    if (onDone) onDone(result);
  });
}

void OfflineDocumentStore::Write(const std::string&, const std::string&, const std::string&, bool,
                                 WriteCallback onDone) {
  WebCallbacks::Later([onDone = std::move(onDone)] {
    if (onDone) onDone(false);
  });
}

}  // namespace marbleth

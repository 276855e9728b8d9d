#include "server/storage/DocumentStore.h"

#include <stdexcept>

namespace marbleth {

void DocumentStore::CheckDocument(const Json& document) {
  if (!document.is_object()) {
    throw std::invalid_argument(std::string("a document must be a JSON object, not ") +
                                document.type_name());
  }
}

}  // namespace marbleth

/*
 * Holds the two helpers of DocumentStore that need no storage: a check of a document's shape and
 * the conversion to text.
 */
#include "server/storage/DocumentStore.h"

#include <stdexcept>

namespace marbleth {

void DocumentStore::CheckDocument(const Json& document) {
  if (!document.is_object()) {
    throw std::invalid_argument(std::string("a document must be a JSON object, not ") +
                                document.type_name());
  }
}

std::string DocumentStore::ToText(const Json& value) {
  try {
    // dump throws type_error on invalid UTF-8.
    return value.dump();
  } catch (const Json::type_error& e) {
    throw std::invalid_argument(std::string("a document text is not UTF-8: ") + e.what());
  }
}

}  // namespace marbleth

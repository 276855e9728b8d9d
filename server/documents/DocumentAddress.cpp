/*
 * Splits a raw request target into a collection and an id and checks both names.
 */
#include "server/documents/DocumentAddress.h"

#include "server/http/HttpRequest.h"

namespace marbleth {

namespace {

constexpr const char* kPrefix = "/doc/";

bool IsNameCharacter(char c) {
  // Plain ranges, unlike isalnum, do not depend on the locale.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

}  // namespace

bool DocumentAddress::IsValidName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  for (char c : name) {
    if (!IsNameCharacter(c)) return false;
  }
  return true;
}

std::optional<DocumentAddress> DocumentAddress::FromTarget(const std::string& target,
                                                           std::string& error) {
  // For /doc/General/data_en?x=1 the query is cut off first, the slash is found at index 12, and
  // the parts are General and data_en. A further slash, even a trailing one, is refused.
  const std::string path = target.substr(0, target.find_first_of("?#"));
  const std::string prefix = kPrefix;
  const std::size_t slash = path.find('/', prefix.size());
  if (path.compare(0, prefix.size(), prefix) != 0 || slash == std::string::npos ||
      path.find('/', slash + 1) != std::string::npos) {
    error = "a document address is /doc/<collection>/<id>";
    return std::nullopt;
  }
  DocumentAddress address;
  // Decoding comes after the split, so %2F turns into a slash inside a name, which IsValidName
  // then refuses.
  address.collection = PercentDecode(path.substr(prefix.size(), slash - prefix.size()));
  address.id = PercentDecode(path.substr(slash + 1));
  if (!IsValidName(address.collection) || !IsValidName(address.id)) {
    error = "collection and id are 1 to " + std::to_string(kMaxNameLength) +
            " letters, digits, '-' or '_'";
    return std::nullopt;
  }
  return address;
}

}  // namespace marbleth

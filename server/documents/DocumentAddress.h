#pragma once
#include <optional>
#include <string>

namespace marbleth {

// The collection and id of a request for /doc/<collection>/<id>. Both are
// read from the raw request target, one percent-decoded path segment each,
// so an encoded "/" can never move a name into another segment. A name is
// 1 to kMaxNameLength letters, digits, '-' or '_'.
struct DocumentAddress {
  static constexpr std::size_t kMaxNameLength = 64;

  std::string collection;
  std::string id;

  // The address of `target` ("/doc/General/data_en?x=1"), or nothing with
  // `error` set to a text for the client.
  static std::optional<DocumentAddress> FromTarget(const std::string& target, std::string& error);
  static bool IsValidName(const std::string& name);
};

}  // namespace marbleth

#pragma once
#include <string>
#include <string_view>

namespace marbleth {

// The stored form of a device secret: "sha256:<salt>:<digest>", where the
// salt is 16 random bytes and the digest SHA-256 of salt + secret, both in
// lower-case hex. Device secrets are long random values made by the game, so
// one salted hash is enough (no slow password hash is needed); the salt
// keeps equal secrets from giving equal records.
class SecretHash {
 public:
  // A new record for `secret` with a fresh random salt.
  static std::string Make(std::string_view secret);

  // Whether `secret` is the one `record` was made from. The digests are
  // compared in constant time; a damaged record never matches.
  static bool Matches(std::string_view record, std::string_view secret);

 private:
  static std::string Digest(std::string_view salt, std::string_view secret);
  static bool ConstantTimeEqual(std::string_view a, std::string_view b);
};

}  // namespace marbleth

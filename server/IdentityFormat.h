#pragma once
#include <cstddef>
#include <string>

namespace marbleth {

// The one shape of device ids (`deviceUdid`, inviter and invitee ids, the
// leaderboard's `playerId` and `userId`) and of device secrets, checked by
// every route that takes one. The game makes its ids with the browser's
// random UUID (36 characters of hex digits and "-"), 32 hex digits where
// that is missing, or a platform's own letters-and-digits name; anything
// outside letters, digits, "-" and "_" never came from a game and is
// refused before it reaches a store, a link or a reply.
class IdentityFormat {
 public:
  static constexpr std::size_t kMaxIdLength = 64;
  // The game's secrets are 64 hex digits; 16 bytes is the least that is
  // still not guessable, 256 bounds the work of hashing one.
  static constexpr std::size_t kMinSecretBytes = 16;
  static constexpr std::size_t kMaxSecretBytes = 256;

  // 1 to kMaxIdLength characters of A-Z a-z 0-9 "-" "_".
  static bool IsValidId(const std::string& id);
  // kMinSecretBytes to kMaxSecretBytes bytes.
  static bool IsValidSecret(const std::string& secret);

  // The rule, for error messages: "<what> must be 1 to 64 letters, digits,
  // '-' or '_'".
  static std::string IdRule(const std::string& what);
  // "the device secret must be 16 to 256 bytes".
  static std::string SecretRule();
};

}  // namespace marbleth

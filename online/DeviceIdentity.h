#pragma once
#include <string>

namespace marbleth {

// The device's secret for the game's own service: 32 random bytes from the
// platform's cryptographic source, as 64 lower-case hex digits, made once
// and kept in its own small file in the persistent folder (beside the save
// files, never inside them). The service binds the player id to it on the
// device's registration (DeviceRegistration), so only this device can
// write as that player.
//
// The secret is never logged or shown. Without a cryptographic source (or a
// file system) there is no secret: "" is returned and requests go without
// one.
class DeviceIdentity {
 public:
  static constexpr const char* kFileName = "device_secret";
  static constexpr std::size_t kSecretBytes = 32;

  // The secret, read from its file or made and stored on first use; cached
  // for the run.
  static std::string DeviceSecret();
  // The file's path in the persistent folder ("" without a file system).
  static std::string SecretPath();
  // True for 64 lower-case hex digits.
  static bool IsValidSecret(const std::string& text);
  // Forgets the cached value (tests switch platforms between cases).
  static void ResetForTests();
};

}  // namespace marbleth

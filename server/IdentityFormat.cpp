#include "server/IdentityFormat.h"

namespace marbleth {

bool IdentityFormat::IsValidId(const std::string& id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  for (char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

bool IdentityFormat::IsValidSecret(const std::string& secret) {
  return secret.size() >= kMinSecretBytes && secret.size() <= kMaxSecretBytes;
}

std::string IdentityFormat::IdRule(const std::string& what) {
  return what + " must be 1 to " + std::to_string(kMaxIdLength) + " letters, digits, '-' or '_'";
}

std::string IdentityFormat::SecretRule() {
  return "the device secret must be " + std::to_string(kMinSecretBytes) + " to " +
         std::to_string(kMaxSecretBytes) + " bytes";
}

}  // namespace marbleth

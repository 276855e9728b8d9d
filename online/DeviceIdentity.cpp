#include "online/DeviceIdentity.h"

#include "platform/Platform.h"

namespace marbleth {

namespace {

std::string& Cached() {
  static std::string secret;
  return secret;
}

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char byte : bytes) {
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0x0F]);
  }
  return out;
}

std::string MakeSecret() {
  IRandom* random = Platform::Get().random;
  if (!random) return {};
  const std::string bytes = random->SecureBytes(DeviceIdentity::kSecretBytes);
  if (bytes.size() != DeviceIdentity::kSecretBytes) return {};
  return Hex(bytes);
}

}  // namespace

std::string DeviceIdentity::SecretPath() {
  IFileSystem* files = Platform::Get().files;
  if (!files) return {};
  std::string folder = files->PersistentDataPath();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + kFileName;
}

bool DeviceIdentity::IsValidSecret(const std::string& text) {
  if (text.size() != kSecretBytes * 2) return false;
  return text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string DeviceIdentity::DeviceSecret() {
  std::string& secret = Cached();
  if (!secret.empty()) return secret;
  IFileSystem* files = Platform::Get().files;
  if (!files) return {};
  const std::string path = SecretPath();
  std::string stored;
  if (files->ReadFile(path, stored)) {
    while (!stored.empty() && (stored.back() == '\n' || stored.back() == '\r')) stored.pop_back();
    if (IsValidSecret(stored)) return secret = stored;
  }
  // None yet, or a damaged file: a new secret. The service then sees a new
  // device for this player id only if the old one was lost.
  std::string made = MakeSecret();
  if (made.empty()) return {};
  files->CreateDirectory(files->PersistentDataPath());
  if (!files->WriteFile(path, made)) return {};  // an unkept secret would lock the player out
  files->Flush();
  return secret = made;
}

void DeviceIdentity::ResetForTests() {
  Cached().clear();
}

}  // namespace marbleth

/*
 * Makes and checks salted hash records for secrets. Make draws a salt, hashes it with the secret
 * and joins scheme, salt and digest into one text; Matches cuts that text apart by fixed offsets,
 * hashes the offered secret with the stored salt and compares the digests.
 */
#include "server/storage/SecretHash.h"

#include <random>

#include "server/storage/Sha256.h"

namespace marbleth {

namespace {

constexpr std::string_view kScheme = "sha256:";
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kSaltHex = kSaltBytes * 2;
constexpr std::size_t kDigestHex = 64;

std::string RandomSaltHex() {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::random_device device;
  std::string salt;
  salt.reserve(kSaltHex);
  // One random word fills four bytes, so 16 bytes take four words and give 32 digits. kSaltBytes
  // must stay a multiple of 4: 18 would draw 20 bytes, and Matches would refuse the longer record.
  for (std::size_t i = 0; i < kSaltBytes; i += 4) {
    std::uint32_t word = device();
    for (int b = 0; b < 4; ++b) {
      auto byte = static_cast<std::uint8_t>(word >> (8 * b));
      salt.push_back(kDigits[byte >> 4]);
      salt.push_back(kDigits[byte & 0x0f]);
    }
  }
  return salt;
}

}  // namespace

std::string SecretHash::Make(std::string_view secret) {
  std::string salt = RandomSaltHex();
  std::string record(kScheme);
  record.append(salt).append(1, ':').append(Digest(salt, secret));
  return record;
}

bool SecretHash::Matches(std::string_view record, std::string_view secret) {
  // The only accepted length is 7 + 32 + 1 + 64 = 104. Checking it first keeps the offsets below
  // in range.
  if (record.size() != kScheme.size() + kSaltHex + 1 + kDigestHex) return false;
  if (record.substr(0, kScheme.size()) != kScheme) return false;
  std::string_view salt = record.substr(kScheme.size(), kSaltHex);
  if (record[kScheme.size() + kSaltHex] != ':') return false;
  std::string_view stored = record.substr(kScheme.size() + kSaltHex + 1);
  return ConstantTimeEqual(stored, Digest(salt, secret));
}

// The salt goes in as its hex text, not as decoded bytes. Changing that would stop existing
// records from matching.
std::string SecretHash::Digest(std::string_view salt, std::string_view secret) {
  Sha256 hasher;
  hasher.Update(salt);
  hasher.Update(secret);
  return Sha256::ToHex(hasher.Final());
}

bool SecretHash::ConstantTimeEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Every byte is looked at, whatever differs first, so the time taken says
  // nothing about how much of a guess was right.
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return difference == 0;
}

}  // namespace marbleth

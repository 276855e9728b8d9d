/*
 * Draws transfer codes, tidies typed ones and hashes them for storage. Hash takes its input as it
 * is, so typed text has to pass Normalize first or its hash will not match the one made from the
 * code that Make returned.
 */
#include "server/backup/TransferCode.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <stdexcept>

#include "server/storage/Sha256.h"

namespace marbleth {

namespace {
// Bytes at or past this are drawn again, so every character is equally
// likely (256 is not a multiple of the alphabet's size).
constexpr unsigned kFairLimit = 256 - 256 % TransferCode::kAlphabet.size();

unsigned char RandomByte() {
  unsigned char byte = 0;
  for (;;) {
    ssize_t got = getrandom(&byte, 1, 0);
    if (got == 1) return byte;
    // A call interrupted by a signal (EINTR) is tried again; other errors end the draw.
    if (got < 0 && errno != EINTR) throw std::runtime_error("getrandom failed");
  }
}
}  // namespace

std::string TransferCode::Make() {
  std::string code;
  while (code.size() < kLength) {
    unsigned char byte = RandomByte();
    // With 31 characters the limit is 248, eight full rounds: byte 247 still maps to index 30,
    // while 248 to 255 would favour the first eight characters.
    if (byte >= kFairLimit) continue;
    code.push_back(kAlphabet[byte % kAlphabet.size()]);
  }
  return code;
}

std::optional<std::string> TransferCode::Normalize(std::string_view typed) {
  std::string code;
  for (char c : typed) {
    if (c == ' ' || c == '-') continue;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (kAlphabet.find(c) == std::string_view::npos) return std::nullopt;
    // A ninth character is refused at once, so long input never grows the code.
    if (code.size() == kLength) return std::nullopt;
    code.push_back(c);
  }
  if (code.size() != kLength) return std::nullopt;
  return code;
}

std::string TransferCode::Hash(std::string_view code) {
  Sha256 hasher;
  hasher.Update("marbleth-transfer-code:");
  hasher.Update(code);
  return Sha256::ToHex(hasher.Final());
}

}  // namespace marbleth

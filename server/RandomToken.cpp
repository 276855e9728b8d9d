/*
 * Spells random bytes from the kernel as hex, two digits per byte, most significant half first.
 */
#include "server/RandomToken.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace marbleth {

std::string RandomToken::Hex(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  std::size_t filled = 0;
  while (filled < bytes) {
    // The call may return fewer bytes than asked, so each pass requests the remainder; an EINTR
    // retry keeps what is already filled.
    ssize_t got = getrandom(buffer.data() + filled, bytes - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("getrandom failed");
    }
    filled += static_cast<std::size_t>(got);
  }
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes * 2);
  for (unsigned char b : buffer) {
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 15]);
  }
  return hex;
}

}  // namespace marbleth

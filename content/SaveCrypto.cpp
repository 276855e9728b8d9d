#include "content/SaveCrypto.h"

#include <cstdint>
#include <stdexcept>

#include "common/Utf8.h"

namespace marbleth {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet. Anything else gives -1, including '=', spaces and line breaks.
int Base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Low byte first: 0x20AC becomes AC 20. The unit must fit in 16 bits.
void AppendUnit(std::string& bytes, uint32_t unit) {
  bytes += static_cast<char>(unit & 0xFF);
  bytes += static_cast<char>(unit >> 8);
}

std::string ToUtf16Le(const std::string& text) {
  std::string bytes;
  for (char32_t c : Utf8ToCodePoints(text)) {
    if (c >= 0x10000) {
      // U+1F600 leaves v = 0xF600, whose upper bits 0x3D give D83D and whose lower ten bits 0x200
      // give DE00.
      const uint32_t v = static_cast<uint32_t>(c) - 0x10000;
      AppendUnit(bytes, 0xD800 + (v >> 10));
      AppendUnit(bytes, 0xDC00 + (v & 0x3FF));
    } else {
      AppendUnit(bytes, static_cast<uint32_t>(c));
    }
  }
  return bytes;
}

std::u32string FromUtf16Le(const std::string& bytes) {
  std::u32string out;
  // An odd last byte would be dropped here; DecryptData rejects such input beforehand.
  const size_t count = bytes.size() / 2;
  auto unit = [&](size_t i) -> uint32_t {
    return static_cast<unsigned char>(bytes[2 * i]) |
           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[2 * i + 1])) << 8);
  };
  for (size_t i = 0; i < count; ++i) {
    const uint32_t u = unit(i);
    const bool high = u >= 0xD800 && u <= 0xDBFF;
    const bool low = u >= 0xDC00 && u <= 0xDFFF;
    // The bound check comes first, so a high surrogate at the very end does not read past the
    // data.
    if (high && i + 1 < count && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
      out += static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
      ++i;
    } else if (high || low) {
      out += static_cast<char32_t>(0xFFFD);
    } else {
      out += static_cast<char32_t>(u);
    }
  }
  return out;
}

}  // namespace

std::string SaveCrypto::EncodeBase64(const std::string& bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes need 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t left = bytes.size() - i;
    // Three bytes form 24 bits, cut into four digits. A lone "A" (0x41) gives 0x410000 and so
    // "QQ==".
    uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (left > 1) group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(group >> 18) & 0x3F];
    out += kAlphabet[(group >> 12) & 0x3F];
    out += left > 1 ? kAlphabet[(group >> 6) & 0x3F] : '=';
    out += left > 2 ? kAlphabet[group & 0x3F] : '=';
  }
  return out;
}

std::string SaveCrypto::DecodeBase64(const std::string& text) {
  if (text.size() % 4 != 0)
    throw std::invalid_argument("Base64 text length is not a multiple of 4");
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // A third '=' counts as padding just when the fourth character is one too; "AB=C" has none and
    // fails below as a wrong character.
    const size_t padding = (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=');
    if (padding > 0 && !last) throw std::invalid_argument("Base64 padding before the end");
    uint32_t group = 0;
    for (size_t k = 0; k < 4; ++k) {
      // Padded places count as zero bits, and the bytes they would yield are left out below.
      const int digit = k >= 4 - padding ? 0 : Base64Digit(text[i + k]);
      if (digit < 0) throw std::invalid_argument("not a Base64 character");
      group = (group << 6) | static_cast<uint32_t>(digit);
    }
    out += static_cast<char>(group >> 16);
    if (padding < 2) out += static_cast<char>((group >> 8) & 0xFF);
    if (padding < 1) out += static_cast<char>(group & 0xFF);
  }
  return out;
}

std::string SaveCrypto::EncryptData(const std::string& text) {
  return EncodeBase64(ToUtf16Le(text));
}

std::string SaveCrypto::DecryptData(const std::string& base64) {
  const std::string bytes = DecodeBase64(base64);
  if (bytes.size() % 2 != 0) throw std::invalid_argument("UTF-16 data has an odd byte count");
  return CodePointsToUtf8(FromUtf16Le(bytes));
}

}  // namespace marbleth

#pragma once
#include <string>

namespace marbleth {

// The encoded form of a save file: the UTF-8 text re-encoded as UTF-16
// little-endian bytes (no byte-order mark, code points above U+FFFF as
// surrogate pairs) and those bytes as standard Base64 with '=' padding.
// This hides the text from casual reading; it is not a cipher.
class SaveCrypto {
 public:
  // Invalid UTF-8 sequences are encoded as U+FFFD.
  static std::string EncryptData(const std::string& text);
  // Throws std::invalid_argument when the text is not Base64 or decodes to an
  // odd number of bytes. An unpaired surrogate decodes as U+FFFD.
  static std::string DecryptData(const std::string& base64);

  static std::string EncodeBase64(const std::string& bytes);
  static std::string DecodeBase64(const std::string& text);
};

}  // namespace marbleth

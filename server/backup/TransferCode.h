#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace marbleth {

// The codes that move a backup to another device: kLength characters from
// kAlphabet, which leaves out the look-alikes 0/O and 1/I/L, drawn from the
// kernel's cryptographic generator. 31^8 (about 8.5 × 10^11) codes, with
// tries limited per address, make guessing hopeless.
class TransferCode {
 public:
  static constexpr std::string_view kAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
  static constexpr std::size_t kLength = 8;

  // A fresh random code. Throws std::runtime_error when the generator fails.
  static std::string Make();
  // The code as typed, upper-cased with spaces and dashes dropped, when it
  // is then kLength characters of the alphabet; otherwise nothing.
  static std::optional<std::string> Normalize(std::string_view typed);
  // The stored form of a code: lower-case hex SHA-256 of a fixed prefix and
  // the code.
  static std::string Hash(std::string_view code);
};

}  // namespace marbleth

/*
 * Compares Sha256 with known digests, both in one call through HexOf and in pieces through Update,
 * Final and ToHex. The two ways share one table of messages, so a fault in buffering shows up as a
 * difference in the second test alone. A last test covers zero bytes and bytes above 0x7f.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/storage/Sha256.h"

namespace marbleth {
namespace {

struct Vector {
  std::string message;
  const char* digest;
};

// FIPS 180-4 examples, plus lengths around the padding boundary (55 bytes
// fit one block with the length, 56 need a second) and across blocks.
const std::vector<Vector>& Vectors() {
  static const std::vector<Vector> vectors{
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  return vectors;
}

TEST(Sha256, MatchesTheStandardVectors) {
  for (const auto& vector : Vectors()) {
    EXPECT_EQ(Sha256::HexOf(vector.message), vector.digest) << vector.message.size() << " bytes";
  }
}

TEST(Sha256, FeedingInPiecesGivesTheSameDigest) {
  for (const auto& vector : Vectors()) {
    // 63, 64 and 65 lie around the 64-byte block, so pieces end just before, on and just after its
    // edge.
    for (std::size_t piece : {1u, 7u, 63u, 64u, 65u}) {
      Sha256 hasher;
      for (std::size_t at = 0; at < vector.message.size(); at += piece) {
        // substr shortens the last piece: 55 bytes in sevens make seven full pieces and one of
        // six. The empty message makes no Update call, so Final runs on a fresh hasher.
        hasher.Update(std::string_view(vector.message).substr(at, piece));
      }
      EXPECT_EQ(Sha256::ToHex(hasher.Final()), vector.digest)
          << vector.message.size() << " bytes in pieces of " << piece;
    }
  }
}

TEST(Sha256, HashesBytesAboveSevenBitsAndZeros) {
  // The length is given because the first byte is zero, which would otherwise end the text at
  // once.
  const std::string bytes("\x00\xff\x80 \xF0\x9F\x98\x80", 8);
  // Worked out with an independent SHA-256 over the same eight bytes.
  EXPECT_EQ(Sha256::HexOf(bytes),
            "f39a94495b439a919650aafb16c5a92a5025fdc9c654197acd7e91f0f285f3c5");
}

}  // namespace
}  // namespace marbleth

#pragma once
#include <string>
#include <vector>

namespace marbleth {

// The word lists of random player names.
struct UserData {
  std::vector<std::string> first_word;
  std::vector<std::string> second_word;
};

// Random names for the name pop-up, from the text resource "names" (a JSON
// object with the arrays "first_word" and "second_word"), read the first
// time a name is asked for.
class UserNamesData {
 public:
  static constexpr const char* kResource = "names";

  static inline UserData userData;

  // first word, "_", second word (both lower case), three random digits:
  // "wordone_wordtwo407". Without word lists, "player" plus the digits.
  static std::string GenerateRandomNamePopUp();
  // Reads the resource if it has not been read yet; false when it is
  // missing or not the expected form (the lists stay empty).
  static bool Load();
  // Parses the resource's text.
  static bool Parse(const std::string& json, UserData& out);
  static void ResetForTests();

 private:
  static inline bool loaded_ = false;
};

}  // namespace marbleth

#pragma once
#include <string>
#include <vector>

namespace marbleth {

// What a player name may hold: the characters that may be typed (or
// pasted), the words it must not contain (lower case, matched anywhere in
// the lower-cased name, so a blocked word inside a longer name rejects it
// too), and the case changes of the field.
class UserNameRules {
 public:
  // Letters of the Latin alphabets of the game's languages, digits, a few
  // signs and the space (the last character).
  static const std::string stringInput;
  static const std::vector<std::string> badWords;

  // `value` without the characters that are not in stringInput.
  static std::string Filter(const std::string& value);
  // Why a name is refused, or Accepted.
  enum class Verdict { Accepted, TooShort, Blocked };
  static Verdict Check(const std::string& name);
  // Upper and lower case of the letters stringInput allows (ASCII and the
  // Latin-1 letters); other characters stay as they are.
  static std::string ToUpper(const std::string& text);
  static std::string ToLower(const std::string& text);
  // White space trimmed from both ends.
  static std::string Trim(const std::string& text);
};

}  // namespace marbleth

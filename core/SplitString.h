#pragma once
#include <string>

namespace marbleth {

// The row split of an answer.
struct SplitString {
  int splitIndex = -1;      // character position in formatedStr where the second row begins, or -1
  std::string formatedStr;  // the answer with "|" at the row break
  std::string cleanStr;     // the cleaned answer; its characters are the slots

  bool operator==(const SplitString&) const = default;
};

}  // namespace marbleth

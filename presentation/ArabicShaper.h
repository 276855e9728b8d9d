#pragma once
#include <string>

#include "platform/IArabicShaper.h"

namespace marbleth {

// Turns Arabic text in reading (logical) order into text an engine can draw
// character by character from left to right with no shaping or
// bidirectional support of its own:
// - each Arabic letter becomes its contextual presentation form (isolated,
//   final, initial or medial, from the Arabic Presentation Forms blocks), lam
//   followed by an alef becomes one lam-alef ligature; non-joining letters
//   (alef, dal, thal, ra, zain, waw, ta marbuta, hamza...) end a join;
// - diacritics (harakat, Quranic marks) are dropped, the tatweel and the zero
//   width joiner keep joining, the zero width non-joiner breaks a join;
// - Western digits become Arabic-Indic digits;
// - each line (split at '\n') is then put in display order, left to right:
//   a line whose first strong letter is Arabic or Hebrew (or that has none)
//   reads right to left, while runs of Latin letters and numbers inside it
//   keep their left-to-right order, and brackets in right-to-left runs are
//   mirrored; a line that starts with a Latin letter keeps left to right
//   with its Arabic runs reversed in place. Spaces at the end of a line go
//   to its reading end.
// `<sprite ...>` tags pass through whole and unchanged, as neutral marks.
// Stateless; safe to share.
class ArabicShaper : public IArabicShaper {
 public:
  struct Options {
    bool dropDiacritics = true;
    bool arabicIndicDigits = true;
  };

  ArabicShaper() = default;
  explicit ArabicShaper(Options options) : options_(options) {}

  std::string Shape(const std::string& text) const override;

 private:
  Options options_;
};

}  // namespace marbleth

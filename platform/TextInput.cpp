/*
 * Turns whatever the page sends for a one-line field into the text the field keeps. Input passes
 * through Clean(), which decodes UTF-8 into code points, drops those the filter refuses and
 * encodes the rest again, so `text_` holds just accepted characters. SetText() and Receive() share
 * that path, but only Receive() calls the value-changed listeners. EndEdit() applies the case
 * conversion afterwards. Each change of `text_` marks the field dirty.
 */
#include "platform/TextInput.h"

#include <cstdint>

namespace marbleth {

namespace {

// Decodes one UTF-8 sequence at `i`; a malformed byte decodes as U+FFFD.
char32_t Decode(const std::string& s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  int extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // A two-byte lead at index 4 of a five-byte string gives 4 + 1 >= 5. Testing this first keeps
  // the loop below from reading past the string.
  if (i + static_cast<size_t>(extra) >= s.size()) {  // cut short at the end
    i = s.size();
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      // Stops on the offending byte instead of skipping it, so the next call decodes it by itself:
      // C3 41 gives U+FFFD and then 'A'.
      i += static_cast<size_t>(k);
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

void Encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsDigit(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 0x660 && c <= 0x669) || (c >= 0x6F0 && c <= 0x6F9);
}

// Letters of the scripts the game's languages are written in: Latin with
// its accents, Greek, Cyrillic, Hebrew, Arabic, and the Japanese syllabaries
// and ideographs.
bool IsLetter(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the accented letters.
  if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;
  if (c >= 0x370 && c <= 0x3FF) return c != 0x37E && c != 0x387;
  if (c >= 0x400 && c <= 0x52F) return true;
  if (c >= 0x5D0 && c <= 0x5EA) return true;
  if (c >= 0x620 && c <= 0x64A) return true;
  if (c >= 0x671 && c <= 0x6D3) return true;
  if (c >= 0x1E00 && c <= 0x1EFF) return true;
  if (c >= 0x3041 && c <= 0x30FF) return true;
  if (c >= 0x4E00 && c <= 0x9FFF) return true;
  return false;
}

char32_t ToUpper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  // The excluded code points have no upper-case partner directly before them, so the pair rule
  // would give a wrong letter.
  if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
    // Latin Extended-A pairs: upper even, lower odd (with a shifted run).
    const bool shifted = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    // 0x101 is odd and becomes 0x100; in the shifted run 0x13A is even and becomes 0x139.
    if (shifted ? (c % 2 == 0) : (c % 2 == 1)) return c - 1;
    return c;
  }
  // 0x3C2 is the final sigma; 32 below it lies no letter, so it stays as it is.
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

char32_t ToLower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  // Must come before the pair rule, which would turn the even 0x178 into 0x179.
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x17F) {
    const bool shifted = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (shifted ? (c % 2 == 1) : (c % 2 == 0)) return c + 1;
    return c;
  }
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

}  // namespace

bool TextInput::Accepts(TextInputFilter filter, char32_t c) {
  if (c < 0x20 || c == 0x7F || c == 0xFFFD) return false;  // control and broken bytes
  if (c >= 0x80 && c < 0xA0) return false;
  switch (filter) {
    case TextInputFilter::Any:
      return true;
    case TextInputFilter::Letters:
      return c == ' ' || IsLetter(c);
    case TextInputFilter::LettersDigits:
      return c == ' ' || IsLetter(c) || IsDigit(c);
    case TextInputFilter::Digits:
      return c >= '0' && c <= '9';
  }
  return false;
}

std::string TextInput::Clean(const std::string& typed) const {
  std::string out;
  out.reserve(typed.size());
  int count = 0;
  for (size_t i = 0; i < typed.size();) {
    const char32_t c = Decode(typed, i);
    if (!Accepts(filter(), c)) continue;
    // Counted after the filter, so refused characters use up none of the limit: digits only with a
    // limit of 3 turns "1a2b34" into "123".
    if (characterLimit() > 0 && count >= characterLimit()) break;
    Encode(c, out);
    ++count;
  }
  return out;
}

// Maps one code point to one code point, so converted text keeps the length in characters that
// Clean() allowed, though its byte count may change.
std::string TextInput::ConvertCase(const std::string& text, TextCase to) {
  if (to == TextCase::Keep) return text;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char32_t c = Decode(text, i);
    Encode(to == TextCase::Upper ? ToUpper(c) : ToLower(c), out);
  }
  return out;
}

void TextInput::SetText(const std::string& text) {
  const std::string clean = Clean(text);
  if (clean == text_) return;
  text_ = clean;
  MarkDirty(kDirtyTextInput);
}

// Called from inside a listener, this does not stop the round in progress, because Fire() runs
// through its own copy.
void TextInput::RemoveAllListeners() {
  valueChanged_.clear();
  endEdit_.clear();
  submit_.clear();
}

void TextInput::Fire(const std::vector<Listener>& listeners) const {
  const auto snapshot = listeners;  // a listener may change the lists
  // Copied because a listener may call SetText(); the whole round still gets the same string.
  const std::string text = text_;
  for (auto& l : snapshot) l(text);
}

void TextInput::Focus() {
  focused_ = true;
}

void TextInput::Receive(const std::string& typed) {
  const std::string clean = Clean(typed);
  // The page shows what was typed; tell it again when that was not taken.
  if (clean != typed) MarkDirty(kDirtyTextInput);
  if (clean == text_) return;
  text_ = clean;
  MarkDirty(kDirtyTextInput);
  Fire(valueChanged_);
}

// Focus is dropped and the case converted before the listeners run, so they see the final state.
// The conversion does not fire the value-changed listeners, and the end-edit listeners run even if
// nothing was changed.
void TextInput::EndEdit() {
  focused_ = false;
  const std::string converted = ConvertCase(text_, endEditCase());
  if (converted != text_) {
    text_ = converted;
    MarkDirty(kDirtyTextInput);
  }
  Fire(endEdit_);
}

void TextInput::Submit() {
  Fire(submit_);
}

}  // namespace marbleth

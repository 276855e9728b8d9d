#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace marbleth {

// UTF-8 <-> code points. Invalid bytes decode as U+FFFD.
std::u32string Utf8ToCodePoints(const std::string& text);
std::string CodePointsToUtf8(const std::u32string& text);
std::string CodePointToUtf8(char32_t c);
// The first code point, as Utf8ToCodePoints reads it; U+0000 for the empty text.
char32_t FirstCodePoint(std::string_view text);
std::vector<char32_t> Utf8ToCharArray(const std::string& text);
std::string CharArrayToUtf8(const std::vector<char32_t>& chars);
// Number of code points.
size_t Utf8Length(const std::string& text);
// Appends the UTF-8 form of `c`; surrogates and values past U+10FFFF as U+FFFD.
void AppendUtf8(std::string& out, char32_t c);
// Bytes of the well-formed UTF-8 sequence at text[at] (lead byte 0x80 or
// above), or 0 when it is not one (the same rule as Utf8ToCodePoints).
size_t Utf8SequenceLength(std::string_view text, size_t at);

}  // namespace marbleth

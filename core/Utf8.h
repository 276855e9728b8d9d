#pragma once
#include <string>
#include <vector>

namespace marbleth {

// UTF-8 <-> code points. Invalid bytes decode as U+FFFD.
std::u32string Utf8ToCodePoints(const std::string& text);
std::string CodePointsToUtf8(const std::u32string& text);
std::string CodePointToUtf8(char32_t c);
std::vector<char32_t> Utf8ToCharArray(const std::string& text);
std::string CharArrayToUtf8(const std::vector<char32_t>& chars);
// Number of code points.
size_t Utf8Length(const std::string& text);

}  // namespace marbleth

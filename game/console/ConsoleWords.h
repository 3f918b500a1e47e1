#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How console lines are cut into words and numbers.
namespace ConsoleWords {

// Words at every single space: two spaces give an empty word, a trailing space none.
std::vector<std::string_view> Split(std::string_view line);
// Pieces at every separator; an empty text gives no pieces, a trailing separator an empty one.
std::vector<std::string_view> SplitPieces(std::string_view text, char separator);
// A decimal integer at the start of the text; 0 when it does not start with one.
int32_t ReadNumber(std::string_view text);
std::string Join(const std::vector<std::string_view>& words, size_t from);
std::string LowerCase(std::string_view text);
bool StartsWith(std::string_view text, std::string_view prefix);

} // namespace ConsoleWords

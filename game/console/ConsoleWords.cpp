/*
 * Cuts console lines into words or pieces, joins them again and reads or compares them. Split and
 * SplitPieces return views into the caller's text, so that text must outlive the result and stay
 * unchanged; Join and LowerCase build strings of their own.
 */
#include "console/ConsoleWords.h"

#include <cctype>
#include <cstdlib>

namespace ConsoleWords {

std::vector<std::string_view> Split(std::string_view line)
{
    std::vector<std::string_view> words;
    if (line.empty())
        return words;
    size_t from = 0;
    for (size_t at = line.find(' '); at != std::string_view::npos; at = line.find(' ', from))
    {
        words.push_back(line.substr(from, at - from));
        from = at + 1;
    }
    // A rest without text is no word here, while SplitPieces keeps it: "s." gives "s" and an empty
    // piece.
    if (from < line.size())
        words.push_back(line.substr(from));
    return words;
}

std::vector<std::string_view> SplitPieces(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    if (text.empty())
        return pieces;
    size_t from = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, from))
    {
        pieces.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    pieces.push_back(text.substr(from));
    return pieces;
}

int32_t ReadNumber(std::string_view text)
{
    // strtol needs a terminating zero, which a view into a longer line lacks.
    const std::string copy(text);
    return static_cast<int32_t>(std::strtol(copy.c_str(), nullptr, 10));
}

std::string Join(const std::vector<std::string_view>& words, size_t from)
{
    std::string joined;
    for (size_t i = from; i < words.size(); ++i)
    {
        if (i > from)
            joined += ' ';
        joined += words[i];
    }
    return joined;
}

std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    // A negative char is outside what tolower accepts, hence the step through unsigned char.
    for (char& character : lower)
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    return lower;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // substr stops at the end of a shorter text, which then compares unequal; an empty prefix fits
    // any text.
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace ConsoleWords

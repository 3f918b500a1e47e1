/*
 * Turns text into a key-to-value map once, in the constructor, and answers typed lookups from it
 * afterwards. The typed getters all go through GetString, so an absent key and an empty value both
 * lead to the caller's default.
 */
#include "System/KeyValueReader.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "System/TextHelpers.h"

namespace {

// The carriage return is included so that lines ending in "\r\n" keep none of it after the split
// at '\n'.
constexpr std::string_view kBlanks = " \t\f\v\r\n";

std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

} // namespace

KeyValueReader::KeyValueReader(std::string_view text)
{
    for (const std::string& line : SplitString(text, '\n'))
        ParseLine(line);
}

void KeyValueReader::ParseLine(std::string_view line)
{
    line = Trim(line);
    if (line.empty())
        return;
    const std::vector<std::string> pieces = SplitString(line, '=');
    if (pieces.size() != 2)
        return;
    const std::string_view key = Trim(pieces[0]);
    if (key.empty())
        return;
    // Copies the trimmed views into owned strings, because pieces is destroyed on return.
    m_values.insert_or_assign(std::string(key), std::string(Trim(pieces[1])));
}

const std::string& KeyValueReader::GetString(std::string_view key) const
{
    // Static, so the returned reference stays valid when the key is absent.
    static const std::string kEmpty;
    const auto found = m_values.find(key);
    return found != m_values.end() ? found->second : kEmpty;
}

int KeyValueReader::GetInt(std::string_view key, int defaultValue) const
{
    const std::string& value = GetString(key);
    if (value.empty())
        return defaultValue;
    // strtol rather than atoi: out-of-range numbers saturate instead of being undefined.
    const long number = std::strtol(value.c_str(), nullptr, 10);
    // Where long is wider than int, clamping keeps the cast in range: "3000000000" gives
    // 2147483647. Text without leading digits, such as "abc", gives 0, not the default.
    if (number > INT_MAX)
        return INT_MAX;
    if (number < INT_MIN)
        return INT_MIN;
    return static_cast<int>(number);
}

bool KeyValueReader::GetBool(std::string_view key, bool defaultValue) const
{
    const std::string& value = GetString(key);
    if (value.empty())
        return defaultValue;
    return StringToBool(value.c_str());
}

float KeyValueReader::GetFloat(std::string_view key, float defaultValue) const
{
    const std::string& value = GetString(key);
    if (value.empty())
        return defaultValue;
    // strtof rather than a double narrowed to float: out-of-range values become infinities.
    return std::strtof(value.c_str(), nullptr);
}

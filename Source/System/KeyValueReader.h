#pragma once

#include <map>
#include <string>
#include <string_view>

// Parses "key=value" lines into a map and answers typed lookups with caller defaults.
// Lines without exactly one split at "=" and lines with an empty key are skipped; a later
// line replaces an earlier value of the same key.
class KeyValueReader
{
public:
    explicit KeyValueReader(std::string_view text);

    // The value, or an empty text when the key is absent.
    const std::string& GetString(std::string_view key) const;
    // The value's leading integer; the default when the value is empty or absent.
    int GetInt(std::string_view key, int defaultValue) const;
    bool GetBool(std::string_view key, bool defaultValue) const;
    // The value's leading number; the default when the value is empty or absent.
    float GetFloat(std::string_view key, float defaultValue) const;
    // Every key with its value, in key order.
    const std::map<std::string, std::string, std::less<>>& GetValues() const { return m_values; }

private:
    void ParseLine(std::string_view line);

    std::map<std::string, std::string, std::less<>> m_values;
};

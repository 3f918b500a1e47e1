#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <span>
#include <string>
#include <variant>

#include "System/KeyValueReader.h"
#include "System/Log.h"

// One key of a record kept as "key=value" lines: where its value lives, its default and the
// values it accepts. The member's type is the kind: int, uint8_t (a 0/1 flag), float, text.
template <typename Record>
struct Field
{
    using Member = std::variant<int Record::*, uint8_t Record::*, float Record::*, std::string Record::*>;

    // What a number outside [min, max] becomes.
    enum class Outside : uint8_t
    {
        Clamp,
        // The value the record held before reading.
        Refuse,
    };

    const char* key;
    Member member;
    double defaultValue = 0.0;
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    Outside outside = Outside::Clamp;
    // False for keys that are read but never written back.
    bool written = true;
};

// Reads, validates, writes and resets every field of a record from one table, so each key is
// declared once. Text fields default to empty.
template <typename Record>
class FieldTable
{
public:
    constexpr explicit FieldTable(std::span<const Field<Record>> fields) : m_fields(fields) {}

    void Reset(Record& record) const
    {
        for (const Field<Record>& field : m_fields)
            std::visit([&](auto member) { ResetOne(record.*member, field); }, field.member);
    }

    // Whether values hold any of the table's keys: a text without one is not such a record.
    bool HasAnyKey(const KeyValueReader& values) const
    {
        return std::any_of(m_fields.begin(), m_fields.end(),
                           [&](const Field<Record>& field) { return !values.GetString(field.key).empty(); });
    }

    // Replaces each field that values hold with its checked value; a missing, empty or
    // unreadable value keeps what the record held, and an unreadable one is named in the log.
    void Read(const KeyValueReader& values, Record& record) const
    {
        for (const Field<Record>& field : m_fields)
            std::visit([&](auto member) { ReadOne(values, field, record.*member); }, field.member);
    }

    // One "key=value\r\n" line per written field, in table order; numbers with four decimals.
    std::string Write(const Record& record) const
    {
        std::string text;
        for (const Field<Record>& field : m_fields)
        {
            if (field.written)
                std::visit([&](auto member) { WriteOne(field.key, record.*member, text); }, field.member);
        }
        return text;
    }

private:
    static void ResetOne(std::string& value, const Field<Record>&) { value.clear(); }
    template <typename Number>
    static void ResetOne(Number& value, const Field<Record>& field)
    {
        value = static_cast<Number>(field.defaultValue);
    }

    template <typename Number>
    static Number InRange(double read, Number current, const Field<Record>& field, const std::string& text)
    {
        if (read >= field.min && read <= field.max)
            return static_cast<Number>(read);
        if (field.outside == Field<Record>::Outside::Clamp)
            return static_cast<Number>(std::clamp(read, field.min, field.max));
        LogKept(field, text, static_cast<double>(current));
        return current;
    }

    // A value that does not start with a number ("abc", "--") is damaged, not zero.
    static bool StartsWithNumber(const std::string& text)
    {
        char* end = nullptr;
        std::strtod(text.c_str(), &end);
        return end != text.c_str();
    }

    static void LogKept(const Field<Record>& field, const std::string& text, double kept)
    {
        Log(LOG_WARN, "The value of %s (%s) cannot be used; it stays %g\n", field.key, text.c_str(), kept);
    }

    static void ReadOne(const KeyValueReader& values, const Field<Record>& field, int& value)
    {
        const std::string& text = values.GetString(field.key);
        if (text.empty())
            return;
        if (!StartsWithNumber(text))
            return LogKept(field, text, value);
        value = InRange(values.GetInt(field.key, value), value, field, text);
    }
    static void ReadOne(const KeyValueReader& values, const Field<Record>& field, uint8_t& value)
    {
        value = values.GetBool(field.key, value != 0) ? 1 : 0;
    }
    // Only finite numbers are taken, whatever the text says ("nan", "inf").
    static void ReadOne(const KeyValueReader& values, const Field<Record>& field, float& value)
    {
        const std::string& text = values.GetString(field.key);
        if (text.empty())
            return;
        const float read = values.GetFloat(field.key, value);
        if (!StartsWithNumber(text) || !std::isfinite(read))
            return LogKept(field, text, static_cast<double>(value));
        value = InRange(static_cast<double>(read), value, field, text);
    }
    static void ReadOne(const KeyValueReader& values, const Field<Record>& field, std::string& value)
    {
        const std::string& read = values.GetString(field.key);
        if (!read.empty())
            value = read;
    }

    static void WriteOne(const char* key, int value, std::string& text) { Append(text, "%s=%d\r\n", key, value); }
    static void WriteOne(const char* key, uint8_t value, std::string& text) { WriteOne(key, int{value}, text); }
    static void WriteOne(const char* key, float value, std::string& text)
    {
        Append(text, "%s=%.4f\r\n", key, static_cast<double>(value));
    }
    static void WriteOne(const char* key, const std::string& value, std::string& text)
    {
        text.append(key).append("=").append(value).append("\r\n");
    }

    template <typename Value>
    static void Append(std::string& text, const char* format, const char* key, Value value)
    {
        char line[256];
        std::snprintf(line, sizeof(line), format, key, value);
        text += line;
    }

    std::span<const Field<Record>> m_fields;
};

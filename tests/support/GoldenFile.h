#pragma once

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

#include "TestDataDir.h"

// A golden value kept in a file under tests/data/. Lines starting with '#' are comments that
// say how the value was made; the other lines are the value. With ZIRK_UPDATE_GOLDEN=1 set,
// a test writes the value it computed (keeping the comments) instead of failing, so a golden
// file changes only on purpose and its diff is read like code.
class GoldenFile
{
public:
    // name is relative to tests/data/, e.g. "determinism/physics.digest".
    explicit GoldenFile(const std::string& name) : m_path(TestDataDir() + "/" + name) {}

    const std::string& Path() const { return m_path; }

    static bool Updating()
    {
        const char* value = std::getenv("ZIRK_UPDATE_GOLDEN");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }

    // The value lines, each ended by a newline; empty when the file is missing.
    std::string Value() const { return Split().second; }

    // Keeps the comment lines and replaces the value; false when the file cannot be written.
    bool Write(const std::string& value) const
    {
        const std::string comments = Split().first;
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out << comments << value;
        if (!value.empty() && value.back() != '\n')
            out << '\n';
        return static_cast<bool>(out);
    }

    // Compares value with the stored one, or stores it when updating. The message names the
    // file and how to update it.
    bool Matches(const std::string& value, std::string& message) const
    {
        std::string expected = value;
        if (expected.empty() || expected.back() != '\n')
            expected += '\n';
        if (Updating())
        {
            message = "wrote " + m_path;
            return Write(expected);
        }
        const std::string stored = Value();
        message = stored.empty() ? m_path + " is missing or empty"
                                 : m_path + " holds:\n" + stored + "computed:\n" + expected;
        message += "\n(rerun with ZIRK_UPDATE_GOLDEN=1 to store the computed value on purpose)";
        return stored == expected;
    }

private:
    std::pair<std::string, std::string> Split() const
    {
        std::ifstream in(m_path, std::ios::binary);
        std::string comments;
        std::string value;
        for (std::string line; std::getline(in, line);)
            (line.rfind('#', 0) == 0 ? comments : value) += line + "\n";
        return {comments, value};
    }

    std::string m_path;
};

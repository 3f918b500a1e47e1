/*
 * Creates a uniquely named directory in the constructor and deletes it with its contents in the
 * destructor. The stored path ends in a slash, so the operator and both file helpers join names to
 * it by plain concatenation. Copying is disabled because the first copy destroyed would delete the
 * folder the other still uses.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed afterwards.
// Its spelling is lower-case so paths stay valid after JoinPath lower-cases them.
class TempDir
{
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zirktest-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        // mkdtemp edits its argument in place and needs a terminated, writable buffer.
        buffer.push_back('\0');
        for (;;)
        {
            char* made = mkdtemp(buffer.data());
            if (made == nullptr)
                break;
            m_path = made;
            if (m_path == Lower(m_path))
                break;
            std::filesystem::remove(m_path);
            // The previous attempt replaced the X characters, so the template is restored before
            // mkdtemp sees it again.
            std::copy(pattern.begin(), pattern.end(), buffer.begin());
        }
        m_path += "/";
    }
    ~TempDir()
    {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + name; }

    void WriteFile(const std::string& name, const std::string& contents) const
    {
        const std::filesystem::path full = m_path + name;
        // Lets a name contain folders: "a/b.txt" creates "a" first.
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << contents;
    }
    std::string ReadFile(const std::string& name) const
    {
        std::ifstream in(m_path + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    static std::string Lower(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    std::string m_path;
};

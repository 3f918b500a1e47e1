#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Logs each kind of callback error (mod and callback, whatever the message) on its first
// occurrence with its message, then only its count when that reaches 10, 100, 1000 and so on,
// and once more when flushed: a function that fails every frame would otherwise write a line
// per frame. Fixed capacity, room for a mod
// failing in every one of the 72 callback lists and more: a kind that gave up its place is
// logged anew when it comes back. When full, the rarest kind gives up its place after its count
// is logged.
class CallbackErrorLog
{
public:
    static constexpr size_t kCapacity = 128;
    static constexpr size_t kTextLength = 256;

    // True when the kind is new and its line was logged.
    bool Report(const char* mod, const char* callback, const char* message);
    // Logs the count of every kind that repeated since its last line, then forgets them all.
    void Flush();

private:
    struct Kind
    {
        uint64_t Hash = 0;
        uint64_t Count = 0;
        uint64_t LoggedCount = 0;
        uint64_t NextSummary = 0;
        char Text[kTextLength] = {};
    };

    Kind* Find(uint64_t hash);
    Kind& Claim();
    static void LogCount(Kind& kind, const char* when);

    std::array<Kind, kCapacity> m_kinds;
    size_t m_used = 0;
};

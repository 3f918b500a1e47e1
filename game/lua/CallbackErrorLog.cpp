/*
 * Finds the kind of an error by hashing its mod and callback, then decides whether the report
 * becomes a line or only raises a count. The kinds in use fill the front of the array up to
 * m_used.
 */
#include "lua/CallbackErrorLog.h"

#include <cstdio>

#include "System/Log.h"

namespace {

constexpr uint64_t kHashBasis = 0xCBF29CE484222325ull;

// FNV-1a over the texts, each closed by a zero so "ab"+"c" differs from "a"+"bc".
uint64_t HashText(uint64_t hash, const char* text)
{
    for (const char* c = text;; ++c)
    {
        hash = (hash ^ static_cast<unsigned char>(*c)) * 0x100000001B3ull;
        if (*c == '\0')
            return hash;
    }
}

} // namespace

bool CallbackErrorLog::Report(const char* mod, const char* callback, const char* message)
{
    // The message is no part of the kind: one that names the frame or a position would make
    // every error a new kind.
    const uint64_t hash = HashText(HashText(kHashBasis, mod), callback);
    Kind* known = Find(hash);
    if (known != nullptr)
    {
        // NextSummary starts at 10, so the tenth report logs a count and moves the mark to 100.
        if (++known->Count == known->NextSummary)
        {
            known->NextSummary *= 10;
            LogCount(*known, "so far");
        }
        return false;
    }
    Log(LOG_INFO, "[%s] Error in \"%s\" call: %s\n", mod, callback, message);
    // The claimed place may still hold an evicted kind, so every field is set anew.
    Kind& kind = Claim();
    kind.Hash = hash;
    kind.Count = 1;
    kind.LoggedCount = 1;
    kind.NextSummary = 10;
    // Text longer than 255 characters is cut, which affects only the later count lines.
    std::snprintf(kind.Text, sizeof(kind.Text), "[%s] Error in \"%s\" call: %s", mod, callback, message);
    return true;
}

void CallbackErrorLog::Flush()
{
    // A kind seen once has both counts at 1 and adds no line.
    for (size_t i = 0; i < m_used; ++i)
        if (m_kinds[i].Count > m_kinds[i].LoggedCount)
            LogCount(m_kinds[i], "in all");
    m_used = 0;
}

CallbackErrorLog::Kind* CallbackErrorLog::Find(uint64_t hash)
{
    for (size_t i = 0; i < m_used; ++i)
        if (m_kinds[i].Hash == hash)
            return &m_kinds[i];
    return nullptr;
}

CallbackErrorLog::Kind& CallbackErrorLog::Claim()
{
    if (m_used < kCapacity)
        return m_kinds[m_used++];
    // On equal counts the lowest place is given up; m_used stays at capacity.
    Kind* rarest = &m_kinds[0];
    for (Kind& kind : m_kinds)
        if (kind.Count < rarest->Count)
            rarest = &kind;
    if (rarest->Count > rarest->LoggedCount)
        LogCount(*rarest, "in all");
    return *rarest;
}

void CallbackErrorLog::LogCount(Kind& kind, const char* when)
{
    Log(LOG_INFO, "%s (%llu times %s)\n", kind.Text, static_cast<unsigned long long>(kind.Count), when);
    kind.LoggedCount = kind.Count;
}

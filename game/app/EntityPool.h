#pragma once

#include <cstdint>

#include "System/Log.h"
#include "entity/EntityFlag.h"

// A fixed-capacity circular pool of one entity class. Slots are constructed once and never
// freed; a slot is free while its entity does not exist. A full pool takes back a live
// entity instead of failing. Each hand-out and take-back starts a new generation of the
// slot, so handles to the earlier entity read null.
template <class T, uint32_t N>
class EntityPool
{
    static_assert(N > 0 && (N & (N - 1)) == 0, "pool capacities are powers of two");

public:
    // name identifies the pool in the full-pool warning, e.g. "Entity_Tear[128]".
    explicit EntityPool(const char* name) : m_Name(name) {}
    EntityPool(const EntityPool&) = delete;
    EntityPool& operator=(const EntityPool&) = delete;

    static constexpr uint32_t Capacity() { return N; }

    // The first free slot after the one handed out last; when every slot is live, a live
    // entity (removed and detached first), preferring one without the don't-overwrite flag.
    T* Allocate()
    {
        T* slot = FindFree();
        if (slot == nullptr)
            slot = TakeBackLive();
        slot->AdvanceGeneration();
        return slot;
    }

    T& At(uint32_t index) { return m_Slots[index % N]; }
    uint32_t GetCursor() const { return m_Cursor; }

private:
    void Advance() { m_Cursor = (m_Cursor + 1) % N; }

    T* FindFree()
    {
        for (uint32_t probes = 0; probes < N + 2; ++probes)
        {
            Advance();
            if (!m_Slots[m_Cursor].Exists())
                return &m_Slots[m_Cursor];
        }
        return nullptr;
    }

    T* TakeBackLive()
    {
        if (IsProtected(m_Slots[m_Cursor]))
        {
            for (uint32_t probes = 0; probes < N + 1 && IsProtected(m_Slots[m_Cursor]); ++probes)
                Advance();
            if (IsProtected(m_Slots[m_Cursor]))
                Log(LOG_INFO, "[warn] overwritten an entity with don't overwrite flag at index %d!\n",
                    static_cast<int>(m_Cursor));
        }
        Log(LOG_INFO, "[warn] entity pool array %s is full, overwriting at index %d!\n", m_Name,
            static_cast<int>(m_Cursor));
        T& reused = m_Slots[m_Cursor];
        reused.Remove();
        reused.ClearReferences();
        reused.AdvanceGeneration();
        return &reused;
    }

    static bool IsProtected(const T& entity) { return entity.HasEntityFlags(EntityFlag::DontOverwrite); }

    T m_Slots[N];
    uint32_t m_Cursor = 0;
    const char* m_Name;
};

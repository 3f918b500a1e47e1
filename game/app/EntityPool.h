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
    explicit EntityPool(const char* name) : m_name(name) {}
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

    T& At(uint32_t index) { return m_slots[index % N]; }
    uint32_t GetCursor() const { return m_cursor; }

private:
    void Advance() { m_cursor = (m_cursor + 1) % N; }

    T* FindFree()
    {
        for (uint32_t probes = 0; probes < N + 2; ++probes)
        {
            Advance();
            if (!m_slots[m_cursor].Exists())
                return &m_slots[m_cursor];
        }
        return nullptr;
    }

    T* TakeBackLive()
    {
        if (IsProtected(m_slots[m_cursor]))
        {
            for (uint32_t probes = 0; probes < N + 1 && IsProtected(m_slots[m_cursor]); ++probes)
                Advance();
            if (IsProtected(m_slots[m_cursor]))
                Log(LOG_WARN, "[warn] overwritten an entity with don't overwrite flag at index %d!\n",
                    static_cast<int>(m_cursor));
        }
        Log(LOG_WARN, "[warn] entity pool array %s is full, overwriting at index %d!\n", m_name,
            static_cast<int>(m_cursor));
        T& reused = m_slots[m_cursor];
        reused.Remove();
        reused.ClearReferences();
        reused.AdvanceGeneration();
        return &reused;
    }

    static bool IsProtected(const T& entity) { return entity.HasEntityFlags(EntityFlag::DontOverwrite); }

    T m_slots[N];
    uint32_t m_cursor = 0;
    const char* m_name;
};

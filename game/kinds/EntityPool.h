#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "Memory/HugePageBlock.h"
#include "System/Log.h"
#include "entity/EntityFlag.h"

// A fixed-capacity circular pool of one entity class. A slot is constructed when it is first
// reached and never freed; a slot is free while it is unbuilt or its entity does not exist.
// Building on first reach keeps start-up from constructing, and touching the memory of, the
// thousands of slots a run may never use. A full pool takes back a live entity instead of
// failing. Each hand-out and take-back starts a new generation of the slot, so handles to the
// earlier entity read null. The slots lie in a block of their own backed by huge pages, so a step
// over a crowd of entities misses the TLB once per 2 MiB of them.
template <class T, uint32_t N>
class EntityPool
{
    static_assert(N > 0 && (N & (N - 1)) == 0, "pool capacities are powers of two");
    static_assert(alignof(T) <= ZIRK::Memory::HugePageBlock::kFallbackAlignment, "slots keep their alignment");

public:
    // name identifies the pool in the full-pool warning, e.g. "Entity_Tear[128]".
    explicit EntityPool(const char* name) : m_storage(N * sizeof(T)), m_name(name) {}
    EntityPool(const EntityPool&) = delete;
    EntityPool& operator=(const EntityPool&) = delete;
    // Later slots go first, as the members of an array would.
    ~EntityPool()
    {
        for (uint32_t index = N; index-- > 0;)
            if (m_built[index])
                Built(index).~T();
    }

    static constexpr uint32_t Capacity() { return N; }

    // The first free slot after the one handed out last; when every slot is live, a live
    // entity (removed and detached first), preferring one without the don't-overwrite flag.
    // Null when the pool got no storage.
    T* Allocate()
    {
        if (m_storage.Data() == nullptr)
            return nullptr;
        T* slot = FindFree();
        if (slot == nullptr)
            slot = TakeBackLive();
        slot->AdvanceGeneration();
        return slot;
    }

    T& At(uint32_t index) { return Slot(index % N); }
    uint32_t GetCursor() const { return m_cursor; }
    // Slots constructed so far.
    uint32_t GetBuiltCount() const { return m_builtCount; }

private:
    void Advance() { m_cursor = (m_cursor + 1) % N; }

    std::byte* Place(uint32_t index) const { return m_storage.Data() + index * sizeof(T); }
    T& Built(uint32_t index) { return *std::launder(reinterpret_cast<T*>(Place(index))); }
    const T& Built(uint32_t index) const { return *std::launder(reinterpret_cast<const T*>(Place(index))); }

    T& Slot(uint32_t index)
    {
        if (!m_built[index])
        {
            new (Place(index)) T();
            m_built[index] = true;
            ++m_builtCount;
        }
        return Built(index);
    }

    bool IsFree(uint32_t index) const { return !m_built[index] || !Built(index).Exists(); }

    T* FindFree()
    {
        for (uint32_t probes = 0; probes < N + 2; ++probes)
        {
            Advance();
            if (IsFree(m_cursor))
                return &Slot(m_cursor);
        }
        return nullptr;
    }

    T* TakeBackLive()
    {
        // Every slot is built and live here.
        if (IsProtected(Built(m_cursor)))
        {
            for (uint32_t probes = 0; probes < N + 1 && IsProtected(Built(m_cursor)); ++probes)
                Advance();
            if (IsProtected(Built(m_cursor)))
                Log(LOG_WARN, "[warn] overwritten an entity with don't overwrite flag at index %d!\n",
                    static_cast<int>(m_cursor));
        }
        Log(LOG_WARN, "[warn] entity pool array %s is full, overwriting at index %d!\n", m_name,
            static_cast<int>(m_cursor));
        T& reused = Built(m_cursor);
        reused.Remove();
        reused.ClearReferences();
        reused.AdvanceGeneration();
        return &reused;
    }

    static bool IsProtected(const T& entity) { return entity.HasEntityFlags(EntityFlag::DontOverwrite); }

    ZIRK::Memory::HugePageBlock m_storage;
    bool m_built[N] = {};
    uint32_t m_builtCount = 0;
    uint32_t m_cursor = 0;
    const char* m_name;
};

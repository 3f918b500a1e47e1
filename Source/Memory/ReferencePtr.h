#pragma once

#include <cstdint>
#include <new>

#include "Memory/ReferenceCount.h"
#include "System/Log.h"

namespace ZIRK {

// A counted handle {object, block}. A handle is used by one thread at a time;
// only the block is shared, and its counts are locked.
template <typename T>
class ReferencePtr
{
public:
    // Called after a release that left the block alive, so a registry can drop
    // its own handle once it is the last holder.
    using ReleaseHook = void (*)(const ReferencePtr& handle);

    ReferencePtr() = default;
    ReferencePtr(const ReferencePtr& other) { TakeCopyOf(other); }
    ReferencePtr(ReferencePtr&& other) noexcept { Swap(other); }
    ~ReferencePtr() { Release(); }

    ReferencePtr& operator=(const ReferencePtr& other)
    {
        ReferencePtr previous(other);
        Swap(previous);
        return *this;
    }
    ReferencePtr& operator=(ReferencePtr&& other) noexcept
    {
        ReferencePtr previous(static_cast<ReferencePtr&&>(other));
        Swap(previous);
        return *this;
    }

    // Holds object under a fresh block (also for null). The handle always takes
    // the object: when no block can be made it is deleted, the handle keeps what
    // it held, and the result is false.
    bool Reset(T* object)
    {
        ReferencePtr previous;
        previous.m_block = new (std::nothrow) ReferenceCount<T>(object);
        if (previous.m_block == nullptr)
        {
            Log(LOG_ERROR, "Could not allocate a reference count block.\n");
            delete object;
            return false;
        }
        previous.m_object = object;
        Swap(previous);
        return true;
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    ReferenceCount<T>* GetBlock() const { return m_block; }
    uint16_t GetStrongCount() const { return m_block != nullptr ? m_block->GetStrongCount() : 0; }

    static void SetReleaseHook(ReleaseHook hook) { s_releaseHook = hook; }
    static ReleaseHook GetReleaseHook() { return s_releaseHook; }

private:
    void TakeCopyOf(const ReferencePtr& other)
    {
        if (other.m_block != nullptr && other.m_block->TryAddReference())
        {
            m_object = other.m_object;
            m_block = other.m_block;
        }
    }

    void Swap(ReferencePtr& other)
    {
        T* object = m_object;
        ReferenceCount<T>* block = m_block;
        m_object = other.m_object;
        m_block = other.m_block;
        other.m_object = object;
        other.m_block = block;
    }

    void Release()
    {
        if (m_block != nullptr && m_block->RemoveReference() && s_releaseHook != nullptr)
            s_releaseHook(*this);
        m_object = nullptr;
        m_block = nullptr;
    }

    T* m_object = nullptr;
    ReferenceCount<T>* m_block = nullptr;

    static inline ReleaseHook s_releaseHook = nullptr;
};

} // namespace ZIRK

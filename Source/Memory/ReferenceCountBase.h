#pragma once

#include <cstdint>

#include "System/Mutex.h"

namespace ZIRK {

// The shared part of a counted control block: a strong and a weak count under
// the block's own mutex. The strong holders together own one weak count, so the
// block outlives the object while anyone still holds it weakly.
class ReferenceCountBase
{
public:
    static constexpr uint16_t kMaxCount = 0xFFFF;

    ReferenceCountBase();
    ReferenceCountBase(const ReferenceCountBase&) = delete;
    ReferenceCountBase& operator=(const ReferenceCountBase&) = delete;
    virtual ~ReferenceCountBase() = default;

    // False when the object is already gone or the count is full.
    virtual bool TryAddReference();
    // False (nothing added) when the count is full.
    virtual bool AddReference();
    // Whether the block still exists afterwards.
    virtual bool RemoveReference() = 0;
    // False (nothing added) when the count is full.
    virtual bool AddWeakReference();
    // Deletes the block on the last weak hold; whether the block still exists.
    virtual bool RemoveWeakReference();

    uint16_t GetStrongCount();
    uint16_t GetWeakCount();

protected:
    // True when this removal took the strong count to zero.
    bool DropStrongReference();

private:
    bool AddLocked(uint16_t& count);

    uint16_t m_strongCount = 1;
    uint16_t m_weakCount = 1;
    System::Mutex m_mutex;
};

} // namespace ZIRK

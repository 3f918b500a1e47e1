#pragma once

#include "Memory/ReferenceCountBase.h"

namespace ZIRK {

// The control block of one shared object of type T. A new block starts with
// one strong and one weak count: the first handle and the strong side's weak hold.
template <typename T>
class ReferenceCount : public ReferenceCountBase
{
public:
    explicit ReferenceCount(T* object) : m_object(object) {}

    T* GetObject() const { return m_object; }

    bool RemoveReference() override
    {
        if (!DropStrongReference())
            return true;
        T* object = m_object;
        m_object = nullptr;
        delete object;
        return RemoveWeakReference();
    }

private:
    T* m_object;
};

} // namespace ZIRK

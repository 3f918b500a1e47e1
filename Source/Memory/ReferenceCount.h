#pragma once

#include "Memory/ReferenceCountBase.h"

namespace ZIRK {

// The control block of one shared object of type T. A new block starts with
// one strong and one weak count: the first handle and the strong side's weak hold.
template <typename T>
class ReferenceCount : public ReferenceCountBase
{
public:
    // The object goes through a deleter made here, with the block, where T is complete: a
    // release the compiler inlines where T is only declared still runs T's destructor.
    explicit ReferenceCount(T* object) : m_object(object), m_destroy(&Destroy) {}

    T* GetObject() const { return m_object; }

    bool RemoveReference() override
    {
        if (!DropStrongReference())
            return true;
        T* object = m_object;
        m_object = nullptr;
        m_destroy(object);
        return RemoveWeakReference();
    }

private:
    static void Destroy(T* object)
    {
        static_assert(sizeof(T) > 0, "a counted object is deleted where its type is complete");
        delete object;
    }

    T* m_object;
    void (*m_destroy)(T*);
};

} // namespace ZIRK

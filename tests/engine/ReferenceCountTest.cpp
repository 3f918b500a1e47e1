#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Memory/ReferencePtr.h"

namespace {

using ZIRK::ReferencePtr;

// Counts its own deletions so tests see exactly when the object goes.
class Tracked
{
public:
    explicit Tracked(int* deletions) : m_deletions(deletions) {}
    virtual ~Tracked() { ++*m_deletions; }

private:
    int* m_deletions;
};

using Handle = ReferencePtr<Tracked>;

class ReferenceCountTest : public ::testing::Test
{
protected:
    void TearDown() override { Handle::SetReleaseHook(nullptr); }

    int m_deletions = 0;
};

TEST_F(ReferenceCountTest, LastStrongHandleDeletesTheObject)
{
    auto* first = new Handle();
    first->Reset(new Tracked(&m_deletions));
    auto* second = new Handle(*first);
    auto* third = new Handle(*second);
    EXPECT_EQ(first->GetStrongCount(), 3);
    EXPECT_EQ(first->GetBlock()->GetWeakCount(), 1);
    EXPECT_EQ(third->Get(), first->Get());
    EXPECT_EQ(third->GetBlock(), first->GetBlock());

    delete second;
    delete first;
    EXPECT_EQ(m_deletions, 0);
    EXPECT_EQ(third->GetStrongCount(), 1);
    delete third;
    EXPECT_EQ(m_deletions, 1);
}

TEST_F(ReferenceCountTest, WeakHoldKeepsTheBlockButNotTheObject)
{
    Handle handle;
    handle.Reset(new Tracked(&m_deletions));
    auto* block = handle.GetBlock();
    ASSERT_TRUE(block->AddWeakReference());
    EXPECT_EQ(block->GetWeakCount(), 2);

    // The last strong release deletes the object and keeps the weakly held block.
    EXPECT_TRUE(block->RemoveReference());
    EXPECT_EQ(m_deletions, 1);
    EXPECT_EQ(block->GetObject(), nullptr);
    EXPECT_EQ(block->GetStrongCount(), 0);
    EXPECT_EQ(block->GetWeakCount(), 1);
    EXPECT_FALSE(block->TryAddReference());

    // A handle over a block with no strong count copies to an empty handle.
    Handle copy(handle);
    EXPECT_FALSE(copy);
    EXPECT_EQ(copy.GetBlock(), nullptr);

    Handle assigned;
    assigned = handle;
    EXPECT_EQ(assigned.GetBlock(), nullptr);

    // Releasing such a handle changes no count; the block stays for its weak hold.
    handle = Handle();
    EXPECT_EQ(block->GetStrongCount(), 0);
    EXPECT_EQ(block->GetWeakCount(), 1);
    EXPECT_FALSE(block->RemoveWeakReference()); // the block goes with its last hold
}

TEST_F(ReferenceCountTest, EmptyAndNullHandles)
{
    Handle empty;
    Handle copy(empty);
    EXPECT_FALSE(copy);
    EXPECT_EQ(copy.GetBlock(), nullptr);
    EXPECT_EQ(copy.GetStrongCount(), 0);

    Handle null;
    ASSERT_TRUE(null.Reset(nullptr));
    ASSERT_NE(null.GetBlock(), nullptr);
    EXPECT_EQ(null.Get(), nullptr);
    EXPECT_EQ(null.GetStrongCount(), 1);
    Handle nullCopy(null);
    EXPECT_EQ(nullCopy.GetBlock(), null.GetBlock());
    EXPECT_EQ(null.GetStrongCount(), 2);
}

TEST_F(ReferenceCountTest, AssignmentAndResetReleaseWhatWasHeld)
{
    int otherDeletions = 0;
    Handle a;
    a.Reset(new Tracked(&m_deletions));
    Handle b;
    b.Reset(new Tracked(&otherDeletions));

    a = b;
    EXPECT_EQ(m_deletions, 1);
    EXPECT_EQ(a.Get(), b.Get());
    EXPECT_EQ(b.GetStrongCount(), 2);

    a = a;
    EXPECT_EQ(b.GetStrongCount(), 2);

    Handle moved(static_cast<Handle&&>(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(moved.Get(), b.Get());
    EXPECT_EQ(b.GetStrongCount(), 2);

    b.Reset(new Tracked(&m_deletions));
    EXPECT_EQ(otherDeletions, 0);
    EXPECT_EQ(moved.GetStrongCount(), 1);
    moved = Handle();
    EXPECT_EQ(otherDeletions, 1);
    EXPECT_EQ(b.GetStrongCount(), 1);
}

// A registry holds one handle to every object and lets it go once nobody
// else holds the object.
struct Registry
{
    static inline Handle held;
    static inline int hookCalls = 0;
    static inline Tracked* seenObject = nullptr;

    static void OnReleased(const Handle& handle)
    {
        ++hookCalls;
        seenObject = handle.Get();
        if (handle.GetBlock() == held.GetBlock() && handle.GetStrongCount() == 1)
            held = Handle();
    }
};

TEST_F(ReferenceCountTest, ReleaseHookLetsTheRegistryDropItsLastHandle)
{
    Registry::hookCalls = 0;
    Handle::SetReleaseHook(Registry::OnReleased);
    auto* user = new Handle();
    user->Reset(new Tracked(&m_deletions));
    Tracked* object = user->Get();
    Registry::held = *user;
    Handle second(*user);

    second = Handle();
    EXPECT_EQ(Registry::hookCalls, 1);
    EXPECT_EQ(Registry::seenObject, object);
    EXPECT_EQ(m_deletions, 0);

    delete user; // only the registry's handle remains: the hook drops it
    EXPECT_EQ(m_deletions, 1);
    EXPECT_FALSE(Registry::held);
    EXPECT_EQ(Registry::hookCalls, 2);

    // The last handle of an object without a weak hold takes the block along:
    // no hook, since nothing is left to look at.
    Handle alone;
    alone.Reset(new Tracked(&m_deletions));
    alone = Handle();
    EXPECT_EQ(m_deletions, 2);
    EXPECT_EQ(Registry::hookCalls, 2);
}

TEST_F(ReferenceCountTest, CountStopsAtItsLargestValue)
{
    Handle first;
    first.Reset(new Tracked(&m_deletions));
    std::vector<Handle> holders(65534, first);
    EXPECT_EQ(first.GetStrongCount(), 65535);

    Handle overflow(first);
    EXPECT_FALSE(overflow);
    EXPECT_FALSE(first.GetBlock()->AddReference());
    EXPECT_EQ(first.GetStrongCount(), 65535);

    holders.clear();
    EXPECT_EQ(first.GetStrongCount(), 1);
    EXPECT_EQ(m_deletions, 0);
}

TEST_F(ReferenceCountTest, CopiesFromTwoThreadsKeepTheCountExact)
{
    Handle shared;
    shared.Reset(new Tracked(&m_deletions));
    constexpr int kRounds = 20000;
    constexpr int kKept = 100;
    auto copyMany = [&shared] {
        std::vector<Handle> kept;
        kept.reserve(kKept);
        for (int round = 0; round < kRounds; ++round)
        {
            Handle copy(shared);
            if (kept.size() < kKept)
                kept.push_back(copy);
            else
                kept[round % kKept] = copy;
        }
    };
    std::thread one(copyMany);
    std::thread two(copyMany);
    one.join();
    two.join();
    EXPECT_EQ(shared.GetStrongCount(), 1);
    EXPECT_EQ(shared.GetBlock()->GetWeakCount(), 1);
    shared = Handle();
    EXPECT_EQ(m_deletions, 1);
}

} // namespace

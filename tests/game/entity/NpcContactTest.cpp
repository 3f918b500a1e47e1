#include <gtest/gtest.h>

#include "EntityWorld.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kStateAppear = 1;
constexpr int32_t kStateMove = 4;
constexpr int32_t kStateAttack = 8;

class NpcContactTest : public ::testing::Test
{
protected:
    Entity_NPC* SpawnNpc(int32_t type, Vector2 position)
    {
        return dynamic_cast<Entity_NPC*>(m_world.Spawn(type, 0, position));
    }

    EntityWorld m_world;
};

// Two kinds that no contact rule names: only a charm on one side or the target hurts.
TEST_F(NpcContactTest, PlainKindsFightOnlyOverACharmOrTheTarget)
{
    struct Case
    {
        bool Charmed, OtherCharmed, OtherIsTarget;
        bool Hurts;
        const char* Why;
    };
    const Case cases[] = {
        {false, false, false, false, "two enemies push and nothing more"},
        {true, false, false, true, "the charmed one hurts the enemy"},
        {false, true, false, true, "the enemy hurts the charmed one"},
        {true, true, false, false, "two charmed ones are on one side"},
        {false, false, true, true, "its target is hurt"},
        {true, true, true, true, "its target is hurt even on its side"},
    };
    for (const Case& c : cases)
    {
        Entity_NPC* npc = SpawnNpc(10, Vector2(200, 200));
        Entity_NPC* other = SpawnNpc(11, Vector2(205, 200));
        ASSERT_TRUE(npc != nullptr && other != nullptr) << c.Why;
        npc->State = kStateMove;
        if (c.Charmed)
            npc->AddEntityFlags(EntityFlag::Charmed);
        if (c.OtherCharmed)
            other->AddEntityFlags(EntityFlag::Charmed);
        if (c.OtherIsTarget)
            npc->SetTarget(other);
        EXPECT_FALSE(npc->HandleCollision(other, false)) << c.Why;
        EXPECT_EQ(other->GetPendingDamageCount(), c.Hurts ? 1u : 0u) << c.Why;
        EXPECT_EQ(npc->GetPendingDamageCount(), 0u) << c.Why << ": only the other side is hurt";
    }
}

// A slot that still points at the entity of a past life reads null: that entity is not the
// target any more.
TEST_F(NpcContactTest, TheTargetsNextLifeInItsSlotIsNotTheTarget)
{
    Entity_NPC* npc = SpawnNpc(10, Vector2(200, 200));
    Entity_NPC* other = SpawnNpc(11, Vector2(205, 200));
    npc->State = kStateMove;
    npc->SetTarget(other);
    other->AdvanceGeneration();
    ASSERT_EQ(npc->GetTarget(), nullptr);
    EXPECT_FALSE(npc->HandleCollision(other, false));
    EXPECT_EQ(other->GetPendingDamageCount(), 0u);
}

// While appearing, a plain NPC passes the others in the rooms that hold its entrance, and
// in the first room type only from the second difficulty on.
TEST_F(NpcContactTest, AnAppearingNpcPassesOthersByRoomAndDifficulty)
{
    struct Case
    {
        int32_t RoomType, Difficulty, State;
        bool Friendly;
        bool Passes;
    };
    const Case cases[] = {
        {1, 0, kStateAppear, false, false}, {1, 1, kStateAppear, false, false}, {1, 2, kStateAppear, false, true},
        {1, 3, kStateAppear, false, true},  {1, 2, kStateMove, false, false},   {11, 0, kStateAppear, false, true},
        {17, 3, kStateAppear, false, true}, {5, 3, kStateAppear, false, false}, {11, 0, kStateAppear, true, true},
        {5, 0, kStateAppear, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "room " << c.RoomType << ", difficulty " << c.Difficulty << ", state "
                                        << c.State << (c.Friendly ? ", friendly" : ""));
        m_world.GetGame().GetRoom()->Type = c.RoomType;
        m_world.GetGame().Difficulty = c.Difficulty;
        Entity_NPC* npc = SpawnNpc(10, Vector2(200, 200));
        Entity_NPC* other = SpawnNpc(11, Vector2(205, 200));
        npc->State = c.State;
        if (c.Friendly)
            npc->AddEntityFlags(EntityFlag::Friendly);
        npc->SetTarget(other);
        EXPECT_EQ(npc->HandleCollision(other, false), c.Passes);
        EXPECT_EQ(other->GetPendingDamageCount(), c.Passes ? 0u : 1u) << "a target it does not pass is hurt";
    }
}

// A kind with its own contact rule passes the two kinds it ignores unless a charm is in play.
TEST_F(NpcContactTest, TheIgnoringKindPassesItsTwoKindsOnlyWithoutACharm)
{
    struct Case
    {
        int32_t Other;
        bool Charmed;
        bool Passes;
    };
    const Case cases[] = {{262, false, true}, {263, false, true}, {262, true, false}, {261, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "other " << c.Other << (c.Charmed ? ", charmed" : ""));
        Entity_NPC* npc = SpawnNpc(29, Vector2(200, 200));
        Entity_NPC* other = SpawnNpc(c.Other, Vector2(205, 200));
        ASSERT_TRUE(npc != nullptr && other != nullptr);
        npc->State = kStateMove;
        if (c.Charmed)
            npc->AddEntityFlags(EntityFlag::Charmed);
        EXPECT_EQ(npc->HandleCollision(other, false), c.Passes);
    }
}

// The boss's dashing part hurts the enemies it runs through by 20 and passes them, where the
// boss's other parts only push.
TEST_F(NpcContactTest, TheDashingPartHurtsTheEnemiesItPasses)
{
    struct Case
    {
        int32_t Variant;
        bool Passes;
        size_t Hurts;
    };
    const Case cases[] = {{20, true, 1}, {10, false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "variant " << c.Variant);
        auto* part = dynamic_cast<Entity_NPC*>(m_world.Spawn(66, c.Variant, Vector2(200, 200)));
        Entity_NPC* other = SpawnNpc(10, Vector2(205, 200));
        ASSERT_TRUE(part != nullptr && other != nullptr);
        part->State = kStateMove;
        EXPECT_EQ(part->HandleCollision(other, false), c.Passes);
        ASSERT_EQ(other->GetPendingDamageCount(), c.Hurts);
        if (c.Hurts > 0)
        {
            EXPECT_FLOAT_EQ(other->GetPendingDamage()[0].Amount, 20.0f);
        }
    }
}

// The swallower, attacking, bites the two kinds it hunts by 20 and only them.
TEST_F(NpcContactTest, TheAttackingSwallowerBitesOnlyItsTwoPreyKinds)
{
    struct Case
    {
        int32_t Other;
        size_t Hurts;
    };
    const Case cases[] = {{23, 1}, {85, 1}, {10, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "other " << c.Other);
        Entity_NPC* swallower = SpawnNpc(28, Vector2(200, 200));
        Entity_NPC* other = SpawnNpc(c.Other, Vector2(205, 200));
        ASSERT_TRUE(swallower != nullptr && other != nullptr);
        swallower->State = kStateAttack;
        swallower->HandleCollision(other, false);
        ASSERT_EQ(other->GetPendingDamageCount(), c.Hurts);
        if (c.Hurts > 0)
        {
            EXPECT_FLOAT_EQ(other->GetPendingDamage()[0].Amount, 20.0f);
        }
    }
}

// The fragile kind dies when a projectile touches it low; other touches leave it, and projectiles
// leave other kinds with their own rules.
TEST_F(NpcContactTest, OnlyTheFragileKindDiesOfAProjectilesTouch)
{
    struct Case
    {
        int32_t Type;
        int32_t Other;
        bool Dies;
    };
    const Case cases[] = {{295, EntProjectile, true}, {295, 10, false}, {29, EntProjectile, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.Type << " touched by " << c.Other);
        Entity_NPC* npc = SpawnNpc(c.Type, Vector2(200, 200));
        Entity* other = m_world.Spawn(c.Other, 0, Vector2(205, 200));
        ASSERT_TRUE(npc != nullptr && other != nullptr);
        npc->State = kStateMove;
        npc->HandleCollision(other, true);
        EXPECT_EQ(npc->IsDead(), c.Dies);
    }
}

} // namespace

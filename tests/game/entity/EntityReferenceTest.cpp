/*
 * Checks that pointers between entities never outlive their target's place in the room. Setting a
 * slot registers it with the target, and removing the target followed by a world step sets the
 * registered slots to null. The tests go through reassignment, self reference, script references
 * and NPC slots under that rule, then cover plain snapshots and the parent and child chains of
 * segmented bodies.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EntityWorld.h"
#include "entity/LuaEntityRef.h"

namespace {

using ZIRK::Math::Vector2;

class EntityReferenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_a = m_world.Spawn(10);
        m_b = m_world.Spawn(11);
        m_d = m_world.Spawn(11);
    }
    // The room's update drops removed entities and clears their references.
    void RemoveFromRoom(Entity* entity)
    {
        // Both calls are needed, in this order: the references are cleared by the step that
        // follows Remove. Tests go on reading the removed entity through its pointer, so they rely
        // on its memory staying valid.
        entity->Remove();
        m_world.Step();
    }

    EntityWorld m_world;
    Entity* m_a = nullptr;
    Entity* m_b = nullptr;
    Entity* m_d = nullptr;
};

TEST_F(EntityReferenceTest, ASlotPointingAtARemovedEntityReadsNull)
{
    m_a->SetTarget(m_b);
    RemoveFromRoom(m_b);
    EXPECT_EQ(m_a->GetTarget(), nullptr);
    EXPECT_FALSE(m_b->IsInList());
}

TEST_F(EntityReferenceTest, ReassigningMovesTheRegistration)
{
    m_a->SetTarget(m_b);
    m_a->SetTarget(m_d);
    // If the slot were still registered with b, this removal would wipe a target that by now
    // points at d.
    RemoveFromRoom(m_b);
    EXPECT_EQ(m_a->GetTarget(), m_d);
    RemoveFromRoom(m_d);
    EXPECT_EQ(m_a->GetTarget(), nullptr);
}

TEST_F(EntityReferenceTest, EverySlotOnTheRemovedEntityIsCleared)
{
    m_a->SetParent(m_b);
    m_a->SetTarget(m_b);
    m_d->SetSpawnerEntity(m_b);
    m_b->SetChild(m_a);
    // A slot on the entity itself sits in the very list that is being cleared.
    m_b->SetTarget(m_b);
    RemoveFromRoom(m_b);
    EXPECT_EQ(m_a->GetParent(), nullptr);
    EXPECT_EQ(m_a->GetTarget(), nullptr);
    EXPECT_EQ(m_d->GetSpawnerEntity(), nullptr);
    EXPECT_EQ(m_b->GetChild(), nullptr);
    EXPECT_EQ(m_b->GetTarget(), nullptr);
    // a no longer lists b's child slot: removing a touches nothing of b.
    RemoveFromRoom(m_a);
    EXPECT_EQ(m_b->GetChild(), nullptr);
}

TEST_F(EntityReferenceTest, SettingChildDoesNotSetParent)
{
    m_a->SetChild(m_b);
    EXPECT_EQ(m_b->GetParent(), nullptr);
}

TEST_F(EntityReferenceTest, ScriptReferencesFollowTheSameRulesAndUnregisterWhenDestroyed)
{
    LuaEntityRef kept(m_b);
    {
        LuaEntityRef dropped(m_b);
        // The scope ends before b is removed, so the destructor has to unregister; clearing would
        // otherwise write into a dead stack object.
        EXPECT_EQ(dropped.GetRef(), m_b);
    }
    RemoveFromRoom(m_b);
    EXPECT_EQ(kept.GetRef(), nullptr);

    auto outlived = std::make_unique<LuaEntityRef>(m_d);
    outlived.reset();
    RemoveFromRoom(m_d);
    EXPECT_FALSE(m_d->Exists());
}

TEST_F(EntityReferenceTest, SnapshotsCopyTheSourceWithoutTrackingIt)
{
    m_b->Position = Vector2(3, 4);
    m_b->Velocity = Vector2(-1, 0);
    m_b->SpawnerType = 4;
    // This one call accounts for both flags checked below, charmed and friendly.
    m_b->AddCharmed(-1);
    const Entity::EntityRef ref = Entity::EntityRef::FromEntity(m_b);
    EXPECT_EQ(ref.Type, 11);
    EXPECT_EQ(ref.SpawnerType, 4);
    EXPECT_EQ(ref.Position, Vector2(3, 4));
    EXPECT_EQ(ref.Velocity, Vector2(-1, 0));
    EXPECT_TRUE(ref.IsCharmed);
    EXPECT_TRUE(ref.IsFriendly);
    EXPECT_EQ(ref.GetEntity(), m_b);

    const Entity::EntityRef none = Entity::EntityRef::FromEntity(nullptr);
    EXPECT_EQ(none.Type, 0);
    EXPECT_FALSE(none.IsCharmed || none.IsFriendly);
    EXPECT_EQ(none.GetEntity(), nullptr);
}

TEST_F(EntityReferenceTest, SegmentsOfOneBody)
{
    Entity* head = m_world.Spawn(62);
    Entity* middle = m_world.Spawn(62);
    Entity* tail = m_world.Spawn(62);
    Entity* other = m_world.Spawn(62);
    // Each link is set in both directions by hand, because neither setter fills in the other side.
    middle->SetParent(head);
    tail->SetParent(middle);
    head->SetChild(middle);
    middle->SetChild(tail);
    EXPECT_EQ(tail->GetLastParent(), head);
    EXPECT_EQ(head->GetLastChild(), tail);
    EXPECT_TRUE(tail->HasCommonParentWithEntity(head));
    EXPECT_TRUE(tail->IsSegmentOfSameBody(middle));
    // Null stands for no particular partner, so the answer only tells whether the entity is of a
    // segmented type.
    EXPECT_TRUE(tail->IsSegmentOfSameBody(nullptr));
    EXPECT_FALSE(tail->IsSegmentOfSameBody(other));
    EXPECT_FALSE(m_a->IsSegmentOfSameBody(nullptr)) << "type 10 has no segments";
    EXPECT_TRUE(head->IsSegmentedType());
    EXPECT_FALSE(m_a->IsSegmentedType());

    Entity* odd = m_world.Spawn(222);
    // Having head as its parent is not enough for an entity of type 222 to count as sharing it
    // with tail.
    odd->SetParent(head);
    EXPECT_FALSE(tail->HasCommonParentWithEntity(odd));
    EXPECT_FALSE(tail->HasCommonParentWithEntity(nullptr));

    // Parents now run tail, middle, head and back to tail. The walk has to stop; which segment it
    // returns is left open.
    head->SetParent(tail);
    EXPECT_NE(tail->GetLastParent(), nullptr) << "a cycle made by a script ends the walk";
}

TEST_F(EntityReferenceTest, NPCAccessorsOfParentAndChild)
{
    auto* npc = dynamic_cast<Entity_NPC*>(m_a);
    ASSERT_NE(npc, nullptr);
    npc->SetParent(m_b);
    EXPECT_EQ(npc->GetParentNPC(), m_b);
    Entity* pickup = m_world.Spawn(5, 20);
    npc->SetChild(pickup);
    // The child slot does hold the pickup; the accessor returns null because a pickup is not an
    // NPC.
    EXPECT_EQ(npc->GetChildNPC(), nullptr);
    npc->SetEntityRef(m_d);
    RemoveFromRoom(m_d);
    EXPECT_EQ(npc->GetEntityRef(), nullptr);
}

} // namespace

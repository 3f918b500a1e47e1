/*
 * Checks which entities a room keeps when it is saved and what they store in their saved record.
 * Two questions are asked separately: IsSavedWithRoom decides by type, variant, spawner and a
 * clear flag, while WriteSavedFields looks at the entity's present state and may still refuse. The
 * later tests write fields to a record, restore them and compare. The fixture holds one object per
 * class and relabels it for the case at hand, so state set on a member carries over from one call
 * to the next within a test.
 */
#include <gtest/gtest.h>

#include "entity/Entity_NPC.h"
#include "entity/SavedEntity.h"
#include "pickups/Entity_Effect.h"
#include "pickups/Entity_Pickup.h"
#include "pickups/Entity_Slot.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Tear.h"

namespace {

using ZIRK::Math::Vector2;

// One entity of each kind the room may keep, each answering for its own kind.
class RoomKeptKindsTest : public ::testing::Test
{
protected:
    // Only the four identity fields are overwritten. Counters, timeouts and states set on the
    // member beforehand survive, which the tests below rely on.
    Entity& Make(int32_t type, int32_t variant, int32_t subtype = 0, int32_t spawnerType = 0)
    {
        Entity& entity = KindOf(type);
        entity.Type = type;
        entity.Variant = variant;
        entity.SubType = subtype;
        entity.SpawnerType = spawnerType;
        return entity;
    }

    // Types without a case of their own, such as 17, 33, 291 and 292, are played by the NPC
    // object.
    Entity& KindOf(int32_t type)
    {
        switch (type)
        {
        case 1000: return m_effect;
        case 2: return m_tear;
        case 4: return m_bomb;
        case 5: return m_pickup;
        case 6: return m_slot;
        default: return m_npc;
        }
    }

    Entity_Effect m_effect;
    Entity_Tear m_tear;
    Entity_Bomb m_bomb;
    Entity_Pickup m_pickup;
    Entity_Slot m_slot;
    Entity_NPC m_npc;
};

TEST_F(RoomKeptKindsTest, EachKindSaysWhetherTheRoomKeepsIt)
{
    // The last column is the expected answer. Type 291 is kept with spawner 0 and no clear flag,
    // but not with spawner 30 and the flag set. Among the effects, variant 69 is dropped even
    // without the flag, while 68 and 63 are kept despite it.
    const struct
    {
        int32_t type;
        int32_t variant;
        int32_t spawnerType;
        bool clear;
        bool kept;
    } rows[] = {
        {4, 0, 30, false, true},      {5, 20, 30, false, true},    {6, 1, 30, false, true},
        {17, 0, 30, false, true},     {33, 1, 30, false, true},    {292, 0, 30, false, true},
        {291, 0, 0, false, true},     {291, 0, 30, true, false},   {30, 0, 0, true, false},
        {2, 0, 0, true, false},       {1000, 39, 30, false, true}, {1000, 74, 30, false, true},
        {1000, 76, 30, false, true},  {1000, 116, 30, false, true}, {1000, 21, 0, false, true},
        {1000, 69, 30, false, false}, {1000, 68, 30, true, true},  {1000, 63, 30, true, true},
        {1000, 3, 0, true, false},
    };
    for (const auto& row : rows)
    {
        const Entity& entity = Make(row.type, row.variant, 0, row.spawnerType);
        EXPECT_EQ(entity.IsSavedWithRoom(row.clear), row.kept)
            << row.type << "." << row.variant << " from " << row.spawnerType << (row.clear ? " clear" : "");
    }
}

TEST_F(RoomKeptKindsTest, EmptyContainersBrokenMachinesAndLeavingCollectiblesAreDropped)
{
    SavedEntity record;
    EXPECT_FALSE(Make(5, 50, 0).WriteSavedFields(record)) << "an opened chest";
    EXPECT_FALSE(Make(5, 100, 0).WriteSavedFields(record)) << "an empty pedestal";
    // The subtype stays 0, so the counter alone decides: variant 53 is written at 2 and refused at
    // 0.
    m_pickup.ChestCounter = 2;
    EXPECT_TRUE(Make(5, 53, 0).WriteSavedFields(record)) << "a chest with openings to come";
    m_pickup.ChestCounter = 0;
    EXPECT_FALSE(Make(5, 53, 0).WriteSavedFields(record));
    // The same collectible, subtype 12, is refused while a timeout of 5 runs and written once it
    // is back at -1.
    m_pickup.Timeout = 5;
    EXPECT_FALSE(Make(5, 100, 12).WriteSavedFields(record)) << "a collectible on its way out";
    m_pickup.Timeout = -1;
    EXPECT_TRUE(Make(5, 100, 12).WriteSavedFields(record));

    m_slot.State = 4;
    EXPECT_FALSE(Make(6, 1).WriteSavedFields(record)) << "broken";
    m_slot.State = 3;
    EXPECT_FALSE(Make(6, 1).WriteSavedFields(record)) << "paid out";
    // State is still 3 from the lines above, so only the variant makes the difference.
    EXPECT_TRUE(Make(6, 8).WriteSavedFields(record)) << "the kind kept even when broken";
    m_slot.State = 2;
    EXPECT_TRUE(Make(6, 1).WriteSavedFields(record));

    // IsSavedWithRoom says yes to type 4 in the test above, so that yes alone does not get an
    // entity into the record.
    EXPECT_FALSE(Make(4, 0).WriteSavedFields(record)) << "a bomb no longer in the room";
}

TEST_F(RoomKeptKindsTest, KindsWriteTheirOwnFieldsAndTakeThemBack)
{
    SavedEntity record;
    m_slot.State = 0;
    m_slot.UseCount = 7;
    m_slot.RestockCount = 3;
    ASSERT_TRUE(Make(6, 10).WriteSavedFields(record));
    EXPECT_EQ(record.ExtraValue, 7);
    EXPECT_EQ(record.Charge, 3) << "the machine with two counters";
    record.Variant = 10;
    // Zeroed so that the 7 and the 3 can only come back from the record.
    m_slot.UseCount = 0;
    m_slot.RestockCount = 0;
    m_slot.RestoreSavedFields(record, Vector2(), Vector2());
    EXPECT_EQ(m_slot.UseCount, 7);
    EXPECT_EQ(m_slot.RestockCount, 3);

    // Hit points are rounded to the nearest whole number, 3.5 to 4 and 3.4 to 3, and a negative
    // value is stored as 0. Type 17 stores 0 whatever its hit points are.
    const struct
    {
        int32_t type;
        float hitPoints;
        int32_t saved;
    } fires[] = {{33, 3.5f, 4}, {33, 3.4f, 3}, {292, -2.0f, 0}, {17, 3.5f, 0}};
    for (const auto& fire : fires)
    {
        // A new record per row, so a value left by the row before cannot pass for a result.
        SavedEntity kept;
        Make(fire.type, 0).HitPoints = fire.hitPoints;
        ASSERT_TRUE(m_npc.WriteSavedFields(kept)) << fire.type;
        EXPECT_EQ(kept.ExtraValue, fire.saved) << fire.type << " at " << fire.hitPoints;
    }
    SavedEntity fireRecord;
    fireRecord.Type = 33;
    fireRecord.ExtraValue = 4;
    // Starting at 10 shows that the restore replaces the hit points with the stored 4.
    Make(33, 0).HitPoints = 10.0f;
    m_npc.RestoreSavedFields(fireRecord, Vector2(), Vector2());
    EXPECT_FLOAT_EQ(m_npc.HitPoints, 4.0f);

    SavedEntity pickupRecord;
    m_pickup.Price = 15;
    m_pickup.ShopItemId = 2;
    m_pickup.Touched = true;
    ASSERT_TRUE(Make(5, 20, 1).WriteSavedFields(pickupRecord));
    EXPECT_EQ(pickupRecord.Price, 15);
    EXPECT_EQ(pickupRecord.ShopItemId, 2);
    EXPECT_TRUE(pickupRecord.Touched);

    SavedEntity linkRecord;
    m_effect.LinkValue = 9;
    ASSERT_TRUE(Make(1000, 116).WriteSavedFields(linkRecord));
    EXPECT_EQ(linkRecord.ExtraValue, 9);
    linkRecord.Variant = 116;
    m_effect.LinkValue = 0;
    m_effect.RestoreSavedFields(linkRecord, Vector2(), Vector2());
    EXPECT_EQ(m_effect.LinkValue, 9);
}

TEST_F(RoomKeptKindsTest, KeptDebrisIsScatteredOverTheRoom)
{
    SavedEntity record;
    record.Type = 1000;
    record.Variant = 21;
    // Starts far outside the room, so the restore has to move it to pass.
    Make(1000, 21).Position = Vector2(-500.0f, -500.0f);
    // The second vector is a size, not a corner: the allowed range is 60 to 60 + 520 = 580 across
    // and 160 to 160 + 280 = 440 down. Only the range is checked, since the spot itself is not
    // fixed.
    m_effect.RestoreSavedFields(record, Vector2(60.0f, 160.0f), Vector2(520.0f, 280.0f));
    EXPECT_GE(m_effect.Position.X, 60.0f);
    EXPECT_LE(m_effect.Position.X, 580.0f);
    EXPECT_GE(m_effect.Position.Y, 160.0f);
    EXPECT_LE(m_effect.Position.Y, 440.0f);
}

} // namespace

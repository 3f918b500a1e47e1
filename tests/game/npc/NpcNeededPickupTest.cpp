/*
 * Checks which pickup a player's needs put in place of a drop. The table test calls
 * ChooseNeededPickup directly: each row changes one settled state, passes a variant and subtype in
 * and compares what comes back. The fixture tests go through a whole death instead: they prepare
 * the player, turn an NPC into a champion, run its death effects and read the variant left in the
 * room. Item count and player type must be set before DroppedVariant, because the drop is chosen
 * inside that call.
 */
#include <gtest/gtest.h>

#include "../entity/EntityWorld.h"
#include "entity/Entity_NPC.h"
#include "entity/PickupNeeds.h"
#include "player/Entity_Player.h"

namespace {

using ZIRK::Math::Vector2;

// A player with full red hearts and enough keys and bombs, and no coins.
PickupNeeds Settled()
{
    // Fields not set here keep their defaults. The rows rely on that: coins must start below five
    // and both trinket flags false, or the first row and the five-coin row would give something
    // else.
    PickupNeeds needs;
    needs.Hearts = 6;
    needs.HeartContainers = 6;
    needs.EffectiveMaxHearts = 6;
    // Five is the least that counts as enough: with four keys the five-coin trinket is withheld,
    // and with fifteen coins the drop becomes a key.
    needs.Keys = 5;
    needs.Bombs = 5;
    return needs;
}

TEST(NeededPickupTest, TheNeedsPickTheDropInTheirOrder)
{
    struct Case
    {
        const char* Why;
        // A plain function pointer, so the lambdas in the rows cannot capture anything.
        void (*Change)(PickupNeeds&);
        // The drop going in and the one wanted back. Most rows start from 90, which is none of the
        // replacement kinds, so a replacement shows. Rows that start from 10 or 30 already have
        // the needed kind and check that their subtype survives.
        int32_t Variant, SubType, WantVariant, WantSubType;
    };
    // Health is counted in halves, red and soul together: the settled 6 plus 6 soul halves make 12
    // and the drop stays, while 6 plus 5 make 11 and a soul heart comes.
    const Case cases[] = {
        {"settled and poor: a coin", [](PickupNeeds&) {}, 90, 0, 20, 0},
        {"one red heart left of two containers", [](PickupNeeds& n) { n.Hearts = 1; n.HeartContainers = 2; }, 90, 0, 10, 1},
        {"two red hearts of two containers", [](PickupNeeds& n) { n.Hearts = 2; n.HeartContainers = 2; n.EffectiveMaxHearts = 2; }, 90, 0, 20, 0},
        {"one red heart of one container", [](PickupNeeds& n) { n.Hearts = 1; n.HeartContainers = 1; n.EffectiveMaxHearts = 1; }, 90, 0, 20, 0},
        {"no containers, three soul hearts", [](PickupNeeds& n) { n.Hearts = 0; n.HeartContainers = 0; n.EffectiveMaxHearts = 0; n.SoulHearts = 3; }, 90, 0, 10, 3},
        {"no containers, four soul hearts", [](PickupNeeds& n) { n.Hearts = 0; n.HeartContainers = 0; n.EffectiveMaxHearts = 0; n.SoulHearts = 4; }, 90, 0, 20, 0},
        {"a soul need keeps a heart drop's kind", [](PickupNeeds& n) { n.Hearts = 0; n.HeartContainers = 0; n.EffectiveMaxHearts = 0; }, 10, 6, 10, 6},
        {"no keys before no bombs", [](PickupNeeds& n) { n.Keys = 0; n.Bombs = 0; }, 90, 0, 30, 0},
        {"no keys keeps a key drop's kind", [](PickupNeeds& n) { n.Keys = 0; }, 30, 1, 30, 1},
        {"no bombs", [](PickupNeeds& n) { n.Bombs = 0; }, 90, 0, 40, 0},
        {"a red heart missing", [](PickupNeeds& n) { n.Hearts = 5; }, 90, 0, 10, 1},
        {"five coins: a trinket", [](PickupNeeds& n) { n.Coins = 5; }, 90, 0, 350, 0},
        {"four coins: a coin", [](PickupNeeds& n) { n.Coins = 4; }, 90, 0, 20, 0},
        {"a trinket already in the room", [](PickupNeeds& n) { n.Coins = 5; n.TrinketInRoom = true; }, 90, 0, 20, 0},
        {"a player that refuses trinkets", [](PickupNeeds& n) { n.Coins = 5; n.RefusesTrinket = true; }, 90, 0, 20, 0},
        {"four keys keep the trinket away", [](PickupNeeds& n) { n.Coins = 5; n.Keys = 4; }, 90, 0, 20, 0},
        {"fifteen coins, four keys", [](PickupNeeds& n) { n.Coins = 15; n.Keys = 4; }, 90, 0, 30, 0},
        {"fourteen coins, four keys", [](PickupNeeds& n) { n.Coins = 14; n.Keys = 4; }, 90, 0, 20, 0},
        {"fifteen coins, four bombs", [](PickupNeeds& n) { n.Coins = 15; n.Bombs = 4; }, 90, 0, 40, 0},
        {"wealthy with twelve halves of health: the drop stays",
         [](PickupNeeds& n) { n.Coins = 15; n.TrinketInRoom = true; n.SoulHearts = 6; }, 90, 0, 90, 0},
        {"wealthy with eleven halves of health: a soul heart",
         [](PickupNeeds& n) { n.Coins = 15; n.TrinketInRoom = true; n.SoulHearts = 5; }, 90, 0, 10, 3},
    };
    for (const Case& c : cases)
    {
        // A fresh state for each row, so that no change carries over to the next.
        PickupNeeds needs = Settled();
        c.Change(needs);
        // Copies, because the choice writes its result back through these two arguments and the
        // row is const.
        int32_t variant = c.Variant;
        int32_t subtype = c.SubType;
        ChooseNeededPickup(needs, variant, subtype);
        EXPECT_EQ(variant, c.WantVariant) << c.Why;
        EXPECT_EQ(subtype, c.WantSubType) << c.Why;
    }
}

// A champion of the colour that drops a pill, dying while the first player lacks a red heart
// and carries bone hearts.
class NeededDropTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_world.GetGame().GetPlayerManager().Init(0, 7);
        m_player = m_world.GetGame().GetPlayer(0);
        ASSERT_NE(m_player, nullptr);
        m_player->Position = Vector2(560, 400);
        m_player->Health.MaxHearts = 2;
        m_player->Health.Hearts = 2;
        // Both container halves are already filled, so only the bone heart can make room for a red
        // one.
        m_player->Health.BoneHearts = 1;
        // Enough keys and bombs, so neither need can replace the drop before or instead of the
        // heart and the coin.
        m_player->Pocket.AddKeys(5);
        m_player->Pocket.AddBombs(5);
    }

    // The variant of the one pickup the champion's death leaves.
    int32_t DroppedVariant()
    {
        auto* npc = dynamic_cast<Entity_NPC*>(m_world.Spawn(11, 0, Vector2(200, 220)));
        // The last argument is the champion colour. A failed spawn or morph gives -1, which no
        // drop count can give, since a count of one returns the variant.
        if (npc == nullptr || !npc->Morph(11, 0, 0, 2))
            return -1;
        npc->ChampionDeathEffects();
        const EntityList::EL drops = m_world.List().QueryType(5, -1, -1, false, false);
        // With no single drop the result is the negated count: 0 for none, -2 for two. That can't
        // be mistaken for a wanted variant.
        return drops.Count == 1 ? drops.Data[0]->Variant : -static_cast<int32_t>(drops.Count);
    }

    EntityWorld m_world;
    Entity_Player* m_player = nullptr;
};

TEST_F(NeededDropTest, WithoutTheItemTheDropStays)
{
    EXPECT_EQ(DroppedVariant(), 70) << "without the item the pill drops";
}

TEST_F(NeededDropTest, BoneHeartsMakeRoomForARedHeart)
{
    // Holding this item switches the choice on; the same death without it leaves the pill.
    m_player->Inventory.CollectibleNum[464] = 1;
    EXPECT_EQ(DroppedVariant(), 10) << "two red hearts of two containers and a bone heart";
}

TEST_F(NeededDropTest, TheSoulOnlyCharacterHasNoRoomForBoneHearts)
{
    m_player->Inventory.CollectibleNum[464] = 1;
    // Same health as in the test before; only the character differs, so the bone heart no longer
    // makes room and the choice falls through to a coin.
    m_player->PlayerType = 4;
    EXPECT_EQ(DroppedVariant(), 20) << "full at two halves: a coin";
}

} // namespace

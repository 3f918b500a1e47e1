/*
 * Tests the floating texts of type 9001: variant 1 shows the damage an NPC takes, variant 0 is a
 * rising message. Some tests hit an NPC while the player does or does not hold collectible 403 and
 * look for the number that is spawned. The others spawn a text directly and call Update
 * themselves, so that sway, fade and lifetime can be checked at exact updates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../entity/EntityWorld.h"
#include "entity/Entity_NPC.h"
#include "pickups/Entity_Text.h"
#include "player/Entity_Player.h"

namespace {

using ZIRK::Math::Vector2;

class NpcDamageNumberTest : public ::testing::Test
{
protected:
    // A fatal failure here makes the test framework skip the test body, so the tests can use
    // m_player without checking it. The player is moved away from the spots where NPCs and texts
    // are spawned.
    void SetUp() override
    {
        m_world.GetGame().GetPlayerManager().Init(0, 7);
        m_player = m_world.GetGame().GetPlayer(0);
        ASSERT_NE(m_player, nullptr);
        m_player->Position = Vector2(560, 400);
    }

    Entity_NPC* SpawnNpc(int32_t type, const Vector2& position)
    {
        return dynamic_cast<Entity_NPC*>(m_world.Spawn(type, 0, position));
    }

    Entity_Text* SpawnText(int32_t variant)
    {
        return dynamic_cast<Entity_Text*>(m_world.Spawn(9001, variant, Vector2(300, 300)));
    }

    int32_t CountNumbers() { return m_world.List().CountByType(9001, 1, -1); }

    EntityWorld m_world;
    Entity_Player* m_player = nullptr;
};

TEST_F(NpcDamageNumberTest, AHitShowsItsNumberAboveTheNpcWhileTheItemIsHeld)
{
    m_player->Inventory.CollectibleNum[403] = 1;
    Entity_NPC* npc = SpawnNpc(10, Vector2(200, 240));
    ASSERT_NE(npc, nullptr);
    // With 50 hit points the hit of 3.5 does not kill, and the maximum is a known value to look
    // for in the number.
    npc->MaxHitPoints = npc->HitPoints = 50.0f;
    ASSERT_TRUE(npc->TakeDamage(3.5f, 0, EntityRef(), 0));
    EntityList::EL numbers = m_world.List().QueryType(9001, 1, -1, false, false);
    ASSERT_EQ(numbers.Count, 1u);
    auto* number = dynamic_cast<Entity_Text*>(numbers.Data[0]);
    ASSERT_NE(number, nullptr);
    EXPECT_STREQ(number->Text, "-35") << "a tenth-unit loss, already written by its first update";
    // A number uses TargetPosition to carry data and not a place: X is the amount shown, 3.5 x 10
    // with a minus sign, and Y the NPC's maximum hit points.
    EXPECT_FLOAT_EQ(number->TargetPosition.X, -35.0f);
    EXPECT_FLOAT_EQ(number->TargetPosition.Y, 50.0f) << "the NPC's maximum rides along";
    EXPECT_EQ(number->GetParent(), npc);
    EXPECT_FLOAT_EQ(number->Position.X, 200.0f);
    // The start is 240 - 20 = 220, and one update moves it up by 3 to 5, so Y must lie between 215
    // and 217.
    EXPECT_GE(number->Position.Y, 240.0f - 20.0f - 5.0f) << "it starts 20 up and flies up 3 to 5 a frame";
    EXPECT_LE(number->Position.Y, 240.0f - 20.0f - 3.0f);
}

TEST_F(NpcDamageNumberTest, NoNumberWithoutTheItemForSceneryOrForNoDamage)
{
    struct Case
    {
        bool Held;
        int32_t Type;
        float Amount;
        const char* Why;
    };
    // Each row breaks one condition and keeps the others met, so a number that appears points to
    // the rule that failed.
    const Case cases[] = {
        {false, 10, 3.5f, "the item is not held"},
        {true, 33, 3.5f, "a fire place is scenery"},
        {true, 292, 3.5f, "so is a barrel"},
        {true, 10, 0.0f, "no damage, no number"},
    };
    for (const Case& c : cases)
    {
        m_player->Inventory.CollectibleNum[403] = c.Held ? 1 : 0;
        Entity_NPC* npc = SpawnNpc(c.Type, Vector2(200, 240));
        ASSERT_NE(npc, nullptr);
        npc->Update();
        npc->TakeDamage(c.Amount, 0, EntityRef(), 0);
        EXPECT_EQ(CountNumbers(), 0) << c.Why;
    }
}

TEST_F(NpcDamageNumberTest, ANumberWobblesFadesOverItsLastTenFramesAndGoes)
{
    Entity_Text* odd = nullptr;
    Entity_Text* even = nullptr;
    // The index decides the side of the sway, so texts are spawned until there is one of each
    // parity. A later text of the same parity simply replaces the earlier one.
    while (odd == nullptr || even == nullptr)
    {
        Entity_Text* text = SpawnText(1);
        ASSERT_NE(text, nullptr);
        text->TargetPosition.X = 12.6f;
        (text->Index % 2 != 0 ? odd : even) = text;
    }
    bool swayed = false;
    for (int update = 1; update <= 26; ++update)
    {
        odd->Update();
        even->Update();
        if (update == 1)
        {
            // The amount 12.6 is rounded to a whole number, not cut off to 12.
            EXPECT_STREQ(odd->Text, "13");
            EXPECT_FLOAT_EQ(odd->TextColor.R, 1.0f);
            EXPECT_NEAR(odd->TextColor.G, 100.0f / 255.0f, 1e-6f);
        }
        if (update == 15)
        {
            EXPECT_FLOAT_EQ(odd->TextColor.A, 1.0f);
        }
        if (update == 20)
        {
            // Six of the 26 updates are left, and 6 / 10 gives 0.6; at update 15 eleven are left,
            // so the text is still opaque.
            EXPECT_FLOAT_EQ(odd->TextColor.A, 0.6f);
        }
        if (update <= 25)
        {
            EXPECT_TRUE(odd->Exists()) << "lives 26 updates";
        }
        // Update is called directly and the world is not stepped, so the test moves the frame
        // count on itself. Both texts see the same count in each round.
        m_world.GetGame().SetFrameCount(m_world.GetGame().GetFrameCount() + 1);
        // Near the middle of the sway both offsets are close to zero and prove little, so only
        // clear swings are compared. The flag makes sure at least one occurred.
        if (std::fabs(odd->PositionOffset.X) > 1.0f)
        {
            swayed = true;
            EXPECT_FLOAT_EQ(odd->PositionOffset.X, -even->PositionOffset.X) << "they sway opposite ways";
        }
        EXPECT_FLOAT_EQ(odd->PositionOffset.Y, 0.0f);
    }
    EXPECT_TRUE(swayed);
    EXPECT_FALSE(odd->Exists());
    EXPECT_FALSE(even->Exists());
}

// Six numbers in a row: the sway's side follows each one's index, odd against even.
TEST_F(NpcDamageNumberTest, ANumbersSwaySideFollowsItsIndex)
{
    std::vector<Entity_Text*> texts;
    for (int i = 0; i < 6; ++i)
    {
        texts.push_back(SpawnText(1));
        ASSERT_NE(texts.back(), nullptr);
    }
    bool swayed = false;
    for (int update = 1; update <= 10; ++update)
    {
        for (Entity_Text* text : texts)
            text->Update();
        m_world.GetGame().SetFrameCount(m_world.GetGame().GetFrameCount() + 1);
        // Turns the first text's offset into the one an even index would have, so the comparison
        // works whichever parity the first text got.
        const float even = texts[0]->Index % 2 == 0 ? texts[0]->PositionOffset.X : -texts[0]->PositionOffset.X;
        swayed = swayed || std::fabs(even) > 1.0f;
        for (const Entity_Text* text : texts)
            EXPECT_FLOAT_EQ(text->PositionOffset.X, text->Index % 2 == 0 ? even : -even) << text->Index;
    }
    EXPECT_TRUE(swayed);
}

TEST_F(NpcDamageNumberTest, AMessageRisesFiftyUnitsAsItFades)
{
    Entity_Text* text = SpawnText(0);
    ASSERT_NE(text, nullptr);
    text->Update();
    EXPECT_FLOAT_EQ(text->TextColor.A, 1.0f);
    EXPECT_FLOAT_EQ(text->PositionOffset.Y, 0.0f);
    // Counts from 2 because the first update was made above; after this loop the text has had 90
    // and needs just one more to go.
    for (int update = 2; update <= 90; ++update)
        text->Update();
    EXPECT_TRUE(text->Exists());
    EXPECT_LT(text->TextColor.A, 0.001f);
    EXPECT_NEAR(text->PositionOffset.Y, -50.0f, 0.1f) << "almost 50 units up";
    text->Update();
    EXPECT_FALSE(text->Exists()) << "gone after 91 updates";
}

} // namespace

/*
 * Checks players that come as a linked pair, player types 16 and 17, and some co-op behaviour
 * around them. The first player owns its twin through SubPlayer, and SwapWithSubPlayer exchanges
 * health and type between the two objects while the objects themselves stay. Around that swap the
 * tests check the cooldown, the body left standing, the crown effects and the familiars that move
 * along. The remaining tests cover being grabbed, baby looks and the random choice of a skin.
 */
#include <gtest/gtest.h>

#include "CapturedLog.h"
#include "PlayerWorld.h"
#include "familiars/Entity_Familiar.h"
#include "player/PlayerManager.h"

namespace {

using ZIRK::Math::Vector2;

class CoopSubPlayersTest : public ::testing::Test
{
protected:
    CoopSubPlayersTest() { Players().Init(0, 0x5eed); }
    PlayerManager& Players() { return m_world.GetFloor().GetPlayerManager(); }

    PlayerWorld m_world;
};

TEST_F(CoopSubPlayersTest, TheLinkedTypesMakeTheirTwinAtInit)
{
    struct Case
    {
        int32_t Type;
        int32_t TwinType;
    };
    // Types 16 and 17 each make the other; 0 and 15 stand for types without a twin.
    for (const Case& c : {Case{16, 17}, Case{17, 16}, Case{0, -1}, Case{15, -1}})
    {
        auto player = m_world.MakePlayer(PlayerMain, c.Type, 31);
        if (c.TwinType < 0)
        {
            EXPECT_EQ(player->SubPlayer, nullptr) << c.Type;
            continue;
        }
        ASSERT_NE(player->SubPlayer, nullptr) << c.Type;
        EXPECT_EQ(player->SubPlayer->PlayerType, c.TwinType);
        // Without this stop, 16 would make 17, which would make 16 again without end.
        EXPECT_EQ(player->SubPlayer->SubPlayer, nullptr) << "the twin makes no twin of its own";
        EXPECT_TRUE(player->SubPlayer->CoOp.IsSubPlayer());
        EXPECT_FALSE(player->CoOp.IsSubPlayer());
        EXPECT_FALSE(player->SubPlayer->IsInList());
    }
    auto boneHalf = m_world.MakePlayer(PlayerMain, 16, 31);
    EXPECT_EQ(boneHalf->Health.MaxHearts, 0);
    EXPECT_GT(boneHalf->Health.BoneHearts, 0) << "its health is bone hearts";
    // Writing the type alone changes nothing about the twin; InitSubPlayer looks at the type again
    // and drops a twin that no longer fits.
    boneHalf->PlayerType = 3;
    boneHalf->CoOp.InitSubPlayer();
    EXPECT_EQ(boneHalf->SubPlayer, nullptr) << "another type lets the twin go";
}

TEST_F(CoopSubPlayersTest, TwinsSwapTheirHealthAndTypeOncePerCooldown)
{
    Entity_Player& main = *Players().GetPlayer(0);
    main.PlayerType = 16;
    // The type was written after the manager had made this player, so the twin has to be made by
    // hand.
    main.CoOp.InitSubPlayer();
    ASSERT_NE(main.SubPlayer, nullptr);
    Entity_Player& twin = *main.SubPlayer;
    main.Health.Clear();
    // Each side gets a kind of heart the other lacks, so the checks after the swap show that the
    // health really crossed over.
    main.Health.AddBoneHearts(1);
    twin.Health.Clear();
    twin.Health.SoulHearts = 5;
    ASSERT_TRUE(main.CoOp.SwapWithSubPlayer());
    EXPECT_EQ(main.PlayerType, 17);
    EXPECT_EQ(twin.PlayerType, 16);
    EXPECT_EQ(main.Health.SoulHearts, 5);
    EXPECT_EQ(twin.Health.BoneHearts, 1);
    EXPECT_EQ(main.DropCooldown, 15);
    Entity* body = main.CoOp.LinkedBody.Get();
    ASSERT_NE(body, nullptr) << "the bone half leaves its body standing";
    EXPECT_EQ(body->Variant, 900);
    EXPECT_FALSE(main.CoOp.SwapWithSubPlayer()) << "within the cooldown";

    // Cleared by hand instead of letting 15 frames pass.
    main.DropCooldown = 0;
    // Player and body stand in different places, so the position after the swap shows that the
    // player went to the body and not the other way round.
    main.Position = Vector2(300, 300);
    body->Position = Vector2(200, 250);
    ASSERT_TRUE(main.CoOp.SwapWithSubPlayer());
    EXPECT_EQ(main.PlayerType, 16);
    EXPECT_EQ(main.Position, Vector2(200, 250)) << "the bone half steps back into its body";
    EXPECT_FALSE(body->Exists());

    main.DropCooldown = 0;
    // The cooldown is cleared as well, so the missing health is the one reason left for the
    // refusal.
    twin.Health.Clear();
    EXPECT_FALSE(main.CoOp.SwapWithSubPlayer()) << "a twin without health cannot take over";
}

// The two crowns look at the health the swap brings in: the bright one at full red health not
// hurt in this room, the dark one at one red heart, lifted when both are worn.
TEST_F(CoopSubPlayersTest, TheCrownsFollowTheHealthASwapBringsIn)
{
    // Hearts are in halves, so 2 is one red heart. With {2, 2} the health is full and also at one
    // heart, so both crowns are lit; being hurt in the room puts out the bright one even at 4 of
    // 4.
    struct Case
    {
        const char* Name;
        int32_t MaxHearts;
        int32_t Hearts;
        bool Hurt;
        bool Bright;
        bool Dark;
    };
    const Case cases[] = {{"full", 4, 4, false, true, false},
                          {"one red heart of two", 4, 2, false, false, true},
                          {"full but hurt here", 4, 4, true, false, false},
                          {"one red heart, full", 2, 2, false, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        auto main = m_world.MakePlayer(PlayerMain, 16, 31);
        ASSERT_NE(main->SubPlayer, nullptr);
        main->Inventory.CollectibleNum[415] = 1;
        main->Inventory.CollectibleNum[442] = 1;
        // The dark crown's effect is already there before the swap. A case with Dark false
        // therefore shows that the swap removes it, and one with Dark true shows that it is not
        // added a second time.
        main->GetEffects().AddCollectibleEffect(442, true);
        main->DamagedInRoom = c.Hurt;
        Entity_Player& twin = *main->SubPlayer;
        // The health goes on the twin, because the crowns are judged by what the main player holds
        // after the swap.
        twin.Health.Clear();
        twin.Health.MaxHearts = c.MaxHearts;
        twin.Health.Hearts = c.Hearts;
        ASSERT_TRUE(main->CoOp.SwapWithSubPlayer());
        EXPECT_EQ(main->GetEffects().HasCollectibleEffect(415), c.Bright);
        EXPECT_EQ(main->GetEffects().GetCollectibleEffectNum(442), c.Dark ? 1 : 0) << "never two";
        EXPECT_TRUE(main->Look.GlowCrownSprite.IsPlaying(c.Bright ? "FloatGlow" : "FloatNoGlow"));
        EXPECT_TRUE(main->Look.DarkCrownSprite.IsPlaying(c.Dark ? "FloatGlow" : "FloatNoGlow"));
        EXPECT_EQ(main->Look.DarkCrownSprite.GetOffset(), Vector2(0, -7));
    }
}

TEST_F(CoopSubPlayersTest, FamiliarsMoveWithThePlayer)
{
    Entity_Player& main = *Players().GetPlayer(0);
    Entity* body = m_world.GetFloor().GetRoom().Spawn(EntFamiliar, 900, Vector2(100, 200), Vector2(), &main, 0, 4);
    Entity* stranger = m_world.GetFloor().GetRoom().Spawn(EntFamiliar, 900, Vector2(100, 200), Vector2(), &main, 0, 5);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(stranger, nullptr);
    auto other = m_world.MakePlayer(PlayerMain, 0, 9);
    // Both familiars were spawned by the main player, so this shows that the player set on a
    // familiar decides who it follows, not its spawner.
    Entity_Familiar::FromEntity(stranger)->SetPlayer(other.get());
    main.CoOp.SetPositionWithFamiliars(Vector2(400, 260));
    EXPECT_EQ(main.Position, Vector2(400, 260));
    EXPECT_EQ(body->Position, Vector2(400, 260));
    EXPECT_EQ(stranger->Position, Vector2(100, 200)) << "another player's familiar stays";
    // The other player goes before the room: the familiar lets go of it first.
    Entity_Familiar::FromEntity(stranger)->SetPlayer(&main);
}

TEST_F(CoopSubPlayersTest, AGrabbedBabyLeavesAndAGrabbedMainPlayerIsCarried)
{
    Entity_Player& main = *Players().GetPlayer(0);
    // Six full hearts, because the join below is refused when the main player has too few.
    main.Health.MaxHearts = main.Health.Hearts = 12;
    Entity_Player* baby = Players().HandleCoPlayerJoin(5, 7);
    ASSERT_NE(baby, nullptr);
    baby->OnGrabbedByNPC();
    // The baby has left the manager by now, so its pointer is not used again.
    EXPECT_EQ(Players().GetNumPlayers(), 1);
    main.OnGrabbedByNPC();
    EXPECT_FALSE(main.ControlsEnabled);
    EXPECT_FALSE(main.IsVisible());
    EXPECT_EQ(main.TeleportTimer, 240);
}

TEST_F(CoopSubPlayersTest, TypeAndBabyLooks)
{
    Entity_Player& main = *Players().GetPlayer(0);
    main.PlayerType = 5;
    // The name is refreshed from the type here; setting PlayerType alone would leave the old one.
    main.CoOp.UpdateSkinSprite();
    EXPECT_EQ(main.Name, "Quill");

    auto baby = m_world.MakePlayer(PlayerCoopBaby, 61, 3);
    ASSERT_EQ(baby->CoOp.BabySkin, 59);
    {
        CapturedLog log;
        // The baby was initialised before the log was opened, so the skin step is run again to
        // show that SubType 61 passes without a message.
        baby->CoOp.InitBabySkin();
        EXPECT_FALSE(log.Contains("Bad baby basic id"));
    }
    baby->SubType = 12;
    CapturedLog log;
    baby->CoOp.InitBabySkin();
    EXPECT_TRUE(log.Contains("Bad baby basic id 12"));
}

TEST_F(CoopSubPlayersTest, RandomBabiesAvoidTheTwoSpecialSkinsAndLeaveTheGeneratorAlone)
{
    const uint32_t state = Players().GetBabyRNG().GetSeed();
    // The choice depends on the seed passed in, so the same state gives the same skin twice and no
    // generator has to advance.
    const int32_t first = PlayerCoOp::SelectBabySubType(state);
    EXPECT_EQ(PlayerCoOp::SelectBabySubType(state), first) << "the manager's generator does not move";
    EXPECT_EQ(Players().GetBabyRNG().GetSeed(), state);
    // For this seed the result must lie between 6 and 63 and be neither 24 nor 25; skin 25 is the
    // one that stands for a random baby.
    EXPECT_NE(first, 24);
    EXPECT_NE(first, 25);
    EXPECT_GE(first, 6) << "the first six babies need achievements a fresh save lacks";
    EXPECT_LT(first, 64);
}

} // namespace

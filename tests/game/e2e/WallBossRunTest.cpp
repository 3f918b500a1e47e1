#include <gtest/gtest.h>

#include <string>

#include "BossRoomFight.h"
#include "animation/ANM2.h"
#include "room/RoomTransition.h"

namespace {

constexpr int32_t kArena = -7;
constexpr int32_t kArenaBossId = 55;
constexpr int32_t kTopDoor = 1;
constexpr int kVersusBossLayer = 4;
// An award seed whose first draw is even: the arena leaves the big chest and the way down rather
// than ending the run.
constexpr uint32_t kChestAwardSeed = 2;

class WallBossRunTest : public BossRoomFightTest
{
protected:
    // Walks through the start room's top door as the door passage starts it, and comes out in the
    // arena; what the versus screen showed of the boss on the way.
    std::string EnterTheArena()
    {
        std::string portrait;
        g_Game->StartRoomTransition(kArena, kTopDoor, 0);
        RoomTransition& transition = g_Game->GetRoomTransition();
        for (int frame = 0; frame < 1200 && (transition.State != RoomTransition::STATE_IDLE ||
                                             g_Game->GetLevel().GetCurrentRoomIndex() != kArena);
             ++frame)
        {
            if (const AnmLayerState* layer = transition.VersusSprite.GetLayer(kVersusBossLayer);
                transition.ShowVersus && layer != nullptr)
                portrait = layer->SpritesheetPath;
            RunFrame();
        }
        return portrait;
    }
};

Entity_NPC* ArenaBoss(Room& room)
{
    for (Entity_NPC* foe : BossRoomFight::Foes(room))
    {
        if (foe->Type == 274 && foe->Variant == 0)
            return foe;
    }
    return nullptr;
}

// The two-form wall boss in its arena, the eleventh floor's special room behind the top door of
// its start room: the versus screen shows its portrait, the arena's intro holds the player and the
// boss shows itself only once the intro is over; then its hides, their waves and its second form
// fall to the player's tears down to the arena's award, the big chest and the trap door onwards.
TEST_F(WallBossRunTest, FallsInItsArenaAfterTheIntroAndLeavesTheChestAndTheWayDown)
{
    using namespace BossRoomFight;
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    // The arena's door and the gate to the deepest floor, as a player who unlocked them has them.
    g_Game->GetConsole().RunCommandText("achievement 155");
    g_Game->GetConsole().RunCommandText("achievement 320");
    GoToStage("11");
    Room* room = g_Game->GetRoom();
    ASSERT_NE(room, nullptr);
    const GridEntity_Door* door = room->GetDoor(kTopDoor);
    ASSERT_NE(door, nullptr) << "the start room's top door leads to the arena";
    EXPECT_EQ(door->TargetRoomIndex, kArena);
    g_Game->GetLevel().GetRoomByIdx(kArena).AwardSeed = kChestAwardSeed;

    EXPECT_EQ(EnterTheArena(), "gfx/ui/boss/portrait_wallmaw.png");
    ASSERT_EQ(g_Game->GetLevel().GetCurrentRoomIndex(), kArena);
    room = g_Game->GetRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->GetType(), ROOM_BOSS);
    EXPECT_EQ(room->GetBossID(), kArenaBossId);
    Entity_NPC* boss = ArenaBoss(*room);
    ASSERT_NE(boss, nullptr) << "standing:" << Standing(*room);
    EXPECT_FALSE(boss->Visible) << "the boss waits in the wall";
    ANM2* backdrop = room->RoomBackdropSprite();
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(backdrop->GetAnimationData("Intro"), nullptr) << "the arena's backdrop has its intro";

    Entity_Player* player = g_Game->GetPlayer(0);
    ASSERT_NE(player, nullptr);
    // Frames of the intro seen, and those of them with the player held.
    int introFrames = 0;
    int heldFrames = 0;
    for (int frame = 0; frame < 2000 && !boss->Visible; ++frame)
    {
        player->Health.SetFullHearts();
        RunFrame();
        if (backdrop->IsPlaying("Intro") && !backdrop->IsFinished("Intro"))
        {
            ++introFrames;
            heldFrames += player->ControlsEnabled ? 0 : 1;
        }
    }
    EXPECT_GT(introFrames, 0) << "the arena's intro plays before the boss shows itself";
    // The intro's first step starts it; the player is held from the next step on.
    EXPECT_GE(heldFrames, introFrames - 2) << "the player is held while the intro plays";
    ASSERT_TRUE(boss->Visible) << "the boss shows itself after the intro";
    EXPECT_TRUE(backdrop->IsPlaying("Idle2"));
    EXPECT_TRUE(player->ControlsEnabled) << "the player moves again once the boss shows itself";

    ASSERT_NO_FATAL_FAILURE(ShootTheBossDown(BossCase{"11", 274, 1, true}));
    EXPECT_TRUE(HasPickup(*room, PickupBigChest)) << "the arena's award is the big chest";
    EXPECT_TRUE(HasTrapDoor(*room)) << "and the trap door onwards";
    EXPECT_EQ(g_Game->GetScoreSheet().Ending, 0) << "the run goes on";
}

} // namespace

/*
 * Puts NPCs of chosen kinds into a small world, calls a rule on them and compares the outcome: who
 * passes whom on contact, what a contact does, whom an NPC targets, which overlay it shows. gtest
 * builds the fixture, and with it the world, anew for each test, but the rows of a table share one
 * world and do not remove what earlier rows spawned. State, flags and positions are set by hand
 * after the spawn, because the rules read them at the moment of the call. Damage from a contact is
 * queued first and lowers hit points in a later Step.
 */
#include <gtest/gtest.h>

#include <string>

#include "../entity/EntityWorld.h"
#include "entity/Entity_NPC.h"
#include "player/Entity_Player.h"
#include "player/TemporaryEffects.h"
#include "weapons/Entity_Bomb.h"

namespace {

using ZIRK::Math::Vector2;

class NpcRulesTest : public ::testing::Test
{
protected:
    // Gives null when the spawn yields no NPC, since dynamic_cast passes null through. Distances
    // in the tests below are counted from this fixed spot, (200, 200).
    Entity_NPC* SpawnNpc(int32_t type, int32_t variant = 0)
    {
        return dynamic_cast<Entity_NPC*>(m_world.Spawn(type, variant, Vector2(200, 200)));
    }

    EntityWorld m_world;
};

// HandleCollision answers true when the NPC ignores the other and false when the two meet. The
// answer is asked of one side, so a rule that should hold both ways needs two rows, such as 296
// against 407 and 407 against 296.
TEST_F(NpcRulesTest, CollisionRulesDecideWhoIgnoresWhom)
{
    struct Case
    {
        int32_t Type, OtherType;
        uint64_t Flags, OtherFlags;
        bool Low;
        bool Ignores;
        const char* Why;
    };
    constexpr uint64_t kCharmed = static_cast<uint64_t>(EntityFlag::Charmed);
    constexpr uint64_t kFriendly = static_cast<uint64_t>(EntityFlag::Friendly);
    // Rows that share a pair of kinds differ in one input, so a failure points at that input: 21
    // against 23 passes with no flags and meets once the first is charmed, while 62 against 62
    // still passes when charmed.
    const Case cases[] = {
        {23, 2, 0, 0, false, true, "this kind ignores tears"},
        {23, 2, 0, 0, true, false, "but not from the low side"},
        {10, 2, 0, 0, false, false, "an ordinary NPC meets tears"},
        {10, 9, 0, 0, false, true, "enemy shots pass NPCs"},
        {21, 23, 0, 0, false, true, "worm kin pass each other"},
        {21, 23, kCharmed, 0, false, false, "unless one is charmed"},
        {40, 40, 0, 0, false, true, "same kind"},
        {62, 62, kCharmed, 0, false, true, "always, even charmed"},
        {291, 10, 0, 0, false, true, "meets only its own kind"},
        {291, 291, 0, 0, false, false, "its own kind"},
        {17, 10, 0, 0, false, true, "the shopkeeper is scenery"},
        {10, 11, kFriendly, kFriendly, false, true, "friends pass friends"},
        {10, 11, 0, 0, false, false, "enemies push each other"},
        {30, 28, 0, 0, false, true, "the swallower's prey lets it pass"},
        {206, 85, 0, 0, false, true, "spiders pass their kin"},
        {206, 85, 0, kCharmed, false, false, "unless one is charmed"},
        {256, 289, 0, 0, false, true, "paired kinds"},
        {308, 413, 0, 0, false, true, "a spawn passes its maker's kind"},
        {212, 10, 0, 0, false, true, "meets only its own kind"},
        {212, 212, 0, 0, false, false, "its own kind"},
        {222, 222, 0, 0, false, true, "never one body, but no push"},
        {222, 222, kCharmed, 0, false, false, "charmed, they fight"},
        {296, 407, 0, 0, false, true, "fellow floor kinds"},
        {407, 296, 0, 0, false, true, "both ways"},
        {261, 295, 0, 0, false, true, "passes the fragile kind"},
        {10, 291, 0, 0, false, true, "a plain kind is passed by one that meets only its own"},
        {10, 11, kFriendly, 0, false, false, "a friend still pushes an enemy"},
        {11, 10, kCharmed, kCharmed, false, false, "two charmed plain kinds push each other"},
        {17, 17, 0, 0, false, true, "scenery passes even its own kind"},
    };
    for (const Case& c : cases)
    {
        Entity_NPC* npc = SpawnNpc(c.Type);
        Entity* other = m_world.Spawn(c.OtherType, 0, Vector2(205, 200));
        ASSERT_NE(other, nullptr) << c.Why;
        // State 4 keeps the entrance rule of the next test out of this table; an NPC still in
        // state 1 could pass others because of the room it is in.
        npc->State = 4;
        npc->AddEntityFlags(c.Flags);
        other->AddEntityFlags(c.OtherFlags);
        EXPECT_EQ(npc->HandleCollision(other, c.Low), c.Ignores) << c.Why;
    }
}

TEST_F(NpcRulesTest, AnAppearingNpcPassesOthersOnlyInRoomsThatHoldItsEntrance)
{
    struct Case
    {
        int32_t RoomType;
        int32_t State;
        bool Ignores;
    };
    // Both conditions are needed: room 11 with state 1 passes, but room 5 with state 1 and room 11
    // with state 4 do not. Kinds 10 and 11 push each other in the table above, so a true here
    // comes from the entrance rule.
    const Case cases[] = {{11, 1, true}, {17, 1, true}, {5, 1, false}, {11, 4, false}};
    for (const Case& c : cases)
    {
        m_world.GetGame().GetRoom()->Type = c.RoomType;
        Entity_NPC* npc = SpawnNpc(10);
        Entity* other = m_world.Spawn(11, 0, Vector2(205, 200));
        npc->State = c.State;
        EXPECT_EQ(npc->HandleCollision(other, false), c.Ignores) << "room " << c.RoomType << " state " << c.State;
    }
}

TEST_F(NpcRulesTest, AnAttackingSwallowerTakesABombInWithAShortFuse)
{
    struct Case
    {
        int32_t State;
        bool HasParent;
        bool Low;
        bool Swallows;
        const char* Why;
    };
    // The first row meets every condition, and each later row breaks exactly one of them: the
    // state, the missing parent or the side.
    const Case cases[] = {
        {8, false, false, true, "attacking, on its own"},
        {4, false, false, false, "not attacking"},
        {8, true, false, false, "a part of a larger body"},
        {8, false, true, false, "from the low side"},
    };
    for (const Case& c : cases)
    {
        Entity_NPC* swallower = SpawnNpc(28);
        // Placed off the swallower's own (200, 200), so that the equal positions checked at the
        // end prove the bomb was moved.
        auto* bomb = dynamic_cast<Entity_Bomb*>(m_world.Spawn(4, 0, Vector2(210, 205)));
        ASSERT_TRUE(swallower != nullptr && bomb != nullptr) << c.Why;
        // Both fields start at values the swallowing must clear; left at their defaults, the
        // checks for false and 0 could pass without any change.
        bomb->IsFetus = true;
        bomb->SpawnerType = 1;
        swallower->State = c.State;
        if (c.HasParent)
            swallower->SetParent(m_world.Spawn(10, 0, Vector2(300, 300)));
        swallower->HandleCollision(bomb, c.Low);
        EXPECT_EQ(swallower->GetEntityRef() == bomb, c.Swallows) << c.Why;
        EXPECT_EQ(bomb->IsVisible(), !c.Swallows) << c.Why;
        // A refused bomb is checked only for staying visible and not being held; the rest
        // describes a swallowed one.
        if (!c.Swallows)
            continue;
        EXPECT_EQ(swallower->State, 16) << c.Why;
        EXPECT_EQ(bomb->GetExplosionCountdown(), 35);
        EXPECT_FALSE(bomb->IsFetus);
        EXPECT_EQ(bomb->SpawnerType, 0);
        EXPECT_EQ(bomb->GetEntityCollisionClass(), EntityCollisionClass::None);
        EXPECT_EQ(bomb->Position, swallower->Position);
    }
}

// The contact queues one hit and the next Step takes it off the enemy. The amount is a quarter of
// the charmed NPC's own maximum, not of the enemy's: a maximum of 20 would cost the enemy 5.
TEST_F(NpcRulesTest, ACharmedNpcHurtsTheEnemyItTouches)
{
    Entity_NPC* npc = SpawnNpc(11);
    Entity_NPC* enemy = dynamic_cast<Entity_NPC*>(m_world.Spawn(10, 0, Vector2(400, 300)));
    npc->State = 4;
    npc->AddEntityFlags(EntityFlag::Charmed);
    EXPECT_FALSE(npc->HandleCollision(enemy, false));
    EXPECT_EQ(enemy->GetPendingDamageCount(), 1u);
    // Read after the contact but before the Step, while the hit is still pending and the enemy's
    // hit points are unchanged.
    const float before = enemy->HitPoints;
    m_world.Step();
    EXPECT_FLOAT_EQ(before - enemy->HitPoints, npc->MaxHitPoints * 0.25f);
}

TEST_F(NpcRulesTest, ContactsHurtKillOrRemoveByKind)
{
    // A fire place burns the enemy it touches.
    Entity_NPC* fire = SpawnNpc(33);
    Entity_NPC* walker = SpawnNpc(10);
    fire->HandleCollision(walker, false);
    EXPECT_EQ(walker->GetPendingDamageCount(), 1u);

    // Two of kind 30 merge: the other one goes.
    Entity_NPC* first = SpawnNpc(30);
    Entity_NPC* second = SpawnNpc(30);
    first->State = 4;
    // The answer is false although the other NPC goes, so the return value does not tell whether a
    // contact had an effect. The removal shows at once, without a Step.
    EXPECT_FALSE(first->HandleCollision(second, false));
    EXPECT_FALSE(second->Exists());

    // Kind 402 on the hunt absorbs a bouncing kind's hit points and kills it.
    Entity_NPC* hunter = SpawnNpc(402);
    Entity_NPC* prey = SpawnNpc(217);
    hunter->State = 8;
    const float before = hunter->HitPoints;
    // Set to a known amount, so the hunter's gain must be exactly 7 on top of what it had. Both
    // the gain and the death are expected straight after the call.
    prey->HitPoints = 7.0f;
    hunter->HandleCollision(prey, false);
    EXPECT_FLOAT_EQ(hunter->HitPoints, before + 7.0f);
    EXPECT_TRUE(prey->IsDead());
}

TEST_F(NpcRulesTest, SomeKindsDieOnTouchingAPlayer)
{
    // This player is a local object that is never handed to the world, so its type is set by hand
    // before the contacts.
    Entity_Player touched;
    touched.Type = 1;
    Entity* player = &touched;
    Entity_NPC* fragile = SpawnNpc(295);
    fragile->State = 4;
    EXPECT_FALSE(fragile->HandleCollision(player, false));
    EXPECT_TRUE(fragile->IsDead());

    Entity_NPC* fly = SpawnNpc(18);
    fly->State = 4;
    fly->HandleCollision(player, false);
    EXPECT_FALSE(fly->IsDead()) << "an ordinary fly lives on";
    // The same fly is touched twice with only this flag changed in between, so its death on the
    // second touch is due to the flag.
    fly->DiesOnPlayerTouch = true;
    fly->HandleCollision(player, false);
    EXPECT_TRUE(fly->IsDead()) << "a champion's guard fly dies on its first touch";
}

TEST_F(NpcRulesTest, AGrabberCarriesOffAPlayerItCanHold)
{
    m_world.GetGame().GetPlayerManager().Init(0, 7);
    auto* player = dynamic_cast<Entity_Player*>(m_world.GetGame().GetPlayer(0));
    ASSERT_NE(player, nullptr);
    player->Position = Vector2(205, 200);
    struct Case
    {
        bool Controls, Shielded;
        int32_t State;
        bool Carried;
        const char* Why;
    };
    // The row that grabs must stay last. It leaves the player hidden and without a collision
    // class, and the loop resets only the controls and the effects, so a refused grab after it
    // would find the player still invisible.
    const Case cases[] = {
        {false, false, 7, false, "no grab while the player is not in control"},
        {true, true, 7, false, "nor while something shields it"},
        {true, false, 4, false, "only a grabber reaching out grabs"},
        {true, false, 7, true, "grabbed"},
    };
    for (const Case& c : cases)
    {
        player->ControlsEnabled = c.Controls;
        // Drops the shield a former row added; without this the second row's effect 58 would still
        // block the grab in the fourth.
        player->GetEffects() = TemporaryEffects();
        if (c.Shielded)
            player->GetEffects().AddCollectibleEffect(58);
        Entity_NPC* grabber = SpawnNpc(213);
        grabber->State = c.State;
        grabber->I1 = -1;
        EXPECT_EQ(grabber->HandleCollision(player, false), c.Carried) << c.Why;
        EXPECT_EQ(grabber->State, c.Carried ? 16 : c.State) << c.Why;
        EXPECT_EQ(grabber->IsInvincible(), c.Carried) << c.Why;
        EXPECT_EQ(player->Visible, !c.Carried) << c.Why;
        EXPECT_EQ(player->GetEntityCollisionClass() == EntityCollisionClass::None, c.Carried) << c.Why;
        // This goes by State and not by Carried: the first two rows refuse the grab and still
        // expect 1, while the third, in state 4, keeps the -1 set before the contact.
        EXPECT_EQ(grabber->I1, c.State == 7 ? 1 : -1) << "a reaching grabber notes what it touched: " << c.Why;
    }
    // The last row switched the controls on before its contact, so finding them off here is the
    // grab's doing.
    EXPECT_FALSE(player->ControlsEnabled);
    EXPECT_EQ(player->TeleportTimer, 240) << "its arrival brings it back 240 frames later";
}

TEST_F(NpcRulesTest, ShieldsTurnShotsFromTheirFacing)
{
    Entity_NPC* npc = SpawnNpc(97);
    // The shield faces the way the NPC moves, so a velocity is set first. A shot at (-3, 0) runs
    // against (2, 0) and is blocked; one at (3, 0) comes from behind and hurts. Kind 10 has no
    // such shield and is hurt by the very shot that was blocked.
    npc->Velocity = Vector2(2, 0);
    EXPECT_FALSE(npc->CanBeDamagedFromVelocity(Vector2(-3, 0))) << "facing right blocks shots flying left";
    EXPECT_TRUE(npc->CanBeDamagedFromVelocity(Vector2(3, 0)));
    EXPECT_TRUE(SpawnNpc(10)->CanBeDamagedFromVelocity(Vector2(-3, 0)));
}

TEST_F(NpcRulesTest, TheStatusOverlayFollowsItsOrder)
{
    struct Case
    {
        uint64_t Flags;
        int32_t Champion;
        const char* Overlay;
    };
    // Rows with two flags settle which one wins: charm over burning, poison over slow, bleeding
    // over slow, confusion over fear. Poison also wins over the crown of champion 22. A champion
    // of -1 means no morph.
    const Case cases[] = {
        {0, -1, nullptr},
        {0, 22, "Crown"},
        {0, 23, "Skull"},
        {EntityFlag::Charmed | EntityFlag::Burning, -1, "Charm"},
        {EntityFlag::Poisoned | EntityFlag::Slowed, -1, "Poison"},
        {static_cast<uint64_t>(EntityFlag::Poisoned), 22, "Poison"},
        {EntityFlag::Bleeding | EntityFlag::Slowed, -1, "BleedingOut"},
        {static_cast<uint64_t>(EntityFlag::Slowed), -1, "Slow"},
        {EntityFlag::Confused | EntityFlag::Feared, -1, "Confuse"},
    };
    for (const Case& c : cases)
    {
        Entity_NPC* npc = SpawnNpc(10);
        if (c.Champion >= 0)
            npc->Morph(10, 0, 0, c.Champion);
        // Added after the morph, so that the morph cannot alter them.
        npc->AddEntityFlags(c.Flags);
        const char* overlay = npc->ChooseStatusOverlay();
        // Null means no overlay and must not reach std::string, so both sides turn it into "none".
        // Comparing strings also avoids comparing the addresses of two equal literals.
        EXPECT_EQ(overlay == nullptr ? std::string("none") : std::string(overlay),
                  c.Overlay == nullptr ? std::string("none") : std::string(c.Overlay));
    }
}

TEST_F(NpcRulesTest, ASlowedRoomShowsTheSlowOverlayOnEnemiesOnly)
{
    struct Case
    {
        int32_t Type;
        uint64_t Flags;
        const char* Overlay;
    };
    // The overlay named here is the one expected while the watch state is 1. Being friendly hides
    // the slow overlay for kind 10 but not for kind 212.
    const Case cases[] = {
        {10, 0, "Slow"},
        {10, static_cast<uint64_t>(EntityFlag::Friendly), "none"},
        {10, static_cast<uint64_t>(EntityFlag::StatusImmune), "none"},
        {212, static_cast<uint64_t>(EntityFlag::Friendly), "Slow"},
        {10, static_cast<uint64_t>(EntityFlag::Charmed), "Charm"},
    };
    for (int32_t watch : {0, 1})
    {
        m_world.GetGame().GetRoom()->Soundscape().BrokenWatchState = watch;
        for (const Case& c : cases)
        {
            Entity_NPC* npc = SpawnNpc(c.Type);
            npc->AddEntityFlags(c.Flags);
            const char* overlay = npc->ChooseStatusOverlay();
            // The || binds before the ?:, so a row's overlay is expected if the watch state is 1
            // or the overlay is the charm, which does not depend on the room. The first row thus
            // expects "none" at watch 0 and "Slow" at watch 1.
            const std::string expected = watch == 1 || std::string(c.Overlay) == "Charm" ? c.Overlay : "none";
            EXPECT_EQ(overlay == nullptr ? std::string("none") : std::string(overlay), expected)
                << c.Type << " watch " << watch;
        }
    }
}

TEST_F(NpcRulesTest, KillUniqueEndsInTheSpecialDeathState)
{
    Entity_NPC* npc = SpawnNpc(10);
    npc->Kill();
    // Called on an NPC that Kill has already dealt with, so the special state must replace
    // whatever the first death left. It is checked without a Step in between.
    npc->KillUnique();
    EXPECT_TRUE(npc->IsDead());
    EXPECT_EQ(npc->State, 17);
    EXPECT_EQ(npc->StateFrame, 0);
}

TEST_F(NpcRulesTest, ACharmedNpcTargetsTheNearestEnemy)
{
    Entity_NPC* npc = SpawnNpc(11);
    // This one and the next both stand 40 units away, one on each side, and the third 200 units
    // away. The tie goes to the one spawned first.
    Entity_NPC* near = dynamic_cast<Entity_NPC*>(m_world.Spawn(10, 0, Vector2(240, 200)));
    Entity_NPC* tie = dynamic_cast<Entity_NPC*>(m_world.Spawn(10, 0, Vector2(160, 200)));
    Entity_NPC* far = dynamic_cast<Entity_NPC*>(m_world.Spawn(10, 0, Vector2(400, 200)));
    ASSERT_NE(tie, nullptr);
    ASSERT_NE(far, nullptr);
    m_world.Step(3);
    npc->AddEntityFlags(EntityFlag::Charmed);
    EXPECT_EQ(npc->GetPlayerTarget(), near) << "the first of equal distances stays";
    near->AddEntityFlags(EntityFlag::Charmed);
    tie->AddEntityFlags(EntityFlag::Charmed);
    // Clears the stored target, so the next answer is a fresh choice. The charmed pair at 40 units
    // now lose to the uncharmed one at 200: even 200 squared, 40000, is less than the added
    // 160000.
    npc->SetTarget(nullptr);
    EXPECT_EQ(npc->GetPlayerTarget(), far) << "a charmed enemy scores 160000 more";
}

TEST_F(NpcRulesTest, ADecoyDrawsNpcsUntilTheyTireOfIt)
{
    Entity_NPC* npc = SpawnNpc(37);
    Entity* decoy = m_world.Spawn(3, 67, Vector2(260, 200));
    ASSERT_TRUE(npc != nullptr && decoy != nullptr);
    m_world.Step();
    m_world.GetGame().GetPlayerManager().Init(0, 7);
    Entity* player = m_world.GetGame().GetPlayer(0);
    ASSERT_NE(player, nullptr);
    // About 412 units from the NPC, against 60 for the decoy, so distance alone favours the decoy.
    player->Position = Vector2(560, 400);
    npc->ClearEntityFlags(EntityFlag::Appearing);

    EXPECT_EQ(npc->GetPlayerTarget(), decoy) << "nearer than the player";
    npc->AddEntityFlags(EntityFlag::Friendly);
    EXPECT_EQ(npc->GetPlayerTarget(), player) << "a friend is not fooled";
    npc->ClearEntityFlags(EntityFlag::Friendly);
    // Update does the counting; the two target queries before it add nothing. The 181st update
    // still finds 180, which is not past the limit, and makes it 181. The next finds 181, turns it
    // to -1 and takes one off, giving -2.
    for (int frame = 0; frame < 181; ++frame)
        npc->Update();
    EXPECT_EQ(npc->GetDecoyFrames(), 181) << "one a frame on the decoy";
    npc->Update();
    EXPECT_EQ(npc->GetDecoyFrames(), -2) << "past 180 it turns over to -1 and counts down at once";
    EXPECT_EQ(npc->GetPlayerTarget(), player) << "the NPC turns back to the player";
}

TEST_F(NpcRulesTest, PlayersAreTargetedThroughTheirStandInsUnlessInvincible)
{
    Entity_NPC* npc = SpawnNpc(10);
    Entity* nearStandIn = m_world.Spawn(3, 0, Vector2(230, 200));
    Entity* lateStandIn = m_world.Spawn(3, 0, Vector2(600, 600));
    ASSERT_TRUE(npc != nullptr && nearStandIn != nullptr && lateStandIn != nullptr);
    m_world.Step();
    m_world.GetGame().GetPlayerManager().Init(0, 7);
    auto* first = dynamic_cast<Entity_Player*>(m_world.GetGame().GetPlayer(0));
    ASSERT_NE(first, nullptr);
    first->Position = Vector2(500, 200);
    Entity_Player second;
    second.Init(1, 0, 0, 2);
    second.Position = Vector2(260, 200);
    m_world.GetGame().GetPlayerManager().AddPlayer(&second);

    EXPECT_EQ(npc->GetPlayerTarget(), &second) << "the nearer player";
    second.Actives.ItemState = 130;
    second.Actives.ActiveItemTimer = 1;
    EXPECT_EQ(npc->GetPlayerTarget(), first) << "an invincible player is passed over";
    // Ends the first cause of invincibility, so that the next check rests on the item effect
    // alone.
    second.Actives.ActiveItemTimer = 0;
    second.GetEffects().AddCollectibleEffect(58);
    EXPECT_EQ(npc->GetPlayerTarget(), first) << "so is one shielded by an item's effect";
    Entity::SetTracked(second.TargetStandIns[0], nearStandIn);
    EXPECT_EQ(npc->GetPlayerTarget(), nearStandIn) << "a stand-in is no player and is never invincible";
    // The slot with the higher index wins over slot 0. The second player now counts as about 566
    // units away, so the first, at 300, is nearer.
    Entity::SetTracked(second.TargetStandIns[2], lateStandIn);
    EXPECT_EQ(npc->GetPlayerTarget(), first) << "the last stand-in speaks for the player, from where it stands";

    Entity::SetTracked(first->TargetStandIns[1], lateStandIn);
    EXPECT_EQ(npc->GetPlayerTarget(), lateStandIn) << "the first player is answered by its stand-in";
    npc->Type = 213;
    npc->Position = Vector2(270, 200);
    EXPECT_EQ(npc->GetPlayerTarget(), lateStandIn) << "the kind that keeps the first player meets its stand-in too";
    npc->Type = 53;
    EXPECT_EQ(npc->GetPlayerTarget(), first) << "the kind that always takes the first player itself";
    // The second player is a local and the world outlives it, so the manager must let go of the
    // pointer before the test returns.
    m_world.GetGame().GetPlayerManager().RemovePlayer(&second);
}

TEST_F(NpcRulesTest, ConfusedAndFleeingNpcsPickTheirOwnPoints)
{
    Entity_NPC* npc = SpawnNpc(11);
    Entity* threat = m_world.Spawn(3, 0, Vector2(260, 200));
    npc->SetTarget(threat);
    npc->AddEntityFlags(EntityFlag::Feared);
    // A limit of 0 leaves the distance whole: the threat is 60 units to the right, so the flight
    // point is 60 to the left, at 140. A limit of 20 shortens that to 180. The flight point is not
    // stored, unlike the confused one below.
    const Vector2 flee = npc->CalcTargetPosition(0.0f);
    EXPECT_EQ(flee, Vector2(140, 200)) << "straight away from the target";
    EXPECT_EQ(npc->GetStatusTargetPosition(), Vector2());
    EXPECT_EQ(npc->CalcTargetPosition(20.0f), Vector2(180, 200)) << "resized to the limit";

    npc->ClearEntityFlags(EntityFlag::Feared);
    npc->AddEntityFlags(EntityFlag::Confused);
    const Vector2 wander = npc->CalcTargetPosition(0.0f);
    EXPECT_LE(wander.Distance(npc->Position), 240.0f);
    EXPECT_EQ(npc->GetStatusTargetPosition(), wander);
    // Makes the frame plus the NPC's index one more than a multiple of 15, whatever the index:
    // with index 7 the frame is 9 and the sum 16. The call therefore falls between the frames that
    // pick a new point.
    m_world.GetGame().SetFrameCount(15 - npc->Index % 15 + 1);
    EXPECT_EQ(npc->CalcTargetPosition(0.0f), wander) << "kept between its fifteenth frames";
}

} // namespace

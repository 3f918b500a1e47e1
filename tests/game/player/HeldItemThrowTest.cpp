/*
 * Puts an active item into the player's hands, presses or withholds a shooting key, runs
 * UpdateShooting and reads back what was thrown. HoldUp writes slot, charge and item state, the
 * world's Press gives the aim, and Living and Only look up the entities that result. After a throw
 * the charge is spent and ActiveItemTimer decides when the item state ends. The world lasts for a
 * whole test, so a table that throws repeatedly has to clear the room, release the keys and get
 * rid of the running countdown before its next row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ActiveItemWorld.h"
#include "CapturedLog.h"
#include "Math/Random.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/TearFlagIds.h"
#include "entity/ChallengeEnemyLists.h"
#include "pickups/Entity_Effect.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Tear.h"

namespace {

using ZIRK::Math::Vector2;

constexpr const char* kHeldItems = R"(<items version="1" gfxroot="gfx/items/">
  <active id="42" name="Held Stone" maxcharges="2" />
  <active id="49" name="Quiet Stone" maxcharges="2" />
  <active id="130" name="Dash Boots" maxcharges="2" />
  <active id="181" name="Dash Shoes" maxcharges="2" />
  <active id="164" name="Blue Candle" maxcharges="2" />
  <active id="289" name="Red Candle" maxcharges="2" />
  <active id="352" name="Glass Heart" maxcharges="2" />
  <active id="382" name="Round Trap" maxcharges="2" />
  <active id="512" name="Pull Stone" maxcharges="2" />
  <active id="338" name="Hook Rope" maxcharges="2" />
  <active id="160" name="Shield Lamp" maxcharges="2" />
</items>)";

constexpr int kThrowShootLeft = 4;
constexpr int kThrowShootRight = 5;
constexpr int kThrowShootDown = 7;

class HeldItemThrowTest : public ::testing::Test
{
protected:
    HeldItemThrowTest()
    {
        SeedRandom(11);
        Player().ControllerIndex = m_world.World().Keyboard();
        Player().Position = Vector2(320, 280);
    }
    ActivePlayer& Player() { return m_world.Player(); }
    PlayerActiveItems& Actives() { return Player().Actives; }
    // The item held up in its state, fully charged.
    void HoldUp(int32_t item, int32_t state)
    {
        // The slot is written directly, without a pickup. Item and state are passed separately
        // because two items can share one state: 289 is held in state 164 and 181 in state 130.
        // ActiveItemTimer is left as it was, so a countdown from an earlier throw survives this
        // call.
        Actives().ActiveItems[0] = item;
        Actives().ActiveCharge = 2;
        Player().SetItemState(state);
    }
    void Release()
    {
        for (int action : {kThrowShootLeft, kThrowShootRight, kThrowShootDown})
            m_world.World().Press(action, 0.0f);
    }
    // The entities of the kind still in the room.
    std::vector<Entity*> Living(int32_t type, int32_t variant)
    {
        // ClearRoom calls Remove with no list update after it, so the query can still return those
        // entities; the Exists test keeps them out of the counts.
        std::vector<Entity*> found;
        for (Entity* entity : m_world.List().QueryType(type, variant, -1, false, false))
            if (entity->Exists())
                found.push_back(entity);
        return found;
    }
    template <class T>
    T* Only(int32_t type, int32_t variant)
    {
        // The count check is not fatal, so the test goes on with a null pointer when there are
        // none or several, or when the one found is not a T. Callers test the result before using
        // it.
        const std::vector<Entity*> found = Living(type, variant);
        EXPECT_EQ(found.size(), 1u) << "type " << type << " variant " << variant;
        return found.size() == 1 ? dynamic_cast<T*>(found[0]) : nullptr;
    }
    // Takes away what earlier cases threw.
    void ClearRoom()
    {
        for (Entity* entity : m_world.List().GetUpdateList())
            if (entity->Type != EntPlayer)
                entity->Remove();
    }
    std::string ExtraAnimation() { return std::string(Player().Look.ExtraAnimSprite.MainAnimation.GetName()); }

    ActiveItemWorld m_world{kHeldItems};
};

TEST_F(HeldItemThrowTest, AHeldBombIsThrownAsAHeavyTearAndTheItemIsPutAwayFiveFramesLater)
{
    HoldUp(42, 42);
    Player().UpdateShooting();
    EXPECT_EQ(m_world.Count(EntTear, 4), 0u) << "nothing is thrown without the shooting input";
    EXPECT_EQ(Actives().ActiveCharge, 2);

    // The carried velocity has both an X and a Y so that each part shows: 14 + 1 gives 15 along
    // the aim and 0 + 2 gives 2 across it.
    Player().VelocityBeforeUpdate = Vector2(1, 2);
    m_world.World().Press(kThrowShootRight);
    Player().UpdateShooting();
    auto* tear = Only<Entity_Tear>(EntTear, 4);
    ASSERT_NE(tear, nullptr);
    EXPECT_NEAR(tear->Velocity.X, 15.0f, 1e-4f) << "14 along the aim plus the carried velocity";
    EXPECT_NEAR(tear->Velocity.Y, 2.0f, 1e-4f);
    EXPECT_TRUE(tear->HasTearFlag(4));
    EXPECT_TRUE(tear->HasTearFlag(12));
    EXPECT_FLOAT_EQ(tear->CollisionDamage, Player().Stats.Damage + 50.0f);
    // Set at -33 and fallen once by its falling speed.
    EXPECT_NEAR(tear->Height, -33.0f + tear->FallingSpeed, 0.05f);
    EXPECT_GE(tear->FallingSpeed, 1.2f);
    EXPECT_LT(tear->FallingSpeed, 1.4f);
    EXPECT_EQ(tear->GetParent(), &Player());
    EXPECT_EQ(Actives().ActiveCharge, 0);
    EXPECT_EQ(Actives().ActiveItemTimer, 5);
    EXPECT_EQ(ExtraAnimation(), "HideItem");

    // The key stays pressed throughout. The timer goes from 5 to 0, so frames 1 to 4 still show
    // state 42 and the fifth shows 0, with no second tear in between.
    for (int frame = 1; frame <= 5; ++frame)
    {
        SCOPED_TRACE(frame);
        Player().UpdateShooting();
        EXPECT_EQ(Actives().ItemState, frame < 5 ? 42 : 0);
        EXPECT_EQ(Living(EntTear, 4).size(), 1u) << "the countdown holds the fire";
    }
}

TEST_F(HeldItemThrowTest, EachThrownItemMakesItsOwnEntityAtItsOwnSpeed)
{
    // A negative Speed, Damage or Timeout means that the value is not checked for that row.
    struct Case
    {
        int32_t Item;
        int32_t State;
        int32_t Type;
        int32_t Variant;
        float Speed;
        float Damage;
        int32_t Timeout;
    };
    // The first two rows share state 164 and differ only in the item in the slot, so it is the
    // item that decides between variant 10 and variant 52.
    const Case cases[] = {
        {164, 164, EntEffect, 10, 14.0f, 23.0f, 60},
        {289, 164, EntEffect, 52, 14.0f, 23.0f, -1},
        // The vortex slows itself on its first update: only its direction is checked.
        {512, 512, EntEffect, 107, -1.0f, -1.0f, -1},
        {382, 382, EntEffect, 81, 15.0f, -1.0f, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Item);
        ClearRoom();
        HoldUp(c.Item, c.State);
        Actives().ActiveItemTimer = 0;
        Player().Velocity = Vector2();
        m_world.World().Press(kThrowShootDown);
        Player().UpdateShooting();
        auto* thrown = Only<Entity_Effect>(c.Type, c.Variant);
        ASSERT_NE(thrown, nullptr);
        EXPECT_EQ(thrown->GetParent(), &Player());
        if (c.Speed > 0.0f)
        {
            EXPECT_NEAR(thrown->Velocity.Length(), c.Speed, 0.5f);
        }
        EXPECT_NEAR(thrown->Velocity.X, 0.0f, 1e-3f);
        EXPECT_GT(thrown->Velocity.Y, 0.0f);
        if (c.Damage > 0.0f)
        {
            EXPECT_FLOAT_EQ(thrown->CollisionDamage, c.Damage);
        }
        if (c.Timeout > 0)
        {
            EXPECT_EQ(thrown->GetLifeSpan(), c.Timeout);
        }
        EXPECT_EQ(Actives().ActiveItemTimer, 5);
        EXPECT_EQ(Actives().ActiveCharge, 0);
        // The key goes up before the countdown runs out, and the five updates then take the timer
        // from 5 to 0, so the next row starts with the item put away.
        Release();
        for (int frame = 0; frame < 5; ++frame)
            Player().UpdateShooting();
        EXPECT_EQ(Actives().ItemState, 0);
    }
}

TEST_F(HeldItemThrowTest, ABallHoldingAFriendIsThrownMarked)
{
    Player().FriendBallEnemy.Type = 10;
    HoldUp(382, 382);
    m_world.World().Press(kThrowShootLeft);
    Player().UpdateShooting();
    auto* ball = Only<Entity_Effect>(EntEffect, 81);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->SubType, 1);
}

// In the friends' challenge each throw first puts a fresh enemy from one of the program's two
// lists into the ball, at half the health its configuration gives (a kind without one keeps the
// list's value); with both lists empty the ball keeps what it held. The lists are the program's,
// so the case empties them when it ends.
TEST_F(HeldItemThrowTest, InTheFriendsChallengeEachThrowRefillsTheBallFromTheProgramsLists)
{
    // A destructor does the emptying because a failed ASSERT returns from the test early, and the
    // lists would otherwise stay filled for later tests.
    struct EmptiedAtEnd
    {
        ~EmptiedAtEnd() { ChallengeEnemies().Clear(); }
    } emptied;
    m_world.Host().ChallengeNumber = ChallengeFriendsCharge;
    // The order matters: the old ball leaves the room, the key is released, and five updates run
    // off the previous throw's countdown before the next ball is held up. A result of -1 means
    // there was not exactly one ball.
    auto throwBall = [this] {
        ClearRoom();
        Release();
        for (int frame = 0; frame < 5; ++frame)
            Player().UpdateShooting();
        HoldUp(382, 382);
        m_world.World().Press(kThrowShootLeft);
        Player().UpdateShooting();
        auto* ball = Only<Entity_Effect>(EntEffect, 81);
        return ball != nullptr ? ball->SubType : -1;
    };
    Player().FriendBallEnemy = Entity_Player::FriendBallRecord{14, 0, 0, 3, 5.0f, 6.0f};
    EXPECT_EQ(throwBall(), 1);
    EXPECT_EQ(Player().FriendBallEnemy.Type, 14) << "nothing to draw from";

    // The 99 hit points are there to be overridden: kinds 10 and 11 end up with the 12 and 18 of
    // their configuration, held at half, 6 and 9. Kind 700 has no configuration, so its own 8
    // counts and it is held at 4.
    ASSERT_TRUE(ChallengeEnemies().Add(0, {10, 1, 0, 99.0f}));
    ASSERT_TRUE(ChallengeEnemies().Add(1, {11, 1, 0, 99.0f}));
    ASSERT_TRUE(ChallengeEnemies().Add(1, {700, 0, 0, 8.0f}));
    struct Held
    {
        int32_t Type;
        int32_t Variant;
        float HitPoints;
        float MaxHitPoints;
    };
    // Pinned by the player's seed: list 1 five times (its second record once), then list 0.
    const Held expected[] = {{11, 1, 9.0f, 18.0f}, {700, 0, 4.0f, 8.0f}, {11, 1, 9.0f, 18.0f},
                             {11, 1, 9.0f, 18.0f}, {11, 1, 9.0f, 18.0f}, {10, 1, 6.0f, 12.0f}};
    // Rows are in draw order, so a throw that drew more or fewer random numbers would shift the
    // rows that come after it.
    for (const Held& e : expected)
    {
        SCOPED_TRACE(e.Type);
        EXPECT_EQ(throwBall(), 1);
        const Entity_Player::FriendBallRecord& held = Player().FriendBallEnemy;
        EXPECT_EQ(held.Type, e.Type);
        EXPECT_EQ(held.Variant, e.Variant);
        EXPECT_FLOAT_EQ(held.HitPoints, e.HitPoints);
        EXPECT_FLOAT_EQ(held.MaxHitPoints, e.MaxHitPoints);
        EXPECT_EQ(held.Extra, 3) << "the fourth word is left alone";
    }
}

TEST_F(HeldItemThrowTest, TheGlassHeartSpendsAllButOneHeartOfTheFirstKindIntoABigTear)
{
    struct Case
    {
        int32_t MaxHearts, Hearts, Soul, Bone, Type;
        int32_t WantHearts, WantSoul, WantBone;
    };
    // Which kind is spent down to its last heart depends on what the player has. With red
    // containers, 5 red go to 1, or to 2 for player type 14, and soul and bone go to 0. Without
    // containers one of the two bone hearts stays; with neither, the soul count goes from 5 to 1.
    const Case cases[] = {
        {6, 5, 4, 1, 0, 1, 0, 0},
        {6, 5, 4, 0, 14, 2, 0, 0},
        {0, 2, 3, 2, 0, 0, 0, 1},
        {0, 0, 5, 0, 0, 0, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.MaxHearts * 100 + c.Bone * 10 + c.Type);
        ClearRoom();
        Release();
        PlayerHealth& health = Player().Health;
        health = PlayerHealth();
        health.MaxHearts = c.MaxHearts;
        health.Hearts = c.Hearts;
        health.SoulHearts = c.Soul;
        health.AddBoneHeartSlots(c.Bone, 24);
        Player().PlayerType = c.Type;
        // Both velocities start at zero, since the previous row leaves the player pushed back by
        // 5, and the whole of the -5 below then comes from this throw.
        Player().Velocity = Vector2();
        Player().VelocityBeforeUpdate = Vector2();
        HoldUp(352, 352);
        Actives().ActiveItemTimer = 0;
        const float damage = Player().Stats.Damage;
        m_world.World().Press(kThrowShootRight);
        Player().UpdateShooting();
        EXPECT_EQ(health.Hearts, c.WantHearts);
        EXPECT_EQ(health.SoulHearts, c.WantSoul);
        EXPECT_EQ(health.BoneHearts, c.WantBone);
        EXPECT_NEAR(Player().Velocity.X, -5.0f, 1e-4f) << "half of the push goes back";
        const std::vector<Entity*> tears = Living(EntTear, -1);
        ASSERT_EQ(tears.size(), 1u);
        auto* tear = static_cast<Entity_Tear*>(tears[0]);
        EXPECT_TRUE(tear->HasTearFlag(0));
        EXPECT_TRUE(tear->HasTearFlag(1));
        EXPECT_NEAR(tear->CollisionDamage, damage * 10.0f + 10.0f, 0.05f);
        EXPECT_GT(tear->Scale, 4.0f);
    }
}

TEST_F(HeldItemThrowTest, TheHeldBreathFiresABeamAndHoldsTheFireForThirtyFrames)
{
    HoldUp(49, 49);
    m_world.World().Press(kThrowShootLeft);
    Player().UpdateShooting();
    auto* beam = Only<Entity_Laser>(EntLaser, 3);
    ASSERT_NE(beam, nullptr);
    EXPECT_FLOAT_EQ(beam->CollisionDamage, 2.0f * Player().Stats.Damage);
    EXPECT_FLOAT_EQ(beam->DepthOffset, 3000.0f);
    EXPECT_EQ(Actives().ActiveItemTimer, 30);
    EXPECT_EQ(Player().Weapons.HeadFrameDelay, 30) << "set after this frame's count";
    EXPECT_EQ(Actives().ActiveCharge, 0);
    EXPECT_NE(ExtraAnimation(), "HideItem");
    EXPECT_GE(m_world.Host().Played(5), 1u);
    for (int frame = 1; frame <= 30; ++frame)
    {
        SCOPED_TRACE(frame);
        Player().UpdateShooting();
        EXPECT_EQ(Actives().ItemState, frame < 30 ? 49 : 0);
    }
    EXPECT_EQ(Living(EntLaser, 3).size(), 1u) << "one beam per use";

    ClearRoom();
    // The loop above has already run the timer to 0. That is not so before the third beam, where
    // the second has just set it to 30, hence the explicit reset there.
    HoldUp(49, 49);
    Release();
    m_world.World().Press(kThrowShootDown);
    Player().UpdateShooting();
    beam = Only<Entity_Laser>(EntLaser, 3);
    ASSERT_NE(beam, nullptr);
    EXPECT_FLOAT_EQ(beam->DepthOffset, 3000.0f) << "down is in front";
    ClearRoom();
    HoldUp(49, 49);
    Actives().ActiveItemTimer = 0;
    Release();
    m_world.World().Press(6);
    Player().UpdateShooting();
    beam = Only<Entity_Laser>(EntLaser, 3);
    ASSERT_NE(beam, nullptr);
    EXPECT_FLOAT_EQ(beam->DepthOffset, -50.0f) << "up is behind";
}

TEST_F(HeldItemThrowTest, AimingTheDashItemsStartsTheDashOnceAndTheShoesAddTheirShield)
{
    for (int32_t item : {130, 181})
    {
        SCOPED_TRACE(item);
        HoldUp(item, 130);
        Actives().ActiveItemTimer = 0;
        Player().GetEffects().RemoveCollectibleEffect(160);
        m_world.World().Press(kThrowShootRight);
        Player().UpdateShooting();
        EXPECT_EQ(Actives().ActiveItemTimer, -1);
        EXPECT_EQ(Player().DashTimer, 180);
        EXPECT_EQ(Actives().ActiveCharge, 0);
        EXPECT_EQ(Player().GetEffects().GetCollectibleEffectNum(160), item == 181 ? 1 : 0);
        // A restart would write 180 again, so 100 can only survive if the update leaves the
        // running dash alone, although the key is still pressed.
        Player().DashTimer = 100;
        Player().UpdateShooting();
        EXPECT_EQ(Player().DashTimer, 100) << "a running dash is not started again";
        EXPECT_EQ(Player().GetEffects().GetCollectibleEffectNum(160), item == 181 ? 1 : 0);
        Release();
    }
}

TEST_F(HeldItemThrowTest, TheHookIsThrownForAsLongAsTheRangeGivesAndTheHandsAreEmptied)
{
    // The product is 17.8125, so a life span of 17 tells the floor apart from rounding, which
    // would give 18.
    Player().Stats.TearHeight = -23.75f;
    HoldUp(338, 338);
    m_world.World().Press(kThrowShootRight);
    Player().UpdateShooting();
    auto* hook = Only<Entity_Effect>(EntEffect, 60);
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->GetLifeSpan(), 17) << "the floor of 0.75 x 23.75";
    EXPECT_FLOAT_EQ(hook->CollisionDamage, 2.0f * Player().Stats.Damage);
    EXPECT_EQ(Actives().ActiveItemTimer, 30);
    EXPECT_EQ(Player().Weapons.HeadFrameDelay, 15);
    EXPECT_EQ(Actives().ActiveCharge, 0);
}

TEST_F(HeldItemThrowTest, ACoopBabyWaitsInItsStateUntilTheFirstPlayerPutsItsItemAway)
{
    std::unique_ptr<ActivePlayer> baby = m_world.MakePlayer(PlayerCoopBaby);
    baby->SetItemState(147);
    baby->Actives.ActiveUsedFlag = true;
    Player().SetItemState(42);
    baby->UpdateShooting();
    EXPECT_EQ(baby->Actives.ItemState, 147);
    // Nothing about the baby changes between its two updates; only the first player's state does,
    // so that is what it waits for.
    Player().ResetItemState();
    baby->UpdateShooting();
    EXPECT_EQ(baby->Actives.ItemState, 0);
    EXPECT_FALSE(baby->Actives.ActiveUsedFlag);
}

TEST_F(HeldItemThrowTest, AnUnknownStateIsLoggedAndFiresNothing)
{
    CapturedLog log;
    Player().SetItemState(999);
    // A pressed key and no fire delay would allow an ordinary shot, so an empty room here is the
    // work of the unknown state.
    Player().Stats.FireDelay = -1;
    m_world.World().Press(kThrowShootRight);
    Player().UpdateShooting();
    EXPECT_TRUE(log.Contains("No Such State 999\n"));
    EXPECT_EQ(m_world.Count(EntTear, -1), 0u);
}

} // namespace

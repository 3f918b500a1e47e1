/*
 * Checks what co-op babies do for the main player and the room: health given on joining and taken
 * on leaving, timed boosts, the pull toward a baby, a lent trinket, gifts on death, and the random
 * baby's change of skin. The fixture's player manager holds player 0 as the main player, while
 * most babies are made beside it and act through their CoOp part. Results are read back from the
 * baby, the main player or the room's entity list, so tests that loop over cases reset these or
 * compare before and after.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Math/Random.h"
#include "PlayerWorld.h"
#include "player/PlayerManager.h"

namespace {

using ZIRK::Math::Vector2;

// A co-op baby that notes the cache flags each evaluation was asked for.
class RecordingBaby : public Entity_Player
{
public:
    void EvaluateItems() override
    {
        // Noted before the base call, so whatever the base does to the flags cannot hide them. The
        // bits are ORed together, which means a check for an exact value needs a new baby.
        Evaluated |= Stats.CacheFlags;
        Entity_Player::EvaluateItems();
    }
    uint32_t Evaluated = 0;
};

// A co-op baby of a skin whose per-frame skin step the test runs.
class SkinBaby : public Entity_Player
{
public:
    // The object is built directly, not through MakePlayer, so it has to set the item catalogue
    // and run Init itself.
    SkinBaby(PlayerWorld& world, int32_t skin)
    {
        SetItemConfig(&world.Items());
        Init(EntPlayer, PlayerCoopBaby, skin, 77);
        Position = Vector2(200, 300);
    }
    using Entity_Player::UpdateBabySkinEffects;
};

class CoopBabiesTest : public ::testing::Test
{
protected:
    CoopBabiesTest()
    {
        // Init has to come first, since Main() reads player 0 from the manager. Clearing the
        // health then gives the tests a main player without hearts.
        Players().Init(0, 0x5eed);
        Main().Health.Clear();
    }
    PlayerManager& Players() { return m_world.GetFloor().GetPlayerManager(); }
    Entity_Player& Main() { return *Players().GetPlayer(0); }
    std::unique_ptr<Entity_Player> Baby(int32_t skin)
    {
        auto baby = m_world.MakePlayer(PlayerCoopBaby, skin, 77);
        baby->Position = Vector2(200, 300);
        return baby;
    }

    PlayerWorld m_world;
};

// Amounts are in half hearts, so 2 is one whole heart. Fields left out of a braced list stay zero,
// which keeps the table below short.
struct HealthState
{
    int32_t MaxHearts = 0;
    int32_t Hearts = 0;
    int32_t SoulHearts = 0;
    uint32_t BlackHearts = 0;
    int32_t EternalHearts = 0;
};

HealthState Read(const Entity_Player& player)
{
    const PlayerHealth& h = player.Health;
    return {h.MaxHearts, h.Hearts, h.SoulHearts, h.BlackHearts, h.EternalHearts};
}

void ExpectHealth(const HealthState& actual, const HealthState& expected, const std::string& what)
{
    EXPECT_EQ(actual.MaxHearts, expected.MaxHearts) << what;
    EXPECT_EQ(actual.Hearts, expected.Hearts) << what;
    EXPECT_EQ(actual.SoulHearts, expected.SoulHearts) << what;
    EXPECT_EQ(actual.BlackHearts, expected.BlackHearts) << what;
    EXPECT_EQ(actual.EternalHearts, expected.EternalHearts) << what;
}

TEST_F(CoopBabiesTest, JoinBonusAndLeavePenaltyBySkin)
{
    struct Case
    {
        int32_t Skin;
        // The expected states follow the order of the calls. Skin 28, for example, gives the baby
        // a full container {2, 2} and takes it away on leaving, while skin 42 raises the main
        // player's red health from 2 to 4 and that healing stays.
        HealthState BabyJoined, MainJoined, BabyLeft, MainLeft;
    };
    // The main player starts with 2 containers, half of them full.
    const Case cases[] = {
        {27, {0, 0, 2, 0x1}, {4, 2}, {0, 0, 0, 0}, {4, 2}},
        {28, {2, 2}, {4, 2}, {0, 0}, {4, 2}},
        {29, {}, {4, 2, 0, 0, 1}, {}, {4, 2}},
        {30, {0, 0, 2}, {4, 2}, {}, {4, 2}},
        {42, {}, {4, 4}, {}, {4, 4}},
        {5, {}, {4, 2}, {}, {4, 2}},
    };
    for (const Case& c : cases)
    {
        const std::string what = "skin " + std::to_string(c.Skin);
        // Resets the main player for each case, because a bonus such as the healing of skin 42
        // outlasts the leaving.
        Main().Health.Clear();
        Main().Health.MaxHearts = 4;
        Main().Health.Hearts = 2;
        auto baby = Baby(c.Skin);
        baby->CoOp.ApplyBabyJoinBonus();
        ExpectHealth(Read(*baby), c.BabyJoined, what + " joining (baby)");
        ExpectHealth(Read(Main()), c.MainJoined, what + " joining (main)");
        baby->CoOp.ApplyBabyLeavePenalty();
        ExpectHealth(Read(*baby), c.BabyLeft, what + " leaving (baby)");
        ExpectHealth(Read(Main()), c.MainLeft, what + " leaving (main)");
    }
}

TEST_F(CoopBabiesTest, TheShadowSkinTakesEveryBlackHeartWhenItLeaves)
{
    auto baby = Baby(27);
    // The black hearts go in between two lots of soul hearts, so the penalty has to pick them out
    // by kind. SoulHearts counts both kinds: 2 + 4 + 2 = 8, and 8 - 4 = 4 remain.
    baby->Health.AddSoulHearts(2);
    baby->Health.AddBlackHearts(4);
    baby->Health.AddSoulHearts(2);
    ASSERT_EQ(baby->Health.SoulHearts, 8);
    baby->CoOp.ApplyBabyLeavePenalty();
    EXPECT_EQ(baby->Health.SoulHearts, 4) << "the two black hearts go, the soul hearts stay";
    EXPECT_EQ(baby->Health.BlackHearts, 0u);
}

TEST_F(CoopBabiesTest, TimedBoostsKeepTheLongerTimeAndAskForTheirStatistics)
{
    struct Case
    {
        void (PlayerCoOp::*Start)();
        int32_t Timer;
        uint32_t Flags;
    };
    const Case cases[] = {
        {&PlayerCoOp::StartDamageBoost, 0, 0x1},    {&PlayerCoOp::StartFireDelayBoost, 1, 0x2},
        {&PlayerCoOp::StartSpeedBoost, 2, 0x10},    {&PlayerCoOp::StartShotBoost, 3, 0xc},
        {&PlayerCoOp::StartLuckBoost, 4, 0x400},
    };
    for (const Case& c : cases)
    {
        // A new baby for each case starts Evaluated at zero, so the flags seen belong to this
        // boost alone.
        RecordingBaby baby;
        // A boost sets its timer to the larger of the time left and 150: 40 becomes 150, while 200
        // stays 200.
        baby.Stats.StatTimers[c.Timer] = 40;
        (baby.CoOp.*c.Start)();
        EXPECT_EQ(baby.Stats.StatTimers[c.Timer], 150) << c.Timer;
        EXPECT_EQ(baby.Evaluated, c.Flags) << c.Timer;
        baby.Stats.StatTimers[c.Timer] = 200;
        (baby.CoOp.*c.Start)();
        EXPECT_EQ(baby.Stats.StatTimers[c.Timer], 200) << "a longer boost is kept, timer " << c.Timer;
    }
}

TEST_F(CoopBabiesTest, ThePullFadesWithDistanceAndStopsAt300)
{
    struct Case
    {
        float Distance;
        float Pull;
    };
    // The lengths fit 0.9 * (1 - distance / 300): at 150 that is 0.45, at 299 it is 0.003.
    // Distance zero is an exception and gives no pull, as there is no direction to pull in.
    const Case cases[] = {{0.0f, 0.0f}, {1.0f, 0.897f}, {150.0f, 0.45f}, {299.0f, 0.003f}, {300.0f, 0.0f}, {450.0f, 0.0f}};
    for (const Case& c : cases)
    {
        const Vector2 pull = PlayerCoOp::PullToward(Vector2(100, 100), Vector2(100 + c.Distance, 100));
        EXPECT_NEAR(pull.Length(), c.Pull, 0.001f) << c.Distance;
        // A zero pull has no direction, so the sign is checked only where some pull is expected.
        // The first argument is the baby's place, to the left of the pulled point, hence a
        // negative X.
        if (c.Pull > 0.0f)
        {
            EXPECT_LT(pull.X, 0.0f) << "toward the baby, at " << c.Distance;
        }
    }
}

TEST_F(CoopBabiesTest, ADeadBabyNeitherActsNorLendsItsTrinket)
{
    // The dead baby has to be tried first. The timer sits on the main player, and a living baby
    // would already have set it to 150.
    SkinBaby dead(m_world, 49);
    dead.Kill();
    dead.UpdateBabySkinEffects();
    EXPECT_EQ(Main().Inventory.Trinket19Timer, 0);
    SkinBaby living(m_world, 49);
    living.UpdateBabySkinEffects();
    EXPECT_EQ(Main().Inventory.Trinket19Timer, 150) << "a living baby lends it every frame";
}

TEST_F(CoopBabiesTest, DeathGiftsBySkin)
{
    struct Case
    {
        int32_t Skin;
        int32_t Type;
        int32_t Variant;
        // Bounds instead of one number, since some skins leave a varying amount. Skin 7 has 0 and
        // 0 and stands for a baby that leaves nothing.
        int32_t MinCount;
        int32_t MaxCount;
    };
    const Case cases[] = {
        {1, EntPickup, -1, 1, 1},   {6, EntBomb, 3, 1, 1},      {15, EntPickup, 20, 1, 3},
        {19, EntPickup, -1, 1, 1},  {22, EntFamiliar, 43, 1, 3}, {3, EntTear, -1, 8, 8},
        {0, EntFamiliar, -1, 1, 3}, {7, EntPickup, -1, 0, 0},
    };
    for (const Case& c : cases)
    {
        const auto count = [this, &c] {
            return static_cast<int32_t>(m_world.List().QueryType(c.Type, c.Variant, -1, false, false).Count);
        };
        // Gifts of earlier cases stay in the room, so only the difference belongs to this baby.
        const int32_t before = count();
        auto baby = Baby(c.Skin);
        baby->CoOp.TriggerBabyDeath();
        const int32_t made = count() - before;
        EXPECT_GE(made, c.MinCount) << "skin " << c.Skin;
        EXPECT_LE(made, c.MaxCount) << "skin " << c.Skin;
    }
}

// The gift baby leaves one pickup drawn from the whole table of kinds: five seeds of the global
// generator give a coin, a chest, a key, a bomb and a heart.
TEST_F(CoopBabiesTest, TheGiftBabyLeavesAPickupOfAnyKind)
{
    constexpr int32_t kAnyGiftSkin = 14;
    struct Case
    {
        uint32_t Seed;
        int32_t Variant;
    };
    for (const Case c : {Case{1, 20}, Case{2, 50}, Case{3, 30}, Case{4, 40}, Case{5, 10}})
    {
        for (Entity* entity : m_world.List().QueryType(EntPickup, -1, -1, false, false))
            entity->Remove();
        // The list is updated after the removals so that the last case's pickup is gone before the
        // next count.
        m_world.List().Update();
        // Seeded before the baby is made, so any draw taken while making it is part of the
        // sequence the table relies on. Moving this line, or adding a draw, can change the
        // expected kinds.
        SeedRandom(c.Seed);
        auto baby = Baby(kAnyGiftSkin);
        baby->CoOp.TriggerBabyDeath();
        std::vector<int32_t> variants;
        for (Entity* entity : m_world.List().QueryType(EntPickup, -1, -1, false, false))
            variants.push_back(entity->Variant);
        // Comparing the whole vector checks the kind and also that exactly one pickup was left.
        EXPECT_EQ(variants, std::vector<int32_t>{c.Variant}) << "seed " << c.Seed;
    }
}

} // namespace

namespace {

std::string SheetOf(Entity_Player& player)
{
    const AnmLayerState* layer = player.GetSprite().GetLayer(0);
    return layer != nullptr ? layer->SpritesheetPath : std::string();
}

// A random baby arrives in the random skin, flickers once its arrival has played, and then
// wears the skin it drew.
TEST_F(CoopBabiesTest, ARandomBabyFlickersFromTheRandomSkinIntoItsOwn)
{
    Entity_Player* baby = Players().SpawnCoPlayer(25);
    ASSERT_NE(baby, nullptr);
    baby->ControllerIndex = m_world.Keyboard();
    ASSERT_TRUE(baby->CoOp.RandomBaby);
    // The skin is drawn at the spawn already; only the sheet still shows the random one.
    ASSERT_NE(baby->CoOp.BabySkin, 25);
    EXPECT_EQ(SheetOf(*baby), "gfx/characters/babies/baby_025_shift.png");
    baby->Look.PlayExtraAnimation("Appear");
    bool flickered = false;
    // The limit of 120 frames turns a baby that never changes into a failed check, not an endless
    // loop.
    for (int frame = 0; frame < 120 && SheetOf(*baby).ends_with("baby_025_shift.png"); ++frame)
    {
        baby->Update();
        // Remembered across frames, because the animation may be over by the time the loop ends.
        flickered = flickered || baby->GetSprite().IsPlaying("Glitch");
    }
    EXPECT_TRUE(flickered);
    char own[16];
    // Padded to three digits as in the sheet names: SubType 7 gives "baby_007_".
    std::snprintf(own, sizeof(own), "baby_%03d_", baby->SubType);
    EXPECT_NE(SheetOf(*baby).find(own), std::string::npos) << SheetOf(*baby);
    Players().RemovePlayer(baby);
}

} // namespace

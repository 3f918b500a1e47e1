/*
 * Checks the player's state apart from movement: what Init sets, how the random generators follow
 * from the seed, how bad ids and types are reported, and smaller rules for cooldowns, pocket
 * slots, sprite scale, colour and tracked references. Players come from MakePlayer with a variant,
 * a subtype and a seed; the tests then change fields directly and compare what the player answers.
 * Bad input is expected to log a message and carry on, so a CapturedLog has to exist before the
 * call that reports.
 */
#include <gtest/gtest.h>

#include <string>

#include "CapturedLog.h"
#include "Math/RNG.h"
#include "PlayerWorld.h"

namespace {

using ZIRK::Math::Vector2;

class PlayerModelTest : public ::testing::Test
{
protected:
    PlayerWorld m_world;
};

TEST_F(PlayerModelTest, InitStartsEveryFieldOverFromItsBaseValue)
{
    auto player = m_world.MakePlayer(0, 0, 1234);
    // A used player: Init must put every value back.
    player->Stats.Damage = 9.0f;
    player->Stats.MaxFireDelay = 2;
    player->Weapons.HeadDirection = 0;
    player->MovementDirection = 2;
    // Type 1 is switched off and type 4 on, the reverse of the base state, so the loop over the
    // types below catches either one being left as it was.
    player->Weapons.WeaponTypes[1] = false;
    player->Weapons.WeaponTypes[4] = true;
    player->ControlsEnabled = false;
    player->ControlsCooldown = 40;
    player->SetSpriteScale(Vector2(2, 2));
    player->Inventory.CollectibleNum[5] = 3;
    // The same object is initialised a second time, so a field that Init skips would still show
    // the value set above.
    player->Init(EntPlayer, 0, 0, 1234);

    // Head and movement start differently: the head faces down, which is 3, while -1 says that
    // there is no movement or fire direction.
    EXPECT_EQ(player->Weapons.HeadDirection, 3);
    EXPECT_EQ(player->MovementDirection, -1);
    EXPECT_EQ(player->Weapons.FireDirection, -1);
    EXPECT_EQ(player->Stats.MaxFireDelay, 10);
    EXPECT_FLOAT_EQ(player->Stats.Damage, 3.5f);
    EXPECT_FLOAT_EQ(player->Stats.TearHeight, -23.75f);
    EXPECT_FLOAT_EQ(player->Stats.TearFallingSpeed, 0.2f);
    EXPECT_FLOAT_EQ(player->Stats.ShotSpeed, 1.0f);
    EXPECT_FLOAT_EQ(player->Stats.MoveSpeed, 1.0f);
    EXPECT_FLOAT_EQ(player->Stats.TearPoisonDamage, 3.5f);
    for (int32_t type = 0; type < 11; ++type)
        EXPECT_EQ(player->HasWeaponType(type), type == 1) << "weapon type " << type;
    // Type 11 lies past the types checked above and is answered with false.
    EXPECT_FALSE(player->HasWeaponType(11));
    EXPECT_TRUE(player->AreControlsEnabled());
    EXPECT_EQ(player->GetPlayerSpriteScale(), Vector2(1, 1));
    EXPECT_EQ(player->Inventory.CollectibleNum[5], 0);
    EXPECT_EQ(player->Stats.CacheFlags, 0xFFFFFFFFu) << "the first evaluation recomputes every statistic";
    EXPECT_EQ(player->Trinket20Hits, 3);
    EXPECT_EQ(player->Weapons.ChargeTimerMax, 30);
    EXPECT_EQ(player->Weapons.HeadAnimName, "HeadDown");
    EXPECT_EQ(player->CoOp.BabySkin, -1);
    EXPECT_FALSE(player->StartingStateDone);
    EXPECT_FLOAT_EQ(player->DepthOffset, 5.0f);
    EXPECT_EQ(player->Pocket.PocketItems[0].Id, 0);
    EXPECT_TRUE(player->Pocket.PocketItems[1].IsCard);
    EXPECT_EQ(player->Name, "Drifter") << "the type's record names the player";
    // Init has run twice by now; if it appended to the tables without emptying them, this one
    // would hold 1106 entries.
    EXPECT_EQ(player->Inventory.CollectibleRNGs.size(), 553u)
        << "one generator per configured item, however often Init runs";
    EXPECT_EQ(player->Inventory.TrinketRNGs.size(), 129u);
    EXPECT_EQ(player->Inventory.PillRNGs.size(), 47u);
    EXPECT_EQ(player->Inventory.CardRNGs.size(), 55u);
    EXPECT_EQ(player->Inventory.PillEffectUses.size(), 47u);
    EXPECT_EQ(player->Inventory.PermanentTrinkets.size(), 129u);
}

TEST_F(PlayerModelTest, GeneratorsFollowFromTheSeed)
{
    const uint32_t seed = 0x5eed1234u;
    // The expected values are rebuilt by hand here. The player's seed, on shift row 5, yields one
    // draw for the collectibles and the next for the trinkets; each draw seeds a generator of its
    // own, on rows 6 and 7, which hands one seed to each table entry. Swapping any two draws
    // changes every generator that follows from them.
    RNG init;
    init.SetSeed(seed, 5);
    const uint32_t collectibleSeed = init.Next();
    const uint32_t trinketSeed = init.Next();
    RNG collectibles;
    collectibles.SetSeed(collectibleSeed, 6);
    RNG trinkets;
    trinkets.SetSeed(trinketSeed, 7);
    RNG firstCollectible;
    firstCollectible.SetSeed(collectibles.Next(), 35);
    uint32_t trinketState = 0;
    // Entries count from 0, so it takes 98 draws to reach the seed of trinket 97.
    for (int i = 0; i <= 97; ++i)
        trinketState = trinkets.Next();
    RNG trinket97;
    trinket97.SetSeed(trinketState, 35);

    auto player = m_world.MakePlayer(0, 0, seed);
    EXPECT_EQ(player->GetCollectibleRNG(0).GetSeed(), firstCollectible.GetSeed());
    // The seed alone does not show the shift row, so a drawn value is compared as well.
    EXPECT_EQ(player->GetCollectibleRNG(0).Next(), firstCollectible.Next()) << "shift row 35";
    // The remainder is 0 to 8, so the count lies between 12 and 20.
    EXPECT_EQ(player->Trinket97Hits, 12 + static_cast<int32_t>(trinket97.Next() % 9));

    auto twin = m_world.MakePlayer(0, 0, seed);
    ASSERT_EQ(twin->Inventory.CardRNGs.size(), player->Inventory.CardRNGs.size());
    // The card table is not rebuilt by hand; a twin with the same seed must match it entry by
    // entry.
    for (size_t i = 0; i < twin->Inventory.CardRNGs.size(); ++i)
        EXPECT_EQ(twin->Inventory.CardRNGs[i].GetSeed(), player->Inventory.CardRNGs[i].GetSeed()) << "card " << i;
    auto other = m_world.MakePlayer(0, 0, seed + 1);
    EXPECT_NE(other->GetPillRNG(3).GetSeed(), player->GetPillRNG(3).GetSeed());
}

TEST_F(PlayerModelTest, ASeedOfZeroAndUnknownTypesAreReportedAndKept)
{
    struct Case
    {
        int32_t subtype;
        uint32_t seed;
        const char* message;
    };
    const Case cases[] = {
        {18, 7, "Got non existing player type 18 in Player::Init!\n"},
        {-1, 7, "Got non existing player type -1 in Player::Init!\n"},
        {0, 0, "RNG Seed is zero!\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // The messages come while the player is being initialised, so the capture starts before
        // MakePlayer.
        CapturedLog log;
        auto player = m_world.MakePlayer(0, c.subtype, c.seed);
        EXPECT_TRUE(log.Contains(c.message));
        // An unknown subtype is stored as it was given: 18 stays 18.
        EXPECT_EQ(player->PlayerType, c.subtype);
    }
}

TEST_F(PlayerModelTest, GeneratorIdsOutsideTheirTablesAreReportedAndTouchNothing)
{
    auto player = m_world.MakePlayer(0, 0, 99);
    struct Case
    {
        // A reference to the player's own table, so the comparison after the call sees any change
        // to it.
        std::vector<RNG>& table;
        // A member pointer lets one loop run all four getters.
        RNG& (Entity_Player::*get)(int32_t);
        int32_t id;
        const char* message;
    };
    // Ids 129 and 47 equal the sizes of their tables, one past the last entry; -1 and -5 lie below
    // the first.
    const Case cases[] = {
        {player->Inventory.CollectibleRNGs, &Entity_Player::GetCollectibleRNG, -1, "Collectible ID out of bounds!"},
        {player->Inventory.TrinketRNGs, &Entity_Player::GetTrinketRNG, 129, "Trinket ID out of bounds!"},
        {player->Inventory.PillRNGs, &Entity_Player::GetPillRNG, 47, "Pill ID out of bounds!"},
        {player->Inventory.CardRNGs, &Entity_Player::GetCardRNG, -5, "Card ID out of bounds!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        std::vector<uint32_t> before;
        for (const RNG& rng : c.table)
            before.push_back(rng.GetSeed());
        // Drawing from the returned generator would change a table entry if the getter had handed
        // one out, so the seeds must be the same before and after.
        CapturedLog log;
        ((*player).*c.get)(c.id).Next();
        EXPECT_TRUE(log.Contains(c.message));
        for (size_t i = 0; i < before.size(); ++i)
            ASSERT_EQ(c.table[i].GetSeed(), before[i]) << "entry " << i;
    }
}

TEST_F(PlayerModelTest, CoopBabiesWearACappedSkinAndStartReady)
{
    struct Case
    {
        int32_t subtype;
        int32_t skin;
    };
    // The subtype picks the skin up to 59, and 70 is cut to that. It does not become the player
    // type, which stays 0.
    for (const Case& c : {Case{3, 3}, Case{58, 58}, Case{59, 59}, Case{70, 59}})
    {
        SCOPED_TRACE(c.subtype);
        auto baby = m_world.MakePlayer(PlayerCoopBaby, c.subtype, 5);
        EXPECT_EQ(baby->CoOp.BabySkin, c.skin);
        EXPECT_EQ(baby->PlayerType, 0);
        EXPECT_EQ(baby->ControllerIndex, -1);
        EXPECT_TRUE(baby->StartingStateDone);
        EXPECT_TRUE(baby->BabyShieldReady);
        EXPECT_FALSE(baby->CoOp.RandomBaby);
    }
    // Subtype 25 asks for a random baby, so the skin is drawn and must not be 25 itself.
    auto random = m_world.MakePlayer(PlayerCoopBaby, 25, 5);
    EXPECT_TRUE(random->CoOp.RandomBaby);
    EXPECT_NE(random->CoOp.BabySkin, 25);
}

TEST_F(PlayerModelTest, ControlsCooldownAddsUpAndPocketSlotsAnswerTheirRecords)
{
    auto player = m_world.MakePlayer(0, 0, 1234);
    // Cooldowns add up, 5 + 3 = 8, and a negative amount takes time off again: -8 brings it to 0
    // and the controls come back.
    player->AddControlsCooldown(5);
    player->AddControlsCooldown(3);
    EXPECT_EQ(player->ControlsCooldown, 8);
    EXPECT_FALSE(player->AreControlsEnabled());
    player->AddControlsCooldown(-8);
    EXPECT_TRUE(player->AreControlsEnabled());

    player->Pocket.PocketItems[1] = {7, false};
    EXPECT_EQ(player->Pocket.GetPocketItem(0).Id, 0);
    EXPECT_TRUE(player->Pocket.GetPocketItem(0).IsCard) << "an empty slot starts as a card slot";
    EXPECT_EQ(player->Pocket.GetPocketItem(1).Id, 7);
    EXPECT_FALSE(player->Pocket.GetPocketItem(1).IsCard);
    CapturedLog log;
    // These indices lie on either side of the two slots. Both get a record with id 0 besides the
    // message, so a caller has something to read.
    for (int slot : {-1, 2})
    {
        EXPECT_EQ(player->Pocket.GetPocketItem(slot).Id, 0) << slot;
        EXPECT_TRUE(log.Contains("Pocket slot " + std::to_string(slot) + " out of range!\n")) << slot;
    }
}

TEST_F(PlayerModelTest, ABigEnoughSpriteEarnsItsAchievement)
{
    // A reference to the floor, so both checks see its current progress.
    const FloorWorld& progress = m_world.GetFloor();
    auto player = m_world.MakePlayer(0, 0, 8);
    player->SetSpriteScale(Vector2(3.0f, 2.9f));
    EXPECT_EQ(player->GetPlayerSpriteScale(), Vector2(3.0f, 2.9f));
    EXPECT_FALSE(progress.IsAchievementUnlocked(361)) << "the smaller side counts";
    player->SetSpriteScale(Vector2(2.5f, 2.5f));
    // Each side becomes 2.5 x 1.25 = 3.125, which a float holds exactly. The smaller side was 2.9
    // without the unlock and is 3.125 with it, so the limit lies between the two.
    player->MultiplySpriteScale(1.25f);
    EXPECT_EQ(player->GetPlayerSpriteScale(), Vector2(3.125f, 3.125f));
    EXPECT_TRUE(progress.IsAchievementUnlocked(361));
}

TEST_F(PlayerModelTest, FlyingLiftsThePlayerAndTheTwinTypeGlows)
{
    auto player = m_world.MakePlayer(0, 0, 8);
    EXPECT_EQ(player->GetFlyingOffset(), Vector2(0, 0));
    // Up is negative Y, so a flying player is drawn 4 higher.
    player->Stats.CanFly = true;
    EXPECT_EQ(player->GetFlyingOffset(), Vector2(0, -4));

    player->PlayerColor = ColorMod::FromRGB(0.5f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(player->ComputeColor().Tint[0], 0.5f);
    player->ResetColor();
    EXPECT_FLOAT_EQ(player->GetColor().Tint[0], 0.5f);
    // Type 17 changes the colour the player already has: red goes from 0.5 to 0.75 and blue from 1
    // to 2.
    player->PlayerType = 17;
    const ColorMod twin = player->ComputeColor();
    EXPECT_FLOAT_EQ(twin.Tint[0], 0.75f);
    EXPECT_FLOAT_EQ(twin.Tint[2], 2.0f);
    EXPECT_FLOAT_EQ(twin.Offset[1], 0.12f);
}

TEST_F(PlayerModelTest, ClearReferencesEmptiesTheTrackedSlotsBothWays)
{
    auto player = m_world.MakePlayer(0, 0, 8);
    auto aim = m_world.MakePlayer(0, 0, 9);
    auto knife = m_world.MakePlayer(0, 0, 10);
    // Slots are filled through SetTracked so that the entity they point at can empty them later; a
    // bare pointer would be left dangling.
    Entity::SetTracked(player->Weapons.WeaponEntity, knife.get());
    Entity::SetTracked(player->Weapons.AimEntity, aim.get());
    Entity::SetTracked(player->TargetMarkers[2], aim.get());
    // Only the slot pointing at the knife empties; the aim slot of the same player keeps its
    // entity.
    knife->ClearReferences();
    EXPECT_EQ(player->Weapons.WeaponEntity.Get(), nullptr) << "a slot pointing at a cleared entity empties";
    EXPECT_EQ(player->Weapons.AimEntity.Get(), aim.get());
    // The other way round: the player's own slots empty although the aim entity still exists.
    player->ClearReferences();
    EXPECT_EQ(player->Weapons.AimEntity.Get(), nullptr);
    EXPECT_EQ(player->TargetMarkers[2].Get(), nullptr);
}

} // namespace

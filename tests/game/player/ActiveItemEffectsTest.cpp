/*
 * Uses active items by id and checks what is left behind: hearts, coins, spawned entities, queued
 * damage, flags, effects and the lifted animation. The fixture builds a world from an inline item
 * list, and the tests make players from that world and pass them to UseActiveItem with the item
 * id. The third argument of that call asks for the animation and the fifth lets a co-op baby use
 * items otherwise refused to it. All cases of one test share the world, so entities from an
 * earlier case can still be there, and many checks compare counts taken before and after a use.
 * Nothing updates the world between a use and its checks, so results are read just as the use left
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ActiveItemWorld.h"
#include "Math/Random.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/PickupIds.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "pickups/Entity_Effect.h"

namespace {

using ZIRK::Math::Vector2;

// Ids that the tests never pass to UseActiveItem are listed as well when a use hands them out or
// looks for them: 238 and 239 come from the ladder, 73 from Blood Price, and 8 and 113 stand
// behind Friend Call. A new test has to add the ids it uses, and those its item grants.
constexpr const char* kActiveItemEffectsItems = R"(<items version="1" gfxroot="gfx/items/">
  <active id="45" name="Mending Cup" maxcharges="4" />
  <active id="83" name="Small Book" maxcharges="3" />
  <active id="133" name="Trade Cup" maxcharges="3" />
  <active id="146" name="Lasting Cup" maxcharges="6" />
  <active id="290" name="Heart Jar" maxcharges="1" />
  <active id="37" name="Pocket Bomb" maxcharges="1" />
  <active id="97" name="Lucky Sack" maxcharges="1" />
  <active id="177" name="Coin Machine" maxcharges="1" />
  <active id="349" name="Coin Purse" maxcharges="1" />
  <active id="439" name="Trinket Box" maxcharges="1" />
  <active id="490" name="Gift Box" maxcharges="1" />
  <active id="33" name="Banishing Book" maxcharges="6" />
  <active id="35" name="Loud Book" maxcharges="1" />
  <active id="39" name="Cold Book" maxcharges="2" cooldown="150" />
  <active id="295" name="Coin Slam" maxcharges="1" />
  <active id="292" name="Dark Book" maxcharges="3" />
  <active id="296" name="Soul Press" maxcharges="1" />
  <active id="406" name="Dice Cup" maxcharges="2" />
  <active id="441" name="Long Breath" maxcharges="12" />
  <active id="479" name="Trinket Glue" maxcharges="2" />
  <active id="487" name="Blood Price" maxcharges="1" />
  <active id="145" name="Fly Jar" maxcharges="2" />
  <active id="434" name="Kill Jar" maxcharges="1" />
  <active id="427" name="Lonely Bell" maxcharges="2" />
  <active id="127" name="Down Ladder" maxcharges="6" />
  <passive id="238" name="Key Half A" />
  <passive id="239" name="Key Half B" />
  <active id="357" name="Friend Call" maxcharges="2" />
  <active id="86" name="Sky Strike" maxcharges="2" />
  <active id="480" name="Ally Swarm" maxcharges="2" />
  <active id="510" name="Dream Friends" maxcharges="3" />
  <active id="527" name="Carrier Mark" maxcharges="3" />
  <familiar id="8" name="Small Friend" />
  <familiar id="113" name="Spare Friend" />
  <passive id="73" name="Extra Damage" />
  <passive id="214" name="Pain" />
</items>)";

// Amounts are in half hearts, so one container is 2 and the defaults mean three full red
// containers. The same struct serves as the starting state and as the expected state in the
// tables.
struct StartHearts
{
    int32_t Max = 6;
    int32_t Red = 6;
    int32_t Soul = 0;
};

class ActiveItemEffectsTest : public ::testing::Test
{
protected:
    // Clear comes first so that the hearts a new player starts with do not add to the ones asked
    // for. The fields are then written directly, which puts the player in exactly the given state;
    // passing {} gives the 6/6/0 defaults.
    std::unique_ptr<ActivePlayer> MakePlayer(const StartHearts& hearts)
    {
        std::unique_ptr<ActivePlayer> player = m_world.MakePlayer(PlayerMain);
        player->Health.Clear();
        player->Health.MaxHearts = hearts.Max;
        player->Health.Hearts = hearts.Red;
        player->Health.SoulHearts = hearts.Soul;
        return player;
    }
    // The companions a use left go while the player they follow still stands.
    void DismissCompanions()
    {
        for (Entity* entity : m_world.List().GetUpdateList())
            if (entity->Type == EntFamiliar && entity->Exists())
                entity->Remove();
    }
    // Returning a std::string makes EXPECT_EQ against a const char* in a table compare the text
    // and not the pointers.
    static std::string Lifted(const Entity_Player& player)
    {
        return std::string(player.Look.ExtraAnimSprite.MainAnimation.GetName());
    }
    // The enemies share one height and differ only in x, which keeps them apart in a row.
    // EXPECT_NE records a failure but does not stop the test, so a null pointer can still come
    // back and callers assert on it before use.
    Entity* SpawnEnemy(int32_t type, float x)
    {
        Entity* enemy = m_world.GetFloor().Spawn(type, 0, Vector2(x, 280.0f), Vector2(), nullptr, 0, 77);
        EXPECT_NE(enemy, nullptr);
        return enemy;
    }

    // Googletest builds a new fixture for each test, so no entity, coin or stage setting carries
    // over from one test to the next. Players are locals of the test body and are destroyed before
    // this world is.
    ActiveItemWorld m_world{kActiveItemEffectsItems};
};

TEST_F(ActiveItemEffectsTest, HealthItemsTradeAndGiveHearts)
{
    struct Case
    {
        int32_t Id;
        StartHearts Before;
        int32_t Jar;
        StartHearts After;
        int32_t Eternal;
        size_t FullHearts;
        size_t HalfHearts;
        const char* Animation;
    };
    // Trade Cup turns one container into three soul hearts, so 6/6/0 becomes 4/4/6, and with no
    // container to give it changes nothing. A Heart Jar holding 5 half hearts pays out two full
    // pickups and one half (2 + 2 + 1), while an empty jar drops none.
    const Case cases[] = {
        {45, {6, 2, 0}, 0, {6, 4, 0}, 0, 0, 0, "UseItem"},
        {83, {6, 6, 0}, 0, {6, 6, 2}, 0, 0, 0, "UseItem"},
        {133, {6, 6, 0}, 0, {4, 4, 6}, 0, 0, 0, "UseItem"},
        {133, {0, 0, 2}, 0, {0, 0, 2}, 0, 0, 0, ""},
        {146, {6, 6, 0}, 0, {6, 6, 0}, 1, 0, 0, "Pickup"},
        {290, {6, 6, 0}, 5, {6, 6, 0}, 0, 2, 1, "Pickup"},
        {290, {6, 6, 0}, 0, {6, 6, 0}, 0, 0, 0, ""},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<ActivePlayer> player = MakePlayer(c.Before);
        player->Health.JarHearts = c.Jar;
        // Heart pickups dropped by an earlier row stay in the world, so the row is judged by how
        // much these counts grow. Subtype 1 is the full heart and subtype 2 the half.
        const size_t full = m_world.Count(EntPickup, PickupHeart, 1);
        const size_t half = m_world.Count(EntPickup, PickupHeart, 2);
        // The item goes by the id passed here; the player has not been given it and its slot is
        // not filled.
        player->Actives.UseActiveItem(*player, c.Id, true, true, false, true);
        EXPECT_EQ(player->Health.MaxHearts, c.After.Max) << c.Id;
        EXPECT_EQ(player->Health.Hearts, c.After.Red) << c.Id;
        EXPECT_EQ(player->Health.SoulHearts, c.After.Soul) << c.Id;
        EXPECT_EQ(player->Health.EternalHearts, c.Eternal) << c.Id;
        // Holds for all rows: the jar that starts with 5 is emptied by its use, and the others
        // start at 0.
        EXPECT_EQ(player->Health.JarHearts, 0) << c.Id;
        EXPECT_EQ(m_world.Count(EntPickup, PickupHeart, 1) - full, c.FullHearts) << c.Id;
        EXPECT_EQ(m_world.Count(EntPickup, PickupHeart, 2) - half, c.HalfHearts) << c.Id;
        EXPECT_EQ(Lifted(*player), c.Animation) << c.Id;
    }
}

TEST_F(ActiveItemEffectsTest, PickupItemsSpawnTheirKindsAndTheCoinItemsPayOneCoin)
{
    struct Case
    {
        int32_t Id;
        int32_t Coins;
        int32_t Type;
        int32_t Variant;
        size_t Count;
        int32_t CoinsAfter;
        const char* Animation;
    };
    // A variant of -1 counts pickups of whatever variant, so a Count of 0 shows that no pickup
    // appeared. Both coin items do nothing with an empty purse, and Coin Slam with 3 coins leaves
    // 2, taking one coin and not the whole purse.
    const Case cases[] = {
        {37, 0, EntBomb, 1, 1, 0, ""},
        {490, 0, EntPickup, PickupCollectible, 2, 0, "UseItem"},
        {177, 0, EntPickup, -1, 0, 0, ""},
        {295, 0, EntPickup, -1, 0, 0, ""},
        {295, 3, EntPickup, -1, 0, 2, "UseItem"},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<ActivePlayer> player = MakePlayer({});
        player->AddCoins(c.Coins);
        // Written straight into the first slot, so the item is held while it is used without going
        // through the pickup code.
        player->Actives.ActiveItems[0] = c.Id;
        const size_t before = m_world.Count(c.Type, c.Variant);
        player->Actives.UseActiveItem(*player, c.Id, true, true, false, true);
        EXPECT_EQ(m_world.Count(c.Type, c.Variant) - before, c.Count) << c.Id;
        EXPECT_EQ(player->GetNumCoins(), c.CoinsAfter) << c.Id;
        EXPECT_EQ(Lifted(*player), c.Animation) << c.Id;
    }
    // A new player is needed because those of the loop are gone. Using the box must leave slot 0
    // empty, which GetActiveItem reports as 0.
    std::unique_ptr<ActivePlayer> player = MakePlayer({});
    player->Actives.ActiveItems[0] = 490;
    player->Actives.UseActiveItem(*player, 490, true, true, false, true);
    EXPECT_EQ(player->GetActiveItem(), 0) << "the gift box is used up";
    player->AddCoins(1);
    // Fixing the global generator keeps the machine's outcome the same from run to run. The use
    // below passes false for the animation, and the player still lifts.
    SeedRandom(1);
    player->Actives.UseActiveItem(*player, 177, false, true, false, true);
    EXPECT_EQ(player->GetNumCoins(), 0);
    EXPECT_EQ(Lifted(*player), "Pickup") << "the coin machine lifts even unasked";
}

TEST_F(ActiveItemEffectsTest, TheSeededPickupItemsGiveThePinnedDraws)
{
    struct Case
    {
        int32_t Id;
        int32_t Variant;
        int32_t SubType;
    };
    // Nothing is seeded here, so these results rest on the generator state that a new world and a
    // new player start with. Changing that setup, or how many draws an item makes, can change the
    // expected kinds.
    const Case cases[] = {{97, PickupBattery, 0}, {349, PickupCoin, 1}};
    for (const Case& c : cases)
    {
        std::unique_ptr<ActivePlayer> player = MakePlayer({});
        const size_t before = m_world.Count(EntPickup, c.Variant, c.SubType);
        player->Actives.UseActiveItem(*player, c.Id, true, true, false, true);
        EXPECT_EQ(m_world.Count(EntPickup, c.Variant, c.SubType) - before, 1u) << c.Id;
    }
}

TEST_F(ActiveItemEffectsTest, AttackItemsHitEveryEnemyOfTheRoom)
{
    // Two enemies are needed to show that an item reaches the whole room and does not stop at the
    // first one it finds.
    Entity* first = SpawnEnemy(NpcHeadWalker, 300.0f);
    Entity* second = SpawnEnemy(NpcHeadWalker, 360.0f);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    std::unique_ptr<ActivePlayer> player = MakePlayer({});
    // Loud Book queues its damage on the enemies. No update runs to apply it, so the amount can be
    // read from the queue.
    player->Actives.UseActiveItem(*player, 35, true, true, false, true);
    for (Entity* enemy : {first, second})
    {
        ASSERT_EQ(enemy->GetPendingDamageCount(), 1u);
        EXPECT_FLOAT_EQ(enemy->GetPendingDamage()[0].Amount, 40.0f);
        // Emptied so that the next item can again be checked for exactly one hit.
        enemy->ClearPendingDamage();
    }
    // Coin Slam needs a coin to act, and the player starts this test with none.
    player->AddCoins(1);
    player->Actives.UseActiveItem(*player, 295, true, true, false, true);
    for (Entity* enemy : {first, second})
    {
        ASSERT_EQ(enemy->GetPendingDamageCount(), 1u);
        // The hit is twice the player's damage stat, so the expected amount is taken from the
        // player and stays right if the base stat changes.
        EXPECT_FLOAT_EQ(enemy->GetPendingDamage()[0].Amount, 2.0f * player->Stats.Damage);
        enemy->ClearPendingDamage();
    }
    player->Actives.UseActiveItem(*player, 39, true, true, false, true);
    EXPECT_TRUE(first->HasEntityFlags(EntityFlag::Frozen));
    EXPECT_TRUE(second->HasEntityFlags(EntityFlag::Frozen));

    std::unique_ptr<ActivePlayer> baby = m_world.MakePlayer(PlayerCoopBaby);
    // The fifth argument is false, so the baby is refused and the queue stays at zero. That check
    // also relies on Cold Book having frozen the enemies without queueing damage.
    baby->Actives.UseActiveItem(*baby, 35, true, true, false, true);
    EXPECT_EQ(first->GetPendingDamageCount(), 0u) << "not for a co-op baby";
    baby->Actives.UseActiveItem(*baby, 35, true, true, true, true);
    EXPECT_EQ(first->GetPendingDamageCount(), 1u) << "unless the caller allows it";
}

TEST_F(ActiveItemEffectsTest, TheBanishingBookKillsTheFirstFoeOrItsReader)
{
    // With this foe as the one living enemy, the book kills it and spares its reader.
    Entity* foe = SpawnEnemy(45, 360.0f);
    ASSERT_NE(foe, nullptr);
    std::unique_ptr<ActivePlayer> reader = MakePlayer({});
    reader->Actives.UseActiveItem(*reader, 33, true, true, false, true);
    EXPECT_FALSE(reader->IsDead());
    EXPECT_TRUE(foe->IsDead());
    // Searched for rather than compared as a whole, so other unlocks reported by the same use
    // would not break the check.
    EXPECT_NE(std::find(m_world.Host().Unlocked.begin(), m_world.Host().Unlocked.end(), 27),
              m_world.Host().Unlocked.end());

    // Spawn order matters here: the bane comes before the second enemy, so the book meets it
    // first, kills the player and leaves the second alive. The foe from the first half is already
    // dead and does not take the hit again.
    Entity* bane = SpawnEnemy(84, 300.0f);
    Entity* second = SpawnEnemy(78, 330.0f);
    ASSERT_TRUE(bane != nullptr && second != nullptr);
    std::unique_ptr<ActivePlayer> player = MakePlayer({});
    player->Actives.UseActiveItem(*player, 33, true, true, false, true);
    EXPECT_TRUE(player->IsDead()) << "the bane stands first in the room";
    EXPECT_FALSE(second->IsDead());
}

TEST_F(ActiveItemEffectsTest, SelfItemsChangeThePlayersHealthAndStats)
{
    struct Case
    {
        int32_t Id;
        StartHearts Before;
        StartHearts After;
        const char* Animation;
    };
    // Soul Press turns 4 half soul hearts into one filled container, so 2/2/4 becomes 4/4/0, while
    // 3 are too few and nothing is taken. Blood Price takes one container with its red hearts,
    // 4/4/2 to 2/2/2, and leaves a player without containers unchanged.
    const Case cases[] = {
        {292, {6, 6, 0}, {6, 6, 2}, "UseItem"},
        {296, {2, 2, 4}, {4, 4, 0}, "UseItem"},
        {296, {2, 2, 3}, {2, 2, 3}, ""},
        {487, {4, 4, 2}, {2, 2, 2}, "UseItem"},
        {487, {0, 0, 2}, {0, 0, 2}, ""},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<ActivePlayer> player = MakePlayer(c.Before);
        player->Actives.UseActiveItem(*player, c.Id, true, true, false, true);
        EXPECT_EQ(player->Health.MaxHearts, c.After.Max) << c.Id;
        EXPECT_EQ(player->Health.Hearts, c.After.Red) << c.Id;
        EXPECT_EQ(player->Health.SoulHearts, c.After.Soul) << c.Id;
        EXPECT_EQ(Lifted(*player), c.Animation) << c.Id;
        DismissCompanions();
    }
    // With a single container the price is still taken and kills the player. The damage item 73 is
    // granted all the same, so the reward does not depend on surviving.
    std::unique_ptr<ActivePlayer> last = MakePlayer({2, 2, 0});
    last->Actives.UseActiveItem(*last, 487, true, true, false, true);
    EXPECT_TRUE(last->IsDead()) << "the last container goes";
    EXPECT_EQ(last->Inventory.CollectibleNum[73], 1);

    std::unique_ptr<ActivePlayer> dice = MakePlayer({});
    // The multipliers are drawn at random, so the test checks their range and not their values.
    // Using the item 20 times in a row also shows that the draws do not multiply up: two doublings
    // in sequence would give 4.0 and break the upper bound.
    for (int use = 0; use < 20; ++use)
    {
        dice->Actives.UseActiveItem(*dice, 406, true, true, false, true);
        for (float multiplier : dice->Stats.StatMultipliers)
        {
            EXPECT_GE(multiplier, 0.5f);
            EXPECT_LE(multiplier, 2.0f);
        }
    }
    dice->Actives.UseActiveItem(*dice, 441, true, true, false, true);
    EXPECT_EQ(dice->PickupBlockTimer, 450);
    // Both slots are filled to show that one use takes both trinkets. They leave the slots and are
    // marked in PermanentTrinkets, which is indexed by trinket id and not by slot.
    dice->Inventory.Trinkets[0] = 5;
    dice->Inventory.Trinkets[1] = 7;
    dice->Actives.UseActiveItem(*dice, 479, true, true, false, true);
    EXPECT_EQ(dice->Inventory.Trinkets[0], 0);
    EXPECT_EQ(dice->Inventory.Trinkets[1], 0);
    EXPECT_TRUE(dice->Inventory.PermanentTrinkets[5]);
    EXPECT_TRUE(dice->Inventory.PermanentTrinkets[7]);
    DismissCompanions();
}

TEST_F(ActiveItemEffectsTest, SummoningItemsBringFliesAndTheCompanion)
{
    std::unique_ptr<ActivePlayer> player = MakePlayer({});
    // MakePlayer does not put a player in the world's list, so this test adds it by hand and has
    // to take it out again at the end.
    m_world.Players().AddPlayer(player.get());
    player->JarFlies = 3;
    // The jar's payout is measured against this starting number: 3 stored flies raise it by 3, and
    // the second use finds the jar at 0 and adds none.
    const int32_t flies = player->NumBlueFlies;
    player->Actives.UseActiveItem(*player, 434, true, true, false, true);
    EXPECT_EQ(player->NumBlueFlies - flies, 3);
    EXPECT_EQ(player->JarFlies, 0);
    player->Actives.UseActiveItem(*player, 434, true, true, false, true);
    EXPECT_EQ(player->NumBlueFlies - flies, 3) << "an empty jar gives nothing";

    player->Actives.UseActiveItem(*player, 427, true, true, false, true);
    // Here 292 is an entity type; it has nothing to do with the item of the same number.
    ASSERT_EQ(m_world.Count(292, 0), 1u) << "the companion comes";
    Entity* companion = m_world.List().QueryType(292, 0, -1, false, false).Get(0);
    companion->HitPoints = 50.0f;
    // Moves the host's clock on, so the second use does not fall on the same frame as the first.
    m_world.Host().Frame += 3;
    player->Actives.UseActiveItem(*player, 427, true, true, false, true);
    EXPECT_EQ(m_world.Count(292, 0), 1u) << "no second one";
    // With a companion already present, the second use hits it for 100 instead of bringing
    // another.
    ASSERT_EQ(companion->GetPendingDamageCount(), 1u);
    EXPECT_FLOAT_EQ(companion->GetPendingDamage()[0].Amount, 100.0f);
    // The list was given a plain pointer, so the player has to leave it before the unique_ptr
    // destroys the object.
    m_world.Players().RemovePlayer(player.get());

    std::unique_ptr<ActivePlayer> caller = MakePlayer({});
    caller->Actives.UseActiveItem(*caller, 357, true, true, false, true);
    EXPECT_EQ(caller->GetEffects().GetCollectibleEffectNum(113), 1) << "the spare friend when none is held";
    caller->Inventory.CollectibleNum[8] = 1;
    // Now that familiar 8 is held, the use adds an effect for it. The count of 113 stays at 1 from
    // the first use; a second spare friend would make it 2.
    caller->Actives.UseActiveItem(*caller, 357, true, true, false, true);
    EXPECT_EQ(caller->GetEffects().GetCollectibleEffectNum(8), 1);
    EXPECT_EQ(caller->GetEffects().GetCollectibleEffectNum(113), 1) << "no spare friend beside a held one";
}

TEST_F(ActiveItemEffectsTest, TheSwarmDoublesTheBlueAlliesOrStartsWithOne)
{
    struct Case
    {
        int32_t Flies;
        int32_t Spiders;
        int32_t FliesAfter;
        int32_t SpidersAfter;
    };
    // Without allies the item's generator picks a fly.
    const Case cases[] = {{0, 0, 1, 0}, {2, 1, 4, 2}, {3, 0, 6, 0}, {0, 2, 0, 4}};
    // Allies are doubled by kind: 2 flies and 1 spider become 4 and 2, and a kind with none stays
    // at none as long as the other has some.
    for (const Case& c : cases)
    {
        std::unique_ptr<ActivePlayer> player = MakePlayer({});
        // Only the counters are set, with no familiar entities behind them. The familiars in the
        // world must therefore grow by the added allies alone: for 2 flies and 1 spider that is 2
        // + 1 = 3.
        player->NumBlueFlies = c.Flies;
        player->NumBlueSpiders = c.Spiders;
        const size_t familiars = m_world.Count(EntFamiliar, -1);
        player->Actives.UseActiveItem(*player, 480, true, true, false, true);
        EXPECT_EQ(player->NumBlueFlies, c.FliesAfter) << c.Flies << " " << c.Spiders;
        EXPECT_EQ(player->NumBlueSpiders, c.SpidersAfter) << c.Flies << " " << c.Spiders;
        EXPECT_EQ(m_world.Count(EntFamiliar, -1) - familiars,
                  static_cast<size_t>(c.FliesAfter - c.Flies + c.SpidersAfter - c.Spiders));
        EXPECT_EQ(Lifted(*player), "UseItem");
        DismissCompanions();
    }
    std::unique_ptr<ActivePlayer> baby = m_world.MakePlayer(PlayerCoopBaby);
    baby->Actives.UseActiveItem(*baby, 480, true, true, false, true);
    EXPECT_EQ(baby->NumBlueFlies + baby->NumBlueSpiders, 0) << "not for a co-op baby";
}

TEST_F(ActiveItemEffectsTest, TheStrikeFallsOnTheSturdiestLivingEnemy)
{
    Entity* weak = SpawnEnemy(NpcHeadWalker, 300.0f);
    Entity* fallen = SpawnEnemy(NpcHeadWalker, 330.0f);
    Entity* sturdy = SpawnEnemy(NpcHeadWalker, 360.0f);
    ASSERT_TRUE(weak != nullptr && fallen != nullptr && sturdy != nullptr);
    weak->HitPoints = 30.0f;
    // The fallen enemy gets the highest hit points before it is killed, so a choice made by hit
    // points alone would land on it. Among the living, 90 beats 30.
    fallen->HitPoints = 500.0f;
    fallen->Kill();
    sturdy->HitPoints = 90.0f;

    // The baby goes first, while the world has no strike yet. That allows a plain check for zero
    // here and for exactly one after the player's use.
    std::unique_ptr<ActivePlayer> baby = m_world.MakePlayer(PlayerCoopBaby);
    baby->Actives.UseActiveItem(*baby, 86, true, true, false, true);
    EXPECT_EQ(m_world.Count(EntEffect, 28), 0u) << "not for a co-op baby";

    std::unique_ptr<ActivePlayer> player = MakePlayer({});
    player->Actives.UseActiveItem(*player, 86, true, true, false, true);
    ASSERT_EQ(m_world.Count(EntEffect, 28), 1u);
    Entity* strike = m_world.List().QueryType(EntEffect, 28, -1, false, false).Get(0);
    // The strike has to aim at the enemy and also start at its position, so both are checked.
    EXPECT_EQ(strike->GetTarget(), sturdy);
    EXPECT_EQ(strike->Position, sturdy->Position);
    EXPECT_EQ(Lifted(*player), "UseItem");
}

TEST_F(ActiveItemEffectsTest, TheDreamBringsDrawnEnemiesAsLastingFriends)
{
    std::unique_ptr<ActivePlayer> baby = m_world.MakePlayer(PlayerCoopBaby);
    // Type 68 is what an unseeded use draws in the table below, which makes it the one to look for
    // after the baby's refused use.
    baby->Actives.UseActiveItem(*baby, 510, true, true, false, true);
    EXPECT_EQ(m_world.Count(68, -1), 0u) << "not for a co-op baby";

    struct Case
    {
        uint32_t Seed;
        int32_t Type;
        int32_t Variant;
        size_t Count;
    };
    // Seed 0 keeps the player's own generator; the segmented walker comes as three linked parts.
    const Case cases[] = {{0, 68, 1, 1}, {143, 19, 0, 3}};
    for (const Case& c : cases)
    {
        std::unique_ptr<ActivePlayer> player = MakePlayer({});
        if (c.Seed != 0)
            player->GetCollectibleRNG(510).SetSeed(c.Seed, 35);
        player->Actives.UseActiveItem(*player, 510, true, true, false, true);
        // The friends are gathered first, so the loop that removes them walks this vector and not
        // the world's own list.
        std::vector<Entity*> friends;
        for (Entity* entity : m_world.List().GetUpdateList())
            if (entity->Type == c.Type && entity->Variant == c.Variant && entity->Exists())
                friends.push_back(entity);
        ASSERT_EQ(friends.size(), c.Count) << c.Type;
        for (Entity* entity : friends)
        {
            EXPECT_TRUE(entity->HasEntityFlags(EntityFlag::Charmed | EntityFlag::Friendly)) << c.Type;
            EXPECT_TRUE(entity->HasEntityFlags(EntityFlag::NoBossHealthCount)) << c.Type;
            // CanShutDoors belongs to Entity_NPC, so the cast is needed; the assert keeps a failed
            // cast from being dereferenced on the next line.
            auto* npc = dynamic_cast<Entity_NPC*>(entity);
            ASSERT_NE(npc, nullptr);
            EXPECT_FALSE(npc->CanShutDoors()) << c.Type;
            // Every part, not only the one spawned, wears a pale form sheet.
            const auto& layers = entity->GetSprite().LayerStates;
            // One matching layer is enough, so the other layers of the sprite may use different
            // sheets.
            EXPECT_TRUE(std::any_of(layers.begin(), layers.end(), [](const auto& layer) {
                return layer.SpritesheetPath.find("MirageForms") != std::string::npos;
            })) << c.Type;
            // Taken away while the player still exists, and before the next row counts its own
            // friends.
            entity->Remove();
        }
        EXPECT_EQ(Lifted(*player), "UseItem");
    }
}

TEST_F(ActiveItemEffectsTest, TheCarrierFollowsThePlayerWithAFadingDarkMark)
{
    for (const bool animate : {true, false})
    {
        std::unique_ptr<ActivePlayer> player = MakePlayer({});
        const size_t carriers = m_world.Count(EntEffect, 108);
        player->Actives.UseActiveItem(*player, 527, animate, true, false, true);
        ASSERT_EQ(m_world.Count(EntEffect, 108) - carriers, 1u);
        // The number of carriers there before serves as the index, which picks the new one behind
        // them: index 0 if there were none, index 1 if one was left.
        Entity* carrier = m_world.List().QueryType(EntEffect, 108, -1, false, false).Get(carriers);
        EXPECT_EQ(carrier->GetParent(), player.get());
        // The carrier links to both sides: its parent is the player and its target is the mark. A
        // missing target or one of another class gives null here, which the assert catches.
        auto* mark = dynamic_cast<Entity_Effect*>(carrier->GetTarget());
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->Variant, 30);
        EXPECT_EQ(mark->SpawnerType, EntEffect);
        EXPECT_EQ(mark->GetTimeout(), 75);
        EXPECT_EQ(Lifted(*player), animate ? "LiftItem" : "");
        // Both effects go at the end of the pass, while the player that the carrier points to is
        // still alive.
        carrier->Remove();
        mark->Remove();
    }
}

TEST_F(ActiveItemEffectsTest, TheLadderTakesAMainPlayerDownAndIsUsedUp)
{
    // The baby has to come first: this test does not reset StageTransitionStarted, so after the
    // main player's use the flag could no longer show a refusal.
    std::unique_ptr<ActivePlayer> baby = m_world.MakePlayer(PlayerCoopBaby);
    baby->Actives.UseActiveItem(*baby, 127, true, true, false, true);
    EXPECT_FALSE(m_world.GetFloor().StageTransitionStarted) << "not for a co-op baby";
    std::unique_ptr<ActivePlayer> player = MakePlayer({});
    // The ladder is really given this time, since the test checks that its use empties the slot.
    player->AddCollectible(127, 6, true);
    ASSERT_EQ(player->GetActiveItem(), 127);
    player->Actives.UseActiveItem(*player, 127, true, true, false, true);
    EXPECT_EQ(player->GetActiveItem(), 0);
    EXPECT_TRUE(m_world.GetFloor().StageTransitionStarted);
}

TEST_F(ActiveItemEffectsTest, TheLadderHandsOutTheKeyHalvesOnlyFromTheLastFloorOfSuchAChallenge)
{
    struct Case
    {
        int32_t Stage;
        bool Halves;
        bool Given;
    };
    // The halves need both conditions. Stage 10 with the setting on and stage 11 with it off each
    // give neither half.
    for (const Case& c : {Case{11, true, true}, Case{10, true, false}, Case{11, false, false}})
    {
        SCOPED_TRACE(c.Stage);
        // Both host settings outlive a pass of the loop, so each row writes the two of them.
        m_world.Host().StageNumber = c.Stage;
        m_world.Host().Start.LastFloorKeyHalves = c.Halves;
        std::unique_ptr<ActivePlayer> player = MakePlayer({});
        player->Actives.UseActiveItem(*player, 127, true, true, false, true);
        EXPECT_EQ(player->Inventory.CollectibleNum[238], c.Given ? 1 : 0);
        EXPECT_EQ(player->Inventory.CollectibleNum[239], c.Given ? 1 : 0);
    }
    // Set again because the last row left LastFloorKeyHalves false.
    m_world.Host().StageNumber = 11;
    m_world.Host().Start.LastFloorKeyHalves = true;
    std::unique_ptr<ActivePlayer> holder = MakePlayer({});
    // The halves are checked one by one: the held one stays at 1 and the missing one is still
    // added.
    holder->Inventory.CollectibleNum[238] = 1;
    holder->Actives.UseActiveItem(*holder, 127, true, true, false, true);
    EXPECT_EQ(holder->Inventory.CollectibleNum[238], 1) << "a half already held is not given twice";
    EXPECT_EQ(holder->Inventory.CollectibleNum[239], 1);
}

} // namespace

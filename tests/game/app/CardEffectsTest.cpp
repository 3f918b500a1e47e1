/*
 * Plays cards through the pocket's UseCard and checks what they change: counters, lent effects,
 * spawned entities, queued announcer lines and the saved rerun state. A small Lua mod adds the
 * number of each card it hears of to a global string, so tests can also see which cards ran and in
 * what order. The world and player are shared within a test, so loops over cards either reset what
 * they measure or compare counts before and after.
 */
#include <gtest/gtest.h>

#include <string>

#include "CapturedLog.h"
#include "Math/Random.h"
#include "PlayWorld.h"
#include "ScriptEngine.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "entity/EntityList.h"
#include "pickups/Entity_Effect.h"
#include "core/ids/PickupIds.h"
#include "pickups/Entity_Pickup.h"
#include "player/PlayerManager.h"

namespace {

using ZIRK::Math::Vector2;

// A headless run over the bundled content with the first player in a plain room, and a mod
// that lists every card the card callback hears of.
class CardEffectsTest : public ::testing::Test
{
protected:
    CardEffectsTest()
    {
        // Seeding and the catalogue both precede Init, which builds the player from them with seed
        // 1. Results such as the cards drawn in the challenge test rest on this setup.
        SeedRandom(5);
        // The card generators come from the loaded catalogue, as the player manager gives it.
        Player().SetItemConfig(&m_world.GetManager().GetItemConfig());
        Player().Init(EntPlayer, 0, 0, 1);
        Player().Position = Vector2(320.0f, 280.0f);
        // A failure is noted with EXPECT because the fatal ASSERT macros cannot be used in a
        // constructor.
        EXPECT_TRUE(m_script.RunFile("mods/cards/main.lua",
                                     "local m = {} Vemor.RegisterMod(m, 'Cards', 1) Used = ''\n"
                                     "Vemor.AddCallback(m, 5, function(_, card) Used = Used .. card .. ' ' end, -1)\n"));
        // Two hearts out of six leave room for healing and doubling to show without reaching the
        // maximum.
        Player().Health.MaxHearts = 6;
        Player().Health.Hearts = 2;
    }

    Entity_Player& Player() { return m_world.Player; }
    std::string Used() { return m_script.Run("return Used"); }
    // A variant or subtype of -1 matches any.
    size_t Count(int32_t type, int32_t variant, int32_t subtype)
    {
        return m_world.GetRoom().GetEntities()->QueryType(type, variant, subtype, false, false).Count;
    }
    Entity_Pickup* SpawnPickup(int32_t variant, int32_t subtype, const Vector2& position)
    {
        return dynamic_cast<Entity_Pickup*>(
            m_world.GetRoom().Spawn(EntPickup, variant, position, Vector2(), nullptr, subtype, 77));
    }
    // The refresh has to follow the option change for the running game to take up the new mode.
    void SetAnnouncer(int mode)
    {
        m_world.GetManager().GetOptions().AnnouncerVoiceMode = mode;
        m_world.GetGame().RefreshFeedbackSettings();
    }

    PlayWorld m_world;
    ScriptEngine m_script;
};

// Cards 23 to 26 act on bombs, coins, keys and hearts. Holding 3 bombs gives 6, while holding none
// gives 2, since doubling zero would do nothing.
TEST_F(CardEffectsTest, SuitCardsDoubleTheCountOrGiveTwoOfNone)
{
    struct Case
    {
        int32_t card;
        int32_t held;
        int32_t after;
    };
    const Case cases[] = {
        {23, 0, 2}, {23, 3, 6}, {24, 0, 2}, {24, 5, 10}, {25, 0, 2}, {25, 1, 2}, {26, 2, 4}, {26, 1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "card " << c.card << ", held " << c.held);
        Player().Pocket.SetStartingCounts(c.held, c.held, c.held);
        Player().Health.Hearts = c.held;
        Player().Pocket.UseCard(Player(), c.card);
        // Listed in card order, so card minus 23 picks the counter that the card should have
        // changed. Card 25, for example, reads index 2, the keys.
        const int32_t counts[] = {Player().GetNumBombs(), Player().GetNumCoins(), Player().GetNumKeys(),
                                  Player().Health.Hearts};
        EXPECT_EQ(counts[c.card - 23], c.after);
    }
}

// Effects pile up on the one player across rows. Each row names a different item, so an effect
// found there is not the one an earlier row checked.
TEST_F(CardEffectsTest, CardsThatLendAnItemAddItsEffect)
{
    struct Case
    {
        int32_t card;
        int32_t collectible;
    };
    const Case cases[] = {{2, 192}, {4, 122}, {8, 77}, {12, 12}, {13, 20}, {16, 34}, {17, 65}, {51, 313}, {54, 232}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "card " << c.card);
        Player().Pocket.UseCard(Player(), c.card);
        EXPECT_TRUE(Player().GetEffects().HasCollectibleEffect(c.collectible));
    }
    EXPECT_TRUE(Player().GetEffects().HasNullEffect(42)) << "the sealed card's mark";
}

TEST_F(CardEffectsTest, TheWingRuneLendsItsItemForNineHundredFrames)
{
    Player().Pocket.UseCard(Player(), 39);
    const TemporaryEffect* wings = Player().GetEffects().GetCollectibleEffect(58);
    ASSERT_NE(wings, nullptr);
    // No update runs between the use and this check, so the cooldown is read at its full length.
    EXPECT_EQ(wings->Cooldown, 900);
}

// Starting from 6 and 2, the lent container adds 2 to the maximum and comes filled, which gives 8
// and 4.
TEST_F(CardEffectsTest, TheStrengthCardLendsAContainerAndGrowsThePlayer)
{
    Player().Pocket.UseCard(Player(), 12);
    EXPECT_EQ(Player().Health.TemporaryHeartContainers, 1);
    EXPECT_EQ(Player().Health.MaxHearts, 8);
    EXPECT_EQ(Player().Health.Hearts, 4);
    EXPECT_FLOAT_EQ(Player().GetPlayerSpriteScale().X, 1.25f);
}

// Null effect 41 is the mark that blocks a repeat. While it lasts, a second use neither grows the
// player beyond 1.6 nor adds a second copy of item effect 302.
TEST_F(CardEffectsTest, TheSpiritCardActsOnceWhileItsMarkLasts)
{
    Player().Pocket.UseCard(Player(), 52);
    EXPECT_TRUE(Player().GetEffects().HasNullEffect(41));
    EXPECT_TRUE(Player().GetEffects().HasCollectibleEffect(302));
    EXPECT_FLOAT_EQ(Player().GetPlayerSpriteScale().X, 1.6f);
    Player().Pocket.UseCard(Player(), 52);
    EXPECT_FLOAT_EQ(Player().GetPlayerSpriteScale().X, 1.6f) << "the second use only shakes the screen";
    EXPECT_EQ(Player().GetEffects().GetCollectibleEffectNum(302), 1);
}

// Things spawned by earlier rows stay in the room, so each row measures the difference. The row
// for card 9, for instance, starts with at least the four hearts made by cards 6 and 7.
TEST_F(CardEffectsTest, CardsThatSpawnPickupsAndSlotsBesideThePlayer)
{
    struct Case
    {
        int32_t card;
        int32_t type, variant, subtype;
        size_t count;
    };
    const Case cases[] = {
        {6, EntPickup, PickupHeart, 3, 2}, {7, EntPickup, PickupHeart, 1, 2}, {9, EntPickup, PickupHeart, -1, 1},
        {15, EntSlot, 2, -1, 1},          {11, EntSlot, -1, -1, 1},          {21, EntSlot, -1, -1, 1},
        {53, EntPickup, PickupCard, -1, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "card " << c.card);
        const size_t before = Count(c.type, c.variant, c.subtype);
        Player().Pocket.UseCard(Player(), c.card);
        EXPECT_EQ(Count(c.type, c.variant, c.subtype) - before, c.count);
    }
}

// Death does not cut the card short, and the drops are counted in full straight after the use.
TEST_F(CardEffectsTest, TheStoneCardKillsThePlayerAndStillDropsTenPickups)
{
    const size_t before = Count(EntPickup, -1, -1);
    Player().Pocket.UseCard(Player(), 46);
    EXPECT_TRUE(Player().IsDead());
    EXPECT_EQ(Count(EntPickup, -1, -1) - before, 10u);
}

// The changed coin dies and a new bomb takes its place, so exactly one bomb must exist. A second
// one would mean the priced coin had been turned too.
TEST_F(CardEffectsTest, AnAceTurnsTheFreePickupsThatMayChangeAndSparesPricedOnes)
{
    Entity_Pickup* free = SpawnPickup(PickupCoin, 1, Vector2(200, 200));
    Entity_Pickup* priced = SpawnPickup(PickupCoin, 1, Vector2(400, 200));
    ASSERT_NE(free, nullptr);
    ASSERT_NE(priced, nullptr);
    priced->Price = 5;
    Player().Pocket.UseCard(Player(), 27);
    EXPECT_TRUE(free->IsDead());
    EXPECT_FALSE(priced->IsDead());
    EXPECT_EQ(Count(EntPickup, PickupBomb, -1), 1u);
}

TEST_F(CardEffectsTest, TheMirrorCardShootsAlongTheMotionOrStraightDownStandingStill)
{
    struct Case
    {
        Vector2 velocity;
        Vector2 tear;
    };
    // The tear flies at 10 along the motion with the motion itself added, so a velocity of (2, 0)
    // gives (12, 0). Standing still falls back to straight down at 10.
    const Case cases[] = {{Vector2(0, 0), Vector2(0, 10)}, {Vector2(2, 0), Vector2(12, 0)}};
    for (const Case& c : cases)
    {
        // The shot takes the player's motion from this field. The movement input is cleared so
        // that it cannot supply a direction of its own.
        Player().VelocityBeforeUpdate = c.velocity;
        Player().MovementVector = Vector2();
        Player().Pocket.UseCard(Player(), 42);
        Entity* tear = nullptr;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetUpdateList())
            if (entity->Type == EntTear && !entity->IsDead())
                tear = entity;
        ASSERT_NE(tear, nullptr);
        EXPECT_EQ(tear->Variant, 9);
        EXPECT_NEAR(tear->Velocity.X, c.tear.X, 1e-4f);
        EXPECT_NEAR(tear->Velocity.Y, c.tear.Y, 1e-4f);
        // Removed so that the next row's search finds its own tear.
        tear->Remove();
    }
}

TEST_F(CardEffectsTest, TheAnnouncerSpeaksByItsMode)
{
    struct Case
    {
        int mode;
        uint32_t seed;
        int32_t sound, frameDelay;
    };
    // Card 1's line waits 60 frames; on a coin toss the global generator's parity decides.
    const Case cases[] = {{1, 6, 0, 0}, {2, 5, 375, 2}, {0, 6, 375, 900}, {0, 5, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", seed " << c.seed);
        SetAnnouncer(c.mode);
        // Cleared so that a line queued by the row before cannot pass for this one's.
        Player().PendingSound = 0;
        Player().PendingSoundFrameDelay = 0;
        SeedRandom(c.seed);
        Player().Pocket.UseCard(Player(), 1);
        EXPECT_EQ(Player().PendingSound, c.sound);
        EXPECT_EQ(Player().PendingSoundFrameDelay, c.frameDelay);
        // The wait is not reset between rows, so it has a meaning only when a line was queued.
        if (c.sound != 0)
        {
            EXPECT_EQ(Player().PendingSoundDelay, 60);
        }
    }
}

TEST_F(CardEffectsTest, EveryUseTellsTheModsAndNumbersOutsideTheCardsAreRefused)
{
    // Must exist before the cards are used, so that it catches the message logged for the refused
    // numbers.
    CapturedLog log;
    const int32_t bombs = Player().GetNumBombs();
    Player().Pocket.UseCard(Player(), 22);
    Player().Pocket.UseCard(Player(), 0);
    // Each number is followed by a space in the string, so the expected text ends in one.
    EXPECT_EQ(Used(), "22 0 ") << "a card outside 1..54 does nothing but is still told";
    Player().Pocket.UseCard(Player(), -1);
    Player().Pocket.UseCard(Player(), 55);
    Player().Pocket.UseCard(Player(), 4000);
    EXPECT_EQ(Used(), "22 0 -1 55 4000 ") << "numbers outside the card table are refused but still told";
    EXPECT_EQ(Player().GetNumBombs(), bombs);
    EXPECT_TRUE(log.Contains("Card ID out of bounds!"));
}

TEST_F(CardEffectsTest, TheDoublingItemUsesEachCardTwiceAndTheNothingRuneChainsToARune)
{
    // Written straight into the count, which makes the player hold the doubling item without going
    // through a pickup.
    Player().Inventory.CollectibleNum[451] = 1;
    Player().Pocket.SetStartingCounts(0, 0, 1);
    Player().Pocket.UseCard(Player(), 23);
    // Four bombs take two runs of the card. Starting from none or from one, the first run gives 2
    // and the second 4.
    EXPECT_EQ(Player().GetNumBombs(), 4) << "the nested use runs first";
    EXPECT_EQ(Used(), "23 23 ");

    // The doubling item is taken away again, as it would make the rune run twice and spoil the
    // count of entries.
    Player().Inventory.CollectibleNum[451] = 0;
    m_script.Run("Used = ''");
    SetAnnouncer(2);
    Player().PendingSound = 0;
    Player().Pocket.UseCard(Player(), 40);
    const std::string used = Used();
    // Six characters are two entries of two digits and a space. The chained rune is reported first
    // and 40 last, since the nested use finishes before the outer one.
    ASSERT_EQ(used.size(), 6u) << used;
    const int chained = std::stoi(used.substr(0, 2));
    EXPECT_GE(chained, 32);
    EXPECT_LE(chained, 39);
    EXPECT_EQ(used.substr(3), "40 ");
}

// The callback hears the drawn cards, not the 25 that was asked for. The two numbers differ
// because each use advances the generator, and they are fixed by the player's seed.
TEST_F(CardEffectsTest, InTheRandomCardChallengeEveryCardBecomesOneDrawnFromItsGenerator)
{
    m_world.GetGame().Challenge = 32;
    Player().Pocket.UseCard(Player(), 25);
    Player().Pocket.UseCard(Player(), 25);
    EXPECT_EQ(Used(), "41 18 ");
    EXPECT_EQ(Player().GetNumKeys(), 0) << "the key card itself never ran";
}

TEST_F(CardEffectsTest, TheWishCardUsedThroughTheRewindItemLeavesTheRerunRecord)
{
    // Put in the slot directly: the fixture's catalogue gives no record for it.
    Player().Actives.ActiveItems[0] = 422;
    Player().Pocket.PocketItems[0] = PlayerPocket::PocketItem{48, true};
    Player().Pocket.PocketItems[1] = PlayerPocket::PocketItem{5, true};
    // The record is taken while both cards are still in the pocket, so it holds 48 and then 5.
    m_world.GetGame().CaptureRerunState();
    ASSERT_TRUE(m_world.GetGame().IsRerunStateValid());
    // A reference into the game's own state, so the checks after each use see the changed record
    // without fetching it again.
    const auto& pockets = m_world.GetGame().GetRerunState().Player.Pockets;
    ASSERT_EQ(pockets[0].Id, 48);
    ASSERT_EQ(pockets[1].Id, 5);
    Player().Pocket.UseCard(Player(), 48);
    // The use only asks for the change, and the record is edited when the requests are carried
    // out.
    m_world.GetGame().CarryOutRunRequests();
    EXPECT_EQ(pockets[0].Id, 5) << "the second record moves up";
    EXPECT_EQ(pockets[1].Id, 0);
    // The first record now holds 5, so the same request finds no wish card there and leaves it
    // alone.
    Player().Pocket.UseCard(Player(), 48);
    m_world.GetGame().CarryOutRunRequests();
    EXPECT_EQ(pockets[0].Id, 5) << "only a record holding the wish card is cleared";
}

// Same card and same capture, but with item 105 in the active slot, which shows that the rewind
// item is what makes the card leave the record.
TEST_F(CardEffectsTest, TheWishCardKeepsTheRerunRecordForAnyOtherItem)
{
    Player().Actives.ActiveItems[0] = 105;
    Player().Pocket.AddCard(Player(), 48);
    m_world.GetGame().CaptureRerunState();
    Player().Pocket.UseCard(Player(), 48);
    EXPECT_EQ(m_world.GetGame().GetRerunState().Player.Pockets[0].Id, 48);
}

// The second monster is 60 units from the first and the third about 316, so the first and third
// are chosen and the middle one must stay unmarked.
TEST_F(CardEffectsTest, ThePointCardMarksTheFirstEnemyAndTheOneFarthestFromIt)
{
    Entity* first = m_world.GetRoom().Spawn(NpcHeadWalker, 0, Vector2(200.0f, 200.0f), Vector2(), nullptr, 0, 7);
    Entity* near = m_world.GetRoom().Spawn(NpcHeadWalker, 0, Vector2(260.0f, 200.0f), Vector2(), nullptr, 0, 8);
    Entity* far = m_world.GetRoom().Spawn(NpcHeadWalker, 0, Vector2(500.0f, 300.0f), Vector2(), nullptr, 0, 9);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    // One update lets the new monsters settle in the room. They may move in it, so the checks use
    // their current positions rather than the spawn points.
    m_world.GetGame().Update();
    // A longer point status already running is kept.
    far->RaisePointStatus(Vector2(1.0f, 2.0f), 400);
    Player().Pocket.UseCard(Player(), 50);
    EXPECT_EQ(first->GetPointStatusCountdown(), 150);
    EXPECT_EQ(first->GetPointStatusPoint(), first->Position);
    EXPECT_EQ(far->GetPointStatusCountdown(), 400);
    EXPECT_EQ(far->GetPointStatusPoint(), far->Position);
    EXPECT_EQ(near->GetPointStatusCountdown(), 0);
    const EntityList::EL marks = m_world.GetRoom().GetEntities()->QueryType(EntEffect, 91, -1, false, false);
    // One mark per chosen monster, drawn 5 units below it and living as long as the status the
    // card gives.
    ASSERT_EQ(marks.Count, 2u);
    for (const Entity* mark : marks)
    {
        const auto* effect = dynamic_cast<const Entity_Effect*>(mark);
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(mark->GetTarget() == first || mark->GetTarget() == far);
        EXPECT_EQ(mark->Position, mark->GetTarget()->Position + Vector2(0.0f, 5.0f));
        EXPECT_EQ(effect->GetLifeSpan(), 150);
    }
}

} // namespace

/*
 * Plays the machines and beggars as a player would, by touch and by explosion, and checks payment,
 * state, prizes and loot. A touch that pays moves a machine from state 1 to state 2, updates carry
 * it to its payout and back, and state 3 is the broken one. Small service classes replace parts of
 * the run for a test, to record calls or to give fixed answers. Results that depend on chance are
 * pinned to seeds, so a change in the number or order of draws shows up as a failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "InstalledServices.h"
#include "PickupWorld.h"
#include "RequireContent.h"
#include "core/ids/PickupIds.h"
#include "entity/EntityList.h"
#include "entity/FeedbackServices.h"
#include "items/PoolServices.h"
#include "entity/RunRecordServices.h"
#include "entity/RunStateServices.h"
#include "entity/WorldServices.h"
#include "items/ItemHistory.h"

namespace {

using ZIRK::Math::Vector2;

class SlotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_world.First().Look.StopExtraAnimation();
        // Full health gives the machines that are paid in damage something to take.
        m_world.First().Health.MaxHearts = 6;
        m_world.First().Health.Hearts = 6;
    }
    Entity_Slot* Machine(int32_t variant, uint32_t seed = 5)
    {
        Entity_Slot* slot = m_world.Spawn<Entity_Slot>(EntSlot, variant, 0, seed, Vector2(320, 280));
        // The ASSERT macros return without a value and cannot be used in a function that has a
        // result, so a failed spawn is reported here and the pointer is still returned.
        EXPECT_NE(slot, nullptr);
        return slot;
    }
    // Updates until the machine is idle again or the frames run out.
    void RunUntilIdle(Entity_Slot& slot, int32_t frames = 200)
    {
        for (int32_t frame = 0; frame < frames && slot.Exists(); ++frame)
        {
            slot.Update();
            // State 1 is not accepted after the first update, so at least two updates run before
            // the machine counts as idle again.
            if (slot.State == 1 && frame > 0)
                return;
        }
    }
    std::string PickupsThrown()
    {
        std::string text;
        const EntityList::EL& list = m_world.World().List().GetRoomList();
        // Lists the variants in room order, each followed by a space, leaving out removed pickups.
        // Two coins and a bomb read "20 20 40 ".
        for (uint32_t i = 0; i < list.Count; ++i)
            if (list.Get(i)->Type == EntPickup && list.Get(i)->Exists())
                text += std::to_string(list.Get(i)->Variant) + " ";
        return text;
    }

    PickupWorld m_world;
};

TEST_F(SlotTest, ACoinMachineTakesTheFirstPlayersCoinAndStartsItsReels)
{
    Entity_Slot* slot = Machine(1);
    // The touch is counted even though nothing can be paid: the state stays 1 while TouchTimer
    // goes to 4. That timer does not keep the next touch from paying.
    slot->HandleCollision(&m_world.First(), true);
    EXPECT_EQ(slot->State, 1) << "no coin, no game";
    EXPECT_EQ(slot->TouchTimer, 4);
    // Two coins, so that one is left after paying and the touch of the busy machine has something
    // it could wrongly take.
    m_world.First().AddCoins(2);
    slot->HandleCollision(&m_world.First(), true);
    EXPECT_EQ(m_world.First().GetNumCoins(), 1);
    EXPECT_EQ(slot->State, 2);
    EXPECT_EQ(slot->Timer, 30);
    EXPECT_EQ(slot->GetSprite().MainAnimation.GetName(), "Initiate");
    slot->HandleCollision(&m_world.First(), true);
    EXPECT_EQ(m_world.First().GetNumCoins(), 1) << "busy: nothing more is paid";
}

TEST_F(SlotTest, KeysAndBombsPayTheirFigures)
{
    const struct
    {
        int32_t Variant;
        int32_t Keys;
        int32_t Bombs;
    } rows[] = {{7, 0, 1}, {9, 1, 0}};
    for (const auto& row : rows)
    {
        Entity_Slot* slot = Machine(row.Variant);
        // The player could pay in coins, so an unchanged balance and an idle figure show that
        // coins are not accepted here.
        m_world.First().AddCoins(5);
        const int32_t coins = m_world.First().GetNumCoins();
        slot->HandleCollision(&m_world.First(), true);
        EXPECT_EQ(m_world.First().GetNumCoins(), coins) << row.Variant << " takes no coins";
        EXPECT_EQ(slot->GetSprite().MainAnimation.GetName(), "Idle") << row.Variant << " unpaid";
    }
    m_world.First().AddKeys(1);
    Entity_Slot* keyFigure = Machine(7);
    keyFigure->HandleCollision(&m_world.First(), true);
    EXPECT_EQ(m_world.First().GetNumKeys(), 0);
    // A key paid is counted in UseCount, and the player's only key is gone.
    EXPECT_EQ(keyFigure->UseCount, 1);
}

// The reel machine's result for a seed, from payment to payout.
int32_t ReelResult(PickupWorld& world, uint32_t seed)
{
    Entity_Slot* slot = world.Spawn<Entity_Slot>(EntSlot, 1, 0, seed, Vector2(320, 280));
    world.First().AddCoins(1);
    slot->HandleCollision(&world.First(), true);
    // State 2 lasts while the reels turn; the cap of 200 frames stops a machine that would never
    // finish.
    for (int32_t frame = 0; frame < 200 && slot->State == 2; ++frame)
        slot->Update();
    // A machine that broke in this game has no prize to report, so -1 stands for it in the list of
    // results.
    const int32_t prize = slot->State == 3 ? -1 : slot->Prize;
    slot->Remove();
    return prize;
}

TEST_F(SlotTest, TheReelResultRepeatsForTheSameSeed)
{
    std::string results;
    for (uint32_t seed = 1; seed <= 12; ++seed)
        results += std::to_string(ReelResult(m_world, seed * 2654435761u)) + " ";
    std::string again;
    // The second pass runs in the world the first one left behind, so equal results show that they
    // depend on the machine's seed and not on the plays before.
    for (uint32_t seed = 1; seed <= 12; ++seed)
        again += std::to_string(ReelResult(m_world, seed * 2654435761u)) + " ";
    EXPECT_EQ(again, results);
    // The comparison above would also hold after a change that gives other but repeatable prizes;
    // the written list catches that.
    EXPECT_EQ(results, "11 23 21 21 17 22 13 22 12 11 23 22 ");
}

TEST_F(SlotTest, ABeggarPaysOnceTheGiftsPassItsDrawnThreshold)
{
    Entity_Slot* beggar = Machine(4, 4242);
    m_world.First().AddCoins(30);
    int32_t gifts = 0;
    while (beggar->State == 1 && gifts < 30)
    {
        // The idle animation is forced before every touch, so that the movement from the previous
        // gift does not stand in the way of the next.
        beggar->GetSprite().Play("Idle", true);
        beggar->HandleCollision(&m_world.First(), true);
        ++gifts;
    }
    EXPECT_EQ(beggar->State, 2);
    EXPECT_EQ(beggar->GetSprite().MainAnimation.GetName(), "PayPrize");
    // The payout has already reset the count by the time it is read, so it holds the start of the
    // next round and not the number of gifts.
    EXPECT_GE(beggar->UseCount, 2) << "the count restarts at 2 or 3";
    EXPECT_LE(beggar->UseCount, 3);
    // Pinned for seed 4242: the second gift passes the threshold, far below the limit of 30 that
    // ends the loop.
    EXPECT_EQ(gifts, 2);
}

TEST_F(SlotTest, TheShellGameChoosesTheShellByThePlayersSide)
{
    // The middle shell takes the band from -20 to 20 with both ends included; one unit further out
    // falls to the left or right shell.
    const struct
    {
        float Offset;
        int16_t Shell;
    } rows[] = {{-21.0f, 0}, {-20.0f, 1}, {20.0f, 1}, {21.0f, 2}};
    for (const auto& row : rows)
    {
        Entity_Slot* shells = Machine(6);
        m_world.First().AddCoins(1);
        shells->HandleCollision(&m_world.First(), true);
        ASSERT_EQ(shells->State, 2);
        // The prize is already drawn when the coin is paid, before any shell has been chosen.
        EXPECT_TRUE(shells->Prize == 10 || shells->Prize == 20 || shells->Prize == 30 || shells->Prize == 40 ||
                    shells->Prize == 100);
        // Jumps to the end of the shuffling animation, because the second touch is to count as the
        // choice of a shell.
        shells->GetSprite().SetLastFrame();
        shells->GetSprite().Stop();
        // The player's X relative to the machine decides the shell; the 30 units below are the
        // same in every row.
        m_world.First().Position = Vector2(shells->Position.X + row.Offset, shells->Position.Y + 30);
        shells->HandleCollision(&m_world.First(), true);
        EXPECT_EQ(shells->State, 5) << row.Offset;
        EXPECT_EQ(shells->ShellIndex, row.Shell) << row.Offset;
        shells->Remove();
    }
}

TEST_F(SlotTest, ExplodedMachinesBreakOnceAndThrowTheirLootTheSameWayEveryTime)
{
    std::string first;
    for (int round = 0; round < 2; ++round)
    {
        // A world of its own for each round, so nothing that the first explosion left can change
        // the second.
        PickupWorld world;
        Entity_Slot* slot = world.Spawn<Entity_Slot>(EntSlot, 1, 0, 90210, Vector2(320, 280));
        // Damage without the explosion flag is refused with false. The same call with flag 4
        // breaks the machine, and a further one is refused again because the state is already 3.
        EXPECT_FALSE(slot->TakeDamage(10.0f, 0, EntityRef(), 0)) << "only explosions";
        EXPECT_TRUE(slot->TakeDamage(10.0f, 4, EntityRef(), 0));
        EXPECT_EQ(slot->State, 3);
        EXPECT_FALSE(slot->TakeDamage(10.0f, 4, EntityRef(), 0)) << "broken once";
        world.World().Step();
        std::string text;
        const EntityList::EL& list = world.World().List().GetRoomList();
        for (uint32_t i = 0; i < list.Count; ++i)
            if (list.Get(i)->Type == EntPickup)
            {
                char line[64];
                std::snprintf(line, sizeof(line), "%d (%.2f, %.2f) ", list.Get(i)->Variant,
                              static_cast<double>(list.Get(i)->Velocity.X), static_cast<double>(list.Get(i)->Velocity.Y));
                text += line;
            }
        // Guards the comparison between rounds, which two empty lists would pass.
        EXPECT_FALSE(text.empty());
        if (round == 0)
            first = text;
        else
            EXPECT_EQ(text, first);
    }
}

// What a blown-up reel machine throws, pinned for seeds that reach its general loot: at least two
// throws, a coin throw being one to three coins and a heart sometimes taking the place of two.
TEST_F(SlotTest, AnExplodedReelMachineThrowsTheSeedsLoot)
{
    // The lone "10 " of seed 1664525 is a heart that takes the place of two throws, which is why
    // the list may be shorter than two entries.
    const struct
    {
        uint32_t Seed;
        const char* Thrown;
    } cases[] = {{777777, "20 20 40 "}, {2654435761u, "40 10 "}, {1013904223u, "20 20 40 20 20 "},
                 {22695477u, "30 20 40 "}, {1664525u, "10 "}, {134775813u, "30 20 20 20 "}};
    for (const auto& row : cases)
    {
        PickupWorld world;
        Entity_Slot* slot = world.Spawn<Entity_Slot>(EntSlot, 1, 0, row.Seed, Vector2(320, 280));
        ASSERT_NE(slot, nullptr);
        ASSERT_TRUE(slot->TakeDamage(10.0f, 4, EntityRef(), 0));
        // The thrown pickups are read from the room list after one step, as in the other loot
        // checks.
        world.World().Step();
        std::string thrown;
        const EntityList::EL& list = world.World().List().GetRoomList();
        for (uint32_t i = 0; i < list.Count; ++i)
            if (list.Get(i)->Type == EntPickup)
                thrown += std::to_string(list.Get(i)->Variant) + " ";
        EXPECT_EQ(thrown, row.Thrown) << row.Seed;
    }
}

// Holding the card trinket, a blown-up reel machine that throws its bonus adds a card when the
// trinket's own generator draws one in two, machine after machine.
TEST_F(SlotTest, TheCardTrinketAddsACardWhenItsOwnDrawComesUp)
{
    m_world.First().Inventory.AddTrinket(45);
    std::string cards;
    // The trinket's generator runs on from one machine to the next, so the order of the seeds is
    // part of the expected result. Moving or dropping one seed can change the letters after it.
    for (const uint32_t seed : {777777u, 2654435761u, 1013904223u, 22695477u, 1664525u, 134775813u, 69069u, 4242u})
    {
        Entity_Slot* slot = Machine(1, seed);
        ASSERT_TRUE(slot->TakeDamage(10.0f, 4, EntityRef(), 0));
        m_world.World().Step();
        const std::string thrown = PickupsThrown();
        // One letter for each machine: C if a card, variant 300, is among the loot, otherwise a
        // dash.
        cards += thrown.find("300 ") != std::string::npos ? "C" : "-";
        const EntityList::EL& list = m_world.World().List().GetRoomList();
        for (uint32_t i = 0; i < list.Count; ++i)
            if (list.Get(i)->Type == EntPickup || list.Get(i)->Type == EntSlot)
                list.Get(i)->Remove();
        m_world.World().Step();
    }
    EXPECT_EQ(cards, "-C------");
}

TEST_F(SlotTest, AnExplodedWardrobeThrowsPillsWhoseColourThePillDraws)
{
    PickupWorld world;
    Entity_Slot* slot = world.Spawn<Entity_Slot>(EntSlot, 12, 0, 90210, Vector2(320, 280));
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(slot->TakeDamage(10.0f, 4, EntityRef(), 0));
    world.World().Step();
    std::vector<int32_t> colours;
    const EntityList::EL& list = world.World().List().GetRoomList();
    // Other loot is passed over; the expected list then proves that there is exactly one pill and
    // that its subtype is 8.
    for (uint32_t i = 0; i < list.Count; ++i)
        if (list.Get(i)->Type == EntPickup && list.Get(i)->Variant == 70)
            colours.push_back(list.Get(i)->SubType);
    EXPECT_EQ(colours, std::vector<int32_t>({8})) << "seed 90210 draws one pill, its colour left to the pill";
}

TEST_F(SlotTest, AnExplodedBeggarBurstsAndLeaves)
{
    Entity_Slot* beggar = Machine(4);
    EXPECT_TRUE(beggar->TakeDamage(10.0f, 4, EntityRef(), 0));
    // A beggar leaves the room when it is blown up, where a reel machine stays behind broken in
    // state 3.
    EXPECT_FALSE(beggar->Exists());
}

TEST_F(SlotTest, TheRestockMachineAnswersAnExplosionWithARestockInsteadOfBreaking)
{
    Entity_Slot* machine = Machine(10);
    // The explosion is answered with false and an animation. The restock itself is counted in the
    // updates that follow, for which 30 frames are enough.
    EXPECT_FALSE(machine->TakeDamage(10.0f, 4, EntityRef(), 0));
    EXPECT_NE(machine->State, 3);
    EXPECT_EQ(machine->GetSprite().MainAnimation.GetName(), "WiggleEnd");
    for (int frame = 0; frame < 30; ++frame)
        machine->Update();
    EXPECT_EQ(machine->RestockCount, 1);
}

TEST_F(SlotTest, ADamagePaidMachineAnswersEvenWhenTheDamageIsRefused)
{
    Entity_Slot* blood = Machine(2);
    const int32_t coins = m_world.First().GetNumCoins();
    // The machine starts its game from the touch alone, and the unchanged coins show that the
    // price is not in money.
    blood->HandleCollision(&m_world.First(), true);
    EXPECT_EQ(blood->State, 2);
    EXPECT_EQ(m_world.First().GetNumCoins(), coins);
}

TEST_F(SlotTest, TheWardrobeMovesThePlayerAndChoosesCostumesFromTheFormsAndItems)
{
    Entity_Slot* wardrobe = Machine(12);
    // Placed well away from the machine, so that the position checked below, 40 units under it,
    // must come from the touch.
    m_world.First().Position = Vector2(500, 500);
    const int32_t cooldown = m_world.First().ControlsCooldown;
    wardrobe->HandleCollision(&m_world.First(), true);
    EXPECT_EQ(m_world.First().Position, wardrobe->Position + Vector2(0, 40));
    // The 30 frames are added to whatever cooldown the player already had, so the check is
    // relative to the value read before.
    EXPECT_EQ(m_world.First().ControlsCooldown, cooldown + 30);
    EXPECT_EQ(wardrobe->GetSprite().MainAnimation.GetName(), "Use");

    int32_t forms[13] = {};
    // Two entries of the forms are filled, and two costumes come back as removed, 20 and 21. Of
    // these just one, 21, is put on again.
    forms[2] = 3;
    forms[3] = 4;
    RNG rng;
    rng.SetSeed(12345, 31);
    const WardrobeChoice choice = ChooseWardrobeCostumes(forms, 13, {7}, {1, 2}, rng);
    EXPECT_EQ(choice.Removed, (std::vector<int32_t>{20, 21}));
    EXPECT_EQ(choice.AddedForm, 21) << "list A wins over list B";
    EXPECT_LE(choice.AddedItems.size(), 2u) << "cut to the items held";

    int32_t none[13] = {};
    // With no forms and no items the choice comes back empty, and 0 stands for no form added.
    const WardrobeChoice empty = ChooseWardrobeCostumes(none, 13, {}, {}, rng);
    EXPECT_TRUE(empty.Removed.empty());
    EXPECT_EQ(empty.AddedForm, 0);
    EXPECT_TRUE(empty.AddedItems.empty());
}

TEST_F(SlotTest, ThePushedMachineReturnsHomeButABrokenOneStays)
{
    Entity_Slot* slot = Machine(1);
    // The first update lets the machine settle before its position is read as home.
    slot->Update();
    const Vector2 home = slot->Position;
    slot->Position += Vector2(10, 0);
    slot->Update();
    // Of the 10 units it was pushed, at least 1.9 have to be made good in one update, so the
    // return is a gradual one.
    EXPECT_NEAR(slot->Position.X, home.X, 8.1f);
    slot->TakeDamage(1.0f, 4, EntityRef(), 0);
    slot->Position = home + Vector2(10, 0);
    // Speed left from the return above would move the broken machine too and spoil the exact
    // comparison.
    slot->Velocity = Vector2();
    slot->Update();
    EXPECT_EQ(slot->Position, home + Vector2(10, 0));
}

// The run's item history and the HUD's texts, recorded; every other answer is the neutral one.
class RecordingWorld : public PoolServices, public FeedbackServices
{
public:
    RecordingWorld() = default;
    // The members at the end are bound to this object, so it must stay where it was built.
    RecordingWorld(const RecordingWorld&) = delete;
    RecordingWorld& operator=(const RecordingWorld&) = delete;

    ItemHistory* RunItemHistory() override { return &History; }
    void ShowFortune() override { Shown += "fortune "; }
    // The generator passed in is left untouched, so recording the call takes no draw from the
    // machine's sequence.
    void ShowRandomSeedText(RNG&) override { Shown += "seed "; }

    ItemHistory History;
    std::string Shown;

private:
    // Declared after the history and the text, so both services are taken out of use before the
    // data they write to is destroyed.
    InstalledServices<PoolServices> m_pools{*this, Pools()};
    InstalledServices<FeedbackServices> m_feedback{*this, Feedback()};
};

// Pays the machine once and runs it until it pays out; the collectible it became, or 0.
int32_t PlayOnce(PickupWorld& world, int32_t variant, uint32_t seed)
{
    Entity_Slot* slot = world.Spawn<Entity_Slot>(EntSlot, variant, 0, seed, Vector2(320, 280));
    world.First().AddCoins(1);
    // Hearts are refilled before each play, since a test may pay in blood hundreds of times with
    // the same player.
    world.First().Health.Hearts = world.First().Health.MaxHearts;
    slot->HandleCollision(&world.First(), true);
    for (int32_t frame = 0; frame < 200 && slot->Exists() && slot->State == 2; ++frame)
        slot->Update();
    int32_t collectible = 0;
    const EntityList::EL& list = world.World().List().GetRoomList();
    for (uint32_t i = 0; i < list.Count; ++i)
    {
        Entity* entity = list.Get(i);
        // Variant 100 is the collectible, and its subtype is the item id. Coins or hearts paid out
        // leave the result at 0.
        if (entity->Type == EntPickup && entity->Variant == 100 && entity->Exists())
            collectible = entity->SubType;
        // The machine is removed along with every pickup, so the next play starts in a room
        // without old prizes.
        if (entity->Type == EntPickup || entity->Type == EntSlot)
            entity->Remove();
    }
    world.World().Step();
    return collectible;
}

TEST_F(SlotTest, TheBloodMachineGivesItsFirstPrizeOnceTheSecondIsInTheRunsHistory)
{
    RecordingWorld world;
    // The first prize, 119, is given only when it is unlocked, so the locks are opened before the
    // search and closed again for the last check.
    m_world.Host().AchievementsUnlocked = true;
    uint32_t seed = 1;
    // Stops at the first seed that yields 135; had none done so, seed would reach 2000 and fail
    // the check below.
    while (seed < 2000 && PlayOnce(m_world, 2, seed) != 135)
        ++seed;
    EXPECT_EQ(seed, 37u) << "the first seed whose draw gives the second prize";

    // The same seed is played again with 135 now in the history, so the draw is the same and the
    // history alone turns the result into 119.
    world.History.Add({0, 135, 1, 0, 1, 0});
    EXPECT_EQ(PlayOnce(m_world, 2, seed), 119) << "taken before: the first prize";
    m_world.Host().AchievementsUnlocked = false;
    EXPECT_EQ(PlayOnce(m_world, 2, seed), 135) << "the first prize is still locked";
}

TEST_F(SlotTest, TheFortuneMachineShowsAFortuneAndRarelyTheTextOfASeed)
{
    RecordingWorld world;
    int32_t fortunes = 0;
    int32_t seedTexts = 0;
    uint32_t firstFortune = 0;
    uint32_t firstSeedText = 0;
    for (uint32_t i = 1; i <= 3000; ++i)
    {
        const uint32_t seed = i * 2654435761u;
        // The text holds the calls of one play, so a play that showed two texts would match
        // neither word and fail the check below.
        world.Shown.clear();
        PlayOnce(m_world, 3, seed);
        if (world.Shown == "fortune " && ++fortunes == 1)
            firstFortune = seed;
        if (world.Shown == "seed " && ++seedTexts == 1)
            firstSeedText = seed;
        EXPECT_TRUE(world.Shown.empty() || world.Shown == "fortune " || world.Shown == "seed ") << seed;
    }
    EXPECT_EQ(firstFortune, 2654435761u);
    EXPECT_EQ(firstSeedText, 4042277144u);
    // 1950 of 3000 plays is exactly 0.65.
    EXPECT_EQ(fortunes, 1950) << "near the easy run's 0.65";
    // One in five hundred would be 6 of 3000 plays; these seeds give 4.
    EXPECT_EQ(seedTexts, 4) << "near one in five hundred";
}

} // namespace

namespace {

// A co-op player still arriving cannot pay in blood: the touch ends at once.
TEST_F(SlotTest, AnArrivingCoopPlayerCannotPayInBlood)
{
    for (const int32_t variant : {2, 5})
    {
        SCOPED_TRACE(variant);
        Entity_Player baby;
        // This player is set up by hand and stands outside the player manager, so the fixture's
        // first player is not involved.
        baby.Init(EntPlayer, 1, 0, 9);
        baby.Health.MaxHearts = 6;
        baby.Health.Hearts = 6;
        // The damage cooldown is what makes the player count as arriving, and the assertion after
        // it makes sure of that before the touch is judged.
        baby.SetMinDamageCooldown(60);
        ASSERT_TRUE(baby.IsP2Appearing());
        Entity_Slot* machine = Machine(variant);
        const int32_t state = machine->State;
        EXPECT_FALSE(machine->HandleCollision(&baby, true));
        EXPECT_EQ(machine->State, state) << "not paid";
        // A touch that merely cannot pay still sets TouchTimer, as the coin machine shows with 4,
        // so 0 proves that this one was turned away earlier.
        EXPECT_EQ(machine->TouchTimer, 0) << "the touch ended before it was counted";
        if (variant == 2)
        {
            baby.ResetDamageCooldown();
            machine->HandleCollision(&baby, true);
            EXPECT_EQ(machine->State, 2) << "once arrived it pays";
        }
        machine->Remove();
    }
}

// Each coin the wave machine takes may jam it by the first player's break chance.
TEST_F(SlotTest, TheWaveMachineJamsByThePlayersBreakChance)
{
    // Type 0 has to come first: the state flag checked at the end lives on the shared floor, and
    // nothing here clears it once type 18 has set it.
    for (const int32_t type : {0, 18})
    {
        SCOPED_TRACE(type);
        m_world.First().PlayerType = type;
        Entity_Slot* machine = Machine(11);
        SKIP_UNLESS_BUILT(machine->GetSprite().Loaded, "the slot sprites");
        int32_t jams = 0;
        for (int32_t coin = 0; coin < 10 && machine->State != 3; ++coin)
        {
            m_world.First().AddCoins(1);
            // Clears the wait left by the coin before, so that the next touch is taken at once.
            machine->Timer = 0;
            machine->HandleCollision(&m_world.First(), true);
            // The jam is decided while the machine runs, so the state is read after these updates.
            // A jammed machine does not return to state 1 and uses up all the frames.
            RunUntilIdle(*machine);
            jams += machine->State == 3 ? 1 : 0;
        }
        // With a chance of 99.9 in 100 for each coin, ten coins without a jam are practically
        // impossible.
        EXPECT_EQ(jams > 0, type == 18) << "type 18 breaks it 99.9 times in 100";
        EXPECT_EQ(m_world.Floor().GetStateFlag(34), type == 18);
        machine->Remove();
    }
}

// A modified run, and the pools' list draw written down with the id it gives.
class ModifiedRunWorld : public RunStateServices, public PoolServices
{
public:
    ModifiedRunWorld() = default;
    ModifiedRunWorld(const ModifiedRunWorld&) = delete;
    ModifiedRunWorld& operator=(const ModifiedRunWorld&) = delete;

    bool IsModifiedRun() override { return Modified; }
    int32_t DrawCollectibleFromList(const int32_t* ids, int32_t count, uint32_t, int32_t fallback) override
    {
        // The ids are copied, since the pointer is good only for the length of the call.
        Listed.assign(ids, ids + count);
        Fallback = fallback;
        return Drawn;
    }

    bool Modified = false;
    // The answer differs from the fallback of 30 that the machine passes, so the test can tell
    // which of the two it gave.
    int32_t Drawn = 217;
    std::vector<int32_t> Listed;
    int32_t Fallback = 0;

private:
    InstalledServices<RunStateServices> m_runState{*this, RunState()};
    InstalledServices<PoolServices> m_pools{*this, Pools()};
};

TEST_F(SlotTest, DonationMachinesLeaveAModifiedRunAndOtherMachinesStay)
{
    const struct
    {
        int32_t Variant;
        bool Modified, Stays;
    } cases[] = {
        {8, false, true}, {8, true, false}, {11, false, true}, {11, true, false}, {1, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "variant " << c.Variant << " modified " << c.Modified);
        // The run has to be in place before the machine is spawned, because whether it stays is
        // decided without a single update.
        ModifiedRunWorld run;
        run.Modified = c.Modified;
        Entity_Slot* machine = Machine(c.Variant);
        EXPECT_EQ(machine->Exists(), c.Stays);
        machine->Remove();
    }
}

TEST_F(SlotTest, TheCostumeMachinesRareItemIsDrawnFromItsListByThePools)
{
    std::vector<int32_t> listed;
    int32_t fallback = 0;
    uint32_t seed = 1;
    for (; seed < 3000 && listed.empty(); ++seed)
    {
        // Each seed gets a new world, so the loot of earlier wardrobes cannot be mistaken for this
        // one's.
        PickupWorld world;
        // Over the pools the world installs.
        ModifiedRunWorld run;
        Entity_Slot* slot = world.Spawn<Entity_Slot>(EntSlot, 12, 0, seed, Vector2(320, 280));
        ASSERT_NE(slot, nullptr);
        slot->TakeDamage(10.0f, 4, EntityRef(), 0);
        world.World().Step();
        // Copied out at once, as the recording object ends with this round of the loop.
        listed = run.Listed;
        fallback = run.Fallback;
        if (listed.empty())
            continue;
        int32_t given = 0;
        for (Entity* entity : world.World().List().QueryType(EntPickup, PickupCollectible, -1, false, false))
            given = entity->SubType;
        EXPECT_EQ(given, 217) << "the pools' answer is the item given";
    }
    // The loop raises the seed once more before it sees that the list is filled, so it ends at 90
    // for a hit at 89.
    EXPECT_EQ(seed - 1, 89u) << "pinned: the first seed of a rare item";
    EXPECT_EQ(listed, (std::vector<int32_t>{29, 30, 31, 39, 41, 200, 110, 217, 228, 355}));
    EXPECT_EQ(fallback, 30);
}

// The run's event counters, kept here for the test's length.
class EventTally : public RunRecordServices
{
public:
    EventTally() = default;
    EventTally(const EventTally&) = delete;
    EventTally& operator=(const EventTally&) = delete;

    // Amounts may be negative, so a machine can also take from a counter. A counter not used
    // before starts at 0.
    void IncreaseEventCounter(int32_t counter, int32_t amount) override { m_counts[counter] += amount; }
    int32_t EventCounter(int32_t counter) const override
    {
        // Looked up without the index operator, which would insert an entry and cannot be used in
        // a const method.
        const auto found = m_counts.find(counter);
        return found == m_counts.end() ? 0 : found->second;
    }

private:
    std::map<int32_t, int32_t> m_counts;
    InstalledServices<RunRecordServices> m_records{*this, Records()};
};

TEST_F(SlotTest, OnlyABrokenReelMachineCountsOnceAmongTheRunsBrokenMachines)
{
    const struct
    {
        int32_t Variant;
        int32_t Counted;
    } cases[] = {{1, 1}, {2, 0}, {3, 0}, {4, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Variant);
        // A tally for each row, so the count starts at 0 and a break in one row cannot show in the
        // next.
        EventTally tally;
        Entity_Slot* machine = Machine(c.Variant);
        ASSERT_NE(machine, nullptr);
        EXPECT_TRUE(machine->TakeDamage(10.0f, 4, EntityRef(), 0));
        // The second blast hits what is already broken or gone, and must not raise the counter
        // again.
        machine->TakeDamage(10.0f, 4, EntityRef(), 0);
        EXPECT_EQ(tally.EventCounter(18), c.Counted) << "one break, however often it is blown up";
        machine->Remove();
    }
}

// A blown-up donation machine hands back three to six of the run's donated coins, one fewer as
// pennies on the floor; a jammed one jams again, a working one shows what is left.
TEST_F(SlotTest, ABlownDonationMachineGivesCoinsBackAndOnlyAJammedOneJamsAgain)
{
    const struct
    {
        int32_t State;
        bool Jams;
    } cases[] = {{1, false}, {3, true}};
    constexpr int32_t kDonationsCounter = 20;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.State);
        EventTally tally;
        // Fifty is well above the six coins that can be given back, so the store cannot run short
        // and hide a wrong amount.
        tally.IncreaseEventCounter(kDonationsCounter, 50);
        Entity_Slot* machine = Machine(8, 90210);
        ASSERT_NE(machine, nullptr);
        machine->State = c.State;
        // Pickups already in the room are measured first, so that the difference in length belongs
        // to this blast.
        const std::string before = PickupsThrown();
        EXPECT_FALSE(machine->TakeDamage(10.0f, 4, EntityRef(), 0));
        const int32_t taken = 50 - tally.EventCounter(kDonationsCounter);
        EXPECT_GE(taken, 3);
        EXPECT_LE(taken, 6);
        // For example, four coins taken give three pennies, and three times "20 " makes nine
        // characters.
        EXPECT_EQ(PickupsThrown().size() - before.size(), 3u * static_cast<size_t>(taken - 1)) << "pennies, \"20 \" each";
        const std::string name(machine->GetSprite().MainAnimation.GetName());
        // Searching backwards from position 0 tests for the beginning of the name, so any
        // animation that starts with CoinJam is accepted.
        EXPECT_EQ(name.rfind("CoinJam", 0) == 0, c.Jams) << name;
        // The blast leaves the state as it was: a working machine is not broken by it and a jammed
        // one is not repaired.
        EXPECT_EQ(machine->State, c.State);
        machine->Remove();
        m_world.World().Step();
    }
}

// The wave machine's last prize comes with the 879th coin given over the runs, not before.
TEST_F(SlotTest, TheWaveMachinesLastPrizeNeedsItsFullCount)
{
    // The coin is counted before the prize is judged: 877 + 1 = 878 is still short, while 878 + 1
    // = 879 unlocks it.
    const struct
    {
        int32_t Given;
        bool Unlocks;
    } cases[] = {{877, false}, {878, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Given);
        EventTally tally;
        tally.IncreaseEventCounter(115, c.Given);
        // The list belongs to the shared host, so unlocks from the row before are dropped.
        m_world.Host().Unlocked.clear();
        Entity_Slot* machine = Machine(11);
        SKIP_UNLESS_BUILT(machine->GetSprite().Loaded, "the slot sprites");
        m_world.First().AddCoins(1);
        machine->HandleCollision(&m_world.First(), true);
        RunUntilIdle(*machine);
        EXPECT_EQ(tally.EventCounter(115), c.Given + 1) << "the coin is counted";
        const std::vector<int32_t>& unlocked = m_world.Host().Unlocked;
        // Searched for 250 instead of comparing the whole list, since the same coin may unlock
        // other things as well.
        EXPECT_EQ(std::find(unlocked.begin(), unlocked.end(), 250) != unlocked.end(), c.Unlocks);
        machine->Remove();
    }
}

} // namespace

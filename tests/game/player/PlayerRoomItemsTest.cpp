/*
 * Checks what held items, trinkets and running effects do when the player enters, clears or leaves
 * a room or reaches a new floor. Restart brings the player, three floor flags and the run's host
 * back to a common base. A case then writes its items straight into the inventory, calls one hook
 * and looks at the effects, hearts, flags or entities that result. World and host last for a whole
 * test, so entities are counted as a difference from before the hook, and a test that gives the
 * room a local record takes it away again before it ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "ItemRulesWorld.h"
#include "Sound/SoundSourceBase.h"
#include "audio/Music.h"
#include "entity/EntityCollisionClass.h"
#include "entity/EntityConfig.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "level/LevelGenerator.h"
#include "level/RoomDescriptor.h"
#include "items/ItemHistory.h"
#include "player/PlayerStats.h"
#include "room/FXLayers.h"
#include "room/Room.h"
#include "room/RoomLayout.h"

namespace {

using ZIRK::Math::Vector2;

constexpr const char* kPlayerRoomItemsItems = R"(<items version="1" gfxroot="gfx/items/">
  <active id="45" name="Mending Cup" maxcharges="4" />
  <passive id="7" name="Old Find" />
  <passive id="21" name="Floor Compass" />
  <passive id="54" name="Floor Map" />
  <passive id="333" name="Every Map" />
  <passive id="350" name="Cloud Aura" />
  <passive id="9" name="Older Find" />
  <passive id="62" name="Kill Heals" />
  <passive id="66" name="Slow Song" />
  <passive id="71" name="Grow Room" />
  <passive id="122" name="Low Anger" />
  <passive id="142" name="Soul Wrap" />
  <passive id="274" name="Hit Effect" />
  <passive id="282" name="Jump" />
  <passive id="313" name="Shield" />
  <passive id="326" name="Charge Shield" />
  <passive id="337" name="Room Watch" />
  <passive id="409" name="No Red Flight" />
  <passive id="415" name="Glow Crown" />
  <passive id="442" name="Dark Crown" />
  <passive id="488" name="Borrowed" />
  <passive id="497" name="Aura" />
  <passive id="505" name="Charmed Arrival" />
  <trinket id="32" name="Room Borrow" />
  <trinket id="46" name="Clear Heal" />
  <trinket id="55" name="Eternal Charm" />
  <trinket id="59" name="Lucky Compass" />
  <trinket id="113" name="First Bag" />
  <trinket id="116" name="Fourth Bag" />
  <trinket id="119" name="Floor Heart" />
  <trinket id="121" name="Floor Shield Charm" />
</items>)";

// The members are public because the lambdas in the case tables take the fixture by this base
// type, and a derived test class cannot reach protected members through a reference to its base.
class PlayerRoomItemsTest : public ::testing::Test
{
public:
    RulesPlayer& Player() { return m_world.Player(); }

    // A new first player on six full red hearts whose starting state is in place.
    void Restart(int32_t red = 6)
    {
        Player().Init(EntPlayer, PlayerMain, 0, ItemRulesWorld::kSeed);
        // Marks the starting state as in place without handing out any starting items, which would
        // mix with those of the case.
        Player().StartingStateDone = true;
        Player().Health.Clear();
        // Hearts count in halves, so the smallest loss a case can set up is 1.
        Player().Health.MaxHearts = 6;
        Player().Health.Hearts = red;
        // The floor outlives a case, so its marks are taken back by hand: 15 for the charm's
        // broken shield, 7 for the compass and 8 for the map.
        m_world.GetFloor().GetLevel().SetStateFlag(15, false);
        m_world.GetFloor().GetLevel().SetStateFlag(7, false);
        m_world.GetFloor().GetLevel().SetStateFlag(8, false);
        m_host.ChallengeNumber = 0;
        m_host.Unlocked.clear();
    }
    // Sets the count alone; no pickup handling runs, so an effect seen later comes from the hook
    // under test.
    void Give(int32_t id) { Player().Inventory.CollectibleNum[static_cast<size_t>(id)] = 1; }
    void GiveTrinket(int32_t id) { Player().Inventory.Trinkets[0] = id; }
    Level& Floor() { return m_world.GetFloor().GetLevel(); }
    bool HasEffect(int32_t id) { return Player().GetEffects().HasCollectibleEffect(id); }
    // AddCollectibleEffect is given an id and no duration in these tests, so an effect with a
    // chosen number of frames left is put together here by hand.
    void AddTimedEffect(int32_t id, int32_t frames)
    {
        TemporaryEffect effect;
        effect.Kind = ItemConfig::ITEM_PASSIVE;
        effect.ID = id;
        effect.Item = Player().Items()->GetCollectible(id);
        effect.Cooldown = frames;
        Player().GetEffects().AddEffect(effect, false);
    }

    // The stains are floor decals: listed in the room but never updated or queried.
    size_t Stains()
    {
        size_t stains = 0;
        for (const Entity* entity : m_world.List().GetRoomList())
            stains += entity->Type == EntEffect && entity->Variant == 7 && entity->Exists() ? 1 : 0;
        return stains;
    }

    ItemRulesWorld m_world{kPlayerRoomItemsItems};
    ItemRulesRunHost m_host;
};

// One row of a hook test. Setup runs after Restart and before the hook, Check runs after it, and
// both are handed the fixture when they are called.
struct HookCase
{
    const char* Name;
    std::function<void(PlayerRoomItemsTest&)> Setup;
    std::function<void(PlayerRoomItemsTest&)> Check;
};

TEST_F(PlayerRoomItemsTest, EnteringARoomRenewsTheRoomsEffects)
{
    // The inner lambda copies id and red, because it runs long after holding has returned. The two
    // soul halves leave the player with some health in the rows where red is 0.
    const auto holding = [](int32_t id, int32_t red) {
        return [=](PlayerRoomItemsTest& t) {
            t.Give(id);
            t.Player().Health.Hearts = red;
            t.Player().Health.SoulHearts = 2;
        };
    };
    const auto has = [](int32_t id, bool expected) {
        return [=](PlayerRoomItemsTest& t) { EXPECT_EQ(t.HasEffect(id), expected) << id; };
    };
    // The limits look at red hearts alone: the two soul halves added by holding do not keep 122
    // from starting at one red half or 409 at none. 122 starts at two halves for player type 5,
    // 415 wants the full 6 of 6, and 442 wants exactly 2.
    const HookCase cases[] = {
        {"the shield item raises its shield", holding(313, 6), has(313, true)},
        {"a shield broken in the last room stays down",
         [](PlayerRoomItemsTest& t) {
             t.Give(313);
             // The shield of the last room is still running here and the check wants it gone, so
             // entering has to end it as well as hold back a new one.
             t.Player().GetEffects().AddCollectibleEffect(313);
             t.Player().ShieldStoppedHit = true;
         },
         [](PlayerRoomItemsTest& t) {
             EXPECT_FALSE(t.HasEffect(313));
             EXPECT_FALSE(t.Player().ShieldStoppedHit) << "the mark lasts one room";
         }},
        {"the floor shield charm raises a shield", [](PlayerRoomItemsTest& t) { t.GiveTrinket(121); },
         has(313, true)},
        {"not once broken on the floor",
         [](PlayerRoomItemsTest& t) {
             t.GiveTrinket(121);
             // Flag 15 keeps the charm's shield down for the rest of the floor, whereas
             // ShieldStoppedHit does so for one room.
             t.m_world.GetFloor().GetLevel().SetStateFlag(15, true);
         },
         has(313, false)},
        {"anger on one red half", holding(122, 1), has(122, true)},
        {"no anger on two", holding(122, 2), has(122, false)},
        {"anger of the light hitter on two",
         [](PlayerRoomItemsTest& t) {
             t.Give(122);
             t.Player().Health.Hearts = 2;
             t.Player().PlayerType = 5;
         },
         has(122, true)},
        {"flight without red hearts", holding(409, 0), has(409, true)},
        {"no flight with a red half", holding(409, 1), has(409, false)},
        {"the glow crown on full hearts", holding(415, 6), has(415, true)},
        {"no glow crown short of them", holding(415, 5), has(415, false)},
        {"the dark crown on exactly two red halves", holding(442, 2), has(442, true)},
        {"no dark crown on three", holding(442, 3), has(442, false)},
        {"the aura of a main player", holding(497, 6), has(497, true)},
        {"the soul wrap every room", holding(142, 6), has(142, true)},
    };
    for (const HookCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Restart();
        c.Setup(*this);
        Player().TriggerNewRoom();
        c.Check(*this);
    }
}

TEST_F(PlayerRoomItemsTest, TheCloudItemGreensTheAirOnlyWhereEnemiesRemain)
{
    Room& room = m_world.GetFloor().GetRoom();
    // The room keeps its clear mark in its record.
    RoomDescriptor record;
    room.SetDescriptor(&record);
    // The cleared room goes first. Restart does not touch the room's cloud timer, so one started
    // by the other pass could still be running.
    for (const bool clear : {true, false})
    {
        SCOPED_TRACE(clear ? "a cleared room" : "a room with enemies");
        Restart();
        Give(350);
        room.SetClear(clear);
        Player().TriggerRoomLoad();
        EXPECT_EQ(room.View().GetFXLayers().GetPooCloudTimer() > 0, !clear);
    }
    // The record is a local variable, so the room has to let go of it before the test returns.
    room.SetDescriptor(nullptr);
}

// The boss room charm heals a red heart when its holder first comes into a boss room.
TEST_F(PlayerRoomItemsTest, TheBossRoomCharmHealsOnlyOnTheFirstVisitOfABossRoom)
{
    struct Case
    {
        const char* Name;
        bool Charm;
        int32_t Type;
        int32_t Visits;
        int32_t Red;
    };
    // The player starts on 2 halves and the charm gives a whole heart, hence 4. The visit count
    // already includes the present visit, so 1 means the first. Type 5 is the boss room.
    const Case cases[] = {
        {"a first boss room visit", true, 5, 1, 4},
        {"a second visit", true, 5, 2, 2},
        {"another room", true, 1, 1, 2},
        {"without the charm", false, 5, 1, 2},
    };
    Room& room = m_world.GetFloor().GetRoom();
    const int32_t type = room.Type;
    RoomDescriptor record;
    room.SetDescriptor(&record);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Restart(2);
        // The catalogue above has no entry for trinket 53; GiveTrinket just writes the id into the
        // slot.
        if (c.Charm)
            GiveTrinket(53);
        room.Type = c.Type;
        record.VisitedCount = c.Visits;
        Player().TriggerRoomLoad();
        EXPECT_EQ(Player().Health.Hearts, c.Red);
    }
    room.Type = type;
    room.SetDescriptor(nullptr);
}

TEST_F(PlayerRoomItemsTest, LeavingARoomEndsItsEffectsButCarriesALongChargeShield)
{
    struct Case
    {
        int32_t ShieldFrames;
        bool Carried;
    };
    // The shield is carried over with more than 5 frames left: 5 ends with the room and 6 goes on.
    // A value of 0 means the case adds no shield.
    const Case cases[] = {{0, false}, {5, false}, {6, true}, {40, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ShieldFrames);
        Restart();
        // Effect 274 runs beside the shield in each case and has to end, which shows that the
        // carrying over is particular to 326.
        Player().GetEffects().AddCollectibleEffect(274);
        if (c.ShieldFrames > 0)
            AddTimedEffect(326, c.ShieldFrames);
        Player().TriggerRoomExit(false);
        EXPECT_FALSE(HasEffect(274));
        // An assertion that stops the test, because the check below reads through the effect's
        // pointer and needs the effect to be there.
        ASSERT_EQ(HasEffect(326), c.Carried);
        if (c.Carried)
        {
            EXPECT_EQ(Player().GetEffects().GetCollectibleEffect(326)->Cooldown, c.ShieldFrames);
        }
    }
}

TEST_F(PlayerRoomItemsTest, LeavingARoomUndoesTheRoomsSizesAndReturnsTheBorrowedItem)
{
    struct Case
    {
        float Scale;
        float ScaleAfter;
        bool Achievement;
    };
    // Leaving with effect 71 running multiplies the scale by 1.25: 1 becomes 1.25, 2.3 becomes
    // 2.875 and 2.4 becomes 3. Entry 361 is unlocked at 3 and not yet at 2.875.
    const Case cases[] = {{1.0f, 1.25f, false}, {2.3f, 2.875f, false}, {2.4f, 3.0f, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Scale);
        Restart();
        Player().SetSpriteScale(Vector2(c.Scale, c.Scale));
        Player().GetEffects().AddCollectibleEffect(71);
        Player().TriggerRoomExit(false);
        EXPECT_FLOAT_EQ(Player().GetPlayerSpriteScale().X, c.ScaleAfter);
        EXPECT_EQ(m_host.Unlocked == std::vector<int32_t>{361}, c.Achievement);
    }
    Restart();
    // The loan has two parts, the id of the borrowed active item and the effect 488, and leaving
    // the room has to end both.
    Player().Actives.BorrowedActiveItem = 45;
    Player().GetEffects().AddCollectibleEffect(488);
    Player().TriggerRoomExit(false);
    EXPECT_EQ(Player().Actives.BorrowedActiveItem, 0);
    EXPECT_FALSE(HasEffect(488));
}

TEST_F(PlayerRoomItemsTest, ANewFloorGivesTheFloorsGifts)
{
    const HookCase cases[] = {
        {"the eternal charm", [](PlayerRoomItemsTest& t) { t.GiveTrinket(55); },
         [](PlayerRoomItemsTest& t) { EXPECT_EQ(t.Player().Health.EternalHearts, 1); }},
        {"the floor heart", [](PlayerRoomItemsTest& t) { t.GiveTrinket(119); },
         [](PlayerRoomItemsTest& t) { EXPECT_EQ(t.Player().Health.Hearts, 5); }},
        // The floor's state flags 7 and 8 mark a lasting compass and a map.
        {"the compass item", [](PlayerRoomItemsTest& t) { t.Give(21); },
         [](PlayerRoomItemsTest& t) {
             // The rows for the compass and the map look at both flags, so an item that set the
             // other one as well would fail.
             EXPECT_TRUE(t.Floor().GetStateFlag(7));
             EXPECT_FALSE(t.Floor().GetStateFlag(8));
         }},
        {"the map item", [](PlayerRoomItemsTest& t) { t.Give(54); },
         [](PlayerRoomItemsTest& t) {
             EXPECT_TRUE(t.Floor().GetStateFlag(8));
             EXPECT_FALSE(t.Floor().GetStateFlag(7));
         }},
        {"every map", [](PlayerRoomItemsTest& t) { t.Give(333); },
         [](PlayerRoomItemsTest& t) {
             EXPECT_TRUE(t.Floor().GetStateFlag(7));
             EXPECT_TRUE(t.Floor().GetStateFlag(8));
         }},
        // With luck 3 and up every draw is a multiple of one.
        {"the compass charm with luck", [](PlayerRoomItemsTest& t) {
             t.GiveTrinket(59);
             t.Player().Stats.Luck = 3.0f;
         },
         [](PlayerRoomItemsTest& t) { EXPECT_TRUE(t.Floor().GetStateFlag(7)); }},
        {"the challenge takes back the oldest item held",
         [](PlayerRoomItemsTest& t) {
             // Set in Setup, after Restart has put the challenge number back to 0.
             t.m_host.ChallengeNumber = 31;
             t.Give(7);
             t.Give(9);
             ItemHistory& history = t.m_world.GetFloor().GetItemHistory();
             history.Clear();
             // Listed from oldest to newest. Item 3 is in the history but not held, so it is
             // passed over; 9 is the oldest one held and is taken, and 7 stays.
             for (int32_t id : {3, 9, 7})
             {
                 ItemHistoryEntry entry;
                 entry.ItemID = id;
                 history.Add(entry);
             }
         },
         [](PlayerRoomItemsTest& t) {
             EXPECT_FALSE(t.Player().Inventory.HasCollectible(9));
             EXPECT_TRUE(t.Player().Inventory.HasCollectible(7)) << "one item a floor";
         }},
    };
    for (const HookCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Four of six halves leave room to heal, so the half given by the floor heart shows as 5.
        Restart(4);
        c.Setup(*this);
        Player().TriggerNewStage();
        c.Check(*this);
    }
}

TEST_F(PlayerRoomItemsTest, TheClearHealCharmHealsByLuck)
{
    struct Case
    {
        float Luck;
        int32_t Challenge;
        int32_t Healed;
    };
    // From a luck of 18 the odds are one in one; the challenge without item hearts never heals.
    const Case cases[] = {{18.0f, 0, 1}, {30.0f, 0, 1}, {18.0f, 25, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Luck);
        // Starts well below the 6 halves that fit, so a heal of one half shows as 3 and is not
        // lost at the limit.
        Restart(2);
        GiveTrinket(46);
        Player().Stats.Luck = c.Luck;
        m_host.ChallengeNumber = c.Challenge;
        Player().TriggerRoomClear();
        EXPECT_EQ(Player().Health.Hearts, 2 + c.Healed);
    }
}

TEST_F(PlayerRoomItemsTest, TheEndOfAFlyingEffectGivesTheFlightBackToTheItems)
{
    for (int32_t id : {282, 409})
    {
        SCOPED_TRACE(id);
        Restart();
        Player().GetEffects().AddCollectibleEffect(id);
        Player().SetEntityCollisionClass(EntityCollisionClass::None);
        // Cleared after the effect was added, so that a flag found below was set by the removal.
        Player().EvaluatedFlags = 0;
        Player().GetEffects().RemoveCollectibleEffect(id);
        EXPECT_NE(Player().EvaluatedFlags & CacheFlying, 0u);
        EXPECT_FALSE(Player().Stats.CanFly) << "nothing else lifts the player";
        // Ending 282 puts the collision class back to All, while ending 409 leaves the None set
        // above as it is.
        EXPECT_EQ(Player().GetEntityCollisionClass() == EntityCollisionClass::All, id == 282);
    }
    std::unique_ptr<RulesPlayer> baby = m_world.MakePlayer(PlayerCoopBaby, 0);
    baby->GetEffects().AddCollectibleEffect(282);
    baby->SetEntityCollisionClass(EntityCollisionClass::None);
    baby->GetEffects().RemoveCollectibleEffect(282);
    EXPECT_EQ(baby->GetEntityCollisionClass(), EntityCollisionClass::None) << "a co-op baby keeps its own";
}

TEST_F(PlayerRoomItemsTest, ALowHealthPlayerStainsTheFloorOfTheRoomItEnters)
{
    struct Case
    {
        const char* Name;
        int32_t Red;
        int32_t Soul;
        int32_t Type;
        size_t Stains;
    };
    // The stain wants exactly one half of health in total: 1 + 0 and 0 + 1 leave one, 1 + 1 leaves
    // none. Player type 10 leaves none even on a single half.
    const Case cases[] = {
        {"one red half", 1, 0, 0, 1},
        {"one soul half", 0, 1, 0, 1},
        {"two halves", 1, 1, 0, 0},
        {"a ghost leaves none", 1, 0, 10, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Restart(c.Red);
        Player().Health.SoulHearts = c.Soul;
        Player().PlayerType = c.Type;
        // Stains of earlier cases may still lie in the room, so only the growth is compared.
        const size_t before = Stains();
        Player().TriggerRoomLoad();
        EXPECT_EQ(Stains() - before, c.Stains);
    }
}

// The run's host with a music player of the test's own.
class MusicRunHost : public ItemRulesRunHost
{
public:
    Music* RunningMusic() const override { return &m_music; }
    // Mutable because RunningMusic is const and yet hands out a pointer through which the music is
    // changed.
    mutable Music m_music;
};

TEST(PlayerEffectEndTest, TheMusicSpeedsUpAgainOnceTheSlowingEffectEnds)
{
    ItemRulesWorld world{kPlayerRoomItemsItems};
    MusicRunHost host;
    Music& music = host.m_music;
    RulesPlayer& player = world.Player();
    player.GetEffects().AddCollectibleEffect(66);
    // The slowed music, as the effect's start left it.
    music.PitchSlide(player.GetMusicPitch());
    // A slide takes effect over the updates, so the music gets 60 of them before its pitch is
    // read.
    for (int frame = 0; frame < 60; ++frame)
        music.Update();
    const float slowed = music.GetPitch();
    ASSERT_LT(slowed, 0.75f);
    // Nothing after this line but updates reaches the music, so the removal itself has to start
    // the slide back up.
    player.GetEffects().RemoveCollectibleEffect(66);
    for (int frame = 0; frame < 60; ++frame)
        music.Update();
    EXPECT_GT(music.GetPitch(), 0.95f);
}

TEST_F(PlayerRoomItemsTest, TheCharmingItemBringsAnEnemyToThePlayersSideOnItsDraw)
{
    // A fresh room to enter.
    Room& room = m_world.GetFloor().GetRoom();
    // Remembered so that the room gets its own record back at the end, when the local one goes out
    // of scope.
    RoomDescriptor* kept = room.GetDescriptor();
    RoomDescriptor fresh;
    fresh.VisitedCount = 1;
    room.SetDescriptor(&fresh);
    // Follows SetDescriptor, since the clear mark is kept in the room's record and would otherwise
    // land in the old one.
    room.SetClear(false);
    // A seed whose first draw divides by five (or not) and whose second picks the walker, 10.
    const auto seedFor = [](bool fires) {
        // Runs until a seed fits. With fires set, about one in 30 does, a fifth for the first draw
        // times a sixth for the second. The second draw is skipped when the first does not fit,
        // which does no harm because each seed gets a new generator.
        for (uint32_t seed = 1;; ++seed)
        {
            RNG rng;
            rng.SetSeed(seed, 35);
            const bool first = rng.Next() % 5 == 0;
            if (first == fires && rng.Next() % 6 == 4)
                return seed;
        }
    };
    for (bool fires : {true, false})
    {
        SCOPED_TRACE(fires ? "on its draw" : "off its draw");
        Restart();
        Give(505);
        // Uses the seed that was found and the same 35 as the search, so the hook's first two
        // draws are the ones tested there. It comes after Restart, which starts the player over.
        Player().GetCollectibleRNG(505).SetSeed(seedFor(fires), 35);
        const size_t before = m_world.Count(10, 0);
        // The title stays from the pass before, and the pass without a draw expects it empty.
        m_world.GetFloor().ItemTextTitle.clear();
        Player().TriggerRoomLoad();
        EXPECT_EQ(m_world.Count(10, 0) - before, fires ? 1u : 0u);
        const EntityConfig::Entity* walker = GetEntityConfig()->GetEntity(10, 0, 0);
        ASSERT_NE(walker, nullptr);
        EXPECT_EQ(m_world.GetFloor().ItemTextTitle, fires ? "A charmed " + walker->Name + " appears!" : "")
            << "the HUD names the enemy that came";
        bool friendly = false;
        // Exists is part of the test because a walker removed after the first pass may still be
        // listed in the second.
        for (const Entity* entity : m_world.List().GetUpdateList())
            friendly = friendly ||
                       (entity->Type == 10 && entity->Exists() && entity->HasEntityFlags(EntityFlag::Friendly));
        EXPECT_EQ(friendly, fires);
        // Takes the walkers away so that the next pass does not find a friendly one left over from
        // this pass.
        for (Entity* entity : m_world.List().GetUpdateList())
            if (entity->Type == 10)
                entity->Remove();
    }
    room.SetDescriptor(kept);
}

TEST_F(PlayerRoomItemsTest, AFreshRoomGetsTheBagsFliesAndEveryFourthTheWatch)
{
    Room& room = m_world.GetFloor().GetRoom();
    RoomDescriptor* kept = room.GetDescriptor();
    RoomDescriptor fresh;
    room.SetDescriptor(&fresh);
    struct Case
    {
        const char* Name;
        int32_t Trinket;
        bool Clear;
        int32_t SubType;
        size_t Flies;
    };
    // The fly's subtype tells which bag it belongs to: trinket 113 brings subtype 1 and trinket
    // 116 brings subtype 4, both of familiar variant 43.
    const Case cases[] = {
        {"the first bag", 113, false, 1, 1},
        {"the fourth bag", 116, false, 4, 1},
        {"no flies in a cleared room", 113, true, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Restart();
        fresh.VisitedCount = 1;
        room.SetClear(c.Clear);
        GiveTrinket(c.Trinket);
        const size_t before = m_world.Count(EntFamiliar, 43, c.SubType);
        Player().TriggerRoomLoad();
        EXPECT_EQ(m_world.Count(EntFamiliar, 43, c.SubType) - before, c.Flies);
    }
    // Loading a room first raises the counter by one: 3 becomes 4, a multiple of four, and starts
    // the watch, while 4 becomes 5 and does not.
    for (int32_t counter : {3, 4})
    {
        SCOPED_TRACE(counter);
        Restart();
        fresh.VisitedCount = 1;
        Give(337);
        // The watch belongs to the room and not to the player, so Restart leaves it running and it
        // is stopped here.
        room.SetRoomWatchState(0);
        Player().RoomCounter = counter;
        Player().TriggerRoomLoad();
        EXPECT_EQ(room.RoomWatchState() != 0, counter + 1 == 4) << "the room count reaches a multiple of four";
    }
    room.SetDescriptor(kept);
}

TEST_F(PlayerRoomItemsTest, TheKillItemShowsItsHealMarker)
{
    Restart(2);
    Give(62);
    Entity* npc = m_world.GetFloor().Spawn(10, 0, Vector2(200, 200), Vector2(), nullptr, 0, 3);
    ASSERT_NE(npc, nullptr);
    const size_t markers = m_world.Count(EntEffect, 49);
    for (int kill = 1; kill <= 13; ++kill)
    {
        // The hook is called by hand for the same enemy thirteen times. Twelve calls leave the
        // marker count unchanged and the thirteenth adds one.
        Player().TriggerEnemyDeath(*npc);
        EXPECT_EQ(m_world.Count(EntEffect, 49) - markers, kill == 13 ? 1u : 0u) << kill;
    }
}

TEST_F(PlayerRoomItemsTest, ALentCompassShowsTheSpecialRoomsUntilTheRoomIsLeft)
{
    RoomLayout shop;
    shop.Type = 2;
    shop.Shape = 1;
    LevelGenerator::Room place;
    place.X = 8;
    place.Y = 3;
    ASSERT_TRUE(Floor().PlaceRoom(place, &shop, 9u));
    // A room's index is its column plus 13 times its row, so the shop at column 8 of row 3 has
    // index 47.
    const RoomDescriptor& shopRecord = Floor().GetRoomByIdx(8 + 3 * 13);
    constexpr uint32_t kIcon = 4;
    Restart();
    GiveTrinket(32);
    bool lent = false;
    // Chance decides which effect the trinket lends, so rooms are left and entered until it is the
    // compass, 400 times at most. The loop stops right after entering, with the lent compass still
    // running.
    for (int room = 0; room < 400 && !lent; ++room)
    {
        Player().TriggerRoomExit(false);
        // Checked after each exit, so an icon left behind by an earlier room would be caught here
        // too.
        EXPECT_EQ(shopRecord.DisplayFlags & kIcon, 0u);
        Player().TriggerNewRoom();
        lent = HasEffect(21);
    }
    ASSERT_TRUE(lent) << "the trinket lends each of its effects now and then";
    EXPECT_EQ(shopRecord.DisplayFlags & kIcon, kIcon);
    Player().TriggerRoomExit(false);
    EXPECT_EQ(shopRecord.DisplayFlags & kIcon, 0u) << "the lent compass goes with the room";

    // A compass of the player's own is not taken back.
    Give(21);
    // The player now has the compass both as an item and as an effect. Leaving ends the effect,
    // but the icon stays on the map because the item is still held.
    Player().GetEffects().AddCollectibleEffect(21);
    m_world.GetFloor().GetLevel().ApplyCompassEffect(false);
    Player().TriggerRoomExit(false);
    EXPECT_EQ(shopRecord.DisplayFlags & kIcon, kIcon);
}

} // namespace

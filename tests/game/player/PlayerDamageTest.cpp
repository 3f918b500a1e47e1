/*
 * Follows the player through a hit, death and comeback: what a hit costs in each kind of heart,
 * which held items answer it, and which revival FinishDeath picks. DamageRunHost installs itself
 * as the run, so a test can set the stage, lap and daily flag that a hit depends on and read back
 * the sounds, achievements and floor it caused. The larger tables restart the player, set the
 * hearts, run the case's setup, act and compare; Restart has to come first because it wipes what
 * the others write. For a death the order is Kill, then the question WillPlayerRevive, then
 * FinishDeath, which carries the answer out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "InstalledServices.h"
#include "PlayerHoldingsWorld.h"
#include "RequireContent.h"
#include "core/ids/RunRuleIds.h"
#include "core/Run.h"
#include "entity/PlayerConfig.h"
#include "entity/RunStateServices.h"
#include "entity/WorldServices.h"

namespace {

constexpr const char* kPlayerDamageItems = R"(<items version="1" gfxroot="gfx/items/">
  <passive id="11" name="Spare Life" />
  <passive id="62" name="Kill Heals" />
  <passive id="81" name="Many Lives" />
  <passive id="108" name="Half Hits" />
  <passive id="117" name="Hit Costume" />
  <passive id="157" name="Hit Rage" />
  <passive id="161" name="Soul Revival" />
  <passive id="212" name="Coin Flip Life" />
  <passive id="214" name="Risen Gift" />
  <passive id="274" name="Hit Effect" />
  <passive id="276" name="Hit Immune" />
  <passive id="311" name="Dark Revival" />
  <passive id="313" name="Shield" />
  <passive id="332" name="Rise Again" />
  <trinket id="23" name="Dark Room Charm" />
  <trinket id="28" name="Chance Charm" />
  <trinket id="58" name="Kill Charm" />
  <trinket id="81" name="Long Blink" />
</items>)";

// These are bits of one flags word, so a hit can combine them. This one stops a lethal hit at half
// a red heart if the player has containers; without them all hearts may go and the player still
// lives.
constexpr uint32_t kNoKill = 1u << 0;
// Red hearts pay although soul hearts are there, and the hit is not recorded against the floor.
constexpr uint32_t kRedFirst = 1u << 5;
// Lets a hit through the immunity that item 276 gives.
constexpr uint32_t kPastImmunity = 1u << 11;
// Passes a running cooldown and costs no hearts, but still counts as a hit taken and is recorded
// against the floor.
constexpr uint32_t kFree = 1u << 21;

// The run's facts a hit reads, and a record of the sounds and achievements it asks for.
class DamageRunHost : public RunHost
{
public:
    // Install hands back the host it replaces, and the destructor puts that one back, so nested
    // hosts must end in reverse order. The public fields are declared before m_previous and are
    // therefore set before this object becomes the run.
    explicit DamageRunHost(PlayerManager& players) : m_players(players), m_previous(Run::Install(this)) {}
    ~DamageRunHost() override { Run::Install(m_previous); }
    // A copy would restore the previous host a second time when it is destroyed.
    DamageRunHost(const DamageRunHost&) = delete;
    DamageRunHost& operator=(const DamageRunHost&) = delete;

    int32_t Stage() const override { return StageNumber; }
    int32_t StageType() const override { return StageTypeNumber; }
    int32_t VictoryLap() const override { return Lap; }
    bool IsPaused() const override { return false; }
    bool IsDailyRun() const override { return Daily; }
    int32_t NumPlayers() const override { return m_players.GetNumPlayers(); }
    Entity* Player(int32_t index) const override { return m_players.GetPlayer(index); }
    PlayerManager* Players() const override { return &m_players; }
    bool IsAchievementUnlocked(int32_t id) const override
    {
        return std::find(Unlocked.begin(), Unlocked.end(), id) != Unlocked.end();
    }
    bool CanUnlockAchievement(int32_t id) const override { return !IsAchievementUnlocked(id); }
    void UnlockAchievement(int32_t id) override { Unlocked.push_back(id); }
    void PlaySound(int id, float, int, bool, float) override { Sounds.push_back(id); }
    void SetLastLevelWithDamage(int32_t stage) override { DamagedStage = stage; }

    int32_t StageNumber = 1;
    int32_t StageTypeNumber = 0;
    int32_t Lap = 0;
    bool Daily = false;
    // The stage the last hit was recorded on; -1 while none was.
    int32_t DamagedStage = -1;
    // Both input and record: a test may put an id in beforehand to have it count as unlocked, and
    // unlocks made by the player are added to the same list.
    std::vector<int32_t> Unlocked;
    std::vector<int> Sounds;

private:
    PlayerManager& m_players;
    RunHost* m_previous;
};

// Red and soul hearts count in halves, bone hearts whole, so the defaults are three full
// containers. Black is a mask with one bit per black heart: two of them are Soul 4 with Black 3.
// Rows fill the fields by position, so {6, 5} means Max 6 and Red 5 with the rest at their
// defaults; a new field belongs at the end.
struct DamageHearts
{
    int32_t Max = 6;
    int32_t Red = 6;
    int32_t Soul = 0;
    uint32_t Black = 0;
    int32_t Bone = 0;
    uint32_t BoneMask = 0;
    int32_t Eternal = 0;
};

// The cases' set-ups reach the fixture through its base, so its helpers are public.
class PlayerDamageTest : public ::testing::Test
{
public:
    RecordingPlayer& Player() { return m_world.Player(); }

    // A new player on the first floor of an ordinary run, for the next case.
    void Restart()
    {
        // The tables count on Init to drop the items, effects, type and cooldown of the case
        // before. Item 276, left over, would make later cases ignore their hits. The host is not
        // part of the player and is reset by hand below.
        Player().Init(EntPlayer, PlayerMain, 0, PlayerHoldingsWorld::kSeed);
        m_host.StageNumber = 1;
        m_host.StageTypeNumber = 0;
        m_host.Lap = 0;
        m_host.Daily = false;
        m_host.DamagedStage = -1;
        m_host.Unlocked.clear();
        m_host.Sounds.clear();
    }

    void Set(const DamageHearts& hearts)
    {
        PlayerHealth& health = Player().Health;
        // Cleared first, then written field by field past the health's own methods, so a case can
        // start from exactly the hearts it names.
        health.Clear();
        health.MaxHearts = hearts.Max;
        health.Hearts = hearts.Red;
        health.SoulHearts = hearts.Soul;
        health.BlackHearts = hearts.Black;
        health.BoneHearts = hearts.Bone;
        health.BoneHeartMask = hearts.BoneMask;
        health.EternalHearts = hearts.Eternal;
    }

    // Compares every field but BoneMask, so an expected row need not spell the mask out.
    void ExpectHearts(const DamageHearts& hearts)
    {
        const PlayerHealth& health = Player().Health;
        EXPECT_EQ(health.MaxHearts, hearts.Max);
        EXPECT_EQ(health.Hearts, hearts.Red);
        EXPECT_EQ(health.SoulHearts, hearts.Soul);
        EXPECT_EQ(health.BlackHearts, hearts.Black);
        EXPECT_EQ(health.BoneHearts, hearts.Bone);
        EXPECT_EQ(health.EternalHearts, hearts.Eternal);
    }

    // Writes the count directly instead of calling AddCollectible, so a case sees the item's
    // answer to the hit and nothing that a pickup might bring.
    void Give(int32_t collectible) { Player().Inventory.CollectibleNum[static_cast<size_t>(collectible)] = 1; }
    void GiveTrinket(int32_t trinket) { Player().Inventory.Trinkets[0] = trinket; }
    bool Holds(int32_t collectible) { return Player().Inventory.HasCollectible(collectible); }

    PlayerHoldingsWorld m_world{kPlayerDamageItems};
    // Declared after the world whose players it refers to, so it is destroyed first and gives the
    // run back while that world still exists.
    DamageRunHost m_host{m_world.Players()};
};

TEST_F(PlayerDamageTest, HitsCostHalfHeartsByTheRules)
{
    struct Case
    {
        const char* Name;
        DamageHearts Before;
        std::function<void(PlayerDamageTest&)> Setup;
        float Amount;
        uint32_t Flags;
        // What TakeDamage returns. It does not mean that hearts were lost: a free hit is taken at
        // no cost.
        bool Taken;
        DamageHearts After;
        // With the 30 frames passed below, these rows give 60 per half heart of the rounded
        // amount: 1 gives 60, 2 gives 120 and 3 gives 180. It follows the amount and not the cost:
        // on stage 7 a hit of 1 takes two halves and still gives 60.
        int32_t Cooldown;
        bool Dead;
    };
    const auto none = [](PlayerDamageTest&) {};
    // With one soul half and a hit of 2, the soul half goes and red stays at 6: the rest is not
    // passed on. An eternal heart takes one half of such a hit and red pays the other, 6 to 5. An
    // empty bone heart is lost whole to a hit of 1, but with red above the containers, 4 on 2, red
    // pays down to 2 and the bone heart stays.
    const Case cases[] = {
        {"1.4 rounds to one half", {}, none, 1.4f, 0, true, {6, 5}, 60, false},
        {"1.5 rounds to two halves", {}, none, 1.5f, 0, true, {6, 4}, 120, false},
        {"stage 6 costs the amount", {}, [](PlayerDamageTest& t) { t.m_host.StageNumber = 6; }, 1, 0, true, {6, 5}, 60,
         false},
        {"stage 7 costs a full heart", {}, [](PlayerDamageTest& t) { t.m_host.StageNumber = 7; }, 1, 0, true, {6, 4},
         60, false},
        {"stage 7 of stage type 3 costs the amount", {},
         [](PlayerDamageTest& t) {
             t.m_host.StageNumber = 7;
             t.m_host.StageTypeNumber = 3;
         },
         1, 0, true, {6, 5}, 60, false},
        {"a victory lap costs a full heart", {}, [](PlayerDamageTest& t) { t.m_host.Lap = 1; }, 1, 0, true, {6, 4}, 60,
         false},
        {"the cooldown turns a hit away", {}, [](PlayerDamageTest& t) { t.Player().SetMinDamageCooldown(5); }, 1, 0,
         false, {6, 6}, 5, false},
        {"a free hit passes the cooldown and costs nothing", {},
         [](PlayerDamageTest& t) { t.Player().SetMinDamageCooldown(5); }, 1, kFree, true, {6, 6}, 60, false},
        {"a soul heart above red pays alone", {6, 6, 1}, none, 2, 0, true, {6, 6, 0}, 120, false},
        {"the red-first flag spares the soul hearts", {6, 6, 2}, none, 1, kRedFirst, true, {6, 5, 2}, 60, false},
        {"a black heart goes with its halves", {6, 6, 2, 1}, none, 2, 0, true, {6, 6, 0, 0}, 120, false},
        {"an eternal heart soaks up one half", {6, 6, 0, 0, 0, 0, 1}, none, 2, 0, true, {6, 5}, 120, false},
        {"an empty bone heart breaks whole", {2, 2, 0, 0, 1, 1}, none, 1, 0, true, {2, 2, 0, 0, 0}, 60, false},
        {"a filled bone heart lets red pay", {2, 4, 0, 0, 1, 1}, none, 2, 0, true, {2, 2, 0, 0, 1}, 120, false},
        {"the unlucky type always loses a full heart", {},
         [](PlayerDamageTest& t) { t.Player().PlayerType = 14; }, 3, 0, true, {6, 4}, 180, false},
        {"the half-hit item caps the cost", {}, [](PlayerDamageTest& t) { t.Give(108); }, 3, 0, true, {6, 5}, 180,
         false},
        {"the long-blink trinket doubles the frames", {}, [](PlayerDamageTest& t) { t.GiveTrinket(81); }, 1, 0, true,
         {6, 5}, 120, false},
        {"the shield takes the hit", {},
         [](PlayerDamageTest& t) { t.Player().GetEffects().AddCollectibleEffect(313); }, 1, 0, false, {6, 6}, 60,
         false},
        {"the immune item ignores hits", {}, [](PlayerDamageTest& t) { t.Give(276); }, 1, 0, false, {6, 6}, 0, false},
        {"some hits pass the immune item", {}, [](PlayerDamageTest& t) { t.Give(276); }, 1, kPastImmunity, true, {6, 5},
         60, false},
        {"the last half heart kills", {6, 1}, none, 1, 0, true, {6, 0}, 60, true},
        {"a no-kill hit leaves half a red heart", {6, 1}, none, 2, kNoKill, true, {6, 1}, 120, false},
        {"a no-kill hit without containers leaves nothing yet spares", {0, 0, 1}, none, 2, kNoKill, true, {0, 0, 0},
         120, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Restart();
        Set(c.Before);
        // Must follow Restart, which would undo the stage, cooldown, items or type written here.
        c.Setup(*this);
        EXPECT_EQ(Player().TakeDamage(c.Amount, c.Flags, EntityRef(), 30), c.Taken);
        ExpectHearts(c.After);
        EXPECT_EQ(Player().GetDamageCooldown(), c.Cooldown);
        EXPECT_EQ(Player().IsDead(), c.Dead);
    }
}

TEST_F(PlayerDamageTest, TheHeldItemsAnswerAHitInTheirOrder)
{
    // Given in the reverse of the expected order, so that the order of the effects cannot come
    // from the order in which the items were received.
    for (int32_t id : {157, 214, 274, 117})
        Give(id);
    ASSERT_TRUE(Player().TakeDamage(1, 0, EntityRef(), 30));
    std::vector<int32_t> effects;
    for (size_t i = 0; i < Player().GetEffects().GetEffectCount(); ++i)
        effects.push_back(Player().GetEffects().GetEffect(i).ID);
    EXPECT_EQ(effects, (std::vector<int32_t>{117, 274, 214, 157}));
    EXPECT_EQ(Player().Collectible157Hits, 1);
    ASSERT_FALSE(m_host.Sounds.empty());
    EXPECT_EQ(m_host.Sounds.front(), 55) << "the hurt sound comes first";
    EXPECT_EQ(Player().LastDamageFlags, 0);
    EXPECT_EQ(Player().TotalDamageTaken, 1);
    EXPECT_TRUE(Player().DamagedInRoom);
}

TEST_F(PlayerDamageTest, AHitRecordsItsFloorUnlessRedHeartsPayFirst)
{
    struct Case
    {
        const char* Name;
        int32_t Cooldown;
        uint32_t Flags;
        // The value -1 is what Restart writes, so it means that the hit recorded nothing.
        int32_t Recorded;
    };
    // Neither the loss of hearts nor the result of TakeDamage decides this: the red-first hit
    // costs a half and records nothing, while the free hit costs nothing and records floor 4.
    const Case cases[] = {
        {"a plain hit", 0, 0, 4},
        {"a hit paid with red hearts first", 0, kRedFirst, -1},
        {"a hit the cooldown turns away", 5, 0, -1},
        {"a free hit through the cooldown", 5, kFree, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Restart();
        m_host.StageNumber = 4;
        Player().SetMinDamageCooldown(c.Cooldown);
        Player().TakeDamage(1, c.Flags, EntityRef(), 30);
        EXPECT_EQ(m_host.DamagedStage, c.Recorded);
    }
}

// One death and what FinishDeath must make of it. After is compared only when Alive is true.
// Transition is the type of room transition left behind, and stays 0 for a player who rises in
// place or stays dead. Kept and Gone list items that must still be held or must be used up.
struct ComebackCase
{
    const char* Name;
    int32_t Type;
    DamageHearts Before;
    std::function<void(PlayerDamageTest&)> Setup;
    bool Alive;
    int32_t TypeAfter;
    DamageHearts After;
    int32_t Transition;
    std::vector<int32_t> Kept;
    std::vector<int32_t> Gone;
};

TEST_F(PlayerDamageTest, AtTheEndOfDeathTheFirstComebackThatAppliesIsTaken)
{
    const auto give = [](std::vector<int32_t> ids) {
        // Captures the ids by value because the returned function runs long after this call has
        // ended.
        return [ids](PlayerDamageTest& t) {
            for (int32_t id : ids)
                t.Give(id);
        };
    };
    // Seeds the generator that belongs to the given item or trinket, which makes its next draw
    // known. Seed 1, for instance, draws 517.
    const auto seeded = [](int32_t id, uint32_t seed, bool trinket) {
        return [=](PlayerDamageTest& t) {
            if (trinket)
            {
                t.GiveTrinket(id);
                t.Player().GetTrinketRNG(id).SetSeed(seed, 35);
            }
            else
            {
                t.Give(id);
                t.Player().GetCollectibleRNG(id).SetSeed(seed, 35);
            }
        };
    };
    // Where two comebacks are held, only the first is used up: with 11 and 81, item 11 goes and 81
    // stays for a later death. A spare life fills three containers back to 6, and the three soul
    // halves the player had are lost. The many lives cut four containers down to one full one.
    const ComebackCase cases[] = {
        {"a spare life refills the containers", 0, {6, 0, 3}, give({11}), true, 0, {6, 6}, 7, {}, {11}},
        {"the spare life goes before the many lives", 0, {6, 0}, give({11, 81}), true, 0, {6, 6}, 7, {81}, {11}},
        {"a spare life of the soul type gives three soul hearts", 4, {0, 0}, give({11}), true, 4, {0, 0, 6}, 7, {},
         {11}},
        {"a spare life of the bone half gives three bone hearts", 16, {0, 0}, give({11}), true, 16,
         {0, 0, 0, 0, 3}, 7, {}, {11}},
        {"the extra-life type rises in place with a new item", 8, {6, 0}, [](PlayerDamageTest&) {}, true, 11, {2, 2},
         0, {214}, {}},
        {"rise again rises in place", 0, {6, 0}, give({332}), true, 11, {2, 2}, 0, {214}, {332}},
        {"many lives leave one full container", 0, {8, 0}, give({81}), true, 0, {2, 2}, 6, {}, {81}},
        {"an odd coin flip comes back on half a heart", 0, {6, 0}, seeded(212, 1, false), true, 0, {6, 1}, 8, {212},
         {}},
        {"an even coin flip does not", 0, {6, 0}, seeded(212, 2, false), false, 0, {6, 0}, 0, {212}, {}},
        {"the soul revival turns the player into soul", 0, {6, 0}, give({161}), true, 4, {0, 0, 6}, 5, {}, {161}},
        {"the chance charm comes back when its draw divides by five", 0, {6, 0}, seeded(28, 25, true), true, 4,
         {0, 0, 6}, 5, {}, {}},
        {"the chance charm fails on another draw", 0, {6, 0}, seeded(28, 2, true), false, 0, {6, 0}, 0, {}, {}},
        {"the dark revival gives two black hearts", 0, {6, 0}, give({311}), true, 12, {0, 0, 4, 3}, 9, {}, {311}},
        {"the dark-room charm needs its achievement", 0, {6, 0},
         [](PlayerDamageTest& t) {
             t.GiveTrinket(23);
             // Counts the achievement as already earned; holding the trinket alone is not enough,
             // as TheDarkRoomCharmEarnsItsAchievementByDyingThere shows.
             t.m_host.Unlocked.push_back(82);
         },
         true, 10, {0, 0, 1}, 14, {}, {}},
        {"nothing held ends the run", 0, {6, 0}, [](PlayerDamageTest&) {}, false, 0, {6, 0}, 0, {}, {}},
    };
    for (const ComebackCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Restart();
        // Changes only the type number; everything else stays as Init left it for the main player.
        Player().PlayerType = c.Type;
        Set(c.Before);
        c.Setup(*this);
        // The floor outlives Restart, so what the case before left on it is cleared here.
        m_world.GetFloor().GetRoomTransition().Type = 0;
        m_world.GetFloor().RunEnding = 0;
        Player().Kill();
        // Has to be asked before FinishDeath, which may use up the item that the answer rests on.
        EXPECT_EQ(Player().WillPlayerRevive(), c.Alive);
        Player().FinishDeath();
        EXPECT_EQ(!Player().IsDead(), c.Alive);
        EXPECT_EQ(Player().PlayerType, c.TypeAfter);
        if (c.Alive)
            ExpectHearts(c.After);
        EXPECT_EQ(m_world.GetFloor().GetRoomTransition().Type, c.Transition);
        EXPECT_EQ(m_world.GetFloor().RunEnding == EndingDeath, !c.Alive) << "the run ends without a comeback";
        for (int32_t id : c.Kept)
            EXPECT_TRUE(Holds(id)) << id;
        for (int32_t id : c.Gone)
            EXPECT_FALSE(Holds(id)) << id;
    }
}

TEST_F(PlayerDamageTest, ARisenPlayerTakesTheLookOfItsNewType)
{
    Restart();
    Player().PlayerType = 8;
    // A marker, so that the comparison at the end cannot pass because the name was simply left
    // alone.
    Player().Name = "before";
    Set({6, 0});
    Player().Kill();
    Player().FinishDeath();
    ASSERT_EQ(Player().PlayerType, 11);
    const std::string& risen = PlayerConfig::GetPlayer(11).Name;
    ASSERT_FALSE(risen.empty());
    EXPECT_EQ(Player().Name, risen) << "the new type's record dresses the player";
}

TEST_F(PlayerDamageTest, ACoopBabyNeverComesBack)
{
    std::unique_ptr<RecordingPlayer> baby = m_world.MakePlayer(PlayerCoopBaby, 0);
    // The test keeps ownership and the manager gets a plain pointer. FinishDeath is expected to
    // take the baby out again, which the player count of 1 confirms.
    ASSERT_TRUE(m_world.Players().AddPlayer(baby.get()));
    baby->Inventory.CollectibleNum[11] = 1;
    baby->Kill();
    EXPECT_FALSE(baby->WillPlayerRevive());
    baby->FinishDeath();
    EXPECT_TRUE(baby->IsDead());
    EXPECT_TRUE(baby->Inventory.HasCollectible(11)) << "its spare life is not used";
    EXPECT_EQ(m_world.Players().GetNumPlayers(), 1) << "it leaves the run";
    EXPECT_NE(m_world.GetFloor().RunEnding, EndingDeath) << "the run goes on";
}

// The question before the death animation and the comeback after it read one draw, however
// the generators stand, and asking moves nothing.
TEST_F(PlayerDamageTest, WillPlayerReviveForetellsWhatFinishDeathDoes)
{
    int comebacks = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        for (bool trinket : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "seed " << seed << (trinket ? " charm" : " coin flip"));
            Restart();
            // Taken after Restart, and tied to the item that this case gives.
            RNG& generator = trinket ? Player().GetTrinketRNG(28) : Player().GetCollectibleRNG(212);
            if (trinket)
                GiveTrinket(28);
            else
                Give(212);
            generator.SetSeed(seed, 35);
            Player().Kill();
            const bool answer = Player().WillPlayerRevive();
            EXPECT_EQ(Player().WillPlayerRevive(), answer);
            // An unmoved seed means that FinishDeath will make the very draw the question looked
            // at, however often it was asked.
            EXPECT_EQ(generator.GetSeed(), seed) << "the question draws on a copy";
            Player().FinishDeath();
            EXPECT_EQ(!Player().IsDead(), answer);
            comebacks += answer ? 1 : 0;
        }
    }
    // Forty seeds with two items make 80 deaths. A count strictly between 0 and 80 shows that both
    // outcomes occurred; an answer that is always the same would otherwise pass the loop.
    EXPECT_GT(comebacks, 0);
    EXPECT_LT(comebacks, 80);
}

TEST_F(PlayerDamageTest, AComebackThatKeepsItsItemTestsTheNextDrawNextTime)
{
    Give(212);
    Player().GetCollectibleRNG(212).SetSeed(1, 35);
    Player().Kill();
    Player().FinishDeath();
    ASSERT_FALSE(Player().IsDead());
    // The first comeback drew 517 from seed 1, which is odd, and the generator stays there because
    // the item is kept. The next death draws 270405 from 517, so it succeeds as well.
    EXPECT_EQ(Player().GetCollectibleRNG(212).GetSeed(), 517u) << "advanced once";
    Player().Kill();
    EXPECT_TRUE(Player().WillPlayerRevive()) << "270405 is odd too";
}

TEST_F(PlayerDamageTest, TheDarkRoomCharmEarnsItsAchievementByDyingThere)
{
    Restart();
    GiveTrinket(23);
    Player().Kill();
    EXPECT_FALSE(Player().WillPlayerRevive()) << "outside that room the achievement is missing";
    Player().FinishDeath();
    // Dying outside that room must not earn the achievement, so nothing may have been added to the
    // list.
    EXPECT_TRUE(m_host.Unlocked.empty());
    EXPECT_TRUE(Player().IsDead());
}

TEST_F(PlayerDamageTest, ReviveActsOnlyOnTheDead)
{
    Set({6, 4, 2});
    // The player is alive here, so the hearts must come out exactly as they were set.
    Player().Revive();
    ExpectHearts({6, 4, 2});
    struct Case
    {
        DamageHearts Before;
        DamageHearts After;
    };
    // With containers the player gets half a red heart, and the three soul halves are gone. With
    // no hearts of any kind it gets half a soul heart. An empty bone heart is enough by itself, so
    // nothing is added to it.
    const Case cases[] = {
        {{6, 0, 3}, {6, 1, 0}},
        {{0, 0, 0}, {0, 0, 1}},
        {{0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        Set(c.Before);
        Player().Kill();
        Player().Revive();
        EXPECT_FALSE(Player().IsDead());
        ExpectHearts(c.After);
        EXPECT_EQ(Player().GetDamageCooldown(), 1);
    }
}

TEST_F(PlayerDamageTest, EveryThirteenthKillHealsWithTheKillItem)
{
    Give(62);
    // Leaves four halves of room, so the two heals expected below are not cut off by the
    // containers.
    Set({6, 2});
    Entity* npc = m_world.GetFloor().Spawn(10, 0, ZIRK::Math::Vector2(200, 200), ZIRK::Math::Vector2(), nullptr, 0, 3);
    ASSERT_NE(npc, nullptr);
    for (int kill = 1; kill <= 26; ++kill)
    {
        // The same enemy is reported dead each time; the count rests on the calls and not on
        // distinct enemies.
        Player().TriggerEnemyDeath(*npc);
        // Integer division: 0 up to kill 12, 1 from kill 13 and 2 at kill 26, so the hearts go
        // from 2 to 3 to 4. Checking after each kill also catches a heal that comes too early.
        const int32_t heals = kill / 13;
        ASSERT_EQ(Player().Health.Hearts, 2 + heals) << "after kill " << kill;
    }
    EXPECT_EQ(std::count(m_host.Sounds.begin(), m_host.Sounds.end(), 157), 2);
}

TEST_F(PlayerDamageTest, WithLuckEnoughTheKillCharmAnswersEveryKill)
{
    Entity* npc = m_world.GetFloor().Spawn(10, 0, ZIRK::Math::Vector2(200, 200), ZIRK::Math::Vector2(), nullptr, 0, 3);
    ASSERT_NE(npc, nullptr);
    GiveTrinket(58);
    // Enough luck that the charm should answer without fail, so five kills must leave exactly five
    // effects.
    Player().Stats.Luck = 10.0f;
    for (int kill = 0; kill < 5; ++kill)
        Player().TriggerEnemyDeath(*npc);
    EXPECT_EQ(Player().GetEffects().GetTrinketEffectNum(58), 5);
}

// Counts the requests to delete the saved run while it lives; the game's world after it.
class DiscardCountingWorld : public RunStateServices
{
public:
    DiscardCountingWorld() {}
    DiscardCountingWorld(const DiscardCountingWorld&) = delete;
    DiscardCountingWorld& operator=(const DiscardCountingWorld&) = delete;

    void DiscardSavedRun() override { ++Discards; }
    int Discards = 0;

private:
    // Declared last, so it is set up after the counter and destroyed before it. The services are
    // handed back while the rest of the object still exists.
    InstalledServices<RunStateServices> m_runState{*this, RunState()};
};

TEST_F(PlayerDamageTest, TheDeathAnimationDeletesTheSavedRunOnlyWhenTheRunIsLost)
{
    SKIP_UNLESS_BUILT(Player().GetSprite().Loaded, "the player's sprite is not drawn");
    struct Case
    {
        const char* Name;
        std::function<void(PlayerDamageTest&)> Setup;
        int Discards;
    };
    const Case cases[] = {
        {"nothing revives", [](PlayerDamageTest&) {}, 1},
        {"a spare life revives", [](PlayerDamageTest& t) { t.Give(11); }, 0},
        {"a daily run keeps its record", [](PlayerDamageTest& t) { t.m_host.Daily = true; }, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Restart();
        c.Setup(*this);
        // Installed after Restart and the setup, so only requests made from Kill onwards are
        // counted. It ends with the case, and the next one starts again from zero.
        DiscardCountingWorld world;
        Player().Kill();
        Player().Update();
        // FinishDeath is not called here: the request has to come from the updates after Kill. The
        // second update also shows that a lost run is discarded once and not on each frame.
        Player().Update();
        EXPECT_EQ(world.Discards, c.Discards);
    }
}

} // namespace

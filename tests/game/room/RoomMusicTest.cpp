/*
 * Tests how a room picks its music, how that choice plays, and how the ambient loops change
 * volume. RoomMusic::Choose turns a Situation into a track and a jingle without a world, so its
 * rules are checked as tables. The play tests go through Room::PlayMusic with a numbered track
 * table loaded first, and two tests load the bundled music.xml to see that chosen ids have
 * entries. The ambience tests spawn an entity on the player and follow the room's two loop volumes
 * step by step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BuildDir.h"
#include "Math/Random.h"
#include "MusicTable.h"
#include "PlayWorld.h"
#include "audio/Music.h"
#include "room/RoomMusic.h"

using ZIRK::Math::Vector2;
using Situation = RoomMusic::Situation;

namespace {

// The remaining facts keep their defaults, so a test sets only what its rule depends on, such as
// Clear or FirstVisit.
Situation RoomOf(int type, int stage = 2, int stageType = 0)
{
    Situation s;
    s.RoomType = type;
    s.Stage = stage;
    s.StageType = stageType;
    return s;
}

// Room type 5 is the boss room; the alternate flag is the room's coin that swaps track 9 for 26.
Situation Boss(int boss, bool clear = false, bool alternate = false)
{
    Situation s = RoomOf(5);
    s.BossID = boss;
    s.Clear = clear;
    s.AlternateBossMusic = alternate;
    return s;
}

TEST(RoomMusicTest, TheRulesChooseATrackByRoomBossAndFloor)
{
    // An id of 0 means none, so a challenge before its fight has a jingle and no track.
    struct Case
    {
        const char* name;
        Situation situation;
        int track, jingle;
    };
    Situation cleared = RoomOf(6);
    cleared.Clear = true;
    Situation alternateMiniboss = RoomOf(6);
    alternateMiniboss.AlternateBossMusic = true;
    // An ordinary room, type 1, with the surprise flag must sound like a miniboss room, type 6.
    Situation surprise = RoomOf(1);
    surprise.SurpriseMiniboss = true;
    Situation clearedChallenge = RoomOf(11);
    clearedChallenge.Clear = true;
    // The order of the rules shows in the pairs: boss 6 has track 20 of its own, but once the room
    // is cleared 37 wins. A shop on stage 9 with stage type 0 plays that floor's track 18, while
    // with stage type 3 it falls back to the usual shop track 35.
    const Case cases[] = {
        {"a cleared boss", Boss(6, true), 37, 0},
        {"an ordinary boss", Boss(7), 9, 0},
        {"an ordinary boss on the room's other coin", Boss(7, false, true), 26, 0},
        {"boss 6", Boss(6), 20, 0},
        {"boss 8", Boss(8), 21, 0},
        {"boss 25", Boss(25), 21, 0},
        {"boss 24", Boss(24), 33, 0},
        {"boss 55", Boss(55), 33, 0},
        {"boss 39", Boss(39), 22, 0},
        {"boss 40", Boss(40), 25, 0},
        {"boss 63", Boss(63), 25, 0},
        {"boss 54", Boss(54), 24, 0},
        {"boss 62", Boss(62), 28, 0},
        {"boss 70", Boss(70), 103, 0},
        {"a shop of the sealed floor", RoomOf(2, 9, 0), 18, 0},
        {"a shop of the sealed floor's other kind", RoomOf(2, 9, 3), 35, 0},
        {"a miniboss", RoomOf(6), 9, 0},
        {"a miniboss on the other coin", alternateMiniboss, 26, 0},
        {"a cleared miniboss", cleared, 37, 0},
        {"a surprise miniboss", surprise, 9, 0},
        {"shop", RoomOf(2), 35, 0},
        {"library", RoomOf(12), 30, 0},
        {"angel room", RoomOf(15), 34, 0},
        {"arcade", RoomOf(9), 36, 0},
        {"devil room", RoomOf(14), 33, 0},
        {"secret room", RoomOf(7), 31, 0},
        {"super secret room", RoomOf(8), 31, 0},
        {"a challenge before its fight", RoomOf(11), 0, 91},
        {"a cleared challenge", clearedChallenge, 37, 0},
        {"a treasure room seen before", RoomOf(4, 3, 1), 5, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const RoomMusic::Choice choice = RoomMusic::Choose(c.situation);
        EXPECT_EQ(choice.Track, c.track);
        EXPECT_EQ(choice.Jingle, c.jingle);
    }
}

TEST(RoomMusicTest, TheFloorTrackFollowsStageAndStageType)
{
    struct Case
    {
        int stage, stageType, track;
    };
    // Stage type 3 moves on one track per stage, from 14 to 17 over stages 1 to 4, where type 2
    // reaches 17 only at stage 8. Stages without music, such as 8 with type 3 or any stage outside
    // 1 to 12 tried here, give 0.
    const Case cases[] = {
        {1, 0, 1},   {2, 1, 4},   {1, 2, 14},  {1, 3, 14},  {2, 3, 15},  {3, 0, 2},   {4, 1, 5},
        {4, 2, 15},  {3, 3, 16},  {4, 3, 17},  {5, 0, 3},   {6, 1, 6},   {6, 2, 16},  {5, 3, 11},
        {6, 3, 35},  {7, 0, 7},   {8, 1, 7},   {8, 2, 17},  {7, 3, 35},  {8, 3, 0},   {9, 0, 18},
        {9, 3, 0},   {10, 0, 11}, {10, 1, 10}, {10, 3, 0},  {11, 0, 12}, {11, 2, 13}, {12, 1, 102},
        {13, 0, 0},  {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoomMusic::FloorTrack(c.stage, c.stageType), c.track) << c.stage << "/" << c.stageType;
}

TEST(RoomMusicTest, ATreasureRoomsFirstVisitOpensWithOneOfFourJingles)
{
    Situation s = RoomOf(4, 1, 0);
    s.FirstVisit = true;
    for (uint32_t seed = 1; seed <= 8; ++seed)
    {
        // Seeding twice lets the test see the number Choose is about to draw. Its low two bits
        // pick the jingle: a draw ending in binary 10 gives 87 + 2 = 89. An extra draw inside
        // Choose before this one would break the match.
        SeedRandom(seed);
        const uint32_t draw = Random();
        SeedRandom(seed);
        const RoomMusic::Choice choice = RoomMusic::Choose(s);
        EXPECT_EQ(choice.Jingle, 87 + static_cast<int>(draw & 3));
        EXPECT_EQ(choice.Track, 1);
    }
}

TEST(RoomMusicTest, ThePitchFactorTakesItemsThenTheChallengeThenTheWatch)
{
    // Each argument outranks those after it. Here the challenge and the watch would both give
    // 1.43, yet the first flag's 0.7 wins; in the next line the challenge's 1.43 beats a watch
    // that asks for 0.7.
    EXPECT_FLOAT_EQ(RoomMusic::PitchFactor(true, true, 2), 0.7f);
    EXPECT_FLOAT_EQ(RoomMusic::PitchFactor(false, true, 1), 1.43f);
    EXPECT_FLOAT_EQ(RoomMusic::PitchFactor(false, false, 1), 0.7f);
    EXPECT_FLOAT_EQ(RoomMusic::PitchFactor(false, false, 2), 1.43f);
    EXPECT_FLOAT_EQ(RoomMusic::PitchFactor(false, false, 0), 1.0f);
}

// The room's music rules played through the manager's music with a table of ids 1 to 103.
class RoomMusicPlayTest : public ::testing::Test
{
protected:
    RoomMusicPlayTest()
    {
        // EXPECT is used because the framework's ASSERT macros return from the function, which a
        // constructor does not allow. The tracks must be loaded before a test calls PlayMusic.
        EXPECT_TRUE(LoadNumberedTracks(GetMusic(), 103));
        // Stage 1 with stage type 0 makes track 1 the floor music the tests below expect.
        m_world.GetLevel().SetStage(1, 0);
    }

    Music& GetMusic() { return m_world.GetManager().GetMusic(); }
    Room& GetRoom() { return m_world.GetRoom(); }

    PlayWorld m_world;
};

TEST_F(RoomMusicPlayTest, EnteringRoomsCrossfadesQueuesAndKeepsWhatAlreadyPlays)
{
    GetRoom().Type = 1;
    GetRoom().PlayMusic();
    EXPECT_EQ(GetMusic().GetCurrentMusicID(), 1);

    GetRoom().Type = 11;
    GetRoom().PlayMusic();
    EXPECT_EQ(GetMusic().GetCurrentMusicID(), 91) << "the challenge's jingle plays";
    // With nothing waiting, the queued id reads the same as the playing one.
    EXPECT_EQ(GetMusic().GetQueuedMusicID(), 91) << "and nothing is queued behind it";

    // While track 95 plays, the shop's 35 must wait in the queue instead of fading in at once.
    GetMusic().Crossfade(95);
    GetRoom().Type = 2;
    GetRoom().PlayMusic();
    EXPECT_EQ(GetMusic().GetCurrentMusicID(), 95) << "this track only queues what comes";
    EXPECT_EQ(GetMusic().GetQueuedMusicID(), 35);
}

TEST_F(RoomMusicPlayTest, ATreasureJingleQueuesTheFloorTrack)
{
    GetRoom().Type = 4;
    GetRoom().SetFirstVisit(true);
    GetRoom().PlayMusic();
    // No seed is set here, so the jingle is only checked to lie within 87 to 90.
    EXPECT_GE(GetMusic().GetCurrentMusicID(), 87);
    EXPECT_LE(GetMusic().GetCurrentMusicID(), 90);
    EXPECT_EQ(GetMusic().GetQueuedMusicID(), 1);
}

TEST_F(RoomMusicPlayTest, AFloorWithoutMusicForgetsTheTrackWithoutStoppingIt)
{
    GetRoom().Type = 1;
    GetRoom().PlayMusic();
    // This stage has floor track 0, so both ids drop to 0.
    m_world.GetLevel().SetStage(8, 3);
    GetRoom().PlayMusic();
    EXPECT_EQ(GetMusic().GetCurrentMusicID(), 0);
    EXPECT_EQ(GetMusic().GetQueuedMusicID(), 0);
}

TEST_F(RoomMusicPlayTest, TheWatchBendsFloorMusicButNotBossFights)
{
    struct Case
    {
        const char* name;
        int type, boss, challenge, watch;
        bool lower, higher;
    };
    // The second row has the watch state that slows the floor in the first, so its unchanged pitch
    // is due to the boss fight alone. In the third, challenge 22 raises the pitch during the same
    // fight.
    const Case cases[] = {
        {"a slow watch slows the floor", 1, 0, 0, 1, true, false},
        {"a boss fight keeps its pitch", 5, 7, 0, 1, false, false},
        {"the fast challenge hurries even a boss", 5, 7, 22, 0, false, true},
        {"no factor, no bend", 1, 0, 0, 0, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one world, so the pitch bent by the previous case is reset and given 200
        // updates to settle before the next.
        GetMusic().ResetPitch();
        for (int i = 0; i < 200; ++i)
            GetMusic().Update();
        GetRoom().Type = c.type;
        GetRoom().BossID = c.boss;
        GetRoom().Soundscape().BrokenWatchState = c.watch;
        m_world.GetGame().Challenge = c.challenge;
        GetRoom().PlayMusic();
        // The pitch moves over several updates, so it is read only after it had time to arrive.
        // The bounds 0.99 and 1.01 leave room for rounding around 1.
        for (int i = 0; i < 200; ++i)
            GetMusic().Update();
        EXPECT_EQ(GetMusic().GetPitch() < 0.99f, c.lower);
        EXPECT_EQ(GetMusic().GetPitch() > 1.01f, c.higher);
    }
}

TEST(RoomMusicTest, TheBundledMusicHasTheScenesTracks)
{
    PlayWorld world;
    Music& music = world.GetManager().GetMusic();
    ASSERT_TRUE(music.LoadXml("music.xml", false));
    // A cutscene's faded-in theme, the title menu after a cutscene, the between-floor scene.
    for (int id : {60, 62, 96})
    {
        // Checked first, and fatally, because the id is used to look up the track on the next
        // line.
        ASSERT_LT(id, music.GetTrackCount());
        const std::string path = music.GetTrack(id).path;
        EXPECT_FALSE(path.empty()) << id;
        EXPECT_TRUE(std::filesystem::exists(BuildDir() + "/resources/" + path)) << id << " " << path;
    }
}

TEST(RoomMusicTest, TheBundledMusicHasEveryTrackTheFirstFloorsChoose)
{
    PlayWorld world;
    Music& music = world.GetManager().GetMusic();
    ASSERT_TRUE(music.LoadXml("music.xml", false));
    std::vector<Situation> situations;
    // Eleven room types on two stages with three stage types give 66 situations. Boss rooms, type
    // 5, are added below because they also need a boss, and the clear flag is tried both ways.
    for (int type : {1, 2, 4, 6, 7, 8, 9, 11, 12, 14, 15})
    {
        for (int stage : {1, 2})
        {
            for (int stageType : {0, 1, 2})
                situations.push_back(RoomOf(type, stage, stageType));
        }
    }
    for (bool clear : {false, true})
    {
        situations.push_back(Boss(1, clear));
        situations.push_back(Boss(1, clear, true));
    }
    Situation treasure = RoomOf(4, 1, 0);
    treasure.FirstVisit = true;
    // Each treasure choice draws one of the four jingles anew.
    for (int draw = 0; draw < 16; ++draw)
        situations.push_back(treasure);
    for (const Situation& s : situations)
    {
        const RoomMusic::Choice choice = RoomMusic::Choose(s);
        for (int id : {choice.Track, choice.Jingle})
        {
            // An id of 0 asks for no music, so it has no table entry to look for.
            if (id == 0)
                continue;
            ASSERT_LT(id, music.GetTrackCount());
            EXPECT_FALSE(music.GetTrack(id).path.empty()) << "room type " << s.RoomType << " picks track " << id;
        }
    }
    // The rules only prove that an id exists; this plays one, track 9 for an ordinary boss, to
    // show that its channel really starts.
    music.Crossfade(RoomMusic::Choose(Boss(1)).Track);
    EXPECT_EQ(music.GetCurrentMusicID(), 9);
    EXPECT_TRUE(music.GetChannel(music.GetCurrentChannel()).active) << "the boss track streams";
}

TEST(RoomAmbienceTest, AFirePlaceFadesItsCrackleInAndOutByHalves)
{
    PlayWorld world;
    // The fire stands on the player, so there is no distance between the sound and the listener.
    Entity* fire = world.GetGame().Spawn(33, 0, world.Player.Position, Vector2(), nullptr, 0, 1);
    ASSERT_NE(fire, nullptr);
    world.GetRoom().GetEntities()->UpdateCollisions();
    std::vector<float> volumes;
    for (int frame = 0; frame < 3; ++frame)
    {
        world.GetRoom().UpdateAmbientSounds();
        volumes.push_back(world.GetRoom().Soundscape().AmbientVolumeA);
    }
    fire->Remove();
    for (int frame = 0; frame < 3; ++frame)
    {
        world.GetRoom().UpdateAmbientSounds();
        volumes.push_back(world.GetRoom().Soundscape().AmbientVolumeA);
    }
    // Each step covers half the way to the target. With the fire present the target is 0.6: 0.3,
    // then 0.3 + 0.15 = 0.45, then 0.525. Once it is removed the target is 0 and each value is
    // half the one before.
    const std::vector<float> expected = {0.3f, 0.45f, 0.525f, 0.2625f, 0.13125f, 0.065625f};
    // Fatal, because the loop below indexes both lists by the size of one.
    ASSERT_EQ(volumes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(volumes[i], expected[i], 1e-5f) << "frame " << i;
    EXPECT_FLOAT_EQ(world.GetRoom().Soundscape().AmbientVolumeB, 0.0f);
}

TEST(RoomAmbienceTest, EveryRoomUpdateTakesTheLoopsOneStepTowardTheirTargets)
{
    PlayWorld world;
    ASSERT_NE(world.GetGame().Spawn(33, 0, world.Player.Position, Vector2(), nullptr, 0, 1), nullptr);
    world.GetRoom().GetEntities()->UpdateCollisions();
    // Room::Update must take the ambient step itself, exactly once per call: the values match the
    // first two steps of the test above, where UpdateAmbientSounds is called directly.
    world.GetRoom().Update();
    EXPECT_NEAR(world.GetRoom().Soundscape().AmbientVolumeA, 0.3f, 1e-5f);
    world.GetRoom().Update();
    EXPECT_NEAR(world.GetRoom().Soundscape().AmbientVolumeA, 0.45f, 1e-5f);
}

TEST(RoomAmbienceTest, InsectsBuzzQuieterWhileThePauseSilencesEverything)
{
    PlayWorld world;
    ASSERT_NE(world.GetGame().Spawn(13, 0, world.Player.Position, Vector2(), nullptr, 0, 1), nullptr);
    world.GetRoom().GetEntities()->UpdateCollisions();
    world.GetRoom().UpdateAmbientSounds();
    // Insects use the second loop, with a lower target than the fire's: the first half step gives
    // 0.175, so the target is 0.35 against 0.6.
    EXPECT_NEAR(world.GetRoom().Soundscape().AmbientVolumeB, 0.175f, 1e-5f);
    // While the frame hold lasts the target is 0 although the insect is still there, so the next
    // step halves 0.175 to 0.0875.
    world.GetGame().SetFrameHold(10);
    world.GetRoom().UpdateAmbientSounds();
    EXPECT_NEAR(world.GetRoom().Soundscape().AmbientVolumeB, 0.0875f, 1e-5f);
}

} // namespace

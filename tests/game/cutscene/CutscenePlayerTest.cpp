/*
 * Plays whole cutscenes through the CutscenePlayer of a started Manager, from XML, animation,
 * subtitle and video files that each test writes first. The order is fixed: write the resources,
 * load the XML, Start an id, then advance with Step, which moves the test clock and runs the video
 * manager, input, update and drawing once. Results are read from the current part, the sprite, the
 * music channels and the log. Since time comes from the test clock, the number of steps decides
 * which frame, cue or part is reached.
 */
#include <gtest/gtest.h>

#include "CutsceneTestSupport.h"
#include "Video/TheoraVideoClip.h"
#include "cutscene/ANM2Part.h"

namespace {

class CutscenePlayerTest : public CutsceneFixture
{
protected:
    // Writes cutscene 5 with one part of each kind, so a single run passes through every
    // transition. The assertion at the end leaves just this helper on failure, so a caller has to
    // check the parts itself before using them.
    void WriteSequence(const std::string& video)
    {
        Write("gfx/cutscenes/scene.anm2", SceneAnm2(10, 1));
        // With steps of 33 ms the clock stands 99 ms after Start at the third step, 198 ms at the
        // sixth and 264 ms at the eighth: in the first cue, in the gap and in the second cue.
        Write("subtitles/scene.srt", "1\n00:00:00,000 --> 00:00:00,100\nFirst line\nSecond line\n\n"
                                     "2\n00:00:00,200 --> 00:00:00,300\nLater\n");
        Write("videos/clip.ogv", video);
        Write("cutscenes.xml",
              "<cutscenes root=\"\">"
              "<cutscene id=\"5\" name=\"Sequence\" fadeout=\"\">"
              "<anm2part anm2=\"gfx/cutscenes/scene.anm2\" anim=\"Scene\" width=\"320\" height=\"180\""
              " subtitles=\"subtitles/scene.srt\" letterbox=\"true\"/>"
              "<videopart file=\"videos/clip.ogv\"/>"
              "<temporary text=\"Not drawn yet\"/>"
              "</cutscene></cutscenes>");
        ASSERT_TRUE(Player().LoadXml("cutscenes.xml"));
    }
    const CutsceneEntry& Entry() { return Player().GetEntry(5); }
};

TEST_F(CutscenePlayerTest, AnimationThenVideoThenCardPlayInOrderAndASkipFadesOutOnTheTwentiethUpdate)
{
    WriteSequence(SmallVideo(6));
    ASSERT_EQ(Entry().parts.size(), 3u);
    Player().Start(5);
    EXPECT_TRUE(m_fixture.log.Contains("playing cutscene 5 (Sequence).\n"));
    // Both entries are expected to be 1, although cutscene 5 is the one started here.
    EXPECT_EQ(m_manager->GetPersistentGameData().GetRecord().Cutscenes[5], 1u);
    EXPECT_EQ(m_manager->GetPersistentGameData().GetRecord().Cutscenes[2], 1u);

    // The animation part, with the letterbox and its own size for the layout.
    Step();
    ASSERT_EQ(Entry().currentPart, 0);
    int width = 0, height = 0;
    Player().GetPartSize(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 180);
    EXPECT_TRUE(Player().GetPartLetterbox());
    const Cutscene::PartBase& animation = *Entry().parts[0];
    Step();
    Step();
    ASSERT_NE(animation.GetShownSubtitle(), nullptr);
    EXPECT_EQ(animation.GetShownSubtitle()->lineCount, 2);
    EXPECT_EQ(animation.GetShownSubtitle()->lines[1], u"Second line");
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_EQ(animation.GetShownSubtitle(), nullptr) << "between the cues";
    Step();
    Step();
    ASSERT_NE(animation.GetShownSubtitle(), nullptr);
    EXPECT_EQ(animation.GetShownSubtitle()->lines[0], u"Later");
    // The bound keeps a part that does not end from hanging the test; the assertion on currentPart
    // after the loop then reports it.
    for (int i = 0; i < 20 && Entry().currentPart == 0; ++i)
        Step();

    // The video part: its clock waits until two frames are decoded.
    ASSERT_EQ(Entry().currentPart, 1);
    TheoraVideoClip* clip = Player().GetVideo().GetClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(Player().IsPlayingVideo());
    // Zero elapsed time lets the manager decode without moving the clip's clock, so the paused
    // state can be seen with frames already waiting.
    g_TheoraVideoManager.update(0.0f);
    EXPECT_TRUE(clip->getTimer()->isPaused());
    EXPECT_GE(clip->getNumReadyFrames(), 2);
    // A bare Update is used instead of Step, so the clock is released without time passing or a
    // frame being drawn.
    Player().Update();
    EXPECT_FALSE(clip->getTimer()->isPaused());
    // Six frames at 15 a second last 400 ms, about 13 steps of 33 ms, so 100 steps are ample.
    for (int i = 0; i < 100 && Entry().currentPart == 1; ++i)
        Step();
    EXPECT_EQ(clip->getNumDisplayedFrames(), 6);

    // The card never finishes: only a skip ends it, with a fade of twenty updates.
    ASSERT_EQ(Entry().currentPart, 2);
    for (int i = 0; i < 50; ++i)
        Step();
    EXPECT_EQ(Entry().currentPart, 2);
    PressSkip();
    // PressSkip has already run one player update, so the count starts at 1 and 19 further steps
    // make up the twenty.
    int updates = 1;
    while (Player().IsPlaying() && updates < 40)
    {
        Step();
        ++updates;
    }
    EXPECT_FALSE(Player().IsPlaying());
    EXPECT_EQ(updates, 20);
}

TEST_F(CutscenePlayerTest, ASkippedCutsceneLeavesTheScreenLayoutToTheGame)
{
    // A hundred frames are far more than the steps taken here, so the skip ends the cutscene and
    // not the end of the animation.
    Write("gfx/cutscenes/long.anm2", SceneAnm2(100, 1));
    Write("cutscenes.xml", "<cutscenes root=\"\"><cutscene id=\"5\" name=\"Long\">"
                           "<anm2part anm2=\"gfx/cutscenes/long.anm2\" anim=\"Scene\" width=\"320\" height=\"180\""
                           " letterbox=\"true\"/></cutscene></cutscenes>");
    ASSERT_TRUE(Player().LoadXml("cutscenes.xml"));
    int width = 0, height = 0;
    Player().Start(5);
    Step();
    Player().GetPartSize(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_TRUE(Player().GetPartLetterbox());

    PressSkip();
    for (int i = 0; i < 40 && Player().IsPlaying(); ++i)
        Step();
    ASSERT_FALSE(Player().IsPlaying());
    // The part index still points at the part of 320 by 180 with a letterbox, so the defaults
    // below must come from playback having ended, not from the index having moved on.
    ASSERT_EQ(Entry().currentPart, 0) << "ended by the skip within its only part";
    Player().GetPartSize(width, height);
    EXPECT_EQ(width, CutscenePlayer::kDefaultPartWidth);
    EXPECT_EQ(height, CutscenePlayer::kDefaultPartHeight);
    EXPECT_FALSE(Player().GetPartLetterbox());
}

TEST_F(CutscenePlayerTest, AnAnimationBehindTheClockJumpsToItAndOneCloseByStepsOn)
{
    Write("gfx/cutscenes/long.anm2", SceneAnm2(60, 1));
    Write("cutscenes.xml", "<cutscenes root=\"gfx/cutscenes/\"><cutscene id=\"3\" name=\"Long\">"
                           "<anm2part anm2=\"long.anm2\" anim=\"Scene\"/></cutscene></cutscenes>");
    ASSERT_TRUE(Player().LoadXml("cutscenes.xml"));
    Player().Start(3);
    // A step of zero milliseconds runs the first update with the clock unmoved, which pins the
    // sprite to frame 0 as the starting point.
    Step(0);
    // The cast holds because the only part of cutscene 3 is an anm2part.
    auto& part = static_cast<Cutscene::ANM2Part&>(*Player().GetEntry(3).parts[0]);
    EXPECT_EQ(part.GetSprite().GetFrame(), 0);
    // Two updates late by half a second: 15 frames behind.
    Step(500);
    EXPECT_TRUE(m_fixture.log.Contains("Cutscene: correct anm2 timing: f0 -> f15\n"));
    EXPECT_EQ(part.GetSprite().GetFrame(), 15);
    // Within two frames of the clock it steps by one.
    Step(40);
    EXPECT_EQ(part.GetSprite().GetFrame(), 16);
    EXPECT_FALSE(m_fixture.log.Contains("f15 -> f16"));
}

// The cutscenes run one after another on the same Music object, and some checks rely on the track
// left by the one before: 60 must still be playing while the delayed track waits, and 1 must
// survive the cutscene without music. Reordering the cases would break them.
TEST_F(CutscenePlayerTest, AnimationMusicStartsAtOnceOrOnItsFrame)
{
    Write("music.xml", "<music root=\"music/\"><track id=\"1\" name=\"First\" path=\"first.ogg\" loop=\"true\"/>"
                       "<track id=\"5\" name=\"Late\" path=\"late.ogg\" loop=\"true\"/>"
                       "<track id=\"7\" name=\"Loud\" path=\"loud.ogg\" loop=\"true\"/>"
                       "<track id=\"60\" name=\"Soft\" path=\"soft.ogg\" loop=\"true\"/></music>");
    Music& music = m_manager->GetMusic();
    ASSERT_TRUE(music.LoadXml("music.xml", false));
    // A volume of 0.4 leaves room for doubling: 0.8 can be told apart from the plain option value
    // and from full volume.
    m_manager->GetOptions().MusicVolume = 0.4f;
    Write("gfx/cutscenes/scene.anm2", SceneAnm2(10, 1));
    Write("cutscenes.xml", "<cutscenes root=\"gfx/cutscenes/\">"
                           "<cutscene id=\"10\" name=\"Loud\"><anm2part anm2=\"scene.anm2\" anim=\"Scene\" music=\"7\"/></cutscene>"
                           "<cutscene id=\"11\" name=\"Soft\"><anm2part anm2=\"scene.anm2\" anim=\"Scene\" music=\"60\"/></cutscene>"
                           "<cutscene id=\"12\" name=\"Late\">"
                           "<anm2part anm2=\"scene.anm2\" anim=\"Scene\" music=\"5\" musicDelay=\"3\"/></cutscene>"
                           "<cutscene id=\"13\" name=\"First\"><anm2part anm2=\"scene.anm2\" anim=\"Scene\" music=\"1\"/></cutscene>"
                           "<cutscene id=\"14\" name=\"Quiet\"><anm2part anm2=\"scene.anm2\" anim=\"Scene\"/></cutscene>"
                           "</cutscenes>");
    ASSERT_TRUE(Player().LoadXml("cutscenes.xml"));

    // Any track but 60 plays at twice the option's volume.
    Player().Start(10);
    Step();
    EXPECT_EQ(music.GetCurrentMusicID(), 7);
    // The current channel is looked up again for each check, because starting another track may
    // move playback to a different channel.
    EXPECT_FLOAT_EQ(music.GetChannel(music.GetCurrentChannel()).targetVolume, 0.8f);
    // Track 60 fades in from silence to the option's volume.
    Player().Start(11);
    Step();
    EXPECT_EQ(music.GetCurrentMusicID(), 60);
    EXPECT_FLOAT_EQ(music.GetChannel(music.GetCurrentChannel()).volume, 0.0f);
    EXPECT_FLOAT_EQ(music.GetChannel(music.GetCurrentChannel()).targetVolume, 0.4f);
    // A delayed track starts in the update that reaches its frame.
    Player().Start(12);
    // With musicDelay 3, three updates still leave track 60 playing and the fourth starts track 5.
    Step();
    Step();
    Step();
    EXPECT_EQ(music.GetCurrentMusicID(), 60);
    Step();
    EXPECT_EQ(music.GetCurrentMusicID(), 5);
    // Track 1 is the first track; a part without a track leaves the music as it is.
    Player().Start(13);
    Step();
    EXPECT_EQ(music.GetCurrentMusicID(), 1);
    Player().Start(14);
    Step();
    EXPECT_EQ(music.GetCurrentMusicID(), 1);
}

// The variant pairs and the shift triple of a seeded run, restated here.
std::vector<bool> ExpectedFirstOfEachPair(uint32_t seed)
{
    std::vector<bool> first;
    uint32_t x = seed;
    for (int pair = 0; pair < 8; ++pair)
    {
        // One step of the generator serves each pair and its state carries over to the next, so
        // the order of the pairs matters. A state of 1 becomes 0x8001 after the three shifts; its
        // lowest bit is set, so the first layer of that pair is expected to show.
        x ^= x >> 2;
        x ^= x << 15;
        x ^= x >> 17;
        first.push_back((x & 1) != 0);
    }
    return first;
}

TEST_F(CutscenePlayerTest, TheSecondCutsceneShowsOneLayerOfEachPairChosenByTheStartSeed)
{
    // Twenty layers are needed because the pairs below reach up to index 19.
    Write("gfx/cutscenes/variant.anm2", SceneAnm2(5, 20));
    Write("cutscenes.xml", "<cutscenes root=\"gfx/cutscenes/\"><cutscene id=\"2\" name=\"Variant\">"
                           "<anm2part anm2=\"variant.anm2\" anim=\"Scene\"/></cutscene></cutscenes>");
    ASSERT_TRUE(Player().LoadXml("cutscenes.xml"));
    ASSERT_NE(g_Game, nullptr);
    g_Game->GetSeeds().InitFromStartSeed(0x1234567u);
    // The expectation is built from the seed the game reports, so it follows the value actually
    // held.
    const uint32_t seed = g_Game->GetSeeds().GetStartSeed();
    // A zero state stays zero under shifts and xors and would pick the second layer of every pair.
    ASSERT_NE(seed, 0u);
    // Each row holds two alternative layers. Layers 1, 4, 9 and 11 are in no row; layer 1 is
    // checked as their sample.
    const int pairs[8][2] = {{0, 12}, {2, 13}, {3, 14}, {5, 15}, {6, 16}, {7, 17}, {8, 18}, {10, 19}};
    const std::vector<bool> expected = ExpectedFirstOfEachPair(seed);
    // Starting twice shows that the choice begins again from the seed; a generator that ran on
    // from the first start would give other layers.
    for (int start = 0; start < 2; ++start)
    {
        Player().Start(2);
        ANM2& sprite = static_cast<Cutscene::ANM2Part&>(*Player().GetEntry(2).parts[0]).GetSprite();
        for (int pair = 0; pair < 8; ++pair)
        {
            EXPECT_EQ(sprite.GetLayer(pairs[pair][0])->Visible, expected[pair]) << "start " << start << " pair " << pair;
            EXPECT_EQ(sprite.GetLayer(pairs[pair][1])->Visible, !expected[pair]) << "start " << start << " pair " << pair;
        }
        EXPECT_TRUE(sprite.GetLayer(1)->Visible) << "layers outside the pairs are left alone";
    }
    EXPECT_FALSE(m_fixture.log.Contains("[ASSERT]")) << m_fixture.log.Text();
}

TEST_F(CutscenePlayerTest, BrokenOrMissingVideosEndTheirPartWithALoggedMessage)
{
    const std::string video = EncodeDescentVideo();
    // Half of a valid video begins like a proper stream and breaks off later, whereas the run of
    // one letter has no stream to find at all.
    Write("videos/cut.ogv", video.substr(0, video.size() / 2));
    Write("videos/garbage.ogv", std::string(3000, 'q'));
    Write("cutscenes.xml", "<cutscenes root=\"videos/\">"
                           "<cutscene id=\"7\" name=\"Cut\"><videopart file=\"cut.ogv\"/></cutscene>"
                           "<cutscene id=\"8\" name=\"Garbage\"><videopart file=\"garbage.ogv\"/></cutscene>"
                           "<cutscene id=\"9\" name=\"Missing\"><videopart file=\"missing.ogv\"/></cutscene>"
                           "</cutscenes>");
    ASSERT_TRUE(Player().LoadXml("cutscenes.xml"));
    // A null logged marks the case that is judged by its number of updates instead of a message.
    const struct
    {
        int id;
        const char* logged;
    } cases[] = {{7, "is cut short or damaged"}, {8, "has no Theora stream"}, {9, nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        Player().Start(c.id);
        int updates = 0;
        // The limit of 500 steps covers 16.5 seconds of clock time and turns a part that does not
        // end into a failure instead of a hang.
        while (Player().IsPlaying() && updates < 500)
        {
            Step();
            ++updates;
        }
        EXPECT_FALSE(Player().IsPlaying());
        EXPECT_EQ(Player().GetVideo().GetClip(), nullptr) << "the video is closed at the end";
        if (c.logged != nullptr)
        {
            EXPECT_TRUE(m_fixture.log.Contains(c.logged)) << m_fixture.log.Text();
        }
        else
        {
            EXPECT_EQ(updates, 2) << "a missing video counts as finished at once";
        }
    }
}

TEST_F(CutscenePlayerTest, TheFileIsReadWithItsRulesAndAMissingOneReadsNothing)
{
    EXPECT_FALSE(Player().LoadXml("nothing.xml"));
    // Of the parts of cutscene 4 only the temporary one is complete: the first anm2part lacks
    // anim, the second lacks anm2, and the videopart lacks file. Cutscene 24 is there to show that
    // its id does not make the load fail.
    Write("cutscenes.xml", "<cutscenes root=\"r/\">"
                           "<cutscene id=\"4\" name=\"Four\" fadeout=\"no\" fadecolor=\"white\">"
                           "<anm2part anm2=\"a.anm2\"/>"
                           "<anm2part anim=\"Scene\"/>"
                           "<videopart/>"
                           "<temporary text=\"Card\"/>"
                           "<sound file=\"x\"/>"
                           "</cutscene>"
                           "<cutscene id=\"24\" name=\"Outside\"><temporary/></cutscene>"
                           "<cutscene id=\"6\" name=\"Empty\" fadecolor=\"pink\"/>"
                           "</cutscenes>");
    ASSERT_TRUE(Player().LoadXml("cutscenes.xml"));
    const CutsceneEntry& four = Player().GetEntry(4);
    EXPECT_EQ(four.name, "Four");
    EXPECT_TRUE(four.fadeOut) << "the attribute's presence alone";
    EXPECT_FLOAT_EQ(four.fadeColor.G, 1.0f);
    ASSERT_EQ(four.parts.size(), 1u) << "parts without their file or animation are left out";
    // The dropped videopart must not count as a video.
    EXPECT_FALSE(four.hasVideo);
    EXPECT_TRUE(m_fixture.log.Contains("[warn] cutscenes.xml unknown tag sound.\n")) << m_fixture.log.Text();
    EXPECT_FALSE(Player().GetEntry(6).fadeOut);
    // The colour name pink gives a red of 0, while entry 0, which the file does not mention, has a
    // green of 192/255.
    EXPECT_FLOAT_EQ(Player().GetEntry(6).fadeColor.R, 0.0f);
    EXPECT_FLOAT_EQ(Player().GetEntry(0).fadeColor.G, 192.0f / 255.0f);

    // A cutscene without parts ends on its first update.
    Player().Start(6);
    EXPECT_TRUE(Player().IsPlaying());
    Player().Update();
    EXPECT_FALSE(Player().IsPlaying());
}

} // namespace

/*
 * Exercises the sound effect table: filling it from XML, then playback, throttling, volume, pitch,
 * ambient loops and ids that hold nothing. The fixture writes three clips and a list into a
 * temporary directory and publishes a fresh Manager through g_Manager. Each test calls Load before
 * it plays or inspects anything, then acts through Sfx() and reads results from the entry or,
 * through Instance, from the source behind a sample. Time stands still unless a test calls
 * AdvanceFrames, so throttling depends on passes made and not on the clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CapturedLog.h"
#include "Sound/SoundSourceBase.h"
#include "SoundTestSupport.h"
#include "TempDir.h"
#include "app/Manager.h"

namespace {

class SFXManagerTest : public ::testing::Test
{
protected:
    SFXManagerTest()
    {
        for (const char* name : {"a.wav", "b.wav", "c.wav"})
            m_dir.WriteFile(name, WavBuilder().Format(1, 22050, 16).Data(SineBytes(11025, 1, 0.02, 2000)).Bytes());
        // The ids cover the edges: 3 has a weighted sample, 4 has six samples where five fit, 5
        // names one file twice, 471 is one past the table, 7 is not a "sound" element, and 8 has
        // no samples.
        m_dir.WriteFile("sounds.xml",
                        "<sounds root=\"" + m_dir.Path() +
                            "\">\n"
                            "  <sound id=\"3\" name=\"Three\"><sample path=\"a.wav\" /><sample path=\"b.wav\" "
                            "weight=\"4\" /></sound>\n"
                            "  <sound id=\"4\" name=\"Six\"><sample path=\"a.wav\" /><sample path=\"b.wav\" />"
                            "<sample path=\"c.wav\" /><sample path=\"a.wav\" /><sample path=\"b.wav\" />"
                            "<sample path=\"c.wav\" /></sound>\n"
                            "  <sound id=\"5\" name=\"Shared\"><sample path=\"c.wav\" /><sample path=\"c.wav\" /></sound>\n"
                            "  <sound id=\"471\" name=\"Outside\"><sample path=\"c.wav\" /></sound>\n"
                            "  <effect id=\"7\" name=\"Sibling\"><sample path=\"b.wav\" /></effect>\n"
                            "  <sound id=\"8\" name=\"Empty\" />\n"
                            "</sounds>\n");
        g_Manager = m_manager.get();
    }
    // The destructor body runs before the members are destroyed, so the global is cleared while
    // the Manager still exists and never dangles.
    ~SFXManagerTest() override { g_Manager = nullptr; }

    SFXManager& Sfx() { return m_manager->GetSFXManager(); }
    // Dereferences the entry unchecked, so the id must lie inside the table; GetEntry gives null
    // for 471.
    const ZIRK::Sound::SoundInstance& Instance(int id, int sample)
    {
        return Sfx().GetEntry(id)->samples[sample].instance;
    }
    // A failed ASSERT returns only from this helper, so the calling test is marked as failed but
    // carries on.
    void Load()
    {
        ASSERT_TRUE(Sfx().LoadXml((m_dir / "sounds.xml").c_str(), false));
    }
    void AdvanceFrames(int passes)
    {
        for (int i = 0; i < passes; ++i)
            m_manager->Update();
    }

    // Members are destroyed in reverse order: the Manager goes first, then the device, then the
    // directory with the clips.
    TempDir m_dir;
    SoundTestDevice m_device;
    std::unique_ptr<Manager> m_manager = std::make_unique<Manager>();
};

TEST_F(SFXManagerTest, LoadXmlFillsTheTableByIdAndKeepsFiveSamples)
{
    // Capture starts before loading because the complaint about too many samples is written during
    // the load.
    CapturedLog log;
    Load();
    // This is the size of the table, not the number of sounds read; valid ids run from 0 to 470.
    EXPECT_EQ(Sfx().GetEntryCount(), 471);
    // Six elements are listed, but 471 has no slot, which leaves 3, 4, 5, 7 and 8.
    EXPECT_EQ(Sfx().GetLoadCount(), 5);

    const SoundEntry* three = Sfx().GetEntry(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->name, "Three");
    EXPECT_EQ(three->sampleCount, 2);
    EXPECT_EQ(three->samples[1].path, m_dir / "b.wav");
    EXPECT_EQ(three->samples[1].weight, 4);
    EXPECT_TRUE(three->preloaded);
    EXPECT_TRUE(three->samples[0].instance.handle);

    EXPECT_EQ(Sfx().GetEntry(4)->sampleCount, 5);
    const std::string text = log.Text();
    EXPECT_NE(text.find("Sound Effect 4 exceeding max samples."), std::string::npos);
    // The first and last match coincide only if the message was written once.
    EXPECT_EQ(text.find("exceeding max samples"), text.rfind("exceeding max samples"));

    // Every sibling after the first "sound" counts, whatever its name.
    EXPECT_EQ(Sfx().GetEntry(7)->name, "Sibling");
    EXPECT_EQ(Sfx().GetEntry(8)->sampleCount, 0);
    EXPECT_EQ(Sfx().GetEntry(471), nullptr);
    // Effects naming one file share its source.
    EXPECT_EQ(Instance(5, 0).handle.Get(), Instance(5, 1).handle.Get());
    EXPECT_EQ(Instance(3, 0).handle.Get(), Instance(4, 0).handle.Get());
}

TEST_F(SFXManagerTest, AppendedFileTakesTheIdsAfterTheTable)
{
    Load();
    m_dir.WriteFile("mod.xml", "<sounds root=\"" + m_dir.Path() +
                                   "\"><sound id=\"1\" name=\"ModA\"><sample path=\"a.wav\" /></sound>"
                                   "<sound id=\"1\" name=\"ModB\"><sample path=\"b.wav\" /></sound></sounds>");
    // With true, the ids in the file are ignored: both elements say 1, yet they land on 471 and
    // 472 in file order.
    ASSERT_TRUE(Sfx().LoadXml((m_dir / "mod.xml").c_str(), true));
    EXPECT_EQ(Sfx().GetEntryCount(), 473);
    EXPECT_EQ(Sfx().GetEntry(471)->name, "ModA");
    EXPECT_EQ(Sfx().GetEntry(472)->name, "ModB");
    EXPECT_EQ(Sfx().GetEntry(3)->name, "Three");
    // The count covers the latest load alone; a running total would be 5 + 2 = 7.
    EXPECT_EQ(Sfx().GetLoadCount(), 2);

    // A file that cannot be opened returns false and leaves the table as it was, unlike a damaged
    // one, which empties it.
    EXPECT_FALSE(Sfx().LoadXml((m_dir / "absent.xml").c_str(), false));
    EXPECT_EQ(Sfx().GetEntryCount(), 473);
}

TEST_F(SFXManagerTest, DamagedFileIsReportedAndLeavesAnEmptyTable)
{
    Load();
    CapturedLog log;
    m_dir.WriteFile("broken.xml", "<sounds root=\"" + m_dir.Path() +
                                      "\"><sound id=\"2\" name=\"Kept\"><sample path=\"a.wav\" /></sound><sound id=");
    // A parse error still returns true; only the log and the emptied table show it.
    ASSERT_TRUE(Sfx().LoadXml((m_dir / "broken.xml").c_str(), false));
    EXPECT_TRUE(log.Contains("[err] Error when parsing xml file " + (m_dir / "broken.xml")));
    // The unfinished root never reaches the document.
    EXPECT_EQ(Sfx().GetEntryCount(), 471);
    EXPECT_EQ(Sfx().GetEntry(2)->sampleCount, 0);
    // Entry 3 came from the earlier Load, so the damaged file also clears what was there before.
    EXPECT_EQ(Sfx().GetEntry(3)->sampleCount, 0);
}

TEST_F(SFXManagerTest, DeeplyNestedListIsRefusedAndLeavesAnEmptyTable)
{
    Load();
    CapturedLog log;
    // Two million levels overflowed the stack of the recursive parser.
    std::string text = "<sounds><sound id=\"2\">";
    for (int i = 0; i < 2000000; ++i)
        text += "<sample>";
    m_dir.WriteFile("deep.xml", text);
    ASSERT_TRUE(Sfx().LoadXml((m_dir / "deep.xml").c_str(), false));
    EXPECT_TRUE(log.Contains("[err] Error when parsing xml file " + (m_dir / "deep.xml") +
                             " with the following error: elements nested too deeply"));
    EXPECT_EQ(Sfx().GetEntryCount(), SFXManager::kBaseEntries);
    EXPECT_EQ(Sfx().GetEntry(3)->sampleCount, 0);
}

TEST_F(SFXManagerTest, PlayIsThrottledInLogicFrames)
{
    Load();
    Sfx().Play(3, 0.5f, 2, false, 1.0f);
    EXPECT_TRUE(Sfx().IsPlaying(3));
    // Played on frame 0 with a delay of 2, so the next start is allowed on frame 2.
    EXPECT_EQ(Sfx().GetEntry(3)->nextPlayFrame, 2);
    // Stopping does not lift the throttle, which is why the plays below are still refused.
    Sfx().Stop(3);
    EXPECT_FALSE(Sfx().IsPlaying(3));

    // Frames are the Manager's passes halved: passes 1 to 3 fall in frames 0 and 1.
    for (int pass = 1; pass <= 3; ++pass)
    {
        AdvanceFrames(1);
        Sfx().Play(3, 0.9f, 2, false, 1.0f);
        EXPECT_FALSE(Sfx().IsPlaying(3)) << pass;
        // A refused play must not store its volume either, so 0.5 stays and not 0.9.
        EXPECT_FLOAT_EQ(Sfx().GetEntry(3)->volume, 0.5f);
    }
    // The fourth pass reaches frame 4 / 2 = 2, which equals nextPlayFrame and is enough.
    AdvanceFrames(1);
    Sfx().Play(3, 0.9f, 2, false, 1.0f);
    EXPECT_TRUE(Sfx().IsPlaying(3));
    EXPECT_FLOAT_EQ(Sfx().GetEntry(3)->volume, 0.9f);

    // A delay of 0 lets the effect start again on the same frame.
    Sfx().Play(5, 1.0f, 0, false, 1.0f);
    Instance(5, 0).handle->Stop();
    Sfx().Play(5, 1.0f, 0, false, 1.0f);
    EXPECT_TRUE(Sfx().IsPlaying(5));
}

TEST_F(SFXManagerTest, PlayCapsTheVolumeAndUpdateVolumesDoesNot)
{
    Load();
    Sfx().SetVolumeOption(0.3f);
    Sfx().Play(5, 10.0f, 0, false, 1.5f);
    const ZIRK::Sound::SoundHandle& source = Instance(5, 0).handle;
    // 10.0 times the option 0.3 is 3.0, which Play caps at 1.0.
    EXPECT_FLOAT_EQ(source->GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(source->GetPitch(), 1.5f);
    // Applies the stored 10.0 again without the cap, giving 10.0 * 0.3 = 3.0; the next call gives
    // 2.0 * 0.3 = 0.6.
    Sfx().UpdateVolumes();
    EXPECT_FLOAT_EQ(source->GetVolume(), 3.0f);
    Sfx().AdjustVolume(5, 2.0f);
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.6f);
    Sfx().AdjustPitch(5, 0.5f);
    EXPECT_FLOAT_EQ(source->GetPitch(), 0.5f);
    Sfx().SetPan(5, -1.0f);
    EXPECT_FLOAT_EQ(source->GetPan(), -1.0f);
}

TEST_F(SFXManagerTest, AmbientSoundStartsLoopingAdjustsAndStops)
{
    Load();
    Sfx().SetAmbientSound(5, 0.5f, 1.0f);
    EXPECT_TRUE(Sfx().IsPlaying(5));
    EXPECT_TRUE(Instance(5, 0).handle->IsLooping());
    EXPECT_EQ(Sfx().GetEntry(5)->nextPlayFrame, 2);
    EXPECT_FLOAT_EQ(Sfx().GetAmbientSoundVolume(5), 0.5f);

    // The loop is already running, so this only changes its volume and pitch. 0.02 still counts as
    // audible, while 0.01 below stops the effect and reads back as 0.
    Sfx().SetAmbientSound(5, 0.02f, 1.25f);
    EXPECT_TRUE(Sfx().IsPlaying(5));
    EXPECT_FLOAT_EQ(Sfx().GetAmbientSoundVolume(5), 0.02f);
    EXPECT_FLOAT_EQ(Instance(5, 0).handle->GetPitch(), 1.25f);

    Sfx().SetAmbientSound(5, 0.01f, 1.0f);
    EXPECT_FALSE(Sfx().IsPlaying(5));
    EXPECT_FLOAT_EQ(Sfx().GetAmbientSoundVolume(5), 0.0f);
}

TEST_F(SFXManagerTest, StopLoopingSoundsLeavesOneShotsPlaying)
{
    Load();
    Sfx().Play(5, 1.0f, 0, true, 1.0f);
    // Effects 5 and 7 use different files, so stopping the source of one cannot silence the other.
    Sfx().Play(7, 1.0f, 0, false, 1.0f);
    Sfx().StopLoopingSounds();
    EXPECT_FALSE(Sfx().IsPlaying(5));
    EXPECT_TRUE(Sfx().IsPlaying(7));
}

TEST_F(SFXManagerTest, EffectsWithoutSamplesAndIdsOutsideDoNothing)
{
    Load();
    CapturedLog log;
    Sfx().Play(8, 1.0f, 0, false, 1.0f);
    EXPECT_TRUE(log.Contains("[warn] Sound 8 has no samples."));
    EXPECT_FLOAT_EQ(Sfx().GetAmbientSoundVolume(8), 0.0f);
    EXPECT_FALSE(Sfx().IsPlaying(8));
    for (int frame = 0; frame < 100; ++frame)
        Sfx().Play(8, 1.0f, 0, false, 1.0f);
    const std::string text = log.Text();
    const size_t first = text.find("Sound 8 has no samples.");
    EXPECT_EQ(text.find("Sound 8 has no samples.", first + 1), std::string::npos) << "said once per sound";
    Sfx().AdjustVolume(8, 0.7f);
    EXPECT_FLOAT_EQ(Sfx().GetEntry(8)->volume, 0.0f) << "an empty effect keeps no volume";
    // Just below the table, just past its end, and far outside; every call must return without
    // touching an entry.
    for (int id : {-1, 471, 100000})
    {
        Sfx().Play(id, 1.0f, 0, false, 1.0f);
        Sfx().AdjustVolume(id, 0.5f);
        Sfx().AdjustPitch(id, 0.5f);
        Sfx().SetPan(id, 1.0f);
        Sfx().Stop(id);
        EXPECT_FALSE(Sfx().IsPlaying(id));
    }
}

TEST_F(SFXManagerTest, PreloadLoadsAnEntryOnce)
{
    Load();
    CapturedLog log;
    // Loading the list already preloaded entry 3, so this returns early: nothing is logged and the
    // count stays at 5.
    Sfx().Preload(3);
    EXPECT_FALSE(log.Contains("Preload sound 3."));
    EXPECT_EQ(Sfx().GetLoadCount(), 5);
}

} // namespace

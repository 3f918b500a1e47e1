/*
 * Loads the shipped sound and music lists through a real Manager and plays each entry that has a
 * file, so a missing or unreadable one fails here. The file roots and g_Manager are global to the
 * process, so the constructor sets them and the destructor takes them down again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BuildDir.h"
#include "Filesys/FileManager.h"
#include "Filesys/Path.h"
#include "Sound/SoundSourceBase.h"
#include "SoundTestSupport.h"
#include "app/Manager.h"

namespace {

// The sound and music lists shipped in resources/, with the sounds makesounds writes
// beside them in the build folder, read through the resource root as the game does.
class BundledAudioTest : public ::testing::Test
{
protected:
    BundledAudioTest()
    {
        const std::string root = BuildDir() + "/resources/";
        ZIRK::Filesys::AddCasePreservingRoot(root.c_str());
        ZIRK::Filesys::g_FileManager.SetResourceRoot(root.c_str());
        g_Manager = m_manager.get();
    }
    ~BundledAudioTest() override
    {
        // The Manager goes first, while g_Manager and the file roots are still in place. The sound
        // device is a member and outlives this body.
        m_manager.reset();
        g_Manager = nullptr;
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::ClearCasePreservingRoots();
    }

    // Declared before the Manager, so the device exists for as long as the Manager does.
    SoundTestDevice m_device;
    std::unique_ptr<Manager> m_manager = std::make_unique<Manager>();
};

TEST_F(BundledAudioTest, EverySoundEffectLoadsAndPlays)
{
    SFXManager& sfx = m_manager->GetSFXManager();
    ASSERT_TRUE(sfx.LoadXml("sounds.xml", false));
    int effects = 0;
    for (int id = 0; id < sfx.GetEntryCount(); ++id)
    {
        const SoundEntry* entry = sfx.GetEntry(id);
        for (int i = 0; i < entry->sampleCount; ++i)
            EXPECT_GT(entry->samples[i].instance.handle->GetBufferSize(), 0u) << entry->samples[i].path;
        // An id without samples is not counted, which keeps the total comparable with
        // GetLoadCount.
        if (entry->sampleCount == 0)
            continue;
        ++effects;
        sfx.Play(id, 1.0f, 0, false, 1.0f);
        EXPECT_TRUE(sfx.IsPlaying(id)) << entry->name;
        // Each stops again, so that a long list never runs out of voices.
        sfx.Stop(id);
    }
    EXPECT_EQ(effects, sfx.GetLoadCount());
    // An empty list would pass everything above, so a minimum is asked for.
    EXPECT_GE(effects, 3);
}

TEST_F(BundledAudioTest, EveryMusicTrackPlays)
{
    Music& music = m_manager->GetMusic();
    ASSERT_TRUE(music.LoadXml("music.xml", false));
    int tracks = 0;
    for (int id = 1; id < music.GetTrackCount(); ++id)
    {
        // Play leaves the music alone for a track without a path, so the checks below would look
        // at the track before it.
        if (music.GetTrack(id).path.empty())
            continue;
        ++tracks;
        music.Play(id);
        const MusicChannel& channel = music.GetChannel(music.GetCurrentChannel());
        ASSERT_TRUE(channel.instance.handle) << music.GetTrack(id).name;
        EXPECT_TRUE(channel.instance.handle->IsPlaying()) << music.GetTrack(id).name;
        // A track with an intro streams that first and holds its body as the queued path. Without
        // an intro nothing is queued.
        EXPECT_EQ(channel.instance.handle->HasQueuedPath(), !music.GetTrack(id).intro.empty());
    }
    EXPECT_GE(tracks, 2);
}

} // namespace

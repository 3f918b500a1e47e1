/*
 * Runs Lua scripts that play sounds and music, then checks them from two sides: the string Run
 * gives back and the state of the C++ managers the scripts reached. Run gives an empty string for
 * a script that returns nothing and the error message for one that fails. m_script is declared
 * after m_world, so it is destroyed first, while the managers still exist.
 */
#include <gtest/gtest.h>

#include <string>

#include "MusicTable.h"
#include "PlayWorld.h"
#include "ScriptEngine.h"
#include "TempDir.h"
#include "audio/Music.h"
#include "audio/SFXManager.h"

namespace {

// The manager of a headless run with numbered music tracks and one sound whose sample is never
// played: the sound's entry shows when it last started and at what volume.
class LuaSoundApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadNumberedTracks(GetMusic(), 6));
        m_files.WriteFile("s.wav", "not read");
        m_files.WriteFile("sounds.xml", "<sounds root=\"" + m_files.Path() +
                                            "\"><sound id=\"36\"><sample path=\"s.wav\" /></sound></sounds>\n");
        ASSERT_TRUE(GetSounds().LoadXml((m_files.Path() + "/sounds.xml").c_str(), false));
        // The address is handed over, so a test moves the sound clock by assigning m_soundFrame.
        GetSounds().SetFrameCounter(&m_soundFrame);
    }
    std::string Run(const std::string& text) { return m_script.Run(text); }
    Music& GetMusic() { return m_world.GetManager().GetMusic(); }
    SFXManager& GetSounds() { return m_world.GetManager().GetSFXManager(); }

    TempDir m_files;
    PlayWorld m_world;
    ScriptEngine m_script;
    int m_soundFrame = 100;
};

TEST_F(LuaSoundApiTest, ScriptsPlayAndAdjustSoundEffects)
{
    EXPECT_EQ(Run("SFXManager():Play(36, 0.5, 4, false, 1.0)"), "");
    // The counter counts two per logic frame: frame 50, and four frames of delay.
    EXPECT_EQ(GetSounds().GetEntry(36)->nextPlayFrame, 54);
    EXPECT_EQ(GetSounds().GetEntry(36)->volume, 0.5f);
    // Counter 102 is logic frame 51, still before 54, so the second Play must not replace the
    // volume 0.5 with 0.9.
    m_soundFrame = 102;
    Run("SFXManager():Play(36, 0.9, 4, false, 1.0)");
    EXPECT_EQ(GetSounds().GetEntry(36)->volume, 0.5f) << "within the delay the sound does not start again";
    EXPECT_EQ(Run("return tostring(SFXManager():IsPlaying(36)) .. SFXManager():GetAmbientSoundVolume(36)"),
              "false0.0")
        << "its sample never played";
    EXPECT_NE(Run("SFXManager():Play(36)").find("number expected"), std::string::npos) << "the volume is required";
}

TEST_F(LuaSoundApiTest, ScriptsChooseAndQueueMusic)
{
    // The cases share one Music and run in order, so each starts from what the one before left.
    const struct
    {
        const char* script;
        const char* result;
    } cases[] = {
        {"MusicManager():Play(3, 1.0) return MusicManager():GetCurrentMusicID()", "3"},
        {"MusicManager():Queue(5) return MusicManager():GetQueuedMusicID()", "5"},
        {"MusicManager():Crossfade(2) return MusicManager():GetCurrentMusicID()", "2"},
        {"MusicManager():Disable() local off = MusicManager():IsEnabled() MusicManager():Enable() "
         "return tostring(off) .. tostring(MusicManager():IsEnabled())",
         "falsetrue"},
        {"MusicManager():EnableLayer() local on = MusicManager():IsLayerEnabled() MusicManager():DisableLayer() "
         "return tostring(on) .. tostring(MusicManager():IsLayerEnabled())",
         "truefalse"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.script), c.result) << c.script;
    // Crossfade(2) was the last call to choose a track; the enable and layer toggles after it must
    // leave that track current.
    EXPECT_EQ(GetMusic().GetCurrentMusicID(), 2);
}

} // namespace

#pragma once

#include <cstdint>
#include <string>

#include <GLFW/glfw3.h>

#include "../animation/AnimationTestSupport.h"
#include "../app/ManagerTestSupport.h"
#include "Input/Manager.h"
#include "Platform/Clock.h"
#include "Video/TheoraVideoManager.h"
#include "VideoPictures.h"

// The wall clock the cutscenes read, moved by the tests.
inline uint32_t g_cutsceneClock = 1000;
inline uint32_t ReadCutsceneClock()
{
    return g_cutsceneClock;
}

// A started Manager on a working folder of resources the test writes, with the clock in the
// test's hands.
class CutsceneFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_cutsceneClock = 1000;
        ZIRK::Platform::SetMillisecondClock(&ReadCutsceneClock);
        m_manager = &m_fixture.Start();
    }
    void TearDown() override { ZIRK::Platform::SetMillisecondClock(nullptr); }

    void Write(const std::string& name, const std::string& text) { m_fixture.WriteResource("resources/" + name, text); }

    // An animation "Scene" of frames frames over layers layers, not looping, sized 320 by 180.
    static std::string SceneAnm2(int frames, int layers)
    {
        std::string tracks;
        for (int layer = 0; layer < layers; ++layer)
            tracks += anm2::LayerTrack(layer, anm2::LayerFrame("Delay=\"" + std::to_string(frames) + "\""));
        return anm2::Document(anm2::Content(layers, {"FadeGuide"}, {}),
                              anm2::AnimationXml("Scene", frames, false, anm2::Frame("Delay=\"" +
                                                 std::to_string(frames) + "\""), tracks,
                                                 anm2::NullTrack(0, anm2::Frame("Delay=\"" + std::to_string(frames) +
                                                                                "\""))),
                              "Scene");
    }

    // A video of frames solid frames, 32 by 32 at 15 a second, with no sound.
    static std::string SmallVideo(int frames)
    {
        VideoSpec spec;
        spec.width = 32;
        spec.height = 32;
        spec.framesPerSecond = 15;
        return EncodePatternVideo(spec, frames, 0.0f);
    }

    // One pass of the main loop's cutscene side: the clock, the video player, the cutscene's
    // update and its drawing (drawing takes the video frames).
    void Step(uint32_t milliseconds = 33)
    {
        g_cutsceneClock += milliseconds;
        g_TheoraVideoManager.update(static_cast<float>(milliseconds) / 1000.0f);
        ZIRK::Input::g_InputManager.Update();
        Player().Update();
        Player().Render();
    }
    void PressSkip()
    {
        ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_SPACE, GLFW_PRESS);
        ZIRK::Input::g_InputManager.Update();
        Player().Update();
        ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_SPACE, GLFW_RELEASE);
    }
    CutscenePlayer& Player() { return m_manager->GetCutscenePlayer(); }

    ManagerFixture m_fixture;
    Manager* m_manager = nullptr;
};

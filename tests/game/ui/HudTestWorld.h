#pragma once

#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "GoldenFile.h"
#include "Graphics/PC/Manager.h"
#include "HeadlessContentTest.h"
#include "PlayWorld.h"
#include "ui/HUD.h"
#include "ui/HudDrawLog.h"

// A headless run over the built content with the HUD's sprites loaded and its offset option at
// 1, so the HUD sits at its base positions; draws are read through the HUD's draw log.
class HudTest : public HeadlessContentTest
{
protected:
    void SetUp() override
    {
        HeadlessContentTest::SetUp();
        if (SetUpStopped())
            return;
        m_world = std::make_unique<PlayWorld>();
        m_world->GetManager().GetOptions().HudOffset = 1.0f;
        m_world->GetGame().SetFrameCount(1);
    }
    void TearDown() override
    {
        HudDrawLog::Attach(nullptr);
        m_world.reset();
        HeadlessContentTest::TearDown();
    }

    Game& GetGame() { return m_world->GetGame(); }
    HUD& Hud() { return m_world->GetGame().GetHUD(); }
    Entity_Player& Player() { return m_world->Player; }
    // The run as the game hands it to the HUD this step.
    HudFrame Facts() { return m_world->GetGame().MakeHudFrame(); }

    // What draw() asks of the graphics layer, one line a draw.
    template <typename Draw>
    static std::string Record(Draw draw)
    {
        HudDrawLog log;
        HudDrawLog::Attach(&log);
        draw();
        HudDrawLog::Attach(nullptr);
        return log.Text;
    }

    // Allocations of one HUD step and frame, after three that let the image batches grow to
    // the room they keep.
    uint64_t AllocationsOfAStepAndAFrame(const HudFrame& facts)
    {
        for (int i = 0; i < 3; ++i)
            StepAndDraw(facts);
        AllocationCounter::Start();
        StepAndDraw(facts);
        return AllocationCounter::Stop();
    }
    void StepAndDraw(const HudFrame& facts)
    {
        Hud().Update(facts);
        Hud().Render(facts);
        ZIRK::Graphics::g_GraphicsManager.Present();
    }

    static void ExpectGolden(const std::string& name, const std::string& draws)
    {
        std::string message;
        EXPECT_TRUE(GoldenFile("hud/" + name + ".draws").Matches(draws, message)) << message;
    }

    std::unique_ptr<PlayWorld> m_world;
};

/*
 * These tests cover what a Game creates, loads and resets by itself, using the bundled resources
 * and an entity configuration that starts out empty. Constructing the game fills the global screen
 * surfaces and destroying it empties them. Load preloads shared images into the animation cache,
 * and Reload fills the list of playable characters.
 */
#include <gtest/gtest.h>

#include <memory>

#include "BuildDir.h"
#include "Filesys/FileManager.h"
#include "Graphics/DisplayValues.h"
#include "Graphics/ImageBase.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/RenderSurfaces.h"
#include "Sound/SoundSourceBase.h"
#include "app/Game.h"
#include "animation/AnmCache.h"
#include "app/Manager.h"
#include "entity/EntityConfig.h"

namespace {

using namespace ZIRK::Graphics;

// The bundled resource tree and an installed, empty entity configuration store.
class GameMembersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
        SetEntityConfig(&m_config);
    }
    void TearDown() override
    {
        // As the game's shutdown does: the preloaded images go before the engine.
        g_AnmCache.Shutdown();
        // The configuration belongs to the fixture, so the global must let go of it before the
        // fixture is destroyed.
        SetEntityConfig(nullptr);
        ZIRK::Filesys::g_FileManager.Clear();
    }

    EntityConfig m_config;
};

TEST_F(GameMembersTest, TheGameOwnsTheScreenSurfacesForItsLife)
{
    // The array holds the addresses of the global handles, not their images, so one list serves
    // both while the game lives and after it is gone.
    const ProceduralImageHandle* const surfaces[] = {&g_PixelationSurface, &g_BloomSurface, &g_OldTVSurface,
                                                     &g_HallucinationSurface, &g_HallucinationSnapshot};
    for (const bool bloom : {false, true})
    {
        SCOPED_TRACE(bloom ? "bloom on" : "bloom off");
        Manager manager;
        // The option and g_Manager have to be set before the game is built, because the
        // constructor decides there whether to create the bloom surface.
        manager.GetOptions().EnableBloom = bloom ? 1 : 0;
        g_Manager = &manager;
        auto game = std::make_unique<Game>();
        for (const ProceduralImageHandle* surface : surfaces)
        {
            if (surface == &g_BloomSurface && !bloom)
            {
                EXPECT_EQ(surface->Get(), nullptr);
                continue;
            }
            ASSERT_NE(surface->Get(), nullptr);
            EXPECT_EQ((*surface)->GetWidth(), RenderTargetWidth);
            EXPECT_EQ((*surface)->GetHeight(), RenderTargetHeight);
        }
        // Equal addresses mean that the Level sits at offset 0 within the Game. The casts to void*
        // let two unrelated pointer types be compared.
        EXPECT_EQ(static_cast<void*>(&game->GetLevel()), static_cast<void*>(game.get())) << "the floor comes first";
        game.reset();
        for (const ProceduralImageHandle* surface : surfaces)
            EXPECT_EQ(surface->Get(), nullptr);
        g_Manager = nullptr;
    }
}

TEST_F(GameMembersTest, LoadingTwiceKeepsTheOneRepeatingClickerImage)
{
    Game game;
    game.Load();
    const ImageHandle first = game.GetClickerImage();
    ASSERT_NE(first.Get(), nullptr) << "the bundled book tile";
    EXPECT_EQ(first->GetWrapS(), 0) << "repeats";
    EXPECT_EQ(first->GetWrapT(), 0);
    game.Load();
    // The same pointer means that the second Load kept the first image and did not make another.
    EXPECT_EQ(game.GetClickerImage().Get(), first.Get());
}

TEST_F(GameMembersTest, LoadingPreloadsTheGroupsEveryRunNeeds)
{
    // The cache is global, so it is emptied first; otherwise images from an earlier test could
    // pass for ones loaded here.
    g_AnmCache.Shutdown();
    Game game;
    game.Load();
    for (const char* image : {"gfx/shared/shadow.png", "gfx/monsters/fly.png", "gfx/pickups/coin.png"})
        EXPECT_TRUE(g_AnmCache.HasImage(image)) << image;
    EXPECT_FALSE(g_AnmCache.HasImage("gfx/tears/tear.png")) << "the players' tears load with the players";
}

TEST_F(GameMembersTest, ReloadingReadsThePlayableCharactersAgain)
{
    Game game;
    game.Load();
    // Load leaves the character list empty, so the 18 entries found below must come from Reload.
    ASSERT_TRUE(m_config.Players.empty());
    game.Reload();
    ASSERT_EQ(m_config.Players.size(), 18u);
    EXPECT_EQ(m_config.Players[0].Name, "Drifter");
    EXPECT_EQ(m_config.Players[2].Name, "Warden");
}

TEST_F(GameMembersTest, TheVictoryLapOfferStartsWithoutAnAnswer)
{
    Game game;
    YesNoPrompt& prompt = game.GetYesNoPrompt();
    // An old answer and selection are put in first, so the zeros below show that opening the
    // prompt clears both. A leftover yes would otherwise count as the player's reply.
    prompt.Answer = YesNoPrompt::kAnswerYes;
    prompt.Selection = 1;
    game.ShowVictoryLapPrompt();
    EXPECT_EQ(prompt.Answer, 0);
    EXPECT_EQ(prompt.Selection, 0);
}

} // namespace

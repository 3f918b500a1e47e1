/*
 * Runs the program with two small mods and checks which of their characters and cards are drawn
 * from mod sprites in menus, portraits, card fronts and the player's hands. The fixture writes the
 * mods and a minimal set of bundled files, starts the manager, and then attaches a draw log in
 * which mod drawings appear as lines of text. The tests call the mod manager directly or go
 * through the player and the character wheel, and two of them disable a mod and reload. The mod
 * manager, the mod path and the log attachment are global, so TearDown has to reset them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../app/ManagerTestSupport.h"
#include "animation/ANM2.h"
#include "app/ModProgramHost.h"
#include "mods/ModDrawLog.h"
#include "mods/ModManager.h"
#include "entity/CardFronts.h"
#include "entity/EntityConfig.h"
#include "player/Entity_Player.h"

namespace {

using ZIRK::Math::Vector2;

std::string Metadata(const std::string& name)
{
    return "<metadata><name>" + name + "</name><version>1</version></metadata>";
}

// A one-layer sprite holding one single-frame animation per name.
std::string Sprite(const std::vector<std::string>& animations)
{
    // The same placement serves the root frame and the layer frame; the layer frame adds its
    // pivot, size and crop behind it.
    const std::string frame = "XPosition=\"0\" YPosition=\"0\" Delay=\"1\" Visible=\"true\" XScale=\"100\" "
                              "YScale=\"100\" Rotation=\"0\" Interpolated=\"false\"";
    // The first name becomes the default animation, so the list must hold at least one name.
    std::string text = "<AnimatedActor><Content><Spritesheets><Spritesheet Id=\"0\" Path=\"sheet.png\"/>"
                       "</Spritesheets><Layers><Layer Id=\"0\" Name=\"face\" SpritesheetId=\"0\"/></Layers>"
                       "<Nulls/><Events/></Content><Animations DefaultAnimation=\"" +
                       animations.front() + "\">";
    for (const std::string& name : animations)
        text += "<Animation Name=\"" + name + "\" FrameNum=\"1\" Loop=\"false\"><RootAnimation><Frame " + frame +
                "/></RootAnimation><LayerAnimations><LayerAnimation LayerId=\"0\" Visible=\"true\"><Frame " + frame +
                " XPivot=\"0\" YPivot=\"0\" Width=\"16\" Height=\"16\" XCrop=\"0\" YCrop=\"0\"/></LayerAnimation>"
                "</LayerAnimations><NullAnimations/><Triggers/></Animation>";
    return text + "</Animations></AnimatedActor>";
}

std::string Player(const std::string& name)
{
    return "<players><player name=\"" + name + "\" skin=\"skin.png\" hp=\"2\" /></players>";
}

// Two mods beside the bundled content: the first adds player type 18 and cards 55 and 56 with
// their sprites; the second adds player type 19 with two of its three sprites, and a card-front
// file that does not read.
class ModGraphicsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The path, the host and the mod files are set up before Start(), which brings the mods in
        // along with the bundled content.
        std::snprintf(ModDataPath, sizeof(ModDataPath), "%s", m_mods.Path().c_str());
        ModManager::InstallProgramHost(&m_host);
        m_mods.WriteFile("alpha/metadata.xml", Metadata("Alpha"));
        m_mods.WriteFile("alpha/content/players.xml", Player("Wanderer"));
        m_mods.WriteFile("alpha/content/pocketitems.xml",
                         "<pocketitems><card id=\"1\" name=\"Ember Card\" description=\"warm\" hud=\"Ember\" />"
                         "<card id=\"2\" name=\"Frost Card\" description=\"cold\" hud=\"Frost\" /></pocketitems>");
        // The file layer folds the names inside a mod's folder to lower case, as the game's own.
        for (const char* file : {"charactermenu", "characterportraits", "death screen"})
            m_mods.WriteFile(std::string("alpha/content/gfx/") + file + ".anm2", Sprite({"Wanderer", "Drifter"}));
        // There is no animation for Ember Card, so card 55 has no front. The Lamp is a bundled
        // card's name, put here to show that a matching name alone does not make a mod draw it.
        m_mods.WriteFile("alpha/content/gfx/ui_cardfronts.anm2", Sprite({"Sparkle", "Frost Card", "The Lamp"}));
        m_mods.WriteFile("beta/metadata.xml", Metadata("Beta"));
        m_mods.WriteFile("beta/content/players.xml", Player("Pilgrim"));
        // Only the menu and portrait sprites are written. Without a death screen the set is
        // incomplete, and type 19 draws nothing.
        m_mods.WriteFile("beta/content/gfx/charactermenu.anm2", Sprite({"Pilgrim"}));
        m_mods.WriteFile("beta/content/gfx/characterportraits.anm2", Sprite({"Pilgrim"}));
        // The elements are left open, so the XML cannot be parsed.
        m_mods.WriteFile("beta/content/gfx/ui_cardfronts.anm2", "<AnimatedActor><Content>");
        // Types 0 to 17 are bundled, which makes 18 the first added number. Type 0 is named
        // Drifter, a name the first mod's sprites animate too.
        std::string players = "<players>";
        for (int id = 0; id < 18; ++id)
            players += "<player id=\"" + std::to_string(id) + "\" name=\"" + (id == 0 ? "Drifter" : "Base" + std::to_string(id)) +
                       "\" skin=\"skin.png\" hp=\"2\" />";
        m_fixture.WriteResource("resources/players.xml", players + "</players>");
        m_fixture.WriteResource("resources/pocketitems.xml",
                                "<pocketitems><card id=\"10\" name=\"The Lamp\" hud=\"Card10\" /></pocketitems>");
        m_fixture.Start();
        ModDrawLog::Attach(&m_draws);
    }
    void TearDown() override
    {
        // The log goes first, so that nothing drawn during shutdown is written to it. The host is
        // a member of this fixture and the manager is global, so its pointer is cleared before the
        // host is destroyed.
        ModDrawLog::Attach(nullptr);
        m_fixture.Stop();
        g_ModManager.ClearMods();
        ModManager::InstallProgramHost(nullptr);
        ModDataPath[0] = '\0';
    }

    ManagerFixture m_fixture;
    ModProgramHost m_host;
    TempDir m_mods;
    ModDrawLog m_draws;
};

// The same two mods with the menus shown.
class ModCharacterMenuTest : public ModGraphicsTest
{
protected:
    void SetUp() override
    {
        ModGraphicsTest::SetUp();
        // The request is carried out by the following Update(), and the menu manager is checked
        // only after it.
        g_Manager->RequestMenu(Manager::kTitleScreen, ZIRK::Graphics::Color(0.0f, 0.0f, 0.0f, 1.0f));
        g_Manager->Update();
        ASSERT_NE(g_MenuManager, nullptr);
    }
};

TEST_F(ModGraphicsTest, AddedCharactersAndCardsDrawFromTheirModsSpritesAndNothingElseDoes)
{
    // 18 bundled types and one from each mod.
    ASSERT_EQ(GetEntityConfig()->Players.size(), 20u) << m_fixture.log.Text();
    g_ModManager.RenderCharacterMenuSprite(18, Vector2(10.0f, 20.0f));
    g_ModManager.RenderCharacterPortrait(18, Vector2(30.0f, 40.0f), ColorMod(), 0.5f);
    g_ModManager.RenderDeathPortrait(18, Vector2(50.0f, 60.0f));
    g_ModManager.RenderCardFront(56, Vector2(70.0f, 80.0f));
    // A type without all three sprites, a bundled type the sprite animates, a bundled card it
    // animates, and an added card it does not: none draws.
    for (int32_t type : {19, 0})
    {
        g_ModManager.RenderCharacterMenuSprite(type, Vector2());
        g_ModManager.RenderCharacterPortrait(type, Vector2(), ColorMod(), 1.0f);
        g_ModManager.RenderDeathPortrait(type, Vector2());
    }
    // Card 55 has no animation in the sprite, 10 is bundled though the sprite animates its name,
    // and 57 is one past the last added card.
    for (int32_t card : {55, 10, 57})
        g_ModManager.RenderCardFront(card, Vector2());
    EXPECT_EQ(m_draws.Text, "character menu Wanderer at 10.0,20.0\n"
                            "character portrait Wanderer at 30.0,40.0\n"
                            "death portrait Wanderer at 50.0,60.0\n"
                            "card front Frost Card at 70.0,80.0\n");
    // Types 19 and 0 are valid numbers that merely have no mod sprite, so passing them over must
    // not count as a range error.
    EXPECT_FALSE(m_fixture.log.Contains("PlayerID out of bounds"));
    // With 20 types the last valid number is 19, so 20 and -1 test the two ends of the range.
    g_ModManager.RenderCharacterMenuSprite(20, Vector2());
    g_ModManager.RenderDeathPortrait(-1, Vector2());
    EXPECT_TRUE(m_fixture.log.Contains("[ASSERT] - PlayerID out of bounds"));
    // The log shows the name in the spelling the manager asks for, while the file on disk is in
    // lower case.
    EXPECT_TRUE(m_fixture.log.Contains(m_mods.Path() + "beta/content/gfx/ui_CardFronts.anm2 could not be read"))
        << m_fixture.log.Text();
    EXPECT_FALSE(m_fixture.log.Contains("beta/content/gfx/Death Screen.anm2 could not be read"))
        << "a character set with a sprite missing is passed over without reading any of it";
}

TEST_F(ModGraphicsTest, AReloadDropsTheSpritesOfTheTypesAndCardsTheOldModSetNumbered)
{
    // A disable.it file in a mod's folder keeps the mod out of the next scan, so the numbers given
    // to the first mod's content become free.
    m_mods.WriteFile("alpha/disable.it", "");
    g_ModManager.ReloadMods();
    // Type 18 is now the second mod's character, which has no sprites of its own.
    ASSERT_EQ(GetEntityConfig()->Players[18].Name, "Pilgrim");
    g_ModManager.RenderCharacterMenuSprite(18, Vector2());
    g_ModManager.RenderDeathPortrait(18, Vector2());
    EXPECT_EQ(m_draws.Text, "");
    ANM2 held;
    // Card 56 came from the disabled mod. Setup has to refuse it and leave the sprite unloaded
    // instead of using the old front.
    EXPECT_FALSE(ModCardFronts().Setup(56, held));
    EXPECT_FALSE(held.Loaded);
}

TEST_F(ModGraphicsTest, AnAddedCardsHeldSpriteSparklesWithItsFront)
{
    ANM2 held;
    // Refused because the mod has a card-front sprite but no animation named after this card.
    EXPECT_FALSE(ModCardFronts().Setup(55, held));
    EXPECT_FALSE(held.Loaded);
    EXPECT_FALSE(ModCardFronts().Setup(10, held));
    ASSERT_TRUE(ModCardFronts().Setup(56, held));
    EXPECT_EQ(held.GetFilename(), m_mods.Path() + "alpha/content/gfx/ui_CardFronts.anm2");
    // The held sprite plays two animations at once: the sparkle as the main one and the card's own
    // front as the overlay.
    EXPECT_TRUE(held.IsPlaying("Sparkle"));
    EXPECT_TRUE(held.IsOverlayPlaying("Frost Card"));
}

TEST_F(ModGraphicsTest, APlayerHoldsUpAnAddedCardWithItsModsFrontAndNothingForACardWithoutOne)
{
    Entity_Player player;
    player.Look.AnimateCard(56, "UseItem");
    EXPECT_EQ(player.Look.HeldItemSprite.GetFilename(), m_mods.Path() + "alpha/content/gfx/ui_CardFronts.anm2");
    EXPECT_TRUE(player.Look.HeldItemSprite.IsPlaying("Sparkle"));
    EXPECT_TRUE(player.Look.HeldItemSprite.IsOverlayPlaying("Frost Card"));
    // Card 55 has no front, so the sprite loaded for card 56 must be cleared and not kept.
    player.Look.AnimateCard(55, "UseItem");
    EXPECT_FALSE(player.Look.HeldItemSprite.Loaded) << "the last card's front stays in hand";
}

TEST_F(ModCharacterMenuTest, TheCharacterWheelDrawsAddedCharactersThroughTheirMod)
{
    CharacterMenu& menu = g_MenuManager->Character;
    ASSERT_EQ(menu.ModdedCount, 2);
    // This position shows the first added character, as the expectations below tell by finding
    // Wanderer and not Pilgrim.
    menu.Selected = 16;
    menu.Render();
    const std::string draws = m_draws.Text;
    // Position 0 means that the menu sprite is the first thing in the log.
    EXPECT_EQ(draws.find("character menu Wanderer at"), 0u) << draws;
    EXPECT_NE(draws.find("character portrait Wanderer at"), std::string::npos) << draws;
    EXPECT_EQ(draws.find("Pilgrim"), std::string::npos) << draws;
}

TEST_F(ModCharacterMenuTest, ReloadingModsRefreshesTheCharacterWheel)
{
    m_mods.WriteFile("beta/disable.it", "");
    // 17 is the place after the first added character, and it is no longer filled once the second
    // mod is gone.
    g_MenuManager->Character.Selected = 17;
    g_ModManager.ReloadMods();
    EXPECT_EQ(g_MenuManager->Character.ModdedCount, 1);
    // The selection moves to 1 and does not stay on a place the shorter wheel lacks.
    EXPECT_EQ(g_MenuManager->Character.Selected, 1);
}

} // namespace

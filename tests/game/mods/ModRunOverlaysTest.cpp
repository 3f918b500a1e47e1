/*
 * Checks two places in a running game where a mod's sprite stands in for the game's: the pocket
 * card front in the HUD and the character portrait on the death screen. SetUp adds one character
 * and one card to the bundled content, loads the mod's sprites and attaches a draw log. Each test
 * draws once with the mod's entry and once with one of the game's own, so it also shows that the
 * log stays empty for the latter.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../ui/HudTestWorld.h"
#include "TempDir.h"
#include "app/GameOverlayHost.h"
#include "entity/EntityConfig.h"
#include "mods/ModDrawLog.h"
#include "mods/ModManager.h"

namespace {

// A one-layer sprite with one single-frame animation.
std::string Sprite(const std::string& animation)
{
    // The animation carries the name of the character or card it belongs to, as that is how the
    // mod manager finds it.
    return "<AnimatedActor><Content><Spritesheets><Spritesheet Id=\"0\" Path=\"mod.png\"/></Spritesheets>"
           "<Layers><Layer Id=\"0\" Name=\"face\" SpritesheetId=\"0\"/></Layers><Nulls/><Events/></Content>"
           "<Animations DefaultAnimation=\"" +
           animation + "\"><Animation Name=\"" + animation +
           "\" FrameNum=\"1\" Loop=\"false\"><RootAnimation/><LayerAnimations/><NullAnimations/><Triggers/>"
           "</Animation></Animations></AnimatedActor>";
}

// A run over the bundled content with one mod's character (type 18) and card (55) added, as the
// mod manager adds them: content first, then the mod's graphics.
class ModRunOverlaysTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        if (SetUpStopped())
            return;
        m_world->GetManager().LoadContent();
        m_mod.WriteFile("content/players.xml", "<players><player name=\"Wanderer\" skin=\"skin.png\" hp=\"2\" /></players>");
        m_mod.WriteFile("content/pocketitems.xml",
                        "<pocketitems><card id=\"1\" name=\"Moss Card\" description=\"green\" hud=\"Moss\" /></pocketitems>");
        for (const char* file : {"charactermenu", "characterportraits", "death screen"})
            m_mod.WriteFile(std::string("content/gfx/") + file + ".anm2", Sprite("Wanderer"));
        m_mod.WriteFile("content/gfx/ui_cardfronts.anm2", Sprite("Moss Card"));
        ASSERT_TRUE(PlayerConfig::Load((m_mod.Path() + "content/players.xml").c_str(), true));
        ItemConfig& items = m_world->GetManager().GetItemConfig();
        ASSERT_TRUE(items.LoadPocketItems((m_mod.Path() + "content/pocketitems.xml").c_str(), true));
        // 18 bundled characters and the added one, which makes its number 18.
        ASSERT_EQ(GetEntityConfig()->Players.size(), 19u);
        // The added card is the last of 56 entries, so its number is 55.
        ASSERT_EQ(items.GetCards().size(), 56u);
        g_ModManager.LoadModGraphics(m_mod.Path() + "content/gfx/");
        // Attached last, so the log holds only what a test draws.
        ModDrawLog::Attach(&m_mods);
    }
    void TearDown() override
    {
        // The log is a member of this fixture, so it is detached before the world is taken down.
        ModDrawLog::Attach(nullptr);
        HudTest::TearDown();
    }
    // Builds a line in the log's own format, with one decimal: At("card front Moss Card", 10, 20)
    // gives 'card front Moss Card at 10.0,20.0' and a line break.
    static std::string At(const char* what, float x, float y)
    {
        char line[96];
        std::snprintf(line, sizeof(line), "%s at %.1f,%.1f\n", what, x, y);
        return line;
    }

    TempDir m_mod;
    ModDrawLog m_mods;
};

TEST_F(ModRunOverlaysTest, AnAddedCardsFrontIsDrawnByItsModWhereTheGamesFrontsGo)
{
    Player().Pocket.AddCard(Player(), 55);
    // The HUD is updated once with the new card in the pocket before it is drawn.
    Hud().Update(Facts());
    const std::string hud = Record([this] { Hud().Render(Facts()); });
    const float w = ZIRK::Graphics::ScreenWidth;
    const float h = ZIRK::Graphics::ScreenHeight;
    EXPECT_EQ(m_mods.Text, At("card front Moss Card", w - 31.0f, h - 18.0f));
    EXPECT_EQ(hud.find("pocket front"), std::string::npos) << hud;
    EXPECT_EQ(hud.find("pocket Cards"), std::string::npos) << hud;

    // A card of the game's own keeps its own front.
    m_mods.Text.clear();
    // The slot is overwritten in place and drawn without another Update, so Render has to choose
    // between mod and game front by the card it finds there.
    Player().Pocket.PocketItems[0] = {10, true};
    const std::string own = Record([this] { Hud().Render(Facts()); });
    EXPECT_EQ(m_mods.Text, "");
    EXPECT_NE(own.find("pocket front Card10"), std::string::npos) << own;
}

TEST_F(ModRunOverlaysTest, TheDeathScreenShowsAnAddedCharacterThroughItsMod)
{
    GameOverlayHost::Install();
    DeathScreen& screen = GetGame().GetDeathScreen();
    // The state is set directly, so the screen can be drawn at once without a death being played
    // out.
    screen.State = DeathScreen::kStateShown;
    // The portrait is expected 16 to the right of and 16 below the middle of the screen.
    const float x = ZIRK::Graphics::ScreenWidth / 2.0f + 16.0f;
    const float y = ZIRK::Graphics::ScreenHeight / 2.0f + 16.0f;
    // A bundled character comes first, so the empty log shows that the line found later is due to
    // the change of type alone.
    Player().PlayerType = 0;
    screen.Render();
    EXPECT_EQ(m_mods.Text, "");
    Player().PlayerType = 18;
    screen.Render();
    EXPECT_EQ(m_mods.Text, At("death portrait Wanderer", x, y));
}

} // namespace

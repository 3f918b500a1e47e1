/*
 * Checks that the HUD hands the drawing of a mod's card in the pocket slot over to the mod manager
 * and draws no card front of its own. SetUp loads the bundled content, adds one card from a
 * temporary mod folder and then loads that folder's sprites. The test gives the player the card
 * and compares two records: the mod draw log and the HUD's own drawing.
 */
#include <gtest/gtest.h>

#include <string>

#include "../ui/HudTestWorld.h"
#include "TempDir.h"
#include "mods/ModDrawLog.h"
#include "mods/ModManager.h"

namespace {

// The HUD's first pocket slot with a card a mod added after the game's 54: its front comes from
// the mod's card-front sprite, where the game's own cards draw theirs.
class ModCardFrontHudTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so this one has to
        // stop by itself.
        if (SetUpStopped())
            return;
        // The bundled cards must be in place first, because the added card takes the number after
        // them.
        m_world->GetManager().LoadContent();
        m_mod.WriteFile("content/pocketitems.xml",
                        "<pocketitems><card id=\"1\" name=\"Moss Card\" description=\"green\" hud=\"Moss\" /></pocketitems>");
        m_mod.WriteFile("content/gfx/ui_cardfronts.anm2",
                        "<AnimatedActor><Content><Spritesheets><Spritesheet Id=\"0\" Path=\"fronts.png\"/></Spritesheets>"
                        "<Layers><Layer Id=\"0\" Name=\"front\" SpritesheetId=\"0\"/></Layers><Nulls/><Events/></Content>"
                        "<Animations DefaultAnimation=\"Moss Card\"><Animation Name=\"Moss Card\" FrameNum=\"1\" "
                        "Loop=\"false\"><RootAnimation/><LayerAnimations/><NullAnimations/><Triggers/></Animation>"
                        "</Animations></AnimatedActor>");
        ItemConfig& items = m_world->GetManager().GetItemConfig();
        ASSERT_TRUE(items.LoadPocketItems((m_mod.Path() + "content/pocketitems.xml").c_str(), true));
        // The added card is the last in the list, so with 56 entries its number is 55.
        m_card = static_cast<int32_t>(items.GetCards().size()) - 1;
        g_ModManager.LoadModGraphics(m_mod.Path() + "content/gfx/");
    }

    TempDir m_mod;
    int32_t m_card = 0;
};

TEST_F(ModCardFrontHudTest, AnAddedCardsFrontIsDrawnByItsModAtTheFrontsPlace)
{
    ASSERT_EQ(m_card, 55);
    Player().AddCard(m_card);
    ModDrawLog mods;
    ModDrawLog::Attach(&mods);
    Hud().Update(Facts());
    const std::string hud = Record([this] { Hud().Render(Facts()); });
    // The log is a local object, so it is detached before the test leaves its scope.
    ModDrawLog::Attach(nullptr);
    char expected[64];
    // The place is measured from the bottom right corner of the screen: 31 to the left and 18 up.
    std::snprintf(expected, sizeof(expected), "card front Moss Card at %.1f,%.1f\n", ZIRK::Graphics::ScreenWidth - 31.0f,
                  ZIRK::Graphics::ScreenHeight - 18.0f);
    EXPECT_EQ(mods.Text, expected);
    EXPECT_EQ(hud.find("pocket front"), std::string::npos) << hud;
    EXPECT_EQ(hud.find("pocket Cards"), std::string::npos) << hud;
}

} // namespace
